// Read first: the worker processes, the progress lines and the run's output (see TableRun.h).
#include "TableRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "LevelBot.h"
#include "Preflight.h"
#include "RunOutput.h"

namespace autoplay {

namespace {

// A progress line at least this often while plays go on.
constexpr double kProgressSeconds = 3;

volatile sig_atomic_t g_stopSignal = 0;
void onStopSignal(int signal) { g_stopSignal = signal; }

struct Task {
    int level = 0, first = 0, count = 0;
};

// Every line a play sends; false stops the task.
using Emit = std::function<bool(const std::string&)>;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string clockText(double seconds) {
    char text[32];
    const long s = static_cast<long>(seconds + 0.5);
    if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

std::string chunkReplayPath(const std::string& replays, const Task& t) {
    return replays + "/.level-" + std::to_string(t.level) + "-from-" + std::to_string(t.first) + ".json";
}

// Plays one task; the plays go out as text lines (P, H, F, T), then "END". False when
// emit asked to stop.
bool runTask(LevelBot& bot, const RunOptions& o, const RunStamp& stamp, const std::string& replays, const Task& t,
             const Emit& emit) {
    const double start = now();
    int bestMoves = 1 << 30, bestIndex = -1;
    replay::Replay bestReplay;
    const auto stampText = stampFields(stamp);
    char line[1200];
    for (int i = t.first; i < t.first + t.count; ++i) {
        PlaySpec request;
        request.level = t.level;
        request.seed = playSeed(o.seed, t.level, i);
        request.policy = o.policy;
        request.movesOverride = o.measureMoves;
        request.stopAtTargets = o.measureMoves > 0;
        request.record = true;
        request.stamp = stampText;
        request.note = std::string("frostfruit-autoplay --levels ") + std::to_string(t.level) + " --plays " +
                       std::to_string(o.plays) + " --seed " + std::to_string(o.seed) + " --policy " +
                       policyName(o.policy) +
                       (o.measureMoves > 0 ? " --measure-moves " + std::to_string(o.measureMoves) : std::string()) +
                       (o.keepReplays ? " --replays" : "") + ": play " + std::to_string(i);
        PlayResult r = bot.play(request);
        std::snprintf(line, sizeof line, "P %d %d %ld %d %d %d %d %d %d %d %" PRId64, t.level, i, request.seed,
                      r.ended ? 1 : 0, r.won ? 1 : 0, r.movesGiven, r.movesUsed, r.movesLeft, r.stars, r.reshuffles,
                      r.frames);
        if (!emit(line)) return false;
        if (!r.ended) {
            const std::string path = replays + "/never-ends-level-" + std::to_string(t.level) + "-play-" +
                                     std::to_string(i) + ".json";
            std::string error;
            replay::save(r.replay, path, &error);
            if (!emit("H " + std::to_string(t.level) + " " + std::to_string(i) + " " + path + ": " + r.hungReason))
                return false;
        }
        if (o.keepReplays && r.won && r.movesUsed < bestMoves) {
            bestMoves = r.movesUsed;
            bestIndex = i;
            bestReplay = std::move(r.replay);
        }
    }
    if (bestIndex >= 0) {
        const std::string path = chunkReplayPath(replays, t);
        std::string error;
        if (replay::save(bestReplay, path, &error)) {
            std::snprintf(line, sizeof line, "F %d %d %d %s", t.level, bestMoves, bestIndex, path.c_str());
            if (!emit(line)) return false;
        }
    }
    std::snprintf(line, sizeof line, "T %d %.6f", t.level, now() - start);
    return emit(line) && emit("END");
}

// A worker's life: read "level first count" lines until the pipe closes.
[[noreturn]] void workerMain(const RunOptions& o, const RunStamp& stamp, const std::string& replays, int taskFd,
                             int resultFd) {
    // Ctrl-C reaches the whole process group: the parent decides, and ends the workers.
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a parent killed outright takes its workers along
    FILE* in = fdopen(taskFd, "r");
    FILE* out = fdopen(resultFd, "w");
    const Emit emit = [out](const std::string& line) {
        if (std::fprintf(out, "%s\n", line.c_str()) < 0 || std::fflush(out) != 0) _exit(1);  // the parent is gone
        return true;
    };
    std::unique_ptr<LevelBot> bot;
    Task t;
    while (in && std::fscanf(in, "%d %d %d", &t.level, &t.first, &t.count) == 3) {
        if (!bot) bot = std::make_unique<LevelBot>(o.assetsDir);
        runTask(*bot, o, stamp, replays, t, emit);
    }
    bot.reset();
    _exit(0);
}

struct LevelProgress {
    std::vector<PlayRecord> plays;
    int tasksLeft = 0;
    double seconds = 0;
    int bestMoves = 1 << 30, bestIndex = -1;
    std::string bestPath;
    std::vector<std::string> chunkReplays;
};

// What the parent knows of the run: the plays back so far, level by level.
class Tally {
public:
    Tally(const RunOptions& o, RunOutput& output, int totalPlays)
        : _o(o), _output(output), _totalPlays(totalPlays), _start(now()), _lastLine(_start) {}

    std::map<int, LevelProgress> levels;
    std::vector<std::string> hung;
    std::string writeError;
    int playsDone = 0, levelsDone = 0;

    // One line of a worker.
    void handle(const std::string& text) {
        const char* line = text.c_str();
        if (line[0] == 'P') {
            PlayRecord p;
            int ended = 0, won = 0;
            long long frames = 0;
            if (std::sscanf(line, "P %d %d %ld %d %d %d %d %d %d %d %lld", &p.level, &p.index, &p.seed, &ended, &won,
                            &p.movesGiven, &p.movesUsed, &p.movesLeft, &p.stars, &p.reshuffles, &frames) == 11) {
                p.ended = ended;
                p.won = won;
                p.frames = frames;
                levels[p.level].plays.push_back(p);
                ++playsDone;
            }
        } else if (line[0] == 'H') {
            hung.push_back(text.substr(2));
        } else if (line[0] == 'F') {
            int level = 0, used = 0, index = 0;
            char path[1000];
            if (std::sscanf(line, "F %d %d %d %999s", &level, &used, &index, path) == 4) {
                LevelProgress& lp = levels[level];
                lp.chunkReplays.push_back(path);
                if (used < lp.bestMoves || (used == lp.bestMoves && index < lp.bestIndex)) {
                    lp.bestMoves = used;
                    lp.bestIndex = index;
                    lp.bestPath = path;
                }
            }
        } else if (line[0] == 'T') {
            int level = 0;
            double s = 0;
            if (std::sscanf(line, "T %d %lf", &level, &s) == 2) levels[level].seconds += s;
        }
    }

    // A task came back whole; the level is done with its last task.
    void taskDone(int level) {
        LevelProgress& lp = levels[level];
        if (--lp.tasksLeft > 0) return;
        std::sort(lp.plays.begin(), lp.plays.end(),
                  [](const PlayRecord& a, const PlayRecord& b) { return a.index < b.index; });
        const LevelReport r = summarise(level, lp.plays, lp.seconds);
        ++levelsDone;
        if (!lp.bestPath.empty()) {
            char name[64];
            std::snprintf(name, sizeof name, "/level-%03d.json", level);
            std::rename(lp.bestPath.c_str(), (_output.replayDir() + name).c_str());
        }
        for (const std::string& p : lp.chunkReplays)
            if (p != lp.bestPath) std::remove(p.c_str());
        std::string error;
        if (!_output.add(r, needRow(level, lp.plays), &error) && writeError.empty()) writeError = error;
        if (!_o.quiet) {
            std::printf("level %3d  %3d/%zu  won %5.1f %% [%5.1f, %5.1f]  designed %5.1f %%%s  %6.1f plays/s  %s left\n",
                        level, levelsDone, _o.levels.size(), 100 * r.winRate, 100 * r.winLow, 100 * r.winHigh,
                        100 * r.designed, r.offCurve ? " (off)" : "      ", rate(), clockText(secondsLeft()).c_str());
            std::fflush(stdout);
            _lastLine = now();
        }
        lp.plays.clear();
        lp.plays.shrink_to_fit();
    }

    // A progress line when none came for a while; `playing` names the levels under way.
    void tick(const std::string& playing) {
        if (_o.quiet || now() - _lastLine < kProgressSeconds) return;
        std::printf("  ... %d/%d plays, %d/%zu levels done, playing %s  %6.1f plays/s  %s left\n", playsDone,
                    _totalPlays, levelsDone, _o.levels.size(), playing.c_str(), rate(), clockText(secondsLeft()).c_str());
        std::fflush(stdout);
        _lastLine = now();
    }

    double elapsed() const { return now() - _start; }
    double rate() const { return elapsed() > 0 ? playsDone / elapsed() : 0; }
    double secondsLeft() const { return rate() > 0 ? (_totalPlays - playsDone) / rate() : 0; }

private:
    const RunOptions& _o;
    RunOutput& _output;
    int _totalPlays;
    double _start, _lastLine;
};

struct Worker {
    pid_t pid = -1;
    FILE* tasks = nullptr;
    int resultFd = -1;
    bool busy = false;
    Task task;
    int plays = 0;        // plays of the task back so far
    std::string pending;  // bytes after the last whole line
};

// Restores the signal handlers the run replaced.
struct StopSignals {
    struct sigaction oldInt {}, oldTerm {};
    StopSignals() {
        g_stopSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no restart: poll() wakes up
        sigaction(SIGINT, &sa, &oldInt);
        sigaction(SIGTERM, &sa, &oldTerm);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
    }
};

// Runs the tasks in this process (one job). "" when all were played, else why it stopped.
std::string playHere(const RunOptions& o, const RunStamp& stamp, const std::vector<Task>& tasks, Tally& tally,
                     const std::string& replays) {
    StopSignals signals;
    LevelBot bot(o.assetsDir);
    for (const Task& t : tasks) {
        const std::string playing = std::to_string(t.level);
        const Emit emit = [&](const std::string& line) {
            if (line != "END") tally.handle(line);
            tally.tick(playing);
            return g_stopSignal == 0;
        };
        if (!runTask(bot, o, stamp, replays, t, emit)) break;
        tally.taskDone(t.level);
    }
    return g_stopSignal ? "interrupted" : "";
}

// Runs the tasks over forked workers. "" when all were played, else why it stopped.
std::string playInWorkers(const RunOptions& o, const RunStamp& stamp, const std::vector<Task>& tasks, Tally& tally,
                          const std::string& replays, int jobs) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    std::string stopped;
    for (Worker& w : workers) {
        int toWorker[2], fromWorker[2];
        if (pipe(toWorker) != 0 || pipe(fromWorker) != 0) {
            std::perror("frostfruit-autoplay: pipe");
            stopped = "could not start a worker";
            break;
        }
        w.pid = fork();
        if (w.pid < 0) {
            std::perror("frostfruit-autoplay: fork");
            stopped = "could not start a worker";
            break;
        }
        if (w.pid == 0) {
            close(toWorker[1]);
            close(fromWorker[0]);
            for (Worker& other : workers)
                if (&other != &w && other.tasks) {
                    close(fileno(other.tasks));
                    close(other.resultFd);
                }
            workerMain(o, stamp, replays, toWorker[0], fromWorker[1]);
        }
        close(toWorker[0]);
        close(fromWorker[1]);
        w.tasks = fdopen(toWorker[1], "w");
        w.resultFd = fromWorker[0];
    }
    StopSignals signals;
    // A worker that died leaves a broken pipe: a write to it must not end the parent.
    struct sigaction ignore {}, oldPipe {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &oldPipe);

    size_t next = 0;
    auto hand = [&](Worker& w) {
        if (next >= tasks.size() || !stopped.empty()) return;
        w.task = tasks[next++];
        w.plays = 0;
        std::fprintf(w.tasks, "%d %d %d\n", w.task.level, w.task.first, w.task.count);
        std::fflush(w.tasks);
        w.busy = true;
    };
    auto playing = [&] {
        std::string text;
        for (const Worker& w : workers)
            if (w.busy && text.find(std::to_string(w.task.level)) == std::string::npos)
                text += (text.empty() ? "" : ", ") + std::to_string(w.task.level);
        return text.empty() ? std::string("-") : text;
    };
    if (stopped.empty())
        for (Worker& w : workers) hand(w);
    char buffer[1 << 16];
    while (stopped.empty()) {
        std::vector<pollfd> fds;
        std::vector<Worker*> who;
        for (Worker& w : workers)
            if (w.busy) {
                fds.push_back(pollfd{w.resultFd, POLLIN, 0});
                who.push_back(&w);
            }
        if (fds.empty()) break;
        const int ready = poll(fds.data(), fds.size(), 1000);
        if (g_stopSignal) {
            stopped = "interrupted";
            break;
        }
        if (ready < 0 && errno != EINTR) {
            std::perror("frostfruit-autoplay: poll");
            stopped = "poll failed";
            break;
        }
        for (size_t k = 0; ready > 0 && k < fds.size() && stopped.empty(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *who[k];
            const ssize_t n = read(w.resultFd, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                std::fprintf(stderr, "frostfruit-autoplay: a worker died playing level %d\n", w.task.level);
                stopped = "a worker died playing level " + std::to_string(w.task.level);
                w.busy = false;
                break;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            size_t start = 0, end;
            while ((end = w.pending.find('\n', start)) != std::string::npos) {
                const std::string line = w.pending.substr(start, end - start);
                start = end + 1;
                if (line != "END") {
                    w.plays += line[0] == 'P';
                    tally.handle(line);
                    continue;
                }
                w.busy = false;
                if (w.plays != w.task.count) {
                    stopped = "a worker lost plays of level " + std::to_string(w.task.level);
                    break;
                }
                tally.taskDone(w.task.level);
                hand(w);
            }
            w.pending.erase(0, start);
        }
        tally.tick(playing());
    }
    for (Worker& w : workers) {
        if (w.pid <= 0) continue;
        if (!stopped.empty()) kill(w.pid, SIGTERM);
        if (w.tasks) std::fclose(w.tasks);
        int status = 0;
        waitpid(w.pid, &status, 0);
        if (w.resultFd >= 0) close(w.resultFd);
    }
    sigaction(SIGPIPE, &oldPipe, nullptr);
    return stopped;
}

}  // namespace

int runTable(const RunOptions& o) {
    RunStamp stamp;
    stamp.version = programVersion();
    stamp.build = programBuild();
    stamp.policy = policyName(o.policy);
    stamp.seed = o.seed;
    stamp.plays = o.plays;
    stamp.measureMoves = o.measureMoves;
    stamp.levels = o.levelsText.empty() ? levelsText(o.levels) : o.levelsText;
    stamp.shard = o.shard;
    if (o.levels.empty() && o.shard.empty()) {
        std::fprintf(stderr, "frostfruit-autoplay: no level to play\n");
        return kRunRefused;
    }
    const std::string refused = checkContent(o.assetsDir, o.levels, &stamp.tables);
    if (!refused.empty()) {
        std::fprintf(stderr, "frostfruit-autoplay: refused, nothing played: %s\n", refused.c_str());
        return kRunRefused;
    }

    RunOutput output(o.out, stamp, static_cast<int>(o.levels.size()), o.levels.empty() ? 0 : o.levels.front(),
                     o.levels.empty() ? 0 : o.levels.back(), o.measureMoves > 0);
    std::string error;
    if (!output.begin(&error)) {
        std::fprintf(stderr, "frostfruit-autoplay: %s\n", error.c_str());
        return kRunFailed;
    }
    const int jobs = std::max(1, o.jobs);
    // Split a level's plays only when the levels alone would leave workers idle.
    const int chunks = static_cast<int>(o.levels.size()) >= 2 * jobs ? 1 : jobs;
    Tally tally(o, output, o.plays * static_cast<int>(o.levels.size()));
    std::vector<Task> tasks;
    for (int level : o.levels) {
        const int per = (o.plays + chunks - 1) / chunks;
        for (int first = 0; first < o.plays; first += per) {
            tasks.push_back(Task{level, first, std::min(per, o.plays - first)});
            ++tally.levels[level].tasksLeft;
        }
    }
    if (!o.quiet) std::printf("%s\n", stampLine(stamp).c_str());
    const std::string stopped = jobs == 1 ? playHere(o, stamp, tasks, tally, output.replayDir())
                                          : playInWorkers(o, stamp, tasks, tally, output.replayDir(), jobs);
    const bool complete = stopped.empty() && tally.levelsDone == static_cast<int>(o.levels.size());
    int status = kRunOk;
    if (!output.finish(complete, stopped.empty() ? "not every level came back" : stopped, &error) ||
        !tally.writeError.empty()) {
        std::fprintf(stderr, "frostfruit-autoplay: %s\n", tally.writeError.empty() ? error.c_str() : tally.writeError.c_str());
        status = kRunFailed;
    }
    int off = 0;
    for (const LevelReport& r : output.rows()) off += r.offCurve;
    std::printf("%d levels, %d plays in %s (%.1f plays/s); %d off the curve; %s report in %s/report.csv\n",
                tally.levelsDone, tally.playsDone, clockText(tally.elapsed()).c_str(), tally.rate(), off,
                complete ? "complete" : "PARTIAL", o.out.c_str());
    if (!tally.hung.empty()) {
        for (const std::string& h : tally.hung) std::fprintf(stderr, "never ends: level %s\n", h.c_str());
        std::fprintf(stderr, "frostfruit-autoplay: %zu plays never ended\n", tally.hung.size());
        status = kRunFailed;
    }
    if (!stopped.empty()) {
        std::fprintf(stderr, "frostfruit-autoplay: stopped (%s); the %d finished levels are in %s/report.csv, marked partial\n",
                     stopped.c_str(), tally.levelsDone, o.out.c_str());
        if (status == kRunOk) status = stopped == "interrupted" ? kRunInterrupted : kRunFailed;
    }
    return status;
}

}  // namespace autoplay
