// Read first: a run from its checks to its last line (see TableRun.h).
#include "TableRun.h"

#include <algorithm>
#include <cstdio>

#include "Preflight.h"
#include "RunOutput.h"
#include "RunTally.h"
#include "RunWorkers.h"

namespace autoplay {

// Takes a run from its options to its exit status: it fills the stamp, checks the content, opens
// the output, cuts the plays into tasks, has them played, then closes the report and sums up. The
// order matters, since checkContent writes the tables' fingerprint into the stamp that RunOutput
// and the workers are then given. The Tally is handed the output before playing starts, and its
// counts decide afterwards whether the report is complete.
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
    // An empty list is refused only without a shard. An empty shard goes on with no tasks, and its
    // 0 levels done equal the 0 asked for.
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
        // Rounded up, so no play is left over: 200 plays in 3 chunks give 67 a task, cut as 67, 67
        // and 66. With 5 plays in 8 chunks it is 1, which makes five tasks.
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
    // finish() stands first in the condition so that it runs for a partial report and after a
    // write error too. When both failed, the tally's error is the one printed.
    if (!output.finish(complete, stopped.empty() ? "not every level came back" : stopped, &error) ||
        !tally.writeError.empty()) {
        std::fprintf(stderr, "frostfruit-autoplay: %s\n",
                     tally.writeError.empty() ? error.c_str() : tally.writeError.c_str());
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
        std::fprintf(stderr,
                     "frostfruit-autoplay: stopped (%s); the %d finished levels are in %s/report.csv, marked partial\n",
                     stopped.c_str(), tally.levelsDone, o.out.c_str());
        // An earlier failure keeps its status: an interrupted run that also had a hung play
        // returns kRunFailed, not kRunInterrupted.
        if (status == kRunOk) status = stopped == "interrupted" ? kRunInterrupted : kRunFailed;
    }
    return status;
}

}  // namespace autoplay
