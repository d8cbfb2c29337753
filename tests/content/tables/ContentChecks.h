// Read first: the rules a designed level must keep, written independently of the
// level tool so that hand edits to the tables are checked too. A board is held as
// cell kinds and starting piece codes by (x, y): x from the left, y from the bottom.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace content {

constexpr int kSize = 8;

struct Board {
    std::array<std::array<int, kSize>, kSize> kind{};   // [y][x]: 0 hole, 1 normal, 2 gap, 3 lawn
    std::array<std::array<int, kSize>, kSize> piece{};  // [y][x]: starting piece code

    static bool inside(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }
    bool resting(int x, int y) const { return inside(x, y) && (kind[y][x] == 1 || kind[y][x] == 3); }
};

// A board drawn as eight text lines, top line first, one character a cell:
// '.' normal cell with a random fruit, 'g' lawn with a random fruit, '#' hole,
// '~' gap, '1'..'8' fixed fruit of colour 0..7, 'A'..'H' frosted fruit of colour
// 0..7, '*' plant, '@' sunflower, 'e' butterfly egg, '0' frosted egg.
Board boardFromText(const std::array<const char*, kSize>& lines);

bool knownPieceCode(int code);
// Plants, sunflowers, frosted fruit and frosted eggs: they never fall.
bool fixedObstacle(int code);
bool swappable(int code);

// The matching key of a starting piece that is not drawn at random (fixed and
// frosted fruit by colour, 10 for eggs), or -1.
int fixedKey(const Board& b, int x, int y);

// Cells (as "(x,y)") that hold a piece but can never be refilled: no falling
// piece reaches them from the top edge, straight down or by a diagonal slide.
std::vector<std::string> unfedCells(const Board& b);

// Every broken rule of one board, one line each; empty when the board is sound.
std::vector<std::string> boardProblems(const Board& b);

// The longest line the swap of two cells makes among the board's fixed pieces,
// or 0 when the swap is not allowed (not neighbours, a hole, a piece that cannot move).
int lineMadeBySwap(const Board& b, int fromX, int fromY, int toX, int toY);

// Whether a tutorial board (piece tokens and cell letters, bottom row first, five
// cells a row) shows the board's cells from (left, bottom) on, piece by piece.
bool windowShows(const Board& b, int left, int bottom, const std::vector<std::string>& tokens,
                 const std::string& boxLetters);

// The tutorial's texts split as the overlay splits them.
std::vector<std::string> gridTokens(const std::string& gridText);
std::string boxLetters(const std::string& boxText);

}  // namespace content
