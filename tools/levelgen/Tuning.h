// Read first: tuning the shipped level parameters from the level bot's measurements.
//
// `frostfruit-autoplay --measure-moves 80` plays every level with moves to spare and
// writes needs.csv: for each level and each move count m, how many plays had met every
// target within m moves. The greedy bot's choices do not depend on the moves left, so a
// level given m moves is won by exactly those plays; the win rate for m moves can be read
// off the table. tuneFromNeeds gives each level the move count whose win rate comes
// closest to the designed one (DifficultyCurve.h; the first ten levels get more moves
// when they need them to reach it, and never fewer), within kMinMoves..kMaxMoves (5..50).
// A level that needs more moves than that has its target counts scaled down, one that is too easy even with the fewest
// moves has them scaled up; both are flagged, and a second measure run settles them.
// Only the moves and target columns of probability.csv change; every other cell, and
// every level the table does not mention, is written back as it was.
#pragma once
#include <string>
#include <vector>

namespace levelgen {

constexpr int kMinMoves = 5;
constexpr int kMaxMoves = 50;

struct NeedCurve {
    int level = 0;
    int plays = 0;
    std::vector<int> metWithin;  // [m-1]: plays that met every target within m moves
    double winRateWith(int moves) const;
};

struct TuneChange {
    int level = 0;
    int oldMoves = 0, newMoves = 0;
    double designed = 0, expected = 0;  // win rates: designed, and expected with the new moves
    double targetScale = 1;             // 1 when the targets stay
};

// Reads needs.csv; false with a message on a malformed file.
bool readNeedCurves(const std::string& path, std::vector<NeedCurve>* curves, std::string* error);

// The change for one level whose current moves are `moves`.
TuneChange tuneLevel(const NeedCurve& curve, int moves);

// Rewrites the probability table text with the changes; false with a message when the
// table is not one this tool wrote (header, twenty integer columns).
bool applyTuning(const std::string& table, const std::vector<TuneChange>& changes, std::string* out,
                 std::string* error);

// The whole step: reads needs.csv and content/CSV/probability.csv, writes the table back
// and prints one line a changed level. Returns the exit status.
int tuneFromNeeds(const std::string& needsPath, const std::string& contentDir);

}  // namespace levelgen
