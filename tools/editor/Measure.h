// Measure: the level bot plays the edited level in the background and counts its wins.
//
// Read first: the engine keeps one director, one set of search paths and one table
// instance per process, so a second game cannot run beside the editor's. The bot runs
// in a child process instead: the editor's own program started again with
// `--measure-level N --plays P --tables DIR` on a staged copy of the edited tables. The
// child plays with the greedy policy and the run's seeds (play i of level N has seed
// playSeed(1, N, i), as `frostfruit-autoplay --seed 1` gives it), and writes one line a
// play ("play I won" or "play I lost"), then "done". A thread of the editor reads those
// lines into a Progress that the scene asks for once a frame; nothing else of the
// engine or the game is touched from that thread.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <sys/types.h>

#include "LevelTables.h"

namespace editor {

class StagedTables;

struct MeasureProgress {
    int level = 0;
    int plays = 0;  // asked for
    int played = 0;
    int won = 0;
    bool finished = false;  // every play came back
    std::string failure;    // why the run stopped early ("" when it did not)
};

class MeasureRun {
public:
    MeasureRun() = default;
    ~MeasureRun();  // stops a run still going
    MeasureRun(const MeasureRun&) = delete;
    MeasureRun& operator=(const MeasureRun&) = delete;

    // Starts `program` (this program) on a staged copy of the tables; false and why
    // when it cannot be started.
    bool start(const std::string& program, const LevelTables& tables, int level, int plays, std::string* error);
    bool running() const;
    MeasureProgress progress() const;
    void stop();

private:
    void readLines(int fd);

    mutable std::mutex _lock;
    MeasureProgress _progress;
    std::unique_ptr<StagedTables> _staged;
    std::thread _reader;
    pid_t _child = -1;
    bool _reaped = false;  // the child has ended and been waited for
};

// What the report line says: the win rate with its 95 % interval against the designed rate.
std::string measureSummary(const MeasureProgress& p);

// The child's side: plays the level `plays` times on the tables in tablesDir and writes
// the lines above to stdout. Returns the exit status.
int runMeasureChild(int level, int plays, const std::string& tablesDir);

// This program's own path (to start it again).
std::string ownProgram();

}  // namespace editor
