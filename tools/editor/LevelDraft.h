// LevelDraft: everything the tables say about one level, as the editor changes it.
//
// Read first: the board is held as the game reads it, x from the left and y from the
// bottom (cell(x, y)); the tables store it top row first, which LevelTables turns
// around. Values are plain numbers with the tables' own codes (content/README.md):
// cell kinds 0 hole, 1 normal, 2 gap, 3 lawn; starting pieces 0 random, 301-307 fruit,
// 201-207 frosted fruit, 100 plant, 101 sunflower, 310 egg, 210 frosted egg. A draft is
// small and copied whole: the undo history keeps copies.
#pragma once
#include <array>
#include <string>

#include "data/LevelRecords.h"

namespace editor {

constexpr int kBoardSize = 8;

namespace cell {
constexpr int kHole = 0, kNormal = 1, kGap = 2, kLawn = 3;
}
namespace piece {
constexpr int kRandom = 0, kFruit = 300, kFrosted = 200, kPlant = 100, kSunflower = 101, kEgg = 310, kFrostedEgg = 210;
}

struct LevelDraft {
    int level = 0;
    std::string label;  // the note in the board tables' label row
    std::array<int, kBoardSize * kBoardSize> kinds{};
    std::array<int, kBoardSize * kBoardSize> pieces{};
    ProbabilityAndTarget params;

    int& kind(int x, int y) { return kinds[y * kBoardSize + x]; }
    int kind(int x, int y) const { return kinds[y * kBoardSize + x]; }
    int& pieceAt(int x, int y) { return pieces[y * kBoardSize + x]; }
    int pieceAt(int x, int y) const { return pieces[y * kBoardSize + x]; }

    bool operator==(const LevelDraft& o) const;
    bool operator!=(const LevelDraft& o) const { return !(*this == o); }
};

// The per-level values of "CSV/probability.csv" by column (1-19; column 0 is the level).
int paramColumn(const ProbabilityAndTarget& p, int column);
void setParamColumn(ProbabilityAndTarget& p, int column, int value);
constexpr int kParamColumns = 20;
// The column's header name ("weight_fruit1" ... "moves").
const char* paramName(int column);

}  // namespace editor
