// Read first: obstacle placement; see ObstaclePlacer.h. Plants grow from the
// ground (the lowest cells), sunflowers stand in the middle rows, frost and eggs
// may sit anywhere but the bottom row.
#include "ObstaclePlacer.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Playability.h"

namespace levelgen {
namespace {

struct Cell {
    int x, y;
};

// Cells of the left half (x < 4) whose mirror cell is free too, filtered by a rule.
template <typename Pred>
std::vector<Cell> freePairs(const BoardLayout& b, Pred keep) {
    std::vector<Cell> cells;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize / 2; ++x) {
            const int mx = kBoardSize - 1 - x;
            if (b.isResting(x, y) && b.isResting(mx, y) && b.pieceAt(x, y) == kRandomPiece &&
                b.pieceAt(mx, y) == kRandomPiece && keep(x, y))
                cells.push_back({x, y});
        }
    return cells;
}

void putPair(BoardLayout& b, Cell c, int code) {
    b.pieceAt(c.x, c.y) = code;
    b.pieceAt(kBoardSize - 1 - c.x, c.y) = code;
}

// Lowest resting cell of each column: the ground plants grow on.
int groundOf(const BoardLayout& b, int x) {
    for (int y = 0; y < kBoardSize; ++y)
        if (b.isResting(x, y)) return y;
    return kBoardSize;
}

// Puts up to `pairs` mirror pairs of a piece on cells drawn from the candidates.
void placePairs(BoardLayout& b, int pairs, Rng& rng, std::vector<Cell> candidates, int code) {
    while (pairs > 0 && !candidates.empty()) {
        const int pick = rng.below(static_cast<int>(candidates.size()));
        const Cell c = candidates[pick];
        candidates.erase(candidates.begin() + pick);
        if (b.pieceAt(c.x, c.y) != kRandomPiece) continue;
        putPair(b, c, code);
        --pairs;
    }
}

void paintLawn(BoardLayout& b, int pattern) {
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            if (!b.isResting(x, y)) continue;
            const int mx = std::min(x, kBoardSize - 1 - x);  // 0 at the edge, 3 in the middle
            bool lawn = false;
            switch (pattern) {
            case 0: lawn = mx >= 2 && y >= 2 && y <= 5; break;               // a square in the middle
            case 1: lawn = y <= 1; break;                                    // a strip along the bottom
            case 2: lawn = mx <= 1 && y >= 1 && y <= 6; break;               // both sides
            case 3: lawn = (mx == 1 || mx == 3) && y >= 1 && y <= 6; break;  // stripes
            default: lawn = (mx + y) % 2 == 0 && y >= 1 && y <= 6; break;    // a checkerboard
            }
            if (lawn) b.kindAt(x, y) = kLawn;
        }
}

BoardLayout attempt(const LevelPlan& plan, const BoardLayout& outline, Rng& rng, double scale) {
    BoardLayout b = outline;
    const double d = plan.difficulty;
    auto pairsFor = [&](double lo, double hi) { return std::max(1, static_cast<int>((lo + (hi - lo) * d) * scale)); };

    if (plan.has(Mechanic::Lawn)) paintLawn(b, rng.below(5));
    if (plan.has(Mechanic::Plants)) {
        placePairs(b, pairsFor(2, 4), rng, freePairs(b, [&](int x, int y) { return y <= groundOf(b, x) + 1; }), kPlant);
    }
    if (plan.has(Mechanic::Sunflowers)) {
        placePairs(b, pairsFor(2, 3), rng, freePairs(b, [](int, int y) { return y >= 2 && y <= 5; }), kSunflower);
    }
    if (plan.has(Mechanic::Frost)) {
        // One or two frosted colours, drawn from the colours that drop.
        std::vector<int> frostCodes;
        const int kinds = d > 0.5 ? 2 : 1;
        std::vector<int> pool = plan.colours;
        for (int i = 0; i < kinds && !pool.empty(); ++i) {
            const int p = rng.below(static_cast<int>(pool.size()));
            frostCodes.push_back(201 + pool[p]);
            pool.erase(pool.begin() + p);
        }
        auto cells = freePairs(b, [](int, int y) { return y >= 1 && y <= 6; });
        const int pairs = pairsFor(2, 6);
        for (int i = 0; i < pairs && !cells.empty(); ++i) {
            const int pick = rng.below(static_cast<int>(cells.size()));
            const int code = frostCodes[rng.below(static_cast<int>(frostCodes.size()))];
            putPair(b, cells[pick], code);
            cells.erase(cells.begin() + pick);
        }
    }
    if (plan.has(Mechanic::FrostedEggs)) {
        placePairs(b, pairsFor(1, 3), rng, freePairs(b, [](int, int y) { return y >= 1 && y <= 6; }), kFrostedEgg);
    }
    if (plan.has(Mechanic::Eggs)) {
        placePairs(b, pairsFor(1, 3), rng, freePairs(b, [](int, int y) { return y >= 1; }), kEgg);
    }
    return b;
}

}  // namespace

BoardLayout placeObstacles(const LevelPlan& plan, const BoardLayout& outline, Rng& rng) {
    for (double scale : {1.0, 0.75, 0.5}) {
        for (int tries = 0; tries < 300; ++tries) {
            BoardLayout b = attempt(plan, outline, rng, scale);
            if (boardProblems(b).empty()) return b;
        }
    }
    throw std::runtime_error("no playable obstacle placement for level " + std::to_string(plan.level));
}

}  // namespace levelgen
