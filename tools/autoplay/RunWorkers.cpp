// Read first: the plays of a run, in this process or in forked workers (see RunWorkers.h).
#include "RunWorkers.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "LevelBot.h"

namespace autoplay {

namespace {

// A signal handler may do very little, so it only stores the signal number in a type that can be
// written in one step; the loops look at it when they are ready to stop.
volatile sig_atomic_t g_stopSignal = 0;
void onStopSignal(int signal) { g_stopSignal = signal; }

// Every line a play sends; false stops the task.
using Emit = std::function<bool(const std::string&)>;

// Level and first play make the name unique to the task, so workers never write the same file.
std::string chunkReplayPath(const std::string& replays, const Task& t) {
    return replays + "/.level-" + std::to_string(t.level) + "-from-" + std::to_string(t.first) + ".json";
}

// Plays one task; the plays go out as text lines (P, H, F, T), then "END". False when
// emit asked to stop.
bool runTask(LevelBot& bot, const RunOptions& o, const RunStamp& stamp, const std::string& replays, const Task& t,
             const Emit& emit) {
    const double start = now();
    // Starts above any real move count, so the first win is taken.
    int bestMoves = 1 << 30, bestIndex = -1;
    replay::Replay bestReplay;
    const auto stampText = stampFields(stamp);
    char line[1200];
    for (int i = t.first; i < t.first + t.count; ++i) {
        PlaySpec request;
        request.level = t.level;
        // Made from the run's seed, the level and the play index alone, so how the plays are split
        // into tasks has no part in it.
        request.seed = playSeed(o.seed, t.level, i);
        request.policy = o.policy;
        request.movesOverride = o.measureMoves;
        request.stopAtTargets = o.measureMoves > 0;
        request.record = true;
        request.stamp = stampText;
        // The replay carries the options and play number that it came from.
        request.note = std::string("frostfruit-autoplay --levels ") + std::to_string(t.level) + " --plays " +
                       std::to_string(o.plays) + " --seed " + std::to_string(o.seed) + " --policy " +
                       policyName(o.policy) +
                       (o.measureMoves > 0 ? " --measure-moves " + std::to_string(o.measureMoves) : std::string()) +
                       (o.keepReplays ? " --replays" : "") + ": play " + std::to_string(i);
        PlayResult r = bot.play(request);
        // Must match the sscanf in Tally::handle() field for field.
        std::snprintf(line, sizeof line, "P %d %d %ld %d %d %d %d %d %d %d %" PRId64, t.level, i, request.seed,
                      r.ended ? 1 : 0, r.won ? 1 : 0, r.movesGiven, r.movesUsed, r.movesLeft, r.stars, r.reshuffles,
                      r.frames);
        // Sent as soon as the play ends, so progress shows within a long task. In a worker run the
        // parent also counts these lines against the task's size.
        if (!emit(line)) return false;
        if (!r.ended) {
            // A play that never ended is saved whether or not replays were asked for.
            const std::string path =
                replays + "/never-ends-level-" + std::to_string(t.level) + "-play-" + std::to_string(i) + ".json";
            std::string error;
            replay::save(r.replay, path, &error);
            if (!emit("H " + std::to_string(t.level) + " " + std::to_string(i) + " " + path + ": " + r.hungReason))
                return false;
        }
        // Strictly fewer moves are needed, so the earliest of equal wins stays. The replay can be
        // moved out because r is not used again.
        if (o.keepReplays && r.won && r.movesUsed < bestMoves) {
            bestMoves = r.movesUsed;
            bestIndex = i;
            bestReplay = std::move(r.replay);
        }
    }
    if (bestIndex >= 0) {
        const std::string path = chunkReplayPath(replays, t);
        std::string error;
        // The parent renames or deletes the path that it is told, so the line goes out only when
        // the file was saved.
        if (replay::save(bestReplay, path, &error)) {
            std::snprintf(line, sizeof line, "F %d %d %d %s", t.level, bestMoves, bestIndex, path.c_str());
            if (!emit(line)) return false;
        }
    }
    // The time must go before "END", because "END" makes the parent close the task and perhaps
    // summarise the level with the seconds it has by then.
    std::snprintf(line, sizeof line, "T %d %.6f", t.level, now() - start);
    return emit(line) && emit("END");
}

// A worker's life: read "level first count" lines until the pipe closes.
[[noreturn]] void workerMain(const RunOptions& o, const RunStamp& stamp, const std::string& replays, int taskFd,
                             int resultFd) {
    // Ctrl-C reaches the whole process group: the parent decides, and ends the workers.
    signal(SIGINT, SIG_IGN);
    // The parent ends its workers with SIGTERM, so the default action is set here whatever was
    // inherited.
    signal(SIGTERM, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a parent killed outright takes its workers along
    FILE* in = fdopen(taskFd, "r");
    FILE* out = fdopen(resultFd, "w");
    // A pipe is buffered in blocks by default; without the flush the parent would see plays late
    // and in lumps.
    const Emit emit = [out](const std::string& line) {
        if (std::fprintf(out, "%s\n", line.c_str()) < 0 || std::fflush(out) != 0) _exit(1);  // the parent is gone
        return true;
    };
    std::unique_ptr<LevelBot> bot;
    Task t;
    // Waits here between tasks. When the parent closes its end, fscanf reads no three numbers and
    // the loop ends.
    while (in && std::fscanf(in, "%d %d %d", &t.level, &t.first, &t.count) == 3) {
        // Built with the first task, after the fork, so the engine lives in this process only and
        // a worker without a task never starts one.
        if (!bot) bot = std::make_unique<LevelBot>(o.assetsDir);
        runTask(*bot, o, stamp, replays, t, emit);
    }
    // _exit runs no destructors, so the bot is taken down by hand. _exit also leaves alone the
    // exit handlers and output buffers copied from the parent.
    bot.reset();
    _exit(0);
}

// The parent's view of one child: it writes tasks to `tasks` and reads lines from `resultFd`. A
// worker has at most one task at a time, and `busy` holds from handing it out until its "END".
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
    struct sigaction oldInt {
    }, oldTerm{};
    // Clears a signal left from an earlier run, then installs the handlers; the destructor puts
    // the old ones back on every way out.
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

}  // namespace

// Runs the tasks in this process (one job). "" when all were played, else why it stopped.
std::string playHere(const RunOptions& o, const RunStamp& stamp, const std::vector<Task>& tasks, Tally& tally,
                     const std::string& replays) {
    StopSignals signals;
    LevelBot bot(o.assetsDir);
    for (const Task& t : tasks) {
        const std::string playing = std::to_string(t.level);
        const Emit emit = [&](const std::string& line) {
            // "END" is no line for the tally; here taskDone() is called once runTask() returns.
            if (line != "END") tally.handle(line);
            tally.tick(playing);
            // Tested after the line was handled, so the play just finished still counts before the
            // task stops.
            return g_stopSignal == 0;
        };
        // A stopped task is never closed, so its level gets no report made from part of its plays.
        if (!runTask(bot, o, stamp, replays, t, emit)) break;
        tally.taskDone(t.level);
    }
    return g_stopSignal ? "interrupted" : "";
}

// Runs the tasks over forked workers. "" when all were played, else why it stopped.
std::string playInWorkers(const RunOptions& o, const RunStamp& stamp, const std::vector<Task>& tasks, Tally& tally,
                          const std::string& replays, int jobs) {
    // fork copies unwritten output buffers, and the same text could then be printed by a child as
    // well.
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
            // The child inherits the parent's ends of the pipes of workers started before it. Were
            // the second worker to keep the first one's task pipe open, the first would never see
            // it close, and the waitpid at the end would hang.
            for (Worker& other : workers)
                if (&other != &w && other.tasks) {
                    close(fileno(other.tasks));
                    close(other.resultFd);
                }
            workerMain(o, stamp, replays, toWorker[0], fromWorker[1]);
        }
        // The parent must drop the child's ends: while it held fromWorker[1] open itself, a dead
        // worker would never show as end of file.
        close(toWorker[0]);
        close(fromWorker[1]);
        w.tasks = fdopen(toWorker[1], "w");
        w.resultFd = fromWorker[0];
    }
    // Installed after the forks, so the workers do not inherit these handlers.
    StopSignals signals;
    // A worker that died leaves a broken pipe: a write to it must not end the parent.
    struct sigaction ignore {
    }, oldPipe{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &oldPipe);

