// Policy: which swap the bot makes on a board at rest.
//
// Read first: the bot sees the board as a player does, as the pieces in their cells. A
// SwapGrid is that view: each cell's matching key, whether its piece may be swapped, what
// the piece is worth toward the targets still open. Legal swaps are the neighbour pairs
// of swappable pieces after which one of the two lines a rule looks at holds three.
// Greedy scores every legal swap by what its own lines do to the open targets at once
// (fruit of an open colour, eggs while butterflies are asked for, plants and sunflowers
// beside the line, frost broken), plus a little for the special a long line leaves; it
// never simulates the cascade. Ties go to a random one. Random takes any legal swap.
#pragma once

#include <array>
#include <string>
#include <vector>

class GameLayer;

namespace autoplay {

enum class PolicyKind { Greedy, Random };
bool parsePolicy(const std::string& name, PolicyKind* kind);
const char* policyName(PolicyKind kind);

struct SwapGrid {
    static constexpr int kSide = 8;
    static constexpr int kNone = -1;
    struct Cell {
        int key = kNone;         // matching key, kNone when the cell holds nothing that matches
        bool swappable = false;  // the piece may be moved by a swap
        bool alone = false;      // its own column chain holds it alone (its shell just broke)
        double worth = 0;        // what removing this piece does to the open targets
        bool grower = false;     // a plant or sunflower (hit by a match beside it)
        double growerWorth = 0;  // what one hit on it is worth
    };
    std::array<Cell, kSide * kSide> cells{};
    static int index(int row, int col) { return col + row * kSide; }
    static bool inside(int row, int col) { return row >= 0 && row < kSide && col >= 0 && col < kSide; }
    Cell& at(int row, int col) { return cells[index(row, col)]; }
    const Cell& at(int row, int col) const { return cells[index(row, col)]; }
};

struct Swap {
    int row = 0, col = 0, row2 = 0, col2 = 0;
    double score = 0;
};

// The open need of each target kind 100..109 (0 when met or not asked for).
using TargetNeed = std::array<int, 10>;

// The grid of a board at rest.
SwapGrid readBoard(GameLayer& board, const TargetNeed& need);
// Every legal swap, scored (the score is what greedy would give it).
std::vector<Swap> legalSwaps(const SwapGrid& grid);
// The policy's choice; false when no swap is legal. Draws from its own generator, never
// from the game's.
bool chooseSwap(PolicyKind kind, const std::vector<Swap>& swaps, unsigned long long* rng, Swap* out);

}  // namespace autoplay
