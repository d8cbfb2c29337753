// Pattern search used by the stalemate check, the hint and the reshuffle's last resort.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board/MoveSearch.h"

namespace {

// A board where no two pieces share a key, so nothing can ever line up.
MoveGrid distinctBoard() {
    MoveGrid g;
    for (int i = 0; i < MoveGrid::kCells; ++i) {
        g.key[i] = 20 + i;
        g.movable[i] = true;
    }
    return g;
}

void put(MoveGrid& g, int row, int col, int key, bool movable = true) {
    g.key[MoveGrid::index(row, col)] = key;
    g.movable[MoveGrid::index(row, col)] = movable;
}

int idx(int row, int col) { return MoveGrid::index(row, col); }

// Brute force: some swap of two movable neighbours puts one of them in a line of three.
bool someSwapMakesLine(const MoveGrid& g) {
    auto lineThrough = [](const MoveGrid& b, int r, int c) {
        const int k = b.keyAt(r, c);
        if (k == MoveGrid::kEmpty) return false;
        int v = 1, h = 1;
        for (int d = 1; b.keyAt(r, c + d) == k; ++d) ++v;
        for (int d = 1; b.keyAt(r, c - d) == k; ++d) ++v;
        for (int d = 1; b.keyAt(r + d, c) == k; ++d) ++h;
        for (int d = 1; b.keyAt(r - d, c) == k; ++d) ++h;
        return v >= 3 || h >= 3;
    };
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int dirs[2][2] = {{0, 1}, {1, 0}};
            for (const auto& d : dirs) {
                const int r2 = r + d[0], c2 = c + d[1];
                if (!g.movableAt(r, c) || !g.movableAt(r2, c2)) continue;
                MoveGrid s = g;
                std::swap(s.key[idx(r, c)], s.key[idx(r2, c2)]);
                if (lineThrough(s, r, c) || lineThrough(s, r2, c2)) return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST(BoardMoveSearch, BoardOfDistinctPiecesIsAStalemate) { EXPECT_FALSE(findFirstMove(distinctBoard())); }

TEST(BoardMoveSearch, RedSlidingBetweenTwoRedsIsPatternFiveAndHintsTheOuterPairAndTheCandidate) {
    MoveGrid g = distinctBoard();
    put(g, 3, 2, 0);  // red below
    put(g, 3, 4, 0);  // red above
    put(g, 2, 3, 0);  // red to the left of the gap cell (3, 3)
    MoveHint hint;
    ASSERT_TRUE(findFirstMove(g, &hint));
    EXPECT_EQ(hint.pattern, 5);
    EXPECT_EQ(hint.cells[0], idx(3, 2));
    EXPECT_EQ(hint.cells[1], idx(3, 4));
    EXPECT_EQ(hint.cells[2], idx(2, 3));
}

TEST(BoardMoveSearch, PatternTableFindsEachShapeWithItsHintPieces) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> reds;  // cells given key 0
        int pattern;
        std::array<int, 3> hint;
    };
    const std::vector<Case> cases = {
        // A (3,3) and the piece above it; a red at (2,2) slides right under A.
        {"pair upward, candidate lower-left", {{3, 3}, {3, 4}, {2, 2}}, 1, {{idx(3, 3), idx(3, 4), idx(2, 2)}}},
        // Only the straight-line candidate under the pair.
        {"pair upward, candidate two below", {{3, 3}, {3, 4}, {3, 1}}, 1, {{idx(3, 3), idx(3, 4), idx(3, 1)}}},
        // Pair (3,3)-(3,4) at the bottom of the search; candidate above the pair: found from A = (3,4).
        {"pair, candidate upper-right", {{3, 3}, {3, 4}, {4, 5}}, 2, {{idx(3, 4), idx(3, 3), idx(4, 5)}}},
        // Horizontal pair (2,3)-(3,3); candidate (4,4) slides down into (4,3).
        {"row pair, candidate right-up", {{2, 3}, {3, 3}, {4, 4}}, 3, {{idx(3, 3), idx(2, 3), idx(4, 4)}}},
        // Horizontal pair (3,3)-(4,3) with a red at (1,3): the cells visited first see pattern 4 from (3,3).
        {"row pair, candidate two to the left", {{3, 3}, {4, 3}, {1, 3}}, 4, {{idx(3, 3), idx(4, 3), idx(1, 3)}}},
        // Pair left and right of (3,3); a red below (3,3) moves up into it.
        {"row straddle, candidate below", {{2, 3}, {4, 3}, {3, 2}}, 6, {{idx(2, 3), idx(4, 3), idx(3, 2)}}},
    };
    for (const Case& c : cases) {
        MoveGrid g = distinctBoard();
        for (auto [r, col] : c.reds) put(g, r, col, 0);
        MoveHint hint;
        ASSERT_TRUE(findFirstMove(g, &hint)) << c.name;
        EXPECT_EQ(hint.pattern, c.pattern) << c.name;
        EXPECT_EQ(hint.cells, c.hint) << c.name;
    }
}

TEST(BoardMoveSearch, CoinsShareAKeyAndCountAsAMove) {
    MoveGrid g = distinctBoard();
    put(g, 1, 1, 500);
    put(g, 1, 2, 500);
    put(g, 1, 4, 500);
    MoveHint hint;
    ASSERT_TRUE(findFirstMove(g, &hint));
    EXPECT_EQ(hint.cells[2], idx(1, 4));
}

TEST(BoardMoveSearch, FixedPiecesCannotBeTheSlidingPieceOrTheCellItReplaces) {
    // The candidate is frosted: no move.
    MoveGrid g = distinctBoard();
    put(g, 3, 3, 0);
    put(g, 3, 4, 0);
    put(g, 3, 1, 0, /*movable=*/false);
    EXPECT_FALSE(findFirstMove(g));
    // The cell it would replace holds a plant.
    MoveGrid h = distinctBoard();
    put(h, 3, 3, 0);
    put(h, 3, 4, 0);
    put(h, 3, 1, 0);
    put(h, 3, 2, 8, /*movable=*/false);
    EXPECT_FALSE(findFirstMove(h));
}

TEST(BoardMoveSearch, EmptyCellsAndTheGridEdgeAreSkipped) {
    MoveGrid g;  // all empty
    put(g, 0, 0, 1);
    put(g, 0, 1, 1);
    put(g, 0, 3, 1);  // (0,2) is empty, so there is no piece to swap with
    EXPECT_FALSE(findFirstMove(g));
    put(g, 0, 2, 4);
    EXPECT_TRUE(findFirstMove(g));
}

TEST(BoardMoveSearch, OnBoardsOfMovablePiecesItAgreesWithTryingEverySwap) {
    std::mt19937 rng(1234);
    int withMove = 0, boards = 0;
    for (int round = 0; round < 3000; ++round) {
        MoveGrid g;
        const int colours = 5 + round % 20;  // more colours, fewer moves
        for (int i = 0; i < MoveGrid::kCells; ++i) {
            const int roll = static_cast<int>(rng() % 100);
            if (roll < 10) continue;                            // a hole now and then
            g.key[i] = 20 + static_cast<int>(rng() % colours);  // clear of the never-matching keys
            g.movable[i] = true;
        }
        if (hasReadyLine(g)) continue;  // a board at rest never holds one
        ++boards;
        const bool expected = someSwapMakesLine(g);
        withMove += expected ? 1 : 0;
        ASSERT_EQ(findFirstMove(g), expected) << "round " << round;
    }
    // The sample must hold both kinds of board for the comparison to mean anything.
    EXPECT_GT(withMove, 100);
    EXPECT_LT(withMove, boards - 100);
}

TEST(BoardMoveSearch, ReadyLinesIgnorePlantsSunflowersAndCoins) {
    MoveGrid g = distinctBoard();
    for (int key : {8, 9, 500}) {
        for (int c = 0; c < 3; ++c) put(g, 5, c, key);
        EXPECT_FALSE(hasReadyLine(g)) << key;
    }
    for (int c = 0; c < 3; ++c) put(g, 5, c, 11);  // stage-2 eggs do line up
    EXPECT_TRUE(hasReadyLine(g));
}

TEST(BoardMoveSearch, ForcedMoveRecoloursFewFruitsOnAnAlmostFixedBoard) {
    // Everything is a plant except a strip of four plain fruits in different colours.
    MoveGrid g;
    std::array<bool, MoveGrid::kCells> paint{};
    for (int i = 0; i < MoveGrid::kCells; ++i) {
        g.key[i] = 8;
        g.movable[i] = false;
    }
    const int strip[4][2] = {{2, 2}, {2, 3}, {2, 4}, {3, 4}};
    for (int i = 0; i < 4; ++i) {
        put(g, strip[i][0], strip[i][1], i);
        paint[idx(strip[i][0], strip[i][1])] = true;
    }
    ASSERT_FALSE(findFirstMove(g));
    std::vector<std::pair<int, int>> plan;
    const std::vector<int> palette = {1, 2, 3, 5};
    ASSERT_TRUE(planForcedMove(g, paint, palette, &plan));
    MoveGrid after = g;
    for (auto [cell, key] : plan) {
        EXPECT_TRUE(paint[cell]) << "only plain fruits may change colour";
        EXPECT_NE(std::find(palette.begin(), palette.end(), key), palette.end()) << "colour " << key;
        after.key[cell] = key;
    }
    EXPECT_TRUE(findFirstMove(after));
    EXPECT_FALSE(hasReadyLine(after));
    EXPECT_LE(plan.size(), 4u);
}

TEST(BoardMoveSearch, ForcedMoveIsRefusedWhenTooFewPiecesCanMove) {
    MoveGrid g;
    std::array<bool, MoveGrid::kCells> paint{};
    for (int i = 0; i < MoveGrid::kCells; ++i) {
        g.key[i] = 9;
        g.movable[i] = false;
    }
    // Three movable fruits in an L: no line of three can be formed by one swap.
    const int cells[3][2] = {{0, 0}, {0, 1}, {1, 0}};
    for (int i = 0; i < 3; ++i) {
        put(g, cells[i][0], cells[i][1], i);
        paint[idx(cells[i][0], cells[i][1])] = true;
    }
    std::vector<std::pair<int, int>> plan;
    EXPECT_FALSE(planForcedMove(g, paint, {0, 1, 2, 3, 4}, &plan));
    EXPECT_TRUE(plan.empty());
}
