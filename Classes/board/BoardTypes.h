// BoardTypes: the small vocabulary every board file shares.
//
// Read first: a piece has a kind (FruitType) and a matching key (imgIndex); a cell has a
// box type (from the level's cell-kind grid) and may carry a special marker
// (FruitBoxType). Cells are named (row, col): row is the horizontal index, 0 at the left;
// col the vertical one, 0 at the bottom. Matrices are indexed col + row * 8.
// boardDraw* are the one random source of the board: lrand48 as a single-precision
// fraction, which can round up to exactly 1.0 for the largest values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

// The kind of a piece.
enum FruitType : int32_t {
    FRUIT_NORMAL = 0,             // a fruit of colour 0..7
    FRUIT_PLANT = 100,            // grows through levels 1..3, never matches
    FRUIT_SUNFLOWER = 101,        // grows through levels 1..3, never matches
    FRUIT_FROST = 200,            // a frosted fruit: fixed, matches by colour
    FRUIT_FROST_BUTTERFLY = 210,  // a frosted butterfly egg: fixed, matches stage-1 eggs
    FRUIT_FIXED_COLOUR = 300,     // layout codes 301..308 only: a fruit of a given colour
    FRUIT_BUTTERFLY = 310,        // a butterfly egg, stages 1..3
    FRUIT_GOLD = 500,             // a gold coin (bonus time)
};

// The special marker of a cell.
enum FruitBoxType : int32_t {
    BOX_SKILL_NONE = 1,
    BOX_SKILL_H = 2,      // horizontal line blast
    BOX_SKILL_V = 3,      // vertical line blast
    BOX_SKILL_HV = 4,     // both lines
    BOX_SKILL_COLOR = 7,  // colour blast
};

// Kept on every piece; no board rule reads it.
enum DisplayMode : int32_t {
    DISPLAY_NORMAL = 0,
};

namespace board {

constexpr int kWidth = 8;
constexpr int kHeight = 8;
constexpr int kCells = kWidth * kHeight;

// Cell kinds of the level's cell-kind grid.
constexpr int kCellHole = 0;  // no cell; blocks the fall
constexpr int kCellNormal = 1;
constexpr int kCellGap = 2;  // pieces fall through, never rest
constexpr int kCellLawn = 3;

// Box types made from the cell kinds.
constexpr int kBoxNormal = 1;
constexpr int kBoxLawn = 3;
constexpr int kBoxHole = 5;
constexpr int kBoxGap = 6;

// Action tags on pieces.
constexpr int kTagMove = 100;  // a swap, fall from above, slide or removal
constexpr int kTagDrop = 101;  // a drop inside its column
constexpr int kTagBusy = 600;  // busy in a scripted sequence
// Action tag on the game scene's children: a piece flying to its target icon.
constexpr int kTagFlyToTarget = 103;

// Pieces fall and slide at this speed, in design units per second.
constexpr float kFallSpeed = 650.0f;
// Frames the board waits after it is shown before it resolves anything.
constexpr int kIdleFrames = 50;

constexpr int cellIndex(int row, int col) { return col + row * kWidth; }
constexpr bool inside(int row, int col) { return row >= 0 && row < kWidth && col >= 0 && col < kHeight; }

// One draw: lrand48() as a float times 2^-31. May be exactly 1.0.
inline float boardDrawUnit() { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); }
// floor(u * n), truncated toward zero; may equal n (and is 0 for u * negative n).
inline int boardDrawBelow(int n) { return static_cast<int>(boardDrawUnit() * static_cast<float>(n)); }

}  // namespace board

class FruitSprite;
// An ordered run of pieces (a chain, a pool).
using FruitList = std::vector<FruitSprite*>;
