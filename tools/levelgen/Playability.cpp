// Read first: playability rules, see Playability.h.
#include "Playability.h"

#include <algorithm>
#include <array>

namespace levelgen {
namespace {

// Judges a board from its cell kinds and starting pieces alone, with y 0 as the bottom row.
// boardProblems gathers one text per broken rule and leans on the helpers: fedCells spreads
// falling pieces from the top row down, everyCellFed compares that with the cells that need
// pieces, and runOfResting and fixedLineThrough count outward from a single cell. The board is not
// changed and nothing is kept between calls.
bool openForFalling(const BoardLayout& b, int x, int y) {
    return b.isResting(x, y) && !isFixedObstacle(b.pieceAt(x, y));
}

// Rows are worked from the top down because a cell's answer rests on cells above it, which must be
// final by then. With a hole straight above (3,4), that cell is fed only if (2,5) or (4,5) is open
// and fed.
std::array<std::array<bool, kBoardSize>, kBoardSize> fedCells(const BoardLayout& b) {
    std::array<std::array<bool, kBoardSize>, kBoardSize> fed{};
    for (int y = kBoardSize - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (!openForFalling(b, x, y)) continue;
            // Straight down: from the first cell above that is not a gap, or from the top edge.
            int k = y + 1;
            while (k < kBoardSize && b.kindAt(x, k) == kGap) ++k;
            // A column of nothing but gaps up to the edge ends with k at kBoardSize and counts as
            // fed; a top row cell gets there at once.
            const bool straight = k == kBoardSize || (openForFalling(b, x, k) && fed[k][x]);
            bool slide = false;
            for (int dx : {-1, 1}) {
                // Slides look exactly one row up and do not carry on through gaps.
                const int sx = x + dx, sy = y + 1;
                if (BoardLayout::inside(sx, sy) && openForFalling(b, sx, sy) && fed[sy][sx]) slide = true;
            }
            fed[y][x] = straight || slide;
        }
    }
    return fed;
}

// The start cell is counted without a check, so callers pass a resting one. The walk has no bounds
// test and relies on isResting to answer false outside the board.
int runOfResting(const BoardLayout& b, int x, int y, int dx, int dy) {
    int n = 1;
    for (int s : {-1, 1}) {
        int cx = x + s * dx, cy = y + s * dy;
        while (b.isResting(cx, cy)) {
            ++n;
            cx += s * dx;
            cy += s * dy;
        }
    }
    return n;
}

}  // namespace

bool everyCellFed(const BoardLayout& b) {
    const auto fed = fedCells(b);
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (openForFalling(b, x, y) && !fed[y][x]) return false;
    return true;
}

// Gives 0 for a cell without a match key and 1 for one standing alone. With equal keys at x 2, 3
// and 4 of a row, each of the three cells gets 3.
int fixedLineThrough(const BoardLayout& b, int x, int y) {
    const int key = b.fixedMatchKey(x, y);
    if (key < 0) return 0;
    int best = 1;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        int n = 1;
        for (int s : {-1, 1}) {
            int cx = x + s * dx, cy = y + s * dy;
            while (BoardLayout::inside(cx, cy) && b.fixedMatchKey(cx, cy) == key) {
                ++n;
                cx += s * dx;
                cy += s * dy;
            }
        }
        best = std::max(best, n);
    }
    return best;
}

std::vector<std::string> boardProblems(const BoardLayout& b) {
    std::vector<std::string> problems;
    auto cell = [](int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; };

    if (b.restingCount() < 36) problems.push_back("fewer than 36 cells hold pieces");
    if (!everyCellFed(b)) problems.push_back("a cell can never be filled");

    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const int kind = b.kindAt(x, y);
            if (kind < kHole || kind > kLawn) problems.push_back("unknown cell kind at " + cell(x, y));
            if (!b.isResting(x, y) && b.pieceAt(x, y) != kRandomPiece)
                problems.push_back("a piece without a cell at " + cell(x, y));
            if (kind == kGap) {
                if (y == kBoardSize - 1) problems.push_back("a gap in the top row at " + cell(x, y));
                int k = y - 1;
                while (k >= 0 && b.kindAt(x, k) == kGap) --k;
                // The gaps below were skipped first, so each gap of a stack over a hole is
                // reported, not just the lowest.
                if (k < 0 || !b.isResting(x, k)) problems.push_back("a gap that leads nowhere at " + cell(x, y));
            }
            // The two directions are not added up: a run of two across and two upwards still
            // fails.
            if (b.isResting(x, y) && runOfResting(b, x, y, 1, 0) < 3 && runOfResting(b, x, y, 0, 1) < 3)
                problems.push_back("a cell that can never be part of a line at " + cell(x, y));
            if (fixedLineThrough(b, x, y) >= 3)
                problems.push_back("a ready-made line of fixed pieces at " + cell(x, y));
        }
    }

    // Resting cells form regions large enough to play in.
    std::array<std::array<int, kBoardSize>, kBoardSize> region{};
    // Numbering starts at 1 because 0 in region means not visited yet.
    int regions = 0;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (!b.isResting(x, y) || region[y][x]) continue;
            ++regions;
            int size = 0;
            std::vector<std::pair<int, int>> todo{{x, y}};
            // Cells are marked when pushed, not when popped; otherwise one with two visited
            // neighbours could be pushed twice and inflate size.
            region[y][x] = regions;
            while (!todo.empty()) {
                auto [cx, cy] = todo.back();
                todo.pop_back();
                ++size;
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (b.isResting(nx, ny) && !region[ny][nx]) {
                        region[ny][nx] = regions;
                        todo.push_back({nx, ny});
                    }
                }
            }
            // 36 cells split into 24 and 12 pass; split into 26 and 10, the ten are reported at
            // their lowest, leftmost cell.
            if (size < 12) problems.push_back("a region of only " + std::to_string(size) + " cells at " + cell(x, y));
        }
    }
    return problems;
}

}  // namespace levelgen
