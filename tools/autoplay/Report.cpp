// Read first: summaries and the report files (see Report.h).
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "levelgen/DifficultyCurve.h"

namespace autoplay {

// The 95 % Wilson score interval for k wins in n plays. 5 of 10 gives about 0.237 to 0.763.
// Without plays nothing is known, hence 0 to 1.
void wilson(int k, int n, double* low, double* high) {
    if (n <= 0) {
        *low = 0;
        *high = 1;
        return;
    }
    // Unlike p plus or minus an error, this keeps its width at the ends: 0 of 10 gives 0 to about
    // 0.278. The clamps below catch rounding just outside 0..1.
    const double z = 1.959963984540054, p = double(k) / n, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n * n)) / (1 + z2 / n);
    *low = std::max(0.0, centre - half);
    *high = std::min(1.0, centre + half);
}

// Counts and sums are gathered in one pass, then turned into rates. Moves left and stars are
// averaged over the wins, reshuffles over all plays, and every division is guarded against zero.
LevelReport summarise(int level, const std::vector<PlayRecord>& plays, double seconds) {
    LevelReport r;
    r.level = level;
    r.plays = static_cast<int>(plays.size());
    r.designed = levelgen::designedWinRate(level);
    r.seconds = seconds;
    r.playsPerSecond = seconds > 0 ? r.plays / seconds : 0;
    std::vector<int> toWin;
    double left = 0, stars = 0, reshuffles = 0;
    for (const PlayRecord& p : plays) {
        r.moves = std::max(r.moves, p.movesGiven);
        reshuffles += p.reshuffles;
        // A play that did not end is still one of r.plays, so unless it is marked won it lowers
        // the win rate.
        if (!p.ended) ++r.hung;
        if (!p.won) continue;
        ++r.wins;
        left += p.movesLeft;
        stars += p.stars;
        toWin.push_back(p.movesUsed);
    }
    r.winRate = r.plays ? double(r.wins) / r.plays : 0;
    wilson(r.wins, r.plays, &r.winLow, &r.winHigh);
    if (r.wins) {
        r.movesLeftAtWin = left / r.wins;
        r.stars = stars / r.wins;
    }
    r.reshuffles = r.plays ? reshuffles / r.plays : 0;
    // The best 5 % of all plays (lost plays count as never winning).
    const int best = std::max(1, static_cast<int>(std::ceil(0.05 * r.plays)));
    // Sorting puts the quickest wins first. With 50 plays best is ceil(2.5) = 3, so the figure is
    // toWin[2], the moves within which the three quickest wins were done. With fewer than three
    // wins the field keeps its default.
    std::sort(toWin.begin(), toWin.end());
    if (static_cast<int>(toWin.size()) >= best) r.best5Moves = toWin[best - 1];
    // Has to come last: the reason is worked out from the plays, hung count, win rate, interval
    // and designed rate filled in above.
    r.offCurve = !offCurveReason(r).empty();
    return r;
}

// The columns are cumulative: a win in 12 moves adds one to column 12 and to each later one, so a
// row never falls from left to right, which readNeeds checks. A win needing more than kNeedColumns
// moves adds to none, and the max keeps a win with 0 moves used in the first column.
NeedRow needRow(int level, const std::vector<PlayRecord>& plays) {
    NeedRow row;
    row.level = level;
    row.plays = static_cast<int>(plays.size());
    row.metWithin.assign(kNeedColumns, 0);
    for (const PlayRecord& p : plays)
        if (p.won)
            for (int m = std::max(1, p.movesUsed); m <= kNeedColumns; ++m) ++row.metWithin[m - 1];
    return row;
}

