// Read first: moves and targets from measured needs (see Tuning.h).
#include "Tuning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "DifficultyCurve.h"

namespace levelgen {

namespace {

// Reads measured win counts per move limit, picks a move count and a target scale for each level,
// and rewrites the probability table with them. tuneFromNeeds drives it: readNeedCurves parses the
// measurements, tuneLevel decides on one level without touching files, and applyTuning edits the
// table as text. The table file is opened for writing only after all of that has succeeded, so a
// bad row in either input leaves it as it was. Levels without a measurement keep their values.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    // getline yields no cell after a final comma, so "5,3," would give two cells instead of three
    // and slip past the column counts.
    if (!line.empty() && line.back() == ',') cells.push_back("");
    return cells;
}

// The whole cell must be a number: "12x" is refused, and so is "12" with a carriage return left
// behind it. Numbers too large for long are clamped by strtol and then fall to the range test. *v
// is written only on success.
bool integer(const std::string& s, int* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != '\0' || n < -1000000 || n > 1000000) return false;
    *v = static_cast<int>(n);
    return true;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

// metWithin[m - 1] counts the plays that met the target within m moves. With 200 plays and 50 of
// them done within 10 moves, winRateWith(10) is 0.25. Beyond the measured range the last count is
// used, so the rate stays level there.
double NeedCurve::winRateWith(int moves) const {
    if (plays <= 0 || moves < 1) return 0;
    const int m = std::min<int>(moves, static_cast<int>(metWithin.size()));
    return m >= 1 ? double(metWithin[m - 1]) / plays : 0;
}

// Rows are appended to curves as they are read, so after a failure the list may already hold the
// earlier ones.
bool readNeedCurves(const std::string& path, std::vector<NeedCurve>* curves, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    std::string line;
    if (!std::getline(in, line) || line.rfind("level,plays,within_1", 0) != 0)
        return fail(error, path + " is not a needs table from frostfruit-autoplay --measure-moves");
    // The header sets the width for every row, so tables measured to different move limits can be
    // read.
    const size_t columns = split(line).size();
    int row = 1;
    while (std::getline(in, line)) {
        ++row;
        if (line.empty()) continue;
        const std::vector<std::string> c = split(line);
        NeedCurve curve;
        bool ok = c.size() == columns && integer(c[0], &curve.level) && integer(c[1], &curve.plays) &&
                  curve.level >= 1 && curve.plays > 0;
        for (size_t k = 2; ok && k < c.size(); ++k) {
            int v = 0;
            // The counts are cumulative, so they may not fall from one column to the next or
            // exceed the plays. tuneLevel relies on this when it takes the first m that reaches
            // the rate as the lowest need.
            ok = integer(c[k], &v) && v >= 0 && v <= curve.plays &&
                 (curve.metWithin.empty() || v >= curve.metWithin.back());
            curve.metWithin.push_back(v);
        }
        if (!ok) return fail(error, path + ": bad row " + std::to_string(row));
        curves->push_back(curve);
    }
    return true;
}

TuneChange tuneLevel(const NeedCurve& curve, int moves) {
    TuneChange t;
    t.level = curve.level;
    t.oldMoves = moves;
    t.designed = designedWinRate(curve.level);
    const bool gentle = curve.level <= kGentleLevels;
    // The fewest moves that reach the designed rate, if any within the measured range.
    int reach = 0;
    for (int m = 1; m <= static_cast<int>(curve.metWithin.size()); ++m)
        if (curve.winRateWith(m) >= t.designed) {
            reach = m;
            break;
        }
    int best = kMinMoves;
    if (gentle) {
        // The first levels keep what they give: moves are added where needed, never taken.
        best = reach ? std::max(reach, moves) : kMaxMoves;
    } else {
        // Rates lie between 0 and 1, so a gap is at most 2 with the penalty, and starting at 3
        // lets the first candidate in.
        double bestGap = 3;
        for (int m = kMinMoves; m <= kMaxMoves; ++m) {
            // Inside the band of the later levels first, then as close to the design as can be.
            const double rate = curve.winRateWith(m);
            // The extra 1 outweighs differences in rate, so a move count inside the band is
            // preferred to one outside it, even one closer to the design.
            const double gap =
                std::fabs(rate - t.designed) + (rate < kHardestWinRate || rate > kEasiestWinRate ? 1 : 0);
            // The small margin makes ties go to the fewer moves, also when rounding differs
            // slightly.
            if (gap < bestGap - 1e-9) {
                bestGap = gap;
                best = m;
            }
        }
    }
    // Applies to the gentle levels as well. Targets shrink in proportion to the moves: with a
    // limit of 40 and a need of 50, the scale is 0.8. When the rate was never reached the need is
    // unknown, and a flat 0.6 is used.
    if (reach == 0 || reach > kMaxMoves) {
        // Too hard even with the most moves: ask for fewer pieces.
        t.targetScale = reach ? double(kMaxMoves) / reach : 0.6;
        // reach is at least 1 here. With a minimum of 20 moves, a need of 16 gives a scale of
        // 1.25, while a need of 8 would give 2.5 and is capped at 2.
        best = kMaxMoves;
    } else if (reach < kMinMoves && curve.winRateWith(kMinMoves) > t.designed + 0.1 && !gentle) {
        // Too easy even with the fewest moves: ask for more.
        t.targetScale = std::min(2.0, double(kMinMoves) / std::max(1, reach));
        best = kMinMoves;
    }
    t.newMoves = std::clamp(best, kMinMoves, kMaxMoves);
    // Gentle levels may stay below kMinMoves, so their lower bound is 1.
    if (gentle) t.newMoves = std::clamp(best, 1, kMaxMoves);
    // The curve was measured with the old targets, so this figure does not account for
    // targetScale.
    t.expected = curve.winRateWith(t.newMoves);
    return t;
}

// Checks and rebuilds the whole table, and sets *out only when every row has passed. Blank lines
// are dropped. If a level occurs twice in changes, the last entry wins.
bool applyTuning(const std::string& table, const std::vector<TuneChange>& changes, std::string* out,
                 std::string* error) {
    std::map<int, TuneChange> byLevel;
    for (const TuneChange& c : changes) byLevel[c.level] = c;
    std::istringstream in(table);
    std::ostringstream o;
    std::string line;
    if (!std::getline(in, line) || line.rfind("level,", 0) != 0 || split(line).size() != 20)
        return fail(error, "the probability table has no header of twenty columns");
    o << line << '\n';
    int row = 1;
    while (std::getline(in, line)) {
        ++row;
        if (line.empty()) continue;
        std::vector<std::string> c = split(line);
        std::vector<int> v(c.size());
        bool ok = c.size() == 20;
        for (size_t k = 0; ok && k < c.size(); ++k) ok = integer(c[k], &v[k]);
        if (!ok) return fail(error, "probability table row " + std::to_string(row) + " is not twenty integers");
        auto it = byLevel.find(v[0]);
        if (it != byLevel.end()) {
            const TuneChange& t = it->second;
            v[19] = t.newMoves;
            // The scale works on what the table holds now. Running again with the same
            // measurements would shrink 25 to 15 and then to 9 at 0.6, so new ones are needed in
            // between.
            if (t.targetScale != 1) {
                // Targets 9..18. Butterflies, plants and sunflowers are never raised: the
                // board holds only so many.
                for (int k = 9; k <= 18; ++k) {
                    // A target of 0 is not asked for and must stay so; without this test the
                    // minimum of 1 below would turn it into a goal.
                    if (v[k] <= 0) continue;
                    const int scaled = std::max(1, static_cast<int>(std::lround(v[k] * t.targetScale)));
                    // Columns 16 to 18 may be lowered but not raised: at a scale of 1.5, a fruit
                    // target of 20 becomes 30 while a plant target of 6 stays 6.
                    v[k] = (k >= 16 && scaled > v[k]) ? v[k] : scaled;
                }
            }
        }
        for (size_t k = 0; k < v.size(); ++k) o << (k ? "," : "") << v[k];
        o << '\n';
    }
    *out = o.str();
    return true;
}

int tuneFromNeeds(const std::string& needsPath, const std::string& contentDir) {
    std::vector<NeedCurve> curves;
    std::string error;
    if (!readNeedCurves(needsPath, &curves, &error)) {
        std::cerr << "levelgen: " << error << "\n";
        return 1;
    }
    const std::string tablePath = contentDir + "/CSV/probability.csv";
    std::ifstream in(tablePath, std::ios::binary);
    if (!in) {
        std::cerr << "levelgen: cannot read " << tablePath << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    // Current moves by level.
    std::map<int, int> moves;
    {
        std::istringstream t(text.str());
        std::string line;
        std::getline(t, line);
        while (std::getline(t, line)) {
            const std::vector<std::string> c = split(line);
            int level = 0, m = 0;
            // Unreadable rows are only passed over here; applyTuning refuses the table because of
            // them later, before anything is written.
            if (c.size() == 20 && integer(c[0], &level) && integer(c[19], &m)) moves[level] = m;
        }
    }
    std::vector<TuneChange> changes;
    int retargeted = 0;
    for (const NeedCurve& curve : curves) {
        // Without this test, moves[curve.level] would add the level with 0 moves and tune a level
        // the table lacks.
        if (!moves.count(curve.level)) continue;
        const TuneChange t = tuneLevel(curve, moves[curve.level]);
        changes.push_back(t);
        retargeted += t.targetScale != 1;
        if (t.newMoves != t.oldMoves || t.targetScale != 1) {
            char line[200];
            std::snprintf(line, sizeof line, "level %3d: moves %2d -> %2d, designed %4.1f %%, expected %4.1f %%%s",
                          t.level, t.oldMoves, t.newMoves, 100 * t.designed, 100 * t.expected,
                          t.targetScale != 1 ? " (targets scaled; measure again)" : "");
            std::cout << line;
            if (t.targetScale != 1) std::cout << " x" << t.targetScale;
            std::cout << "\n";
        }
    }
    std::string out;
    // The new text must be complete before the file is opened below, since opening it with trunc
    // empties it.
    if (!applyTuning(text.str(), changes, &out, &error)) {
        std::cerr << "levelgen: " << tablePath << ": " << error << "\n";
        return 1;
    }
    std::ofstream o(tablePath, std::ios::binary | std::ios::trunc);
    o << out;
    o.close();
    // Tested after close, because buffered text may reach the disk only then and a full disk would
    // otherwise go unnoticed.
    if (!o) {
        std::cerr << "levelgen: cannot write " << tablePath << "\n";
        return 1;
    }
    std::cout << "tuned " << changes.size() << " levels in " << tablePath << "; " << retargeted
              << " had their targets scaled and should be measured again\n";
    return 0;
}

}  // namespace levelgen
