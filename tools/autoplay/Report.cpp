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

void wilson(int k, int n, double* low, double* high) {
    if (n <= 0) {
        *low = 0;
        *high = 1;
        return;
    }
    const double z = 1.959963984540054, p = double(k) / n, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n * n)) / (1 + z2 / n);
    *low = std::max(0.0, centre - half);
    *high = std::min(1.0, centre + half);
}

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
    std::sort(toWin.begin(), toWin.end());
    if (static_cast<int>(toWin.size()) >= best) r.best5Moves = toWin[best - 1];
    r.offCurve = !offCurveReason(r).empty();
    return r;
}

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

std::string offCurveReason(const LevelReport& r) {
    char text[160];
    const double pct = 100 * r.winRate;
    if (r.plays == 0) return "not played";
    if (r.hung) return "plays that never end";
    if (r.winRate < 0.05) {
        std::snprintf(text, sizeof text, "won %.1f %%, below 5 %%", pct);
        return text;
    }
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
    if (r.winHigh < r.designed - 0.10 || r.winLow > r.designed + 0.10) {
        std::snprintf(text, sizeof text, "won %.1f %% [%.1f, %.1f], designed %.1f %%", pct, 100 * r.winLow,
                      100 * r.winHigh, 100 * r.designed);
        return text;
    }
    return "";
}

std::string reportHeader() {
    return "level,plays,wins,win_rate,win_low,win_high,designed,off_curve,moves,moves_left_at_win,stars,"
           "best5_moves,reshuffles,hung,plays_per_second,seconds";
}

std::string reportLine(const LevelReport& r) {
    char text[512];
    std::snprintf(text, sizeof text, "%d,%d,%d,%.4f,%.4f,%.4f,%.4f,%d,%d,%.2f,%.2f,%d,%.3f,%d,%.1f,%.2f", r.level,
                  r.plays, r.wins, r.winRate, r.winLow, r.winHigh, r.designed, r.offCurve ? 1 : 0, r.moves,
                  r.movesLeftAtWin, r.stars, r.best5Moves, r.reshuffles, r.hung, r.playsPerSecond, r.seconds);
    return text;
}

namespace {

std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    return cells;
}

bool number(const std::string& s, double* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*v);
}

bool integer(const std::string& s, int* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != '\0' || n < -1000000000L || n > 1000000000L) return false;
    *v = static_cast<int>(n);
    return true;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool parseReportLine(const std::string& line, LevelReport* r) {
    const std::vector<std::string> c = splitCsv(line);
    if (c.size() != 16) return false;
    int off = 0;
    LevelReport x;
    const bool ok = integer(c[0], &x.level) && integer(c[1], &x.plays) && integer(c[2], &x.wins) &&
                    number(c[3], &x.winRate) && number(c[4], &x.winLow) && number(c[5], &x.winHigh) &&
                    number(c[6], &x.designed) && integer(c[7], &off) && integer(c[8], &x.moves) &&
                    number(c[9], &x.movesLeftAtWin) && number(c[10], &x.stars) && integer(c[11], &x.best5Moves) &&
                    number(c[12], &x.reshuffles) && integer(c[13], &x.hung) && number(c[14], &x.playsPerSecond) &&
                    number(c[15], &x.seconds);
    if (!ok || x.level < 1 || x.plays < 0 || x.wins < 0 || x.wins > x.plays) return false;
    x.offCurve = off != 0;
    *r = x;
    return true;
}

bool writeReport(const std::string& path, const std::vector<LevelReport>& rows, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << reportHeader() << "\n";
    for (const LevelReport& r : rows) out << reportLine(r) << "\n";
    out.close();
    if (!out) return fail(error, "cannot write " + path);
    return true;
}

bool readReport(const std::string& path, std::vector<LevelReport>* rows, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    std::string line;
    if (!std::getline(in, line) || line != reportHeader()) return fail(error, path + ": not a bot report (header)");
    int n = 1;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty()) continue;
        LevelReport r;
        if (!parseReportLine(line, &r)) return fail(error, path + ": bad row " + std::to_string(n));
        rows->push_back(r);
    }
    return true;
}

bool writeNeeds(const std::string& path, const std::vector<NeedRow>& rows, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "level,plays";
    for (int m = 1; m <= kNeedColumns; ++m) out << ",within_" << m;
    out << "\n";
    for (const NeedRow& r : rows) {
        out << r.level << "," << r.plays;
        for (int v : r.metWithin) out << "," << v;
        out << "\n";
    }
    out.close();
    if (!out) return fail(error, "cannot write " + path);
    return true;
}

bool readNeeds(const std::string& path, std::vector<NeedRow>* rows, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    std::string line;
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
        if (a < 1 || b < a || b > 100000) return false;
        for (int l = a; l <= b; ++l) out.insert(l);
    }
    if (out.empty()) return false;
    levels->assign(out.begin(), out.end());
    return true;
}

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

std::vector<int> shardLevels(const std::vector<int>& levels, int index, int count) {
    std::vector<int> out;
    for (size_t k = static_cast<size_t>(index - 1); k < levels.size(); k += static_cast<size_t>(count))
        out.push_back(levels[k]);
    return out;
}

}  // namespace autoplay