// The first test that applies gives the reason, so their order matters; an empty string means on
// the curve.
std::string offCurveReason(const LevelReport& r) {
    char text[160];
    const double pct = 100 * r.winRate;
    if (r.plays == 0) return "not played";
    // One such play is enough, whatever the win rate.
    if (r.hung) return "plays that never end";
    if (r.winRate < 0.05) {
        std::snprintf(text, sizeof text, "won %.1f %%, below 5 %%", pct);
        return text;
    }
    // The first levels are judged by the 90 % floor alone; returning here keeps them away from the
    // 25-75 band, which a gentle level would break by being won often.
    if (r.level <= levelgen::kGentleLevels) {
        if (r.winRate < 0.9) {
            std::snprintf(text, sizeof text, "won %.1f %%, below 90 %% on a first level", pct);
            return text;
        }
        return "";
    }
    if (r.winRate < 0.25 || r.winRate > 0.75) {
        std::snprintf(text, sizeof text, "won %.1f %%, outside 25-75 %%", pct);
        return text;
    }
    // The whole interval must lie more than 10 points from the design. With 60 % designed, an
    // interval of 42 to 49 is reported and one of 42 to 52 passes, so a level with few plays and a
    // wide interval is not reported lightly.
    if (r.winHigh < r.designed - 0.10 || r.winLow > r.designed + 0.10) {
        std::snprintf(text, sizeof text, "won %.1f %% [%.1f, %.1f], designed %.1f %%", pct, 100 * r.winLow,
                      100 * r.winHigh, 100 * r.designed);
        return text;
    }
    return "";
}

// Names the 14 fields in the order reportLine prints and parseReportLine reads; readReport
// compares the whole line, so a column has to change in all of them together.
std::string reportHeader() {
    return "level,plays,wins,win_rate,win_low,win_high,designed,off_curve,moves,moves_left_at_win,stars,"
           "best5_moves,reshuffles,hung";
}

// Rates are rounded to four decimals, so a row read back can differ slightly from the one in
// memory. The time fields are left to writeTimings.
std::string reportLine(const LevelReport& r) {
    char text[512];
    std::snprintf(text, sizeof text, "%d,%d,%d,%.4f,%.4f,%.4f,%.4f,%d,%d,%.2f,%.2f,%d,%.3f,%d", r.level, r.plays,
                  r.wins, r.winRate, r.winLow, r.winHigh, r.designed, r.offCurve ? 1 : 0, r.moves, r.movesLeftAtWin,
                  r.stars, r.best5Moves, r.reshuffles, r.hung);
    return text;
}

namespace {

constexpr const char* kTimingsHeader = "level,plays,seconds,plays_per_second";
constexpr const char* kReportTitle = "# frostfruit-autoplay report";

// There is no quoting, so a cell cannot hold a comma. An empty cell in the middle is kept, and
// number() and integer() then refuse it.
std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    return cells;
}

// The whole cell must be used up, so "12x" fails, and isfinite turns away the "nan" and "inf" that
// strtod accepts.
bool number(const std::string& s, double* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*v);
}

// The bounds make the cast to int fit and also catch overflow, where strtol returns its largest or
// smallest long. *v is written only on success.
bool integer(const std::string& s, int* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != '\0' || n < -1000000000L || n > 1000000000L) return false;
    *v = static_cast<int>(n);
    return true;
}

// The constant false lets a caller record the reason and leave in one return statement; error may
// be null.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Reads "complete, N levels" or "partial, D of N levels[ (why)]".
bool parseState(const std::string& text, ReportFile* r) {
    int done = 0, asked = 0;
    char why[200] = {};
    if (std::sscanf(text.c_str(), "complete, %d levels", &asked) == 1) {
        r->complete = true;
        r->levelsAsked = asked;
        return true;
    }
    // Two conversions are required and the bracketed reason is optional, so n is 2 without it and
    // 3 with it. The width 199 leaves room for the terminator in why.
    const int n = std::sscanf(text.c_str(), "partial, %d of %d levels (%199[^)])", &done, &asked, why);
    if (n < 2) return false;
    r->complete = false;
    r->levelsAsked = asked;
    r->stopped = n == 3 ? why : "";
    return true;
}

}  // namespace

// Fields go into a local x and reach *r only after every check has passed, so a bad line leaves
// the caller's row unchanged.
bool parseReportLine(const std::string& line, LevelReport* r) {
    const std::vector<std::string> c = splitCsv(line);
    if (c.size() != 14) return false;
    int off = 0;
    LevelReport x;
    const bool ok = integer(c[0], &x.level) && integer(c[1], &x.plays) && integer(c[2], &x.wins) &&
                    number(c[3], &x.winRate) && number(c[4], &x.winLow) && number(c[5], &x.winHigh) &&
                    number(c[6], &x.designed) && integer(c[7], &off) && integer(c[8], &x.moves) &&
                    number(c[9], &x.movesLeftAtWin) && number(c[10], &x.stars) && integer(c[11], &x.best5Moves) &&
                    number(c[12], &x.reshuffles) && integer(c[13], &x.hung);
    // Each field may parse and the row still be impossible, such as more wins than plays.
    if (!ok || x.level < 1 || x.plays < 0 || x.wins < 0 || x.wins > x.plays) return false;
    x.offCurve = off != 0;
    *r = x;
    return true;
}

