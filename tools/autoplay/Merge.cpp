// Read first: `merge`, joining the reports of several output folders (see TableRun.h).
//
// Shards of one table are stamped alike but for their shard (Stamp.h). The merge refuses,
// naming what differs, reports whose stamps differ in anything else (another policy,
// seed, number of plays, build or tables); and it refuses when the reports together miss
// levels of the run's list: a shard not given, or a partial report. --allow-mixed and
// --allow-missing join them anyway, and the joined report says so in its stamp
// ("mixed: ...") and its state (partial). A level in two reports is always refused.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>

#include "Chart.h"
#include "RunOutput.h"
#include "TableRun.h"

namespace autoplay {

namespace {

// Joins several report folders into one in two stages: the checks run on what was read, and only
// then is the output folder made, so a refused merge writes no file. Reports are read in the order
// of the folders and compared with the first, and their rows are gathered and sorted by level.
// What passes becomes one merged report, whose stamp and state also feed the chart's title and
// footer. Problems go to stderr, and the exit status is 0 or 1.
bool makeDir(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

// The field's value over every report: the common one, or "mixed: a / b".
std::string joined(const std::vector<ReportFile>& reports, const std::string& key) {
    // Each distinct value is kept once, in the order met: seeds 1, 2 and 1 give "mixed: 1 / 2".
    std::vector<std::string> values;
    for (const ReportFile& r : reports)
        for (const auto& [k, v] : stampFields(r.stamp))
            if (k == key && std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    if (values.size() == 1) return values.front();
    // mergeReports cuts this prefix and the space after it off again as 7 characters, so the two
    // must change together.
    std::string text = "mixed:";
    for (size_t i = 0; i < values.size(); ++i) text += (i ? " / " : " ") + values[i];
    return text;
}

// "2, 6, 10 and 55 more".
std::string someLevels(const std::vector<int>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size() && i < 8; ++i) text += (i ? ", " : "") + std::to_string(levels[i]);
    if (levels.size() > 8) text += " and " + std::to_string(levels.size() - 8) + " more";
    return text;
}

}  // namespace

int mergeReports(const std::vector<std::string>& dirs, const std::string& out, const MergeOptions& options) {
    const char* me = "frostfruit-autoplay merge";
    std::vector<ReportFile> reports;
    std::string error;
    for (const std::string& dir : dirs) {
        ReportFile r;
        // One unreadable report ends the merge whatever the options say. That also keeps
        // reports[i] and dirs[i] the same folder, which the messages below rely on.
        if (!readReport(dir + "/report.csv", &r, &error)) {
            std::fprintf(stderr, "%s: %s\n", me, error.c_str());
            return 1;
        }
        reports.push_back(std::move(r));
    }
    if (reports.empty()) {
        std::fprintf(stderr, "%s: no report to join\n", me);
        return 1;
    }

    // Made the same way?
    bool mixed = false;
    // The loop goes on after a difference, so that each one found against the first report is
    // named before the refusal.
    for (size_t i = 1; i < reports.size(); ++i)
        for (const std::string& key : stampDifferences(reports[0].stamp, reports[i].stamp)) {
            mixed = true;
            std::string a, b;
            for (const auto& [k, v] : stampFields(reports[0].stamp))
                if (k == key) a = v;
            for (const auto& [k, v] : stampFields(reports[i].stamp))
                if (k == key) b = v;
            std::fprintf(stderr, "%s: %s differs: %s in %s, %s in %s\n", me, key.c_str(), a.c_str(), dirs[0].c_str(),
                         b.c_str(), dirs[i].c_str());
        }
    if (mixed && !options.allowMixed) {
        std::fprintf(stderr, "%s: refused: the reports were not made by one run (--allow-mixed joins them anyway)\n",
                     me);
        return 1;
    }

    // Everything there?
    std::vector<LevelReport> rows;
    // A partial report, an absent shard or an absent level sets this; the decision waits until all
    // three checks have printed what they found.
    bool missing = false;
    for (size_t i = 0; i < reports.size(); ++i) {
        if (!reports[i].complete) {
            missing = true;
            std::fprintf(stderr, "%s: %s is partial (%s)\n", me, dirs[i].c_str(), stateText(reports[i]).c_str());
        }
        rows.insert(rows.end(), reports[i].rows.begin(), reports[i].rows.end());
    }
    std::sort(rows.begin(), rows.end(), [](const LevelReport& a, const LevelReport& b) { return a.level < b.level; });
    // Sorting has put equal levels side by side, so comparing neighbours finds a repeat: 3, 7, 7
    // stops at the last. No option lets this pass.
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].level == rows[i - 1].level) {
            std::fprintf(stderr, "%s: level %d is in two reports\n", me, rows[i].level);
            return 1;
        }
    std::set<std::string> shards;
    int shardCount = 0;
    for (const ReportFile& r : reports) {
        int i = 0, n = 0;
        if (!r.stamp.shard.empty() && parseShard(r.stamp.shard, &i, &n)) {
            shards.insert(r.stamp.shard);
            shardCount = std::max(shardCount, n);
        }
    }
    // The largest shard count seen sets what to look for: 1/4, 2/4 and 4/4 leave 3/4 to be named.
    // Reports without a shard give a count of 0 and skip this.
    for (int i = 1; i <= shardCount; ++i) {
        const std::string name = std::to_string(i) + "/" + std::to_string(shardCount);
        if (!shards.count(name)) {
            missing = true;
            std::fprintf(stderr, "%s: shard %s is not among the reports\n", me, name.c_str());
        }
    }
    std::vector<int> asked, absent;
    // With mixed stamps the first report's list need not hold for the others, so asked stays
    // empty; the row count and the rows' own range then stand in for it below.
    if (!mixed && parseLevels(reports[0].stamp.levels, &asked)) {
        std::set<int> have;
        for (const LevelReport& r : rows) have.insert(r.level);
        for (int level : asked)
            if (!have.count(level)) absent.push_back(level);
        if (!absent.empty()) {
            missing = true;
            std::fprintf(stderr, "%s: %zu levels of %s are in no report: %s\n", me, absent.size(),
                         reports[0].stamp.levels.c_str(), someLevels(absent).c_str());
        }
    }
    if (missing && !options.allowMissing) {
        std::fprintf(stderr, "%s: refused: levels are missing (--allow-missing joins what there is)\n", me);
        return 1;
    }

