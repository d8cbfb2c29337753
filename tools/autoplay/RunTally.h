// RunTally: what the parent of a run knows: the plays back so far, level by level, and
// the lines it prints.
//
// Read first: the workers send every play as a text line (P: a play, H: a play that
// never ended, F: the best won play of a task's replay file, T: a task's seconds) and
// "END" after a task. handle() takes one line; taskDone() closes a task, and with the
// level's last task summarises the level, keeps its best replay, brings the output
// folder up to date (RunOutput.h) and prints the level's line; tick() prints a progress
// line when none came for a few seconds.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Report.h"
#include "RunOutput.h"
#include "TableRun.h"

namespace autoplay {

// A level and a range of its plays, as one worker plays them.
struct Task {
    int level = 0, first = 0, count = 0;
};

struct LevelProgress {
    std::vector<PlayRecord> plays;
    int tasksLeft = 0;
    double seconds = 0;
    int bestMoves = 1 << 30, bestIndex = -1;
    std::string bestPath;
    std::vector<std::string> chunkReplays;
};

class Tally {
public:
    Tally(const RunOptions& o, RunOutput& output, int totalPlays);

    std::map<int, LevelProgress> levels;
    std::vector<std::string> hung;
    std::string writeError;
    int playsDone = 0, levelsDone = 0;

    // One line of a worker (not "END").
    void handle(const std::string& line);
    // A task came back whole; the level is done with its last task.
    void taskDone(int level);
    // A progress line when none came for a while; `playing` names the levels under way.
    void tick(const std::string& playing);

    double elapsed() const;
    double rate() const { return elapsed() > 0 ? playsDone / elapsed() : 0; }
    double secondsLeft() const { return rate() > 0 ? (_totalPlays - playsDone) / rate() : 0; }

private:
    const RunOptions& _o;
    RunOutput& _output;
    int _totalPlays;
    double _start, _lastLine;
};

// Seconds on a steady clock.
double now();
// "m:ss" or "h:mm:ss".
std::string clockText(double seconds);

}  // namespace autoplay