// Must keep the wording parseState scans for. 12 rows of 40 asked give "partial, 12 of 40 levels",
// with the reason in brackets when there is one.
std::string stateText(const ReportFile& report) {
    const int done = static_cast<int>(report.rows.size());
    if (report.complete) return "complete, " + std::to_string(done) + " levels";
    std::string text = "partial, " + std::to_string(done) + " of " + std::to_string(report.levelsAsked) + " levels";
    if (!report.stopped.empty()) text += " (" + report.stopped + ")";
    return text;
}

// The text goes to a neighbouring .part file that is then renamed over the target, so a failed
// write leaves an earlier file at path as it was.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string* error) {
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffer, so an error such as a full disk shows in the
    // stream state before the rename.
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail(error, "cannot write " + path);
    }
    return true;
}

// Title, stamp, state, header, rows: readReport expects this order.
bool writeReport(const std::string& path, const ReportFile& report, std::string* error) {
    std::ostringstream out;
    out << kReportTitle << "\n";
    for (const auto& [key, value] : stampFields(report.stamp)) out << "# " << key << ": " << value << "\n";
    out << "# state: " << stateText(report) << "\n";
    out << reportHeader() << "\n";
    for (const LevelReport& r : report.rows) out << reportLine(r) << "\n";
    return writeFileAtomically(path, out.str(), error);
}

// Builds the report in r and moves it out at the end, so on failure *report is unchanged.
bool readReport(const std::string& path, ReportFile* report, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    std::string line;
    if (!std::getline(in, line) || line != kReportTitle) {
        // A file that starts straight with the column header has no title or stamp and gets a
        // message of its own.
        if (line.rfind("level,plays,", 0) == 0)
            return fail(error, path + ": made by an older frostfruit-autoplay (no stamp); run it again");
        return fail(error, path + ": not a bot report (header)");
    }
    ReportFile r;
    bool haveState = false;
    int n = 1;
    // The loop ends on the first line that is not a stamp and leaves it in line, where it is then
    // tested as the column header. n follows the file's line numbers for the messages.
    while (std::getline(in, line) && line.rfind("# ", 0) == 0) {
        ++n;
        // Splits at the first ": ", so a value may contain another. In "# state: complete, 3
        // levels" colon is 7, the key is the 5 characters from 2, and the value starts at 9.
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) return fail(error, path + ": bad stamp line " + std::to_string(n));
        const std::string key = line.substr(2, colon - 2), value = line.substr(colon + 2);
        if (key == "state") {
            if (!parseState(value, &r)) return fail(error, path + ": bad state line " + std::to_string(n));
            haveState = true;
        } else if (!setStampField(&r.stamp, key, value)) {
            return fail(error, path + ": bad stamp line " + std::to_string(n) + " (" + key + ")");
        }
    }
    ++n;
    if (!haveState || line != reportHeader()) return fail(error, path + ": not a bot report (header)");
    while (std::getline(in, line)) {
        ++n;
        if (line.empty()) continue;
        LevelReport row;
        if (!parseReportLine(line, &row)) return fail(error, path + ": bad row " + std::to_string(n));
        r.rows.push_back(row);
    }
    // A complete report must hold as many rows as it claims, which exposes a file cut off between
    // rows.
    if (r.complete && r.levelsAsked != static_cast<int>(r.rows.size()))
        return fail(error, path + ": says complete with " + std::to_string(r.levelsAsked) + " levels but holds " +
                               std::to_string(r.rows.size()));
    *report = std::move(r);
    return true;
}

bool writeTimings(const std::string& path, const std::vector<LevelReport>& rows, std::string* error) {
    std::ostringstream out;
    out << kTimingsHeader << "\n";
    char text[128];
    for (const LevelReport& r : rows) {
        std::snprintf(text, sizeof text, "%d,%d,%.2f,%.1f\n", r.level, r.plays, r.seconds, r.playsPerSecond);
        out << text;
    }
    return writeFileAtomically(path, out.str(), error);
}

