// RunOutput: the output folder of a run, brought up to date level by level.
//
// Read first: the folder always describes this run and no other. begin() takes away what
// an earlier run left there (its report, timings, chart, needs table and replays) and
// writes this run's empty report at once, stamped and "partial"; every finished level
// rewrites report.csv, timings.csv (and needs.csv) through a temporary file and a
// rename, and the chart every few seconds, so Ctrl-C, a kill or a crash leaves every
// finished level on disk and a report that says it is partial. finish() writes all of it
// a last time with the run's final state.
#pragma once

#include <string>
#include <vector>

#include "Report.h"

namespace autoplay {

class RunOutput {
public:
    RunOutput(std::string dir, RunStamp stamp, int levelsAsked, int firstLevel, int lastLevel, bool measure);

    // Makes the folders, clears an earlier run's files and writes the empty report.
    bool begin(std::string* error);
    // One more finished level.
    bool add(const LevelReport& row, const NeedRow& need, std::string* error);
    // The last write: complete, or partial with the reason it stopped early.
    bool finish(bool complete, const std::string& stopped, std::string* error);

    const std::string& dir() const { return _dir; }
    std::string replayDir() const { return _dir + "/replays"; }
    const std::vector<LevelReport>& rows() const { return _report.rows; }
    const RunStamp& stamp() const { return _report.stamp; }

private:
    bool write(bool chart, std::string* error);

    std::string _dir;
    ReportFile _report;
    std::vector<NeedRow> _needs;
    int _firstLevel, _lastLevel;
    bool _measure;
    double _lastChart = -1;
};

// The chart's title for a run or a merged report.
std::string chartTitle(const RunStamp& stamp, const ReportFile& report, const std::string& what);

}  // namespace autoplay
