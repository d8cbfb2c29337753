// TableRun: plays a list of levels, many plays each, over J worker processes.
//
// Read first: the engine keeps one director per process, so jobs are processes: the
// parent forks J workers before any engine exists, hands each a task (a level and a
// range of its plays) over a pipe, and reads the plays back as text lines. Each worker
// keeps one LevelBot for all its tasks. A level's plays are split over the workers only
// when there are too few levels to keep them busy. The parent prints one progress line
// a level as its last task comes back, then writes report.csv and chart.png (and
// needs.csv for a measure run; replays/ with --replays) into the output folder.
// Play p of level L always has the seed playSeed(S, L, p), whatever the shards and jobs.
#pragma once

#include <string>
#include <vector>

#include "Policy.h"
#include "Report.h"

namespace autoplay {

struct RunOptions {
    std::vector<int> levels;
    int plays = 200;
    int jobs = 1;
    long seed = 1;
    PolicyKind policy = PolicyKind::Greedy;
    std::string out = "autoplay-out";
    // Measure run: every play starts with this many moves and stops when the targets are met.
    int measureMoves = 0;
    bool keepReplays = false;  // the best won play of every level
    bool quiet = false;        // no progress lines
};

// Returns the exit status: 0, or 1 when a play never ended or a file could not be written.
int runTable(const RunOptions& options);
// Joins the report.csv (and needs.csv) of several output folders into `out`.
int mergeReports(const std::vector<std::string>& dirs, const std::string& out);

}  // namespace autoplay
