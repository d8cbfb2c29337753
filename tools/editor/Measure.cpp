// Read first: see Measure.h. The child's stdout is a pipe read line by line; its stderr
// stays the editor's, so the child's log lines show where the editor's do.
#include "Measure.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Report.h"
#include "Staging.h"
#include "levelgen/DifficultyCurve.h"

// Starts a program as a child process, counts the results it prints and turns the counts into one
// report line. start stages the tables, spawns the child and gives the read end of its pipe to a
// thread, which updates _progress under _lock and waits for the child once the pipe ends. progress
// copies the counters under the same lock. stop signals the child, joins the thread and only then
// drops the staged folder; start calls it first, so one object can serve several runs.
extern char** environ;

namespace editor {

std::string ownProgram() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink writes no terminator, so the string is built from the returned length; a failure
    // gives an empty path.
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

MeasureRun::~MeasureRun() { stop(); }

bool MeasureRun::start(const std::string& program, const LevelTables& tables, int level, int plays,
                       std::string* error) {
    stop();
    _staged = StagedTables::make(tables, error);
    if (!_staged) return false;
    int fds[2];
    if (::pipe(fds) != 0) {
        if (error) *error = std::string("cannot start the bot: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps the pipe only as its stdout. The editor closes its own write end after the
    // spawn, since the reader sees the end of the pipe only when no write end is left open.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string levelText = std::to_string(level), playsText = std::to_string(plays);
    std::vector<const char*> argv = {program.c_str(),   "--measure-level", levelText.c_str(),      "--plays",
                                     playsText.c_str(), "--tables",        _staged->dir().c_str(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        // posix_spawn returns its error code, so the text comes from rc and not from errno.
        if (error) *error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(_lock);
        _progress = MeasureProgress();
        _progress.level = level;
        _progress.plays = plays;
    }
    // Set before the thread starts, because readLines takes the process id from _child.
    _child = pid;
    _reaped = false;
    _reader = std::thread([this, fd = fds[0]] { readLines(fd); });
    return true;
}

void MeasureRun::readLines(int fd) {
    std::string pending;
    char buf[512];
    bool done = false;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A read can stop inside a line: "play 3 w" waits in pending until "on" and the line feed
        // arrive.
        pending.append(buf, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            int index = 0;
            char outcome[16] = {0};
            std::lock_guard<std::mutex> hold(_lock);
            // An outcome other than "won" counts as played and not won. The width 15 leaves room
            // for the terminator in outcome.
            if (std::sscanf(line.c_str(), "play %d %15s", &index, outcome) == 2) {
                ++_progress.played;
                if (std::strcmp(outcome, "won") == 0) ++_progress.won;
            } else if (line == "done") {
                done = true;
            }
        }
    }
    ::close(fd);
    int status = 0;
    const pid_t child = _child;
    // Waits without holding _lock, so progress() and running() still answer while the child is
    // exiting.
    if (child > 0) ::waitpid(child, &status, 0);
    std::lock_guard<std::mutex> hold(_lock);
    _reaped = true;  // from here on the id may name another process: never signalled again
    // Both conditions matter: "done" after 9 of 10 counted plays is still a failure.
    _progress.finished = done && _progress.played == _progress.plays;
    if (!_progress.finished && _progress.failure.empty())
        _progress.failure = WIFSIGNALED(status) ? "the bot was stopped" : "the bot ended before its last play";
}

bool MeasureRun::running() const {
    std::lock_guard<std::mutex> hold(_lock);
    return _child > 0 && !_reaped;
}

MeasureProgress MeasureRun::progress() const {
    std::lock_guard<std::mutex> hold(_lock);
    return _progress;
}

void MeasureRun::stop() {
    {
        std::lock_guard<std::mutex> hold(_lock);
        if (_child > 0 && !_reaped) ::kill(_child, SIGTERM);
    }
    // Joined after the lock is released, because the reader needs it to finish. The staged folder
    // goes last, when the child that reads from it has ended.
    if (_reader.joinable()) _reader.join();
    _child = -1;
    _staged.reset();
}

std::string measureSummary(const MeasureProgress& p) {
    char text[200];
    if (!p.failure.empty()) {
        std::snprintf(text, sizeof text, "level %d: measure stopped after %d of %d plays: %s", p.level, p.played,
                      p.plays, p.failure.c_str());
        return text;
    }
    // Also keeps the percentage below from dividing by zero.
    if (p.played == 0) return "level " + std::to_string(p.level) + ": measuring ...";
    double low = 0, high = 0;
    autoplay::wilson(p.won, p.played, &low, &high);
    const double designed = levelgen::designedWinRate(p.level);
    // With an interval of 40-60 %, a designed rate of 35 % gives "too easy", 70 % "too hard" and
    // 50 % "on the curve".
    const char* verdict = designed < low ? "too easy" : designed > high ? "too hard" : "on the curve";
    std::snprintf(text, sizeof text, "level %d %s %d/%d: won %.0f %% (%.0f-%.0f %%), designed %.0f %%: %s", p.level,
                  p.finished ? "measured" : "measuring", p.played, p.plays, 100.0 * p.won / p.played, 100 * low,
                  100 * high, 100 * designed, verdict);
    return text;
}

}  // namespace editor
