// Read first: the output folder of a run (see RunOutput.h).
#include "RunOutput.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "Chart.h"

namespace autoplay {

namespace {

// The chart is redrawn at most this often while the run goes (drawing it takes a while).
constexpr double kChartSeconds = 10;

// Steady seconds with an arbitrary start, so only differences between two calls mean something; a
// change of the wall clock cannot upset the chart's timing.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A path that already exists counts as success, so a folder can be used again. mkdir makes one
// level only: the parent has to be there.
bool makeDir(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

// rfind with position 0 can match only at the very start, so the rest of the string is not
// searched.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& s, const char* suffix) {
    const std::string x(suffix);
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// Removes the files of `dir` that `mine` names; how many went.
template <class Pred>
int removeFiles(const std::string& dir, Pred mine) {
    int removed = 0;
    // A folder that cannot be opened counts as holding nothing to remove.
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // The name is tested before anything is deleted, so files that `mine` does not claim stay;
        // a file that could not be deleted is not counted.
        if (mine(name) && std::remove((dir + "/" + name).c_str()) == 0) ++removed;
    }
    closedir(d);
    return removed;
}

}  // namespace

// For a run stopped after 12 of 230 levels the title ends in " (partial: 12 of 230 levels)";
// `what`, when given, stands before that.
std::string chartTitle(const RunStamp& stamp, const ReportFile& report, const std::string& what) {
    std::string title =
        "Win rate by level, " + stamp.policy + " bot, " + std::to_string(stamp.plays) + " plays a level";
    if (stamp.measureMoves > 0) title += ", measure run with " + std::to_string(stamp.measureMoves) + " moves";
    if (!what.empty()) title += ", " + what;
    if (!report.complete)
        title += " (partial: " + std::to_string(report.rows.size()) + " of " + std::to_string(report.levelsAsked) +
                 " levels)";
    return title;
}

RunOutput::RunOutput(std::string dir, RunStamp stamp, int levelsAsked, int firstLevel, int lastLevel, bool measure)
    : _dir(std::move(dir)), _firstLevel(firstLevel), _lastLevel(lastLevel), _measure(measure) {
    _report.stamp = std::move(stamp);
    _report.levelsAsked = levelsAsked;
    // Stands as the stop reason in each report written before finish(), so a killed run leaves a
    // partial report that says "running".
    _report.stopped = "running";
}

bool RunOutput::begin(std::string* error) {
    // The order matters: the replay folder lies inside _dir and cannot be made before it.
    if (!makeDir(_dir) || !makeDir(replayDir())) {
        if (error) *error = "cannot make " + _dir;
        return false;
    }
    // Only names that a run writes are matched, so other files in the folder are kept. ".part"
    // catches what a killed run left half written, and ".level-" the replays of its unfinished
    // tasks.
    const int old = removeFiles(_dir,
                                [](const std::string& n) {
                                    return n == "report.csv" || n == "timings.csv" || n == "chart.png" ||
                                           n == "needs.csv" || endsWith(n, ".part");
                                }) +
                    removeFiles(replayDir(), [](const std::string& n) {
                        return endsWith(n, ".json") &&
                               (startsWith(n, "level-") || startsWith(n, "never-ends-") || startsWith(n, ".level-"));
                    });
    if (old > 0)
        std::fprintf(
            stderr,
            "frostfruit-autoplay: %s held %d files of an earlier run; they are gone, this run's take their place\n",
            _dir.c_str(), old);
    // Draws the chart too, which also starts the clock that add() measures kChartSeconds from.
    return write(true, error);
}

bool RunOutput::add(const LevelReport& row, const NeedRow& need, std::string* error) {
    // Levels can finish in any order when several workers play, so each row goes in at its sorted
    // place: with rows 1, 2 and 5 present, level 3 lands before 5. The files then come out in
    // level order without a sort.
    auto at = std::lower_bound(_report.rows.begin(), _report.rows.end(), row.level,
                               [](const LevelReport& r, int level) { return r.level < level; });
    _report.rows.insert(at, row);
    if (_measure) {
        auto n = std::lower_bound(_needs.begin(), _needs.end(), need.level,
                                  [](const NeedRow& r, int level) { return r.level < level; });
        _needs.insert(n, need);
    }
    // The tables are rewritten for each level, the chart only when it is due: drawn at second 100,
    // it is skipped at 104 and drawn again at 111.
    return write(now() - _lastChart >= kChartSeconds, error);
}

bool RunOutput::finish(bool complete, const std::string& stopped, std::string* error) {
    _report.complete = complete;
    // A complete run carries no stop reason, whatever the caller passed.
    _report.stopped = complete ? "" : stopped;
    // Replays of levels that never finished are of no level's report.
    removeFiles(replayDir(), [](const std::string& n) { return startsWith(n, ".level-") || endsWith(n, ".part"); });
    return write(true, error);
}

bool RunOutput::write(bool chart, std::string* error) {
    // The chain stops at the first file that fails, so `error` tells of that one and the later
    // files keep their previous contents.
    bool ok = writeReport(_dir + "/report.csv", _report, error) &&
              writeTimings(_dir + "/timings.csv", _report.rows, error) &&
              (!_measure || writeNeeds(_dir + "/needs.csv", _needs, error));
    if (ok && chart) {
        ChartText text;
        text.title = chartTitle(_report.stamp, _report, "");
        text.footer = stampLine(_report.stamp) + "; " + stateText(_report);
        text.firstLevel = _firstLevel;
        text.lastLevel = _lastLevel;
        // The chart is drawn under a temporary name in the same folder, so the rename swaps it in
        // whole and a viewer never opens half an image.
        const std::string part = _dir + "/chart.png.part";
        ok = writeChart(part, _report.rows, text, error) &&
             std::rename(part.c_str(), (_dir + "/chart.png").c_str()) == 0;
        // A failed rename sets no text of its own; a message that writeChart left is kept.
        if (!ok && error && error->empty()) *error = "cannot write " + _dir + "/chart.png";
        // Taken after the drawing, and also when it failed, so a slow or failing chart is not
        // tried again at the very next level.
        _lastChart = now();
    }
    return ok;
}

}  // namespace autoplay
