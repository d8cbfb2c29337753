// Scenario tests of the stalemate check, the reshuffle and its bound, and the hint.
#include <map>
#include <set>

#include "SpecialsFixture.h"
#include "board/MoveSearch.h"
#include "engine/core/Log.h"

using namespace specials;

namespace {

// Every cell a plant except the ones given.
std::function<std::string(int, int)> plantsExcept(std::map<std::pair<int, int>, std::string> cells) {
    // The map is captured by value, since the returned function is called after the parameter is
    // gone.
    return [cells](int row, int col) -> std::string {
        auto it = cells.find({row, col});
        return it == cells.end() ? "P" : it->second;
    };
}

// Eight colours laid out so that no swap lines up three.
std::string noMoveToken(int row, int col) {
    static const char kLetters[] = "ROYGBVWK";
    // The three parts never overlap: 0 or 2 from the row's parity, 0 or 1 from the pairs of rows
    // and columns, 4 for odd columns. Row 0 reads R B O V R B O V, row 1 Y W G K, row 2 O V R B
    // and row 3 G K Y W. Along a row or a column a colour comes back only after four cells, so one
    // swap cannot gather three.
    const int colour = (row % 2) * 2 + ((col / 2 + row / 2) % 2) + ((col % 2) ? 4 : 0);
    return std::string(1, kLetters[colour]);
}

// Both waits share one frame count, so the start and the end of the reshuffle must fall within
// maxFrames together. The ASSERT macros need a void function, and a failure leaves only this
// helper: the calling test goes on.
void runUntilReshuffleEnds(BoardHarness& h, int maxFrames = 400) {
    h.skipOpening();
    int frames = 0;
    while (!h.board()->isReshuffling() && frames++ < maxFrames) h.step();
    ASSERT_TRUE(h.board()->isReshuffling()) << "a reshuffle should have started";
    while (h.board()->isReshuffling() && frames++ < maxFrames) h.step();
    ASSERT_FALSE(h.board()->isReshuffling());
}

}  // namespace

TEST(BoardStalemate, PatternFiveHintPulsesTheTwoOuterFruitsAndTheOneThatSlidesIn) {
    BoardHarness h;
    // Swapping the R at (2, 3) with the O at (3, 3) puts reds at (3, 2), (3, 3) and (3, 4). Those
    // three reds must pulse, and the O they push out must keep its scale.
    h.build(specOf(plantsExcept({{{3, 2}, "R"}, {{3, 4}, "R"}, {{2, 3}, "R"}, {{3, 3}, "O"}})));
    // Against its name, a true result means that a move exists.
    ASSERT_TRUE(h.board()->CheckGameStalemate());
    h.skipOpening();
    h.board()->autoTips();
    EXPECT_EQ(h.effectCount("auto_tips"), 1);
    h.step(12);  // 0.2 s: at the top of the pulse
    for (auto [r, c] : {std::pair{3, 2}, {3, 4}, {2, 3}}) {
        FruitSprite* p = h.at(r, c);
        EXPECT_NEAR(p->getScale(), 1.3f * p->getFruitScale(), 0.02f) << r << "," << c;
    }
    FruitSprite* gap = h.at(3, 3);
    EXPECT_NEAR(gap->getScale(), gap->getFruitScale(), 0.001f);
    // Frame 25 lies just past 0.4 s, when the pulse has gone up and come down again.
    h.step(13);
    EXPECT_NEAR(h.at(3, 2)->getScale(), h.at(3, 2)->getFruitScale(), 0.001f);
}

TEST(BoardStalemate, HintTimerFiresEveryFiveSecondsAndEachTouchRestartsIt) {
    BoardHarness h;
    h.build(specOf(plantsExcept({{{3, 2}, "R"}, {{3, 4}, "R"}, {{2, 3}, "R"}, {{3, 3}, "O"}})));
    // The opening is not skipped, so frames count from the build: 295 are about 4.92 s, and the
    // next ten reach 5.08 s.
    h.step(295);
    EXPECT_EQ(h.effectCount("auto_tips"), 0);
    h.step(10);
    EXPECT_EQ(h.effectCount("auto_tips"), 1);
    // A touch on the board: the next hint comes 5 s after it.
    h.board()->unScheduleTipsTimer();
    // The two timer calls stand in for the touch; no finger is put down. The new count starts
    // here: 290 frames (4.83 s) stay silent and 305 (5.08 s) are past the mark.
    h.board()->scheduleTipsTimer();
    h.step(290);
    EXPECT_EQ(h.effectCount("auto_tips"), 1);
    h.step(15);
    EXPECT_EQ(h.effectCount("auto_tips"), 2);
}

TEST(BoardStalemate, CoinsShareAKeySoThreeOfThemMakeAMove) {
    BoardHarness h;
    // Swapping the O at (1, 3) with the coin at (1, 4) gives three coins in a row. This covers the
    // search alone: in SwapTest.cpp a swap that lines up only coins turns back.
    h.build(specOf(plantsExcept({{{1, 1}, "$"}, {{1, 2}, "$"}, {{1, 3}, "O"}, {{1, 4}, "$"}})));
    EXPECT_TRUE(h.board()->CheckGameStalemate());
    BoardHarness g;
    // With the last coin changed to Y, two coins are left and no colour comes three times.
    g.build(specOf(plantsExcept({{{1, 1}, "$"}, {{1, 2}, "$"}, {{1, 3}, "O"}, {{1, 4}, "Y"}})));
    EXPECT_FALSE(g.board()->CheckGameStalemate());
}