// Rows are appended as they are read: earlier entries in *rows stay, and after a bad row those
// read before it remain. Only the four timing fields are set.
bool readTimings(const std::string& path, std::vector<LevelReport>* rows, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    std::string line;
    if (!std::getline(in, line) || line != kTimingsHeader) return fail(error, path + ": not a timings table (header)");
    int n = 1;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty()) continue;
        const std::vector<std::string> c = splitCsv(line);
        LevelReport r;
        if (c.size() != 4 || !integer(c[0], &r.level) || !integer(c[1], &r.plays) || !number(c[2], &r.seconds) ||
            !number(c[3], &r.playsPerSecond))
            return fail(error, path + ": bad row " + std::to_string(n));
        rows->push_back(r);
    }
    return true;
}

bool writeNeeds(const std::string& path, const std::vector<NeedRow>& rows, std::string* error) {
    std::ostringstream out;
    out << "level,plays";
    for (int m = 1; m <= kNeedColumns; ++m) out << ",within_" << m;
    out << "\n";
    for (const NeedRow& r : rows) {
        out << r.level << "," << r.plays;
        for (int v : r.metWithin) out << "," << v;
        out << "\n";
    }
    return writeFileAtomically(path, out.str(), error);
}

bool readNeeds(const std::string& path, std::vector<NeedRow>* rows, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    std::string line;
    // Only the start of the header is compared; the cell count of each row enforces the full
    // kNeedColumns.
    if (!std::getline(in, line) || line.rfind("level,plays,within_1,", 0) != 0)
        return fail(error, path + ": not a needs table (header)");
    int n = 1;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty()) continue;
        const std::vector<std::string> c = splitCsv(line);
        NeedRow r;
        bool ok = c.size() == static_cast<size_t>(kNeedColumns + 2) && integer(c[0], &r.level) &&
                  integer(c[1], &r.plays) && r.level >= 1 && r.plays >= 0;
        // Stops at the first bad cell. Values must stay within 0..plays and never fall: with 10
        // plays, 0, 2, 5 is accepted, while 2 followed by 1, or an 11, is refused. The m == 0 test
        // guards back() on the empty vector.
        for (int m = 0; ok && m < kNeedColumns; ++m) {
            int v = 0;
            ok = integer(c[m + 2], &v) && v >= 0 && v <= r.plays && (m == 0 || v >= r.metWithin.back());
            r.metWithin.push_back(v);
        }
        if (!ok) return fail(error, path + ": bad row " + std::to_string(n));
        rows->push_back(r);
    }
    return true;
}

// The set sorts and removes repeats: "7,1-3,2" gives 1, 2, 3, 7. *levels is replaced only when the
// whole text is good.
bool parseLevels(const std::string& text, std::vector<int>* levels) {
    std::set<int> out;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-');
        int a = 0, b = 0;
        if (dash == std::string::npos) {
            if (!integer(part, &a)) return false;
            b = a;
        } else if (!integer(part.substr(0, dash), &a) || !integer(part.substr(dash + 1), &b)) {
            return false;
        }
        // Refuses level 0 and reversed ranges such as 5-3; the upper limit bounds how many numbers
        // a range can insert.
        if (a < 1 || b < a || b > 100000) return false;
        for (int l = a; l <= b; ++l) out.insert(l);
    }
    if (out.empty()) return false;
    levels->assign(out.begin(), out.end());
    return true;
}

// Shards count from 1, so "1/4" to "4/4" are valid and "0/4" is not. The outputs are written only
// on success.
bool parseShard(const std::string& text, int* index, int* count) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    int i = 0, n = 0;
    if (!integer(text.substr(0, slash), &i) || !integer(text.substr(slash + 1), &n)) return false;
    if (n < 1 || i < 1 || i > n) return false;
    *index = i;
    *count = n;
    return true;
}

// Takes every count-th level from position index - 1: for levels 1 to 10, shard 2 of 4 gets 2, 6,
// 10. Together the shards cover the list once, and one beyond its end is empty. Both numbers must
// be at least 1, as parseShard ensures; a count of 0 would never advance.
std::vector<int> shardLevels(const std::vector<int>& levels, int index, int count) {
    std::vector<int> out;
    for (size_t k = static_cast<size_t>(index - 1); k < levels.size(); k += static_cast<size_t>(count))
        out.push_back(levels[k]);
    return out;
}

}  // namespace autoplay
