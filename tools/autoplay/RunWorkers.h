// RunWorkers: plays a run's tasks, in this process (one job) or over forked workers.
//
// Read first: the engine keeps one director per process, so jobs are processes: the
// parent forks J workers before any engine exists, hands each a task over a pipe, and
// reads the plays back as text lines as they come (RunTally.h), so progress shows while
// a long level plays. Each worker keeps one LevelBot for all its tasks, ignores Ctrl-C
// (the parent decides) and dies with its parent. Ctrl-C or SIGTERM stops the plays: both
// functions then return "interrupted", and the finished levels are already written.
#pragma once

#include <string>
#include <vector>

#include "RunTally.h"
#include "Stamp.h"
#include "TableRun.h"

namespace autoplay {

// "" when every task was played; otherwise why the plays stopped.
std::string playHere(const RunOptions& o, const RunStamp& stamp, const std::vector<Task>& tasks, Tally& tally,
                     const std::string& replays);
std::string playInWorkers(const RunOptions& o, const RunStamp& stamp, const std::vector<Task>& tasks, Tally& tally,
                          const std::string& replays, int jobs);

}  // namespace autoplay
