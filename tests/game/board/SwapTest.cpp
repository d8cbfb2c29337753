// Touches, selection and the swap: what stands, what turns back, what it costs.
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"

using boardtest::baseRows;
using boardtest::rowsOf;
using boardtest::setCell;
using boardtest::setupOf;

namespace {

// Bottom row R R Y ... with a red at (2, 1): moving it down to (2, 0) lines up three reds.
std::vector<std::string> swapBoard() { return baseRows(); }

// Tests build through this fixture so that they start from a known board with the opening behind
// them.
class BoardSwap : public ::testing::Test {
protected:
    GameLayer* build(BoardSpec setup) {
        GameLayer* b = h.build(setup);
        // A changed board would make every cell named in a test wrong, so the rows are compared
        // before anything is played. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_EQ(rowsOf(h), setup.rows) << "the opening was reshuffled:\n" << h.text();
        h.skipOpening();
        h.step();
        return b;
    }
    BoardHarness h;
};

}  // namespace

TEST_F(BoardSwap, SwapThatMakesALineStandsAndSpendsAMove) {
    GameLayer* board = build(setupOf(swapBoard()));
    // The pointers are taken before the swap, so the later checks follow the pieces themselves and
    // not the cells.
    FruitSprite* red = h.at(2, 1);
    FruitSprite* yellow = h.at(2, 0);
    h.tap(2, 1);
    h.tap(2, 0);
    // The move is charged and the grid changed within the second tap, before a frame has run; only
    // the sprites still have to slide.
    EXPECT_EQ(h.movesSpent(), 1);
    EXPECT_TRUE(board->snapshot().swapMatched);
    EXPECT_EQ(h.at(2, 0), red);
    EXPECT_EQ(h.at(2, 1), yellow);
    // The first index, called row, runs along x, and the second, called col, runs upward from 0.
    // Moving down from (2, 1) therefore keeps row 2 and changes col from 1 to 0.
    EXPECT_EQ(red->getRow(), 2);
    EXPECT_EQ(red->getCol(), 0);
    EXPECT_FALSE(board->GetIsTouchEnable()) << "touches are off while the swap runs";
    // The selection stays on the moved piece.
    EXPECT_EQ(board->getSelected(), red);
    // 0.2 s later the pieces stand in their new cells.
    h.step(13);
    EXPECT_EQ(red->getPosition(), board->positionOfItem(2, 0));
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    // At least one, because the pieces that fall in may line up again; such chains must not cost
    // another move.
    EXPECT_GE(h.chainsFound(), 1);
    EXPECT_EQ(h.movesSpent(), 1);
    EXPECT_EQ(h.effectCount("swap_fail"), 0);
    EXPECT_GE(h.effectCount("normal_eliminate"), 1);
    // Once the board is still, all 64 cells must be filled again.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) EXPECT_NE(h.at(row, col), nullptr) << row << "," << col;
}

TEST_F(BoardSwap, DragSwapsWithTheNeighbourTheFingerEnters) {
    build(setupOf(swapBoard()));
    FruitSprite* red = h.at(2, 1);
    // The last two arguments are a step in cells: (0, -1) from (2, 1) enters (2, 0).
    h.drag(2, 1, 0, -1);
    EXPECT_EQ(h.movesSpent(), 1);
    EXPECT_EQ(h.at(2, 0), red);
}

TEST_F(BoardSwap, SwapWithoutALineTurnsBackAndCostsNoMove) {
    GameLayer* board = build(setupOf(baseRows()));
    FruitSprite* a = h.at(5, 5);
    FruitSprite* b = h.at(6, 5);
    // Positions are copied now, as the sprites move away and come back.
    const engine::Vec2 posA = a->getPosition();
    const engine::Vec2 posB = b->getPosition();
    h.tap(5, 5);
    h.tap(6, 5);
    EXPECT_EQ(h.movesSpent(), 0);
    EXPECT_TRUE(board->getSwapFailed());
    EXPECT_FALSE(board->snapshot().swapMatched);
    // The grid already holds the old order while the sprites are still to play the trip out and
    // back.
    EXPECT_EQ(h.at(5, 5), a);
    EXPECT_EQ(h.at(6, 5), b);
    EXPECT_EQ(h.effectCount("swap_fail"), 1);
    // Out in 0.2 s, back in 0.2 s.
    h.step(12);
    // Cells (5, 5) and (6, 5) differ only in x, so x alone shows that the pieces have changed
    // places. The half-point tolerance absorbs what is left of the slide at the sampled frame.
    EXPECT_NEAR(a->getPositionX(), posB.x, 0.5f);
    EXPECT_NEAR(b->getPositionX(), posA.x, 0.5f);
    h.step(12);
    EXPECT_NEAR(a->getPositionX(), posA.x, 0.5f);
    // Two more frames let both moves end, after which the position is exact and touches are on
    // again.
    h.step(2);
    EXPECT_EQ(a->getPosition(), posA);
    EXPECT_TRUE(board->GetIsTouchEnable());
    // The next touch drops the selection of a turned-back swap.
    h.touchDown(h.cellPoint(0, 7));
    EXPECT_FALSE(board->getSwapFailed());
    EXPECT_EQ(board->getSelected(), h.at(0, 7));
    h.touchUp(h.cellPoint(0, 7));
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_EQ(h.chainsFound(), 0);
}