TEST(BoardStalemate, ReshuffleMovesOnlyFruitsEggsAndCoins) {
    BoardHarness h;
    // These cells must match the ones the builder below fills with P, S and P2, as they decide
    // which pieces count as fixed.
    const std::set<std::pair<int, int>> fixedCells = {{0, 0}, {5, 5}, {7, 3}, {2, 6}};
    h.build(specOf([&](int row, int col) -> std::string {
        if (row == 0 && col == 0) return "P";
        if (row == 5 && col == 5) return "S";
        if (row == 7 && col == 3) return "P2";
        if (row == 2 && col == 6) return "S";
        return noMoveToken(row, col);
    }));
    // A board with a move would never start the reshuffle this test waits for.
    ASSERT_FALSE(h.board()->CheckGameStalemate()) << h.text();
    std::map<std::pair<int, int>, Held> fixedBefore;
    std::set<FruitSprite*> movableBefore;
    std::vector<Held> keep;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            FruitSprite* p = h.at(r, c);
            // Fixed pieces are remembered by cell, since they must stay there; the others only as
            // a set, since any of them may land anywhere.
            if (fixedCells.count({r, c})) fixedBefore[{r, c}] = Held(p);
            else movableBefore.insert(p);
            // Pushed row by row, so keep[r * 8 + c] is the piece that began at (r, c); (2, 6) is
            // entry 22.
            keep.emplace_back(p);
        }
    }
    runUntilReshuffleEnds(h);
    std::set<FruitSprite*> movableAfter;
    int moved = 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            FruitSprite* p = h.at(r, c);
            if (fixedCells.count({r, c})) {
                const FruitSprite* before = fixedBefore[{r, c}].get();
                EXPECT_EQ(p, before) << "fixed piece moved at " << r << "," << c;
                continue;
            }
            movableAfter.insert(p);
            // The piece's own indices must follow the grid, not just the grid slot.
            EXPECT_EQ(p->getRow(), r);
            EXPECT_EQ(p->getCol(), c);
            if (keep[r * 8 + c].get() != p) ++moved;
        }
    }
    // The sets hold addresses, so a piece that was lost, replaced or placed twice would show here.
    EXPECT_EQ(movableAfter, movableBefore) << "the same pieces, dealt again";
    EXPECT_GT(moved, 0);
    EXPECT_TRUE(h.board()->CheckGameStalemate());
}

TEST(BoardStalemate, ReshuffleOfAnAlmostFixedBoardStopsDealingAndRecoloursAMoveIn) {
    engine::LogCapture log;
    BoardHarness h;
    // Four fruits of four colours can never give three alike, however they are dealt, so the deals
    // must run out and recolouring has to help. With three of them red at (2, 2), (2, 3) and (3,
    // 4), for example, swapping (3, 4) with (2, 4) makes a line.
    h.build(specOf(plantsExcept({{{2, 2}, "R"}, {{2, 3}, "O"}, {{2, 4}, "Y"}, {{3, 4}, "G"}})));
    ASSERT_FALSE(h.board()->CheckGameStalemate());
    runUntilReshuffleEnds(h);
    EXPECT_EQ(log.count("reshuffle: no move after 30 deals"), 1);
    EXPECT_TRUE(h.board()->CheckGameStalemate());
    // The plants never moved, and the four fruits are still the only movable pieces.
    int movable = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) movable += h.at(r, c)->isCanMove() ? 1 : 0;
    EXPECT_EQ(movable, 4);
    MoveGrid grid;
    h.board()->fillMoveGrid(grid);
    // The recolouring must leave a move to make, not a line that is already complete.
    EXPECT_FALSE(hasReadyLine(grid)) << h.text();
    // The board now rests with touches on.
    h.step(120);
    EXPECT_TRUE(h.board()->GetIsTouchEnable());
    EXPECT_FALSE(h.board()->isReshuffling());
}

TEST(BoardStalemate, BoardWhereNoMoveCanBeMadeIsLeftAloneAfterOneLoggedAttempt) {
    engine::LogCapture log;
    BoardHarness h;
    // Three movable cells in an L never form a straight line, so neither dealing nor recolouring
    // can give a move.
    h.build(specOf(plantsExcept({{{0, 0}, "R"}, {{0, 1}, "O"}, {{1, 0}, "Y"}})));
    runUntilReshuffleEnds(h);
    EXPECT_EQ(log.count("reshuffle: no move can be made on this board"), 1);
    // Ten seconds at 60 frames a second, ample time for a repeated attempt to show up in the log.
    h.step(600);
    EXPECT_EQ(log.count("reshuffle: no move can be made on this board"), 1)
        << "no second attempt while nothing changed";
    EXPECT_FALSE(h.board()->isReshuffling());
    EXPECT_TRUE(h.board()->GetIsTouchEnable());
}
