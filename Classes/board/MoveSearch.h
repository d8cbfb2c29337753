// MoveSearch: finds a swap that would make a line, on a plain grid of matching keys.
//
// Read first: the board copies its pieces into a MoveGrid (key = imgIndex, movable =
// the piece may be swapped) and asks findFirstMove. The six patterns are tried in a
// fixed order, cell by cell (row 0..7 outer, col 0..7 inner), because the hint shows
// the first pattern found. planForcedMove is the last resort of the reshuffle: it
// recolours a few plain fruits so that a move exists on a board that shuffling
// could not fix.
#pragma once

#include <array>
#include <utility>
#include <vector>

struct MoveGrid {
    static constexpr int kSide = 8;
    static constexpr int kCells = kSide * kSide;
    static constexpr int kEmpty = -1;

    std::array<int, kCells> key;       // imgIndex of the piece, kEmpty for no piece
    std::array<bool, kCells> movable;  // the piece can be swapped (fruit, egg, coin)

    MoveGrid() { clear(); }
    void clear() {
        key.fill(kEmpty);
        movable.fill(false);
    }

    static int index(int row, int col) { return col + row * kSide; }
    static bool inside(int row, int col) {
        return static_cast<unsigned>(row) < static_cast<unsigned>(kSide) &&
               static_cast<unsigned>(col) < static_cast<unsigned>(kSide);
    }
    bool present(int row, int col) const { return inside(row, col) && key[index(row, col)] != kEmpty; }
    bool movableAt(int row, int col) const { return inside(row, col) && movable[index(row, col)]; }
    bool movableSame(int row, int col, int k) const {
        return inside(row, col) && movable[index(row, col)] && key[index(row, col)] == k;
    }
    int keyAt(int row, int col) const { return inside(row, col) ? key[index(row, col)] : kEmpty; }
};

// The first move found: its pattern number (1..6) and the three pieces a hint pulses,
// as matrix indices (col + row * 8). Patterns 1-4: the piece, its partner in the line
// and the candidate; patterns 5 and 6: the two outer pieces and the candidate.
struct MoveHint {
    int pattern = 0;
    std::array<int, 3> cells{{-1, -1, -1}};
};

// True when at least one swap would make a line. Fills *hint when given.
bool findFirstMove(const MoveGrid& grid, MoveHint* hint = nullptr);

// True when some run of three equal keys stands on the grid already (keys that never
// match, such as plants, sunflowers and coins, are ignored).
bool hasReadyLine(const MoveGrid& grid);

// Recolouring that creates a move: pairs of (matrix index, new key). Only cells marked
// recolourable (plain fruits) are changed; new keys are taken from the palette (at least
// two colours). The plan leaves no ready-made line when that can be avoided. False when
// no move can be made this way.
bool planForcedMove(const MoveGrid& grid, const std::array<bool, MoveGrid::kCells>& recolourable,
                    const std::vector<int>& palette, std::vector<std::pair<int, int>>* plan);
