// Read first: the worker processes and the report of a run (see TableRun.h).
#include "TableRun.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "Chart.h"
#include "LevelBot.h"

namespace autoplay {

namespace {

struct Task {
    int level = 0, first = 0, count = 0;
};

struct Best {
    int movesUsed = 1 << 30;
    int index = -1;
    std::string path;
};

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string replayDir(const RunOptions& o) { return o.out + "/replays"; }

std::string chunkReplayPath(const RunOptions& o, const Task& t) {
    return replayDir(o) + "/.level-" + std::to_string(t.level) + "-from-" + std::to_string(t.first) + ".json";
}

// Runs one task in this process; the plays go out as text lines ending with "END".
void runTask(LevelBot& bot, const RunOptions& o, const Task& t, FILE* out) {
    const double start = now();
    Best best;
    replay::Replay bestReplay;
    for (int i = t.first; i < t.first + t.count; ++i) {
        PlaySpec request;
        request.level = t.level;
        request.seed = playSeed(o.seed, t.level, i);
        request.policy = o.policy;
        request.movesOverride = o.measureMoves;
        request.stopAtTargets = o.measureMoves > 0;
        request.record = true;
        request.note = std::string("frostfruit-autoplay --levels ") + std::to_string(t.level) + " --plays " +
                    std::to_string(o.plays) + " --seed " + std::to_string(o.seed) + " --policy " +
                    policyName(o.policy) +
                    (o.measureMoves > 0 ? " --measure-moves " + std::to_string(o.measureMoves) : std::string()) +
                    (o.keepReplays ? " --replays" : "") + ": play " + std::to_string(i);
        PlayResult r = bot.play(request);
        std::fprintf(out, "P %d %d %ld %d %d %d %d %d %d %d %" PRId64 "\n", t.level, i, request.seed, r.ended ? 1 : 0,
                     r.won ? 1 : 0, r.movesGiven, r.movesUsed, r.movesLeft, r.stars, r.reshuffles, r.frames);
        if (!r.ended) {
            const std::string path = replayDir(o) + "/never-ends-level-" + std::to_string(t.level) + "-play-" +
                                     std::to_string(i) + ".json";
            std::string error;
            replay::save(r.replay, path, &error);
            std::fprintf(out, "H %d %d %s: %s\n", t.level, i, path.c_str(), r.hungReason.c_str());
        }
        if (o.keepReplays && r.won && r.movesUsed < best.movesUsed) {
            best.movesUsed = r.movesUsed;
            best.index = i;
            bestReplay = std::move(r.replay);
        }
    }
    if (best.index >= 0) {
        const std::string path = chunkReplayPath(o, t);
        std::string error;
        if (replay::save(bestReplay, path, &error))
            std::fprintf(out, "F %d %d %s\n", best.movesUsed, best.index, path.c_str());
    }
    std::fprintf(out, "T %.6f\nEND\n", now() - start);
    std::fflush(out);
}

struct Worker {
    pid_t pid = -1;
    FILE* tasks = nullptr;
    FILE* results = nullptr;
    int resultFd = -1;
    bool busy = false;
    Task task;
};

// A worker's life: read "level first count" lines until the pipe closes.
[[noreturn]] void workerMain(const RunOptions& o, int taskFd, int resultFd) {
    FILE* in = fdopen(taskFd, "r");
    FILE* out = fdopen(resultFd, "w");
    std::unique_ptr<LevelBot> bot;
    Task t;
    while (in && std::fscanf(in, "%d %d %d", &t.level, &t.first, &t.count) == 3) {
        if (!bot) bot = std::make_unique<LevelBot>();
        runTask(*bot, o, t, out);
    }
    bot.reset();
    std::fflush(out);
    _exit(0);
}

struct LevelProgress {
    std::vector<PlayRecord> plays;
    int tasksLeft = 0;
    double seconds = 0;
    Best best;
    std::vector<std::string> chunkReplays;
};

void readResult(FILE* in, std::map<int, LevelProgress>* levels, std::vector<std::string>* hung) {
    char line[1024];
    int level = 0;
    while (std::fgets(line, sizeof line, in)) {
        if (std::strncmp(line, "END", 3) == 0) return;
        if (line[0] == 'P') {
            PlayRecord p;
            int ended = 0, won = 0;
            long long frames = 0;
            if (std::sscanf(line, "P %d %d %ld %d %d %d %d %d %d %d %lld", &p.level, &p.index, &p.seed, &ended, &won,
                            &p.movesGiven, &p.movesUsed, &p.movesLeft, &p.stars, &p.reshuffles, &frames) == 11) {
                p.ended = ended;
                p.won = won;
                p.frames = frames;
                level = p.level;
                (*levels)[p.level].plays.push_back(p);
            }
        } else if (line[0] == 'H') {
            std::string text(line + 2);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            hung->push_back(text);
        } else if (line[0] == 'F') {
            int used = 0, index = 0;
            char path[900];
            if (std::sscanf(line, "F %d %d %899s", &used, &index, path) == 3) {
                LevelProgress& lp = (*levels)[level];
                lp.chunkReplays.push_back(path);
                if (used < lp.best.movesUsed || (used == lp.best.movesUsed && index < lp.best.index)) {
                    lp.best.movesUsed = used;
                    lp.best.index = index;
                    lp.best.path = path;
                }
            }
        } else if (line[0] == 'T') {
            double s = 0;
            if (std::sscanf(line, "T %lf", &s) == 1) (*levels)[level].seconds += s;
        }
    }
}

std::string clockText(double seconds) {
    char text[32];
    const long s = static_cast<long>(seconds + 0.5);
    if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

bool makeDir(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

}  // namespace

int runTable(const RunOptions& o) {
    if (!makeDir(o.out) || !makeDir(replayDir(o))) {
        std::fprintf(stderr, "frostfruit-autoplay: cannot make %s\n", o.out.c_str());
        return 1;
    }
    const int jobs = std::max(1, o.jobs);
    // Split a level's plays only when the levels alone would leave workers idle.
    const int chunks = static_cast<int>(o.levels.size()) >= 2 * jobs ? 1 : jobs;
    std::vector<Task> tasks;
    std::map<int, LevelProgress> levels;
    for (int level : o.levels) {
        const int per = (o.plays + chunks - 1) / chunks;
        for (int first = 0; first < o.plays; first += per) {
            tasks.push_back(Task{level, first, std::min(per, o.plays - first)});
            ++levels[level].tasksLeft;
        }
    }
    const int totalPlays = o.plays * static_cast<int>(o.levels.size());
    std::vector<std::string> hung;
    std::vector<LevelReport> rows;
    std::vector<NeedRow> needs;
    const double start = now();
    int playsDone = 0, levelsDone = 0;

    auto levelFinished = [&](int level) {
        LevelProgress& lp = levels[level];
        std::sort(lp.plays.begin(), lp.plays.end(),
                  [](const PlayRecord& a, const PlayRecord& b) { return a.index < b.index; });
        LevelReport r = summarise(level, lp.plays, lp.seconds);
        rows.push_back(r);
        if (o.measureMoves > 0) needs.push_back(needRow(level, lp.plays));
        playsDone += r.plays;
        ++levelsDone;
        if (!lp.best.path.empty()) {
            char name[64];
            std::snprintf(name, sizeof name, "/level-%03d.json", level);
            std::rename(lp.best.path.c_str(), (replayDir(o) + name).c_str());
        }
        for (const std::string& p : lp.chunkReplays)
            if (p != lp.best.path) std::remove(p.c_str());
        if (!o.quiet) {
            const double elapsed = now() - start;
            const double rate = elapsed > 0 ? playsDone / elapsed : 0;
            const double left = rate > 0 ? (totalPlays - playsDone) / rate : 0;
            std::printf("level %3d  %3d/%zu  won %5.1f %% [%5.1f, %5.1f]  designed %5.1f %%%s  %6.1f plays/s  %s left\n",
                        level, levelsDone, o.levels.size(), 100 * r.winRate, 100 * r.winLow, 100 * r.winHigh,
                        100 * r.designed, r.offCurve ? " (off)" : "      ", rate, clockText(left).c_str());
            std::fflush(stdout);
        }
    };

    size_t next = 0;
    if (jobs == 1) {
        LevelBot bot;
        for (const Task& t : tasks) {
            // The same text protocol as the workers, through a temporary file.
            FILE* tmp = std::tmpfile();
            runTask(bot, o, t, tmp);
            std::rewind(tmp);
            readResult(tmp, &levels, &hung);
            std::fclose(tmp);
            if (--levels[t.level].tasksLeft == 0) levelFinished(t.level);
        }
    } else {
        std::fflush(stdout);
        std::vector<Worker> workers(static_cast<size_t>(jobs));
        for (Worker& w : workers) {
            int toWorker[2], fromWorker[2];
            if (pipe(toWorker) != 0 || pipe(fromWorker) != 0) {
                std::perror("frostfruit-autoplay: pipe");
                return 1;
            }
            w.pid = fork();
            if (w.pid < 0) {
                std::perror("frostfruit-autoplay: fork");
                return 1;
            }
            if (w.pid == 0) {
                close(toWorker[1]);
                close(fromWorker[0]);
                for (Worker& other : workers)
                    if (&other != &w && other.tasks) {
                        close(fileno(other.tasks));
                        close(other.resultFd);
                    }
                workerMain(o, toWorker[0], fromWorker[1]);
            }
            close(toWorker[0]);
            close(fromWorker[1]);
            w.tasks = fdopen(toWorker[1], "w");
            w.resultFd = fromWorker[0];
            w.results = fdopen(fromWorker[0], "r");
        }
        auto hand = [&](Worker& w) {
            if (next >= tasks.size()) return;
            w.task = tasks[next++];
            std::fprintf(w.tasks, "%d %d %d\n", w.task.level, w.task.first, w.task.count);
            std::fflush(w.tasks);
            w.busy = true;
        };
        for (Worker& w : workers) hand(w);
        for (;;) {
            std::vector<pollfd> fds;
            std::vector<Worker*> who;
            for (Worker& w : workers)
                if (w.busy) {
                    fds.push_back(pollfd{w.resultFd, POLLIN, 0});
                    who.push_back(&w);
                }
            if (fds.empty()) break;
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                std::perror("frostfruit-autoplay: poll");
                return 1;
            }
            for (size_t k = 0; k < fds.size(); ++k) {
                if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                Worker& w = *who[k];
                const size_t before = levels[w.task.level].plays.size();
                readResult(w.results, &levels, &hung);
                w.busy = false;
                if (levels[w.task.level].plays.size() - before != static_cast<size_t>(w.task.count)) {
                    std::fprintf(stderr, "frostfruit-autoplay: a worker died playing level %d\n", w.task.level);
                    return 1;
                }
                if (--levels[w.task.level].tasksLeft == 0) levelFinished(w.task.level);
                hand(w);
            }
        }
        for (Worker& w : workers) {
            std::fclose(w.tasks);
            int status = 0;
            waitpid(w.pid, &status, 0);
            std::fclose(w.results);
        }
    }

    std::sort(rows.begin(), rows.end(), [](const LevelReport& a, const LevelReport& b) { return a.level < b.level; });
    std::sort(needs.begin(), needs.end(), [](const NeedRow& a, const NeedRow& b) { return a.level < b.level; });
    std::string error;
    int status = 0;
    if (!writeReport(o.out + "/report.csv", rows, &error)) {
        std::fprintf(stderr, "frostfruit-autoplay: %s\n", error.c_str());
        status = 1;
    }
    char title[160];
    std::snprintf(title, sizeof title, "Win rate by level, %s bot, %d plays a level%s", policyName(o.policy), o.plays,
                  o.measureMoves > 0 ? " (measure run)" : "");
    if (!writeChart(o.out + "/chart.png", rows, title, &error)) {
        std::fprintf(stderr, "frostfruit-autoplay: %s\n", error.c_str());
        status = 1;
    }
    if (o.measureMoves > 0 && !writeNeeds(o.out + "/needs.csv", needs, &error)) {
        std::fprintf(stderr, "frostfruit-autoplay: %s\n", error.c_str());
        status = 1;
    }
    int off = 0;
    for (const LevelReport& r : rows) off += r.offCurve;
    const double elapsed = now() - start;
    std::printf("%d levels, %d plays in %s (%.1f plays/s); %d off the curve; report in %s/report.csv\n",
                static_cast<int>(rows.size()), playsDone, clockText(elapsed).c_str(),
                elapsed > 0 ? playsDone / elapsed : 0.0, off, o.out.c_str());
    if (!hung.empty()) {
        for (const std::string& h : hung) std::fprintf(stderr, "never ends: level %s\n", h.c_str());
        std::fprintf(stderr, "frostfruit-autoplay: %zu plays never ended\n", hung.size());
        status = 1;
    }
    return status;
}

int mergeReports(const std::vector<std::string>& dirs, const std::string& out) {
    std::vector<LevelReport> rows;
    std::vector<NeedRow> needs;
    bool allNeeds = true;
    std::string error;
    for (const std::string& dir : dirs) {
        if (!readReport(dir + "/report.csv", &rows, &error)) {
            std::fprintf(stderr, "frostfruit-autoplay merge: %s\n", error.c_str());
            return 1;
        }
        std::vector<NeedRow> n;
        if (access((dir + "/needs.csv").c_str(), R_OK) == 0 && readNeeds(dir + "/needs.csv", &n, &error))
            needs.insert(needs.end(), n.begin(), n.end());
        else
            allNeeds = false;
    }
    std::sort(rows.begin(), rows.end(), [](const LevelReport& a, const LevelReport& b) { return a.level < b.level; });
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].level == rows[i - 1].level) {
            std::fprintf(stderr, "frostfruit-autoplay merge: level %d is in two reports\n", rows[i].level);
            return 1;
        }
    if (!makeDir(out)) {
        std::fprintf(stderr, "frostfruit-autoplay merge: cannot make %s\n", out.c_str());
        return 1;
    }
    int plays = 0, off = 0, hung = 0;
    for (const LevelReport& r : rows) {
        plays = std::max(plays, r.plays);
        off += r.offCurve;
        hung += r.hung;
    }
    char title[160];
    std::snprintf(title, sizeof title, "Win rate by level, %zu reports merged, up to %d plays a level", dirs.size(), plays);
    if (!writeReport(out + "/report.csv", rows, &error) || !writeChart(out + "/chart.png", rows, title, &error)) {
        std::fprintf(stderr, "frostfruit-autoplay merge: %s\n", error.c_str());
        return 1;
    }
    if (allNeeds && !needs.empty()) {
        std::sort(needs.begin(), needs.end(), [](const NeedRow& a, const NeedRow& b) { return a.level < b.level; });
        if (!writeNeeds(out + "/needs.csv", needs, &error)) {
            std::fprintf(stderr, "frostfruit-autoplay merge: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("%zu levels from %zu reports; %d off the curve; report in %s/report.csv\n", rows.size(), dirs.size(),
                off, out.c_str());
    return hung ? 1 : 0;
}

}  // namespace autoplay