    size_t next = 0;
    // Gives a worker the next task in list order. With none left, or once the run is stopping, the
    // worker stays idle and is no longer polled.
    auto hand = [&](Worker& w) {
        if (next >= tasks.size() || !stopped.empty()) return;
        w.task = tasks[next++];
        w.plays = 0;
        std::fprintf(w.tasks, "%d %d %d\n", w.task.level, w.task.first, w.task.count);
        // The worker blocks until the line arrives, so it cannot wait in the buffer. If the worker
        // has died, the write fails quietly and the read below finds out.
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
    // One task each to begin with; after that a worker gets its next one when it reports "END".
    if (stopped.empty())
        for (Worker& w : workers) hand(w);
    char buffer[1 << 16];
    while (stopped.empty()) {
        // Built anew on each pass from the busy workers only. The pointers in `who` stay good
        // because `workers` is never resized.
        std::vector<pollfd> fds;
        std::vector<Worker*> who;
        for (Worker& w : workers)
            if (w.busy) {
                fds.push_back(pollfd{w.resultFd, POLLIN, 0});
                who.push_back(&w);
            }
        // Nobody is busy, and hand() found no more tasks: all were played.
        if (fds.empty()) break;
        // Wakes at least once a second, so tick() can print even when no line comes.
        const int ready = poll(fds.data(), fds.size(), 1000);
        // Looked at before the result of poll, since the signal itself makes poll fail with EINTR.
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
            // A hang-up is read as well: lines sent before the worker died are still in the pipe,
            // and only after them does read return 0.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *who[k];
            const ssize_t n = read(w.resultFd, buffer, sizeof buffer);
            // End of file from a busy worker means that it died, as a worker leaves its loop only
            // after the parent closes the task pipe.
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                std::fprintf(stderr, "frostfruit-autoplay: a worker died playing level %d\n", w.task.level);
                stopped = "a worker died playing level " + std::to_string(w.task.level);
                w.busy = false;
                break;
            }
            // A read can end in the middle of a line: after "P 3 0 12" the rest comes with a later
            // read, so bytes wait in `pending` until their newline is there.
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
                // Checked before taskDone(), so a level is never summarised from too few plays: 49
                // play lines for a task of 50 stop the run.
                if (w.plays != w.task.count) {
                    stopped = "a worker lost plays of level " + std::to_string(w.task.level);
                    break;
                }
                // Must come before hand(), which overwrites w.task with the next task.
                tally.taskDone(w.task.level);
                hand(w);
            }
            // Drops all handled lines at once and keeps the unfinished one.
            w.pending.erase(0, start);
        }
        tally.tick(playing());
    }
    for (Worker& w : workers) {
        // A worker that was never forked has pid -1, and kill(-1) would signal every process that
        // this user may signal.
        if (w.pid <= 0) continue;
        // A stopped run does not wait for plays under way. After a full run the workers are idle,
        // and closing the task pipe lets them end by themselves.
        if (!stopped.empty()) kill(w.pid, SIGTERM);
        if (w.tasks) std::fclose(w.tasks);
        int status = 0;
        // Collects the child, so none stays behind as a zombie.
        waitpid(w.pid, &status, 0);
        if (w.resultFd >= 0) close(w.resultFd);
    }
    // Restored only after the task pipes are closed, since fclose may still write to a broken one.
    sigaction(SIGPIPE, &oldPipe, nullptr);
    return stopped;
}

}  // namespace autoplay