// One row of the life table: the unlock level, whether lives are unlimited for a time, and the
// lives left of the five each case starts with.
struct LifeCase {
    int unlockLevel;
    bool unlimitedWindow;
    int livesAfter;
};

class BoardSwapLife : public ::testing::TestWithParam<LifeCase> {};

TEST_P(BoardSwapLife, FirstSwapTakesTheLevelsLifeOnce) {
    const LifeCase c = GetParam();
    BoardHarness h;
    BoardSpec setup = setupOf(baseRows());
    setup.unlockLevel = c.unlockLevel;
    setup.lives = 5;
    GameLayer* board = h.build(setup);
    // Set after the build and before the first swap, which is when the life would be taken.
    if (c.unlimitedWindow) UserData::sharedUserData()->SetLimitUseLifeNum(1);
    h.skipOpening();
    h.step();
    EXPECT_FALSE(board->snapshot().lifeSpent);
    h.tap(5, 5);
    h.tap(6, 5);  // turned back, still takes the life
    EXPECT_TRUE(board->snapshot().lifeSpent);
    EXPECT_EQ(UserData::sharedUserData()->GetUserLives(), c.livesAfter);
    ASSERT_TRUE(h.stepUntilStill());
    h.tap(3, 3);
    h.tap(3, 4);
    ASSERT_TRUE(h.stepUntilStill());
    // Two failed swaps prove that the second one was really tried, so the unchanged lives are no
    // accident.
    EXPECT_EQ(h.effectCount("swap_fail"), 2);
    EXPECT_EQ(UserData::sharedUserData()->GetUserLives(), c.livesAfter) << "one life per board";
}

// The cost begins between levels 20 and 21: 20 keeps 5 lives, 21 leaves 4, and 60 shows that it
// stays that way. Level 21 with the unlimited window keeps 5.
INSTANTIATE_TEST_SUITE_P(Unlock, BoardSwapLife,
                         ::testing::Values(LifeCase{20, false, 5}, LifeCase{21, false, 4}, LifeCase{21, true, 5},
                                           LifeCase{60, false, 4}));

TEST_F(BoardSwap, TapThenTapAgainLeavesNothingSelected) {
    GameLayer* board = build(setupOf(baseRows()));
    h.tap(4, 4);
    EXPECT_EQ(board->getSelected(), h.at(4, 4));
    EXPECT_NE(h.at(4, 4)->getSelectMark(), nullptr);
    EXPECT_EQ(h.effectCount("select"), 1);
    // Without this, the repeat guard could swallow a wrongly played second sound and the count of
    // 1 below would prove nothing.
    h.clock().advance(1.0);  // well past the sound's repeat guard
    h.tap(4, 4);
    EXPECT_EQ(board->getSelected(), nullptr);
    EXPECT_EQ(h.at(4, 4)->getSelectMark(), nullptr);
    EXPECT_EQ(h.effectCount("select"), 1) << "the second tap plays nothing";
}

TEST_F(BoardSwap, DiagonalTapSelectsTheSecondPiece) {
    GameLayer* board = build(setupOf(baseRows()));
    h.tap(4, 4);
    // Here the guard must have run out for the second select sound to be counted.
    h.clock().advance(1.0);
    // (5, 5) is one step away in both directions, so it is no neighbour of (4, 4) and no swap
    // starts.
    h.tap(5, 5);
    EXPECT_EQ(board->getSelected(), h.at(5, 5));
    EXPECT_EQ(h.at(4, 4)->getSelectMark(), nullptr);
    EXPECT_NE(h.at(5, 5)->getSelectMark(), nullptr);
    EXPECT_EQ(h.movesSpent(), 0);
    EXPECT_FALSE(board->snapshot().lifeSpent) << "no swap was tried";
    EXPECT_EQ(h.effectCount("select"), 2);
}

TEST_F(BoardSwap, DraggingUpFromTheTopRowOnlySwitchesTouchesOffForAFrame) {
    GameLayer* board = build(setupOf(baseRows()));
    const std::string before = h.text();
    const engine::Vec2 from = h.cellPoint(3, 7);
    h.touchDown(from);
    // Column 7 is the top, so 60 points further up there is no cell and no swap target.
    h.touchMove(engine::Vec2(from.x, from.y + 60));
    EXPECT_FALSE(board->GetIsTouchEnable());
    EXPECT_TRUE(board->snapshot().checkMoving);
    EXPECT_EQ(board->getSwapTarget(), nullptr);
    h.touchUp(engine::Vec2(from.x, from.y + 60));
    // One frame without any moving piece is enough to switch touches on again.
    h.step();
    EXPECT_TRUE(board->GetIsTouchEnable());
    EXPECT_EQ(h.text(), before);
    EXPECT_FALSE(board->snapshot().lifeSpent);
    EXPECT_EQ(h.movesSpent(), 0);
}

