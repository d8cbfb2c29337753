// Read first: the table writers; see TableWriter.h.
#include "TableWriter.h"

#include <sstream>

namespace levelgen {
namespace {

// Builds each table as one string in memory and leaves saving it to the caller. The two board
// tables share blocks, which walks levels and cells and asks the given function for each value;
// the other three write a header and then one line per entry. Text goes out unquoted, so notes and
// picture paths must hold no commas or line breaks.
template <typename CellOf>
std::string blocks(const std::vector<DesignedLevel>& levels, CellOf cellOf) {
    std::ostringstream out;
    for (const DesignedLevel& level : levels) {
        // The label row is never read by the game; it keeps eight cells like the rest.
        out << level.note << ",,,,,,,\n";
        // y 0 is the bottom row, so counting down puts the top row first.
        for (int y = kBoardSize - 1; y >= 0; --y) {
            for (int x = 0; x < kBoardSize; ++x) out << (x ? "," : "") << cellOf(level.board, x, y);
            out << '\n';
        }
    }
    return out.str();
}

}  // namespace

std::string cellKindTable(const std::vector<DesignedLevel>& levels) {
    return blocks(levels, [](const BoardLayout& b, int x, int y) { return b.kindAt(x, y); });
}

std::string pieceTable(const std::vector<DesignedLevel>& levels) {
    return blocks(levels, [](const BoardLayout& b, int x, int y) { return b.pieceAt(x, y); });
}

// The columns are level 0, fruit weights 1 to 7, butterfly weight 8, targets 9 to 18 and moves 19:
// twenty in all. applyTuning in Tuning.cpp addresses them by these numbers, so a change here has
// to be made there too.
std::string probabilityTable(const std::vector<DesignedLevel>& levels) {
    std::ostringstream out;
    out << "level";
    for (int c = 1; c <= 7; ++c) out << ",weight_fruit" << c;
    out << ",weight_butterfly";
    for (int c = 1; c <= 7; ++c) out << ",target_fruit" << c;
    out << ",target_butterfly,target_plant,target_sunflower,moves\n";
    for (const DesignedLevel& level : levels) {
        const ProbabilityRow& r = level.row;
        out << r.level;
        for (int w : r.fruitWeight) out << ',' << w;
        out << ',' << r.butterflyWeight;
        // The targets must be stored in header order: seven fruits, butterfly, plant, sunflower.
        for (int t : r.target) out << ',' << t;
        out << ',' << r.moves << '\n';
    }
    return out.str();
}

std::string positionTable(const std::vector<MapPosition>& positions) {
    std::ostringstream out;
    out << "id,x,y\n";
    for (const MapPosition& p : positions) out << p.id << ',' << p.x << ',' << p.y << '\n';
    return out.str();
}

std::string rewardTable(const std::vector<RewardRow>& rows) {
    std::ostringstream out;
    out << "time,amount,icon,type,picture\n";
    for (const RewardRow& r : rows)
        out << r.seconds << ',' << r.amount << ',' << r.icon << ',' << r.type << ',' << r.picture << '\n';
    return out.str();
}

}  // namespace levelgen
