// TableRun: plays a list of levels, many plays each, over J worker processes.
//
// Read first: a run first checks the content and every level of its list (Preflight.h)
// and refuses before any play. Its plays go to J worker processes (RunWorkers.h) as
// tasks: a level and a range of its plays; a level's plays are split over the workers
// only when there are too few levels to keep them busy. The parent tallies the plays as
// they come back (RunTally.h): one line a finished level, a progress line (plays done,
// rate, time left) whenever a few seconds pass without one, and the output folder
// brought up to date as each level finishes (RunOutput.h). Ctrl-C or SIGTERM stops the
// workers and leaves the finished levels in a report marked partial. Play p of level L
// always has the seed playSeed(S, L, p), whatever the shards and jobs.
#pragma once

#include <string>
#include <vector>

#include "Policy.h"
#include "Report.h"

namespace autoplay {

struct RunOptions {
    std::vector<int> levels;
    std::string levelsText;  // the whole list of the command line (before --shard), for the stamp
    std::string shard;       // "I/N" when the run is a shard
    int plays = 200;
    int jobs = 1;
    long seed = 1;
    PolicyKind policy = PolicyKind::Greedy;
    std::string out = "autoplay-out";
    std::string assetsDir;  // holds assets/ and content/; "" = found next to the program
    // Measure run: every play starts with this many moves and stops when the targets are met.
    int measureMoves = 0;
    bool keepReplays = false;  // the best won play of every level
    bool quiet = false;        // no progress lines
};

// Exit statuses of a run.
constexpr int kRunOk = 0, kRunFailed = 1, kRunRefused = 2, kRunInterrupted = 130;

// Returns kRunOk, kRunFailed (a play never ended, a worker died, a file could not be
// written), kRunRefused (content missing or a level that cannot be played; nothing was
// played) or kRunInterrupted (Ctrl-C or SIGTERM; the report holds the finished levels).
int runTable(const RunOptions& options);

struct MergeOptions {
    bool allowMixed = false;    // join reports whose stamps differ (policy, seed, plays, build, tables...)
    bool allowMissing = false;  // join although shards, levels or whole reports are missing
};

// Joins the report.csv (with timings.csv, needs.csv) of several output folders into `out`.
int mergeReports(const std::vector<std::string>& dirs, const std::string& out, const MergeOptions& options = {});

}  // namespace autoplay