    ReportFile merged;
    merged.stamp = reports[0].stamp;
    merged.stamp.shard = "";
    for (const auto& [key, value] : stampFields(reports[0].stamp)) {
        if (key == "shard" || key == "mixed") continue;
        const std::string all = joined(reports, key);
        if (all == value) continue;
        // With seeds 1 and 2 this adds "seed 1 / 2". It is appended to what the first stamp
        // already had, so an earlier merge's note is kept.
        merged.stamp.mixed += (merged.stamp.mixed.empty() ? "" : "; ") + key + " " + all.substr(7);
        if (key == "policy") merged.stamp.policy = all;  // the title says it
    }
    merged.rows = rows;
    merged.levelsAsked = asked.empty() ? static_cast<int>(rows.size()) : static_cast<int>(asked.size());
    merged.complete = !missing && merged.levelsAsked == static_cast<int>(rows.size());
    if (!merged.complete) merged.stopped = "merged with levels missing";

    // Timings and needs come along when every folder has them.
    std::vector<LevelReport> timings;
    std::vector<NeedRow> needs;
    // One folder whose file cannot be read is enough to leave that file out of the output.
    bool allTimings = true, allNeeds = true;
    for (const std::string& dir : dirs) {
        std::vector<LevelReport> t;
        if (readTimings(dir + "/timings.csv", &t, &error)) timings.insert(timings.end(), t.begin(), t.end());
        else allTimings = false;
        std::vector<NeedRow> n;
        if (access((dir + "/needs.csv").c_str(), R_OK) == 0 && readNeeds(dir + "/needs.csv", &n, &error))
            needs.insert(needs.end(), n.begin(), n.end());
        else allNeeds = false;
    }
    if (!makeDir(out)) {
        std::fprintf(stderr, "%s: cannot make %s\n", me, out.c_str());
        return 1;
    }
    ChartText chart;
    chart.title = chartTitle(merged.stamp, merged, std::to_string(dirs.size()) + " reports merged");
    chart.footer = stampLine(merged.stamp) + "; " + stateText(merged);
    // The asked list leaves room on the axis for absent levels. With both ends left at 0,
    // writeChart takes the range of the rows.
    if (!asked.empty()) {
        chart.firstLevel = asked.front();
        chart.lastLevel = asked.back();
    }
    const auto byLevel = [](const auto& a, const auto& b) { return a.level < b.level; };
    std::sort(timings.begin(), timings.end(), byLevel);
    std::sort(needs.begin(), needs.end(), byLevel);
    // The writes run in this order and stop at the first failure; files written before it stay.
    if (!writeReport(out + "/report.csv", merged, &error) || !writeChart(out + "/chart.png", rows, chart, &error) ||
        (allTimings && !writeTimings(out + "/timings.csv", timings, &error)) ||
        (allNeeds && !needs.empty() && !writeNeeds(out + "/needs.csv", needs, &error))) {
        std::fprintf(stderr, "%s: %s\n", me, error.c_str());
        return 1;
    }
    int off = 0, hung = 0;
    for (const LevelReport& r : rows) {
        off += r.offCurve;
        hung += r.hung;
    }
    std::printf("%zu levels from %zu reports; %d off the curve; %s report in %s/report.csv\n", rows.size(), dirs.size(),
                off, merged.complete ? "complete" : "PARTIAL", out.c_str());
    // The files are written by now, but a hung play in a joined row still makes the status 1.
    return hung ? 1 : 0;
}

}  // namespace autoplay