TEST_F(BoardSwap, OnlyTheFirstFingerPlays) {
    GameLayer* board = build(setupOf(baseRows()));
    // The touch has id 1 and goes straight to the board. It is refused although no other finger is
    // down, so the id decides.
    engine::Touch second(1, h.cellPoint(2, 2));
    EXPECT_FALSE(board->onTouchBegan(&second));
    EXPECT_EQ(board->getSelected(), nullptr);
    EXPECT_FALSE(board->snapshot().touched);
}

TEST_F(BoardSwap, FixedPiecesAreNotSwapped) {
    auto rows = swapBoard();
    setCell(rows, 2, 0, "FY");  // the cell the red would move into is frosted
    GameLayer* board = build(setupOf(rows));
    h.tap(2, 1);
    h.tap(2, 0);
    // Unlike a swap that turns back, one that cannot start takes no life.
    EXPECT_EQ(h.movesSpent(), 0);
    EXPECT_FALSE(board->snapshot().lifeSpent);
    EXPECT_FALSE(board->GetIsTouchEnable()) << "a swap that cannot start still switches touches off";
    h.step();
    EXPECT_TRUE(board->GetIsTouchEnable());
    EXPECT_EQ(h.token(2, 0), "FY");
}

TEST_F(BoardSwap, TouchesStayOffWhileASwapTurnsBack) {
    GameLayer* board = build(setupOf(swapBoard()));
    h.tap(5, 5);
    h.tap(6, 5);  // turned back: both run a move for 0.4 s
    h.step();
    // The red at (2, 1) takes no part in the running swap; touches are off for the whole board,
    // not just for the two moving pieces.
    h.touchDown(h.cellPoint(2, 1));
    EXPECT_EQ(board->getSelected(), nullptr) << "touches are off while pieces move";
    h.touchUp(h.cellPoint(2, 1));
    EXPECT_EQ(h.movesSpent(), 0);
}

TEST_F(BoardSwap, SelectionIsDroppedWhenTheSelectedPieceLeaves) {
    GameLayer* board = build(setupOf(baseRows()));
    h.tap(4, 4);
    ASSERT_EQ(board->getSelected(), h.at(4, 4));
    // A selection left behind would point to a piece that is no longer on the board.
    board->removeThis(h.at(4, 4));
    EXPECT_EQ(board->getSelected(), nullptr);
    EXPECT_EQ(h.at(4, 4), nullptr);
    EXPECT_GE(h.effectCount("normal_eliminate"), 1);
}

TEST_F(BoardSwap, CoinSwapStandsOnlyWhenTheFruitLinesUp) {
    auto rows = baseRows();
    // The coin at (2, 0) lies below the red at (2, 1). The other three are placed so that moving
    // (7, 4) to (7, 5) lines them up with (5, 5) and (6, 5).
    setCell(rows, 2, 0, "$");
    setCell(rows, 5, 5, "$");
    setCell(rows, 6, 5, "$");
    setCell(rows, 7, 4, "$");
    GameLayer* board = build(setupOf(rows));
    ASSERT_EQ(h.token(2, 0), "$");
    // Three coins in a row are no line.
    h.swap(7, 4, 7, 5);
    EXPECT_TRUE(board->getSwapFailed());
    EXPECT_EQ(h.movesSpent(), 0);
    ASSERT_TRUE(h.stepUntilStill());
    // The red moving down past the coin lines up three reds.
    h.swap(2, 1, 2, 0);
    // The reds at (0, 0) and (1, 0) get their third at (2, 0), and the coin goes up to (2, 1) in
    // exchange.
    EXPECT_EQ(h.movesSpent(), 1);
    EXPECT_EQ(h.token(2, 1), "$");
}

TEST_F(BoardSwap, BusyPieceIsNotSwapped) {
    GameLayer* board = build(setupOf(baseRows()));
    auto* wait = engine::DelayTime::create(1.0f);
    // The tag marks the piece as busy. The wait lasts a second, so it is still running when the
    // swap is tried a frame later.
    wait->setTag(board::kTagBusy);
    h.at(2, 1)->runAction(wait);
    h.step();
    EXPECT_TRUE(board->GetIsTouchEnable()) << "a scripted sequence does not switch touches off";
    // The same swap stands in the first test of this file, so only the busy piece can be what
    // stops it.
    h.swap(2, 1, 2, 0);
    EXPECT_EQ(h.movesSpent(), 0);
    EXPECT_FALSE(board->snapshot().lifeSpent);
    EXPECT_EQ(h.token(2, 1), "R");
}
