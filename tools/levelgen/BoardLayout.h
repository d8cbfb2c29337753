// Read first: one level's board as the two level tables hold it: a cell kind and
// a starting piece code for each of the 8 x 8 cells. Cells are named (x, y):
// x counts columns from the left, y counts rows from the bottom, as the board does.
#pragma once
#include <array>
#include <string>

namespace levelgen {

constexpr int kBoardSize = 8;

// Cell kinds of the board table.
enum CellKind { kHole = 0, kNormal = 1, kGap = 2, kLawn = 3 };

// Piece codes of the piece table.
enum PieceCode {
    kRandomPiece = 0,
    kPlant = 100,
    kSunflower = 101,
    kFrostBase = 200,  // 201..207: a frosted fruit of colour code - 201
    kFrostedEgg = 210,
    kFixedBase = 300,  // 301..307: a plain fruit of fixed colour code - 301
    kEgg = 310,
};

inline bool isFrostedFruit(int code) { return code >= 201 && code <= 208; }
inline bool isFixedFruit(int code) { return code >= 301 && code <= 308; }
inline int colourOf(int code) { return isFrostedFruit(code) ? code - 201 : isFixedFruit(code) ? code - 301 : -1; }
// Pieces that never fall and block the pieces above them.
inline bool isFixedObstacle(int code) {
    return code == kPlant || code == kSunflower || code == kFrostedEgg || isFrostedFruit(code);
}

struct BoardLayout {
    std::array<std::array<int, kBoardSize>, kBoardSize> kind{};   // [y][x]
    std::array<std::array<int, kBoardSize>, kBoardSize> piece{};  // [y][x]

    int& kindAt(int x, int y) { return kind[y][x]; }
    int kindAt(int x, int y) const { return kind[y][x]; }
    int& pieceAt(int x, int y) { return piece[y][x]; }
    int pieceAt(int x, int y) const { return piece[y][x]; }

    static bool inside(int x, int y) { return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize; }
    // A cell that holds a piece (normal or lawn).
    bool isResting(int x, int y) const { return inside(x, y) && (kind[y][x] == kNormal || kind[y][x] == kLawn); }
    int restingCount() const;

    // The matching key of a cell's starting piece, or -1 when it cannot match or is
    // drawn at random: fruit colours 0..7 (plain or frosted), 10 for eggs.
    int fixedMatchKey(int x, int y) const;

    // Builds the cell kinds from eight text lines, top line first:
    // '.' normal, '#' hole, '~' gap, 'g' lawn.
    static BoardLayout fromShape(const std::array<std::string, kBoardSize>& lines);
};

}  // namespace levelgen
