// Gravity and refill: drops, new pieces from the top, slides round obstacles, gaps,
// and the per-frame loop's opening wait.
//
// Cells are emptied by taking their pieces off the board (removeThis) after the opening,
// then the loop is stepped frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "BoardFixtures.h"
#include "engine/actions/Actions.h"

using boardtest::baseRows;
using boardtest::rowsOf;
using boardtest::setCell;
using boardtest::setupOf;

namespace {

// Actions started by the loop take their first step in the same frame.
constexpr float kOneFrameFall = 650.0f / 60;

class BoardGravity : public ::testing::Test {
protected:
    // Tests name pieces by cell, so by default the rows are compared with the layout to prove that
    // the opening left them in place. Layouts that may be reshuffled pass false and must not rely
    // on which fruit lies where.
    GameLayer* build(BoardSpec setup, bool exact = true) {
        board = h.build(setup);
        if (exact) EXPECT_EQ(rowsOf(h), setup.rows) << "the opening was reshuffled:\n" << h.text();
        h.skipOpening();
        return board;
    }
    // A failed ASSERT leaves only this helper, not the calling test. It does keep a missing piece
    // from being handed to removeThis.
    void empty(int row, int col) {
        FruitSprite* p = h.at(row, col);
        ASSERT_NE(p, nullptr) << row << "," << col;
        board->removeThis(p);
    }
    // The height of one cell, which at a board scale of 1 is 446 / 8 = 55.75 units.
    float pitch() const { return 446.0f * board->getBoardScale() / 8; }
    // Only cells of kinds 1 and 3 have to hold a piece. Holes and gaps may stay empty, so a board
    // with them can still be full.
    bool full() const {
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                const int kind = board->cellKind(row, col);
                if ((kind == 1 || kind == 3) && !h.at(row, col)) return false;
            }
        return true;
    }
    BoardHarness h;
    GameLayer* board = nullptr;
};

}  // namespace

TEST_F(BoardGravity, ThreeNewPiecesStartAboveTheTopAndLandTogether) {
    build(setupOf(baseRows()));
    for (int col : {5, 6, 7}) empty(0, col);
    // One step both creates the pieces and moves them: 650 / 60 = 10.83 units, which the expected
    // start positions subtract.
    h.step();
    FruitSprite* fresh[3];
    for (int i = 0; i < 3; ++i) {
        fresh[i] = h.at(0, 5 + i);
        ASSERT_NE(fresh[i], nullptr);
        EXPECT_TRUE(fresh[i]->getActionByTag(board::kTagMove));
        // One, two and three pitches above the top cell (and one frame on its way).
        EXPECT_NEAR(fresh[i]->getPositionY(), board->positionOfItem(0, 8 + i).y - kOneFrameFall, 0.05f) << i;
    }
    const float start = board->positionOfItem(0, 8).y;
    int landed[3] = {-1, -1, -1};
    for (int frame = 1; frame <= 40; ++frame) {
        h.step();
        if (frame == 6) {
            // 650 units a second, seven frames in.
            EXPECT_NEAR(start - fresh[0]->getPositionY(), 650.0f * 7 / 60, 0.5f);
        }
        // Compared for exact equality, because a finished move leaves the piece precisely on its
        // cell. The 1 added is the step taken before the loop.
        for (int i = 0; i < 3; ++i)
            if (landed[i] < 0 && fresh[i]->getPositionY() == board->positionOfItem(0, 5 + i).y) landed[i] = frame + 1;
    }
    ASSERT_GT(landed[0], 0);
    EXPECT_EQ(landed[0], landed[1]);
    EXPECT_EQ(landed[1], landed[2]);
    // Each piece falls three cells, from 8 to 5, 9 to 6 and 10 to 7, so all need the same time. At
    // scale 1 that is 167.25 / 650 = 0.257 s.
    const float seconds = 3 * pitch() / 650.0f;
    EXPECT_NEAR(landed[0] / 60.0f, seconds, 1.0f / 60 + 1e-4f);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_GE(h.effectCount("drop"), 1);
}

TEST_F(BoardGravity, PiecesAboveAHoleDropInsideTheirColumnAtOnceInTheMatrix) {
    build(setupOf(baseRows()));
    FruitSprite* above[5];
    // Indexed by the old col less 3, so above[0] is the piece directly over the cell that is
    // emptied.
    for (int col = 3; col <= 7; ++col) above[col - 3] = h.at(3, col);
    empty(3, 2);
    h.step();
    // Every piece above moved down one cell in the matrix already; each drops under tag 101.
    for (int col = 3; col <= 7; ++col) {
        // The matrix is updated in the frame the drop starts, while the picture is still on its
        // way. Code that reads the matrix therefore sees the piece in its new cell before it
        // arrives.
        EXPECT_EQ(h.at(3, col - 1), above[col - 3]) << col;
        EXPECT_EQ(above[col - 3]->getCol(), col - 1);
        EXPECT_TRUE(above[col - 3]->getActionByTag(board::kTagDrop)) << col;
        EXPECT_TRUE(board->isMove(above[col - 3]));
    }
    // The top cell gets a new piece from one pitch above.
    ASSERT_NE(h.at(3, 7), nullptr);
    EXPECT_NEAR(h.at(3, 7)->getPositionY(), board->positionOfItem(3, 8).y - kOneFrameFall, 0.05f);
    // Rounded up to whole frames: at scale 1, 55.75 / 650 * 60 = 5.1 gives 6. With the step
    // already taken the piece has surely arrived.
    const int dropFrames = static_cast<int>(std::ceil(pitch() / 650.0f * 60));
    h.step(dropFrames);
    EXPECT_EQ(above[0]->getPosition(), board->positionOfItem(3, 2));
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_TRUE(full());
}

TEST_F(BoardGravity, PlantStopsTheFallAndTheCellsBelowFillBySlides) {
    auto rows = baseRows();
    setCell(rows, 3, 5, "P");
    std::set<int> sides;
    // The side of the first slide depends on the seed, so sixteen boards are built, each in its
    // own harness, and the sides they use are collected.
    for (long seed = 1; seed <= 16; ++seed) {
        BoardHarness local;
        BoardSpec setup = setupOf(rows);
        setup.seed = seed;
        GameLayer* b = local.build(setup);
        local.skipOpening();
        FruitSprite* plant = local.at(3, 5);
        FruitSprite* left = local.at(2, 5);
        FruitSprite* right = local.at(4, 5);
        // Empties everything under the plant, so only pieces from the columns beside it can get
        // there.
        for (int col = 0; col <= 4; ++col) b->removeThis(local.at(3, col));
        local.step();
        // Nothing falls through the plant and no new piece appears under it.
        for (int col = 0; col <= 3; ++col) EXPECT_EQ(local.at(3, col), nullptr) << "seed " << seed;
        // The highest empty cell is the first to be filled, diagonally from (2, 5) or (4, 5), the
        // two neighbours at the plant's height.
        FruitSprite* first = local.at(3, 4);
        ASSERT_TRUE(first == left || first == right) << "seed " << seed << "\n" << local.text();
        sides.insert(first == left ? -1 : 1);
        ASSERT_TRUE(local.stepUntilStill()) << local.text();
        EXPECT_EQ(local.at(3, 5), plant);
        EXPECT_EQ(plant->getFruitType(), FRUIT_PLANT);
        for (int col = 0; col <= 4; ++col) EXPECT_NE(local.at(3, col), nullptr) << "seed " << seed << " col " << col;
    }
    EXPECT_EQ(sides.size(), 2u) << "left-first and right-first both happen";
}

TEST_F(BoardGravity, GapIsPassedAndNeverRestedIn) {
    auto rows = baseRows();
    setCell(rows, 5, 3, ".");
    build(setupOf(rows));
    EXPECT_EQ(h.at(5, 3), nullptr);
    // The nearest piece above the two empty cells. It should land in the lower one, at col 1,
    // passing col 2 and the gap at col 3.
    FruitSprite* overGap = h.at(5, 4);
    empty(5, 1);
    empty(5, 2);
    h.step();
    EXPECT_EQ(h.at(5, 1), overGap) << "the piece over the gap falls through it";
    // Stepped by hand and not with stepUntilStill, so that the gap is checked in each frame. The
    // cap of 600 frames is ten seconds.
    for (int frame = 0; frame < 600 && !h.isStill(); ++frame) {
        ASSERT_EQ(h.at(5, 3), nullptr) << "frame " << frame;
        h.step();
    }
    ASSERT_TRUE(h.isStill());
    EXPECT_EQ(h.at(5, 3), nullptr);
    EXPECT_TRUE(full());
}

TEST_F(BoardGravity, GapToppedColumnIsFedFromInsideTheGap) {
    auto rows = baseRows();
    setCell(rows, 6, 7, ".");
    build(setupOf(rows));
    // Two empty cells under the gap need two new pieces. The lower cell is served first, so its
    // piece starts in the gap and the other one pitch higher, which keeps them from overlapping.
    empty(6, 6);
    empty(6, 5);
    h.step();
    ASSERT_NE(h.at(6, 5), nullptr);
    ASSERT_NE(h.at(6, 6), nullptr);
    EXPECT_NEAR(h.at(6, 5)->getPositionY(), board->positionOfItem(6, 7).y - kOneFrameFall, 0.05f)
        << "the first starts in the gap";
    EXPECT_NEAR(h.at(6, 6)->getPositionY(), board->positionOfItem(6, 8).y - kOneFrameFall, 0.05f);
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_EQ(h.at(6, 7), nullptr);
    EXPECT_TRUE(full());
}

TEST_F(BoardGravity, GapToppedColumnWaitsWhileAnEmptyNormalCellLiesBelow) {
    auto rows = baseRows();
    setCell(rows, 6, 7, ".");
    setCell(rows, 6, 2, "P");
    build(setupOf(rows));
    empty(6, 1);  // under the plant: only a slide can fill it
    empty(6, 6);
    h.step();
    // Within one pass the refill from the top comes before the slides. It still saw (6, 1) empty
    // and waited; the slide then filled that cell, so the next pass is free to feed (6, 6).
    EXPECT_EQ(h.at(6, 6), nullptr) << "no new piece while (6, 1) was empty";
    ASSERT_NE(h.at(6, 1), nullptr) << "a slide took (6, 1) in the same pass";
    h.step();
    ASSERT_NE(h.at(6, 6), nullptr);
    EXPECT_NEAR(h.at(6, 6)->getPositionY(), board->positionOfItem(6, 7).y - kOneFrameFall, 0.05f);
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_TRUE(full());
}

TEST_F(BoardGravity, HoleBlocksTheFallAndIsFilledAroundFromTheSides) {
    auto rows = baseRows();
    setCell(rows, 2, 4, "#");
    build(setupOf(rows));
    // Nothing crosses the hole, so the piece on top of it must still be there after the first
    // pass, even though (2, 3) below is empty.
    FruitSprite* overHole = h.at(2, 5);
    empty(2, 3);
    h.step();
    EXPECT_EQ(h.at(2, 5), overHole) << "nothing falls through a hole";
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_NE(h.at(2, 3), nullptr);
    EXPECT_EQ(h.at(2, 4), nullptr);
    EXPECT_TRUE(full());
}

struct FeedCase {
    // Serves as the failure message and, with other characters replaced, as the name of the test.
    const char* name;
    std::vector<std::pair<int, std::string>> cells;  // column-3 tokens by col
    std::vector<int> emptied;                        // cols of column 3 taken off
    // The cell that is asked about; it may hold a piece, a hole or a plant itself.
    int col;
    bool fed;
};

class BoardFeed : public ::testing::TestWithParam<FeedCase> {};

TEST_P(BoardFeed, IsMoveDownAnswersWhetherAFallingPieceCanStillReachTheCell) {
    const FeedCase c = GetParam();
    auto rows = baseRows();
    for (const auto& cell : c.cells) setCell(rows, 3, cell.first, cell.second);
    BoardHarness h;
    BoardSpec setup = setupOf(rows);
    GameLayer* b = h.build(setup);
    // The question is put to the bare matrix: no frame is stepped, so the emptied cells are still
    // empty when isMoveDown looks.
    for (int col : c.emptied) b->removeThis(h.at(3, col));
    EXPECT_EQ(b->isMoveDown(3, c.col), c.fed) << c.name << "\n" << h.text();
}

// A hole or a plant cannot be fed itself. The remaining cases are fed by their own fruit, by new
// pieces from the top, by a slide from beside an obstacle, or through a gap.
INSTANTIATE_TEST_SUITE_P(
    Cells, BoardFeed,
    ::testing::Values(FeedCase{"hole", {{3, "#"}}, {}, 3, false}, FeedCase{"plant", {{3, "P"}}, {}, 3, false},
                      FeedCase{"fruit", {}, {}, 3, true}, FeedCase{"empty to the top", {}, {2, 3, 4, 5, 6, 7}, 2, true},
                      FeedCase{"under a plant with fruit beside it", {{5, "P"}}, {2, 3, 4}, 2, true},
                      FeedCase{"under a hole with fruit beside it", {{5, "#"}}, {2, 3, 4}, 2, true},
                      FeedCase{"through a gap to a fruit", {{4, "."}}, {2, 3}, 2, true}),
    [](const ::testing::TestParamInfo<FeedCase>& info) {
        std::string n = info.param.name;
        // gtest accepts only letters, digits and underscores in these names. The cast is needed
        // because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(BoardGravityFeed, PlantWithOnlyFixedPiecesBesideItCutsTheColumnOff) {
    auto rows = baseRows();
    setCell(rows, 3, 5, "P");
    // Frost on one side and a sunflower on the other: neither can slide, so (3, 4) under the plant
    // has no source at all.
    setCell(rows, 2, 5, "FO");
    setCell(rows, 4, 5, "S");
    BoardHarness h;
    GameLayer* b = h.build(setupOf(rows));
    b->removeThis(h.at(3, 4));
    EXPECT_FALSE(b->isMoveDown(3, 4));
    // The loop would otherwise wait forever for a cell that cannot be filled.
    EXPECT_FALSE(b->isMoveOn()) << "an empty cell nothing can reach does not keep the board filling";
}

TEST(BoardGravityLoop, NothingResolvesDuringTheFirst50Frames) {
    auto rows = baseRows();
    setCell(rows, 3, 0, "FR");
    setCell(rows, 4, 0, "FR");
    setCell(rows, 5, 0, "FR");
    BoardHarness h;
    GameLayer* b = h.build(setupOf(rows));
    // Frost never moves, so the opening check cannot break the line: it reshuffles
    // eight times and gives up. The shuffles only moved the other pieces about.
    EXPECT_EQ(b->snapshot().initCheckCount, 10);
    // Multisets compare which tokens are there and how many of each, not where they lie, so a
    // shuffle passes and a lost or changed piece does not.
    std::multiset<std::string> before, after;
    for (const std::string& line : rows) {
        std::istringstream in(line);
        std::string t;
        while (in >> t) before.insert(t);
    }
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) after.insert(h.token(row, col));
    EXPECT_EQ(before, after);
    for (int frame = 1; frame <= 50; ++frame) {
        h.step();
        ASSERT_EQ(h.chainsFound(), 0) << "frame " << frame;
        // The frost line is ready from the start, so this shows that the wait holds it back and
        // not a lack of matches.
        ASSERT_FALSE(b->hasNeedMove());
        for (int row = 3; row <= 5; ++row) ASSERT_EQ(h.at(row, 0)->getFruitType(), FRUIT_FROST);
    }
    EXPECT_EQ(b->getIdleFrames(), 50);
    // Frame 51 is the first in which the loop resolves anything. The frost is broken in that same
    // frame and its pieces stay as normal fruit.
    h.step();
    EXPECT_GE(h.chainsFound(), 1);
    for (int row = 3; row <= 5; ++row) EXPECT_EQ(h.at(row, 0)->getFruitType(), FRUIT_NORMAL) << "the frost broke";
}

TEST(BoardGravityLoop, OpeningWithoutLinesNeedsOneCheck) {
    BoardHarness h;
    GameLayer* b = h.build(setupOf(baseRows()));
    // The count is 2 after a single check without a reshuffle and 10 after the eight reshuffles of
    // a board that cannot be fixed.
    EXPECT_EQ(b->snapshot().initCheckCount, 2);
}

TEST(BoardGravityLoop, RandomCellsNeverOpenWithALine) {
    for (long seed = 1; seed <= 12; ++seed) {
        BoardHarness h;
        BoardSpec setup;
        setup.rows.assign(8, "* * * * * * * *");
        setup.seed = seed;
        GameLayer* b = h.build(setup);
        EXPECT_EQ(b->snapshot().initCheckCount, 2) << "seed " << seed;
        EXPECT_TRUE(h.isStill()) << h.text();
    }
}

TEST(BoardGravityLoop, LevelWithASingleColourStillBuilds) {
    BoardHarness h;
    BoardSpec setup;
    setup.rows.assign(8, "* * * * * * * *");
    // With weight on one colour only, no shuffle can avoid lines. The limit on reshuffles is what
    // lets the build end at all.
    setup.fruitWeights = {{1000, 0, 0, 0, 0, 0, 0}};
    GameLayer* b = h.build(setup);
    EXPECT_EQ(b->snapshot().initCheckCount, 10);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) EXPECT_NE(h.at(row, col), nullptr);
}

TEST(BoardGravityLoop, RottenFruitOnALawnIsCuredOnceTheBoardIsFull) {
    auto rows = baseRows();
    setCell(rows, 6, 6, "~B!");
    BoardHarness h;
    GameLayer* b = h.build(setupOf(rows));
    EXPECT_TRUE(h.at(6, 6)->getisSick());
    h.skipOpening();
    EXPECT_TRUE(h.at(6, 6)->getisSick()) << "the opening leaves rot alone";
    h.step();
    // The cure belongs to the refill pass, which the opening skips. It therefore comes with the
    // first step after the opening and not during it.
    EXPECT_FALSE(h.at(6, 6)->getisSick()) << "the first refill pass finds the board full";
    EXPECT_FALSE(b->isMoveOn());
}

TEST(BoardGravityLoop, LayoutCellsGetBoxesOfTheirKind) {
    auto rows = baseRows();
    setCell(rows, 0, 7, "#");
    setCell(rows, 1, 7, ".");
    setCell(rows, 2, 7, "~*");
    setCell(rows, 3, 7, "-");
    BoardHarness h;
    GameLayer* b = h.build(setupOf(rows));
    EXPECT_EQ(b->boxAt(0, 7)->gettype(), board::kBoxHole);
    EXPECT_EQ(b->boxAt(1, 7)->gettype(), board::kBoxGap);
    EXPECT_EQ(b->boxAt(2, 7)->gettype(), board::kBoxLawn);
    // This token makes no box at all, unlike a hole, which has one. Callers of boxAt have to
    // expect null.
    EXPECT_EQ(b->boxAt(3, 7), nullptr);
    EXPECT_EQ(b->boxAt(4, 7)->gettype(), board::kBoxNormal);
    EXPECT_EQ(h.at(0, 7), nullptr);
    EXPECT_EQ(h.at(1, 7), nullptr);
    EXPECT_NE(h.at(2, 7), nullptr);
    EXPECT_EQ(h.at(3, 7), nullptr);
    EXPECT_EQ(b->cellKind(3, 7), board::kCellHole) << "a cell of no known kind counts as a hole";
    EXPECT_TRUE(b->boxAt(4, 7)->isBarrier(0, 7));
    EXPECT_TRUE(b->boxAt(4, 7)->isBarrier(1, 7));
    EXPECT_FALSE(b->boxAt(4, 7)->isBarrier(2, 7));
    EXPECT_FALSE(b->boxAt(4, 7)->isBarrier(3, 7)) << "a missing box is no barrier";
    // Depth: boxes by row * 8 - col + 100, pieces at 200.
    EXPECT_EQ(b->boxAt(4, 7)->getZOrder(), 4 * 8 - 7 + 100);
    EXPECT_EQ(h.at(4, 7)->getZOrder(), 200);
}

TEST_F(BoardGravity, CellUnderAGapUnderFrostIsFilledFromTheSide) {
    // Nothing can fall through frost, and nothing rests in a gap: the cell under the gap
    // can only be reached by a slide from a neighbouring column.
    auto rows = baseRows();
    setCell(rows, 1, 1, ".");
    setCell(rows, 1, 2, "FG");
    setCell(rows, 1, 3, "FY");
    setCell(rows, 1, 6, ".");
    // The exact check is off, so the test looks only at which cells are filled and not at which
    // fruit fills them.
    build(setupOf(rows), false);
    empty(1, 0);
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_NE(h.at(1, 0), nullptr);
    EXPECT_EQ(h.at(1, 1), nullptr);
    EXPECT_EQ(h.at(1, 6), nullptr);
    EXPECT_TRUE(full());
    EXPECT_FALSE(board->isMoveOn());
}

namespace {

class BoardLoopOrder : public BoardGravity {
protected:
    // Used after the opening, whose check would otherwise break up a ready line. The index changes
    // the colour and showKindFrame brings the picture in step with it.
    void paint(int row, int col, int colour) {
        h.at(row, col)->setImgIndex(colour);
        h.at(row, col)->showKindFrame();
    }
};

}  // namespace

TEST_F(BoardLoopOrder, BusyPieceHoldsBackRefillAndScan) {
    build(setupOf(baseRows()));
    // Three violet fruits in a row give the scan work, and the empty (6, 6) below gives the refill
    // work. Both must wait for one piece at (0, 0) that touches neither.
    paint(2, 4, 5);
    paint(3, 4, 5);
    paint(4, 4, 5);
    empty(6, 6);
    FruitSprite* busy = h.at(0, 0);
    auto* wait = engine::DelayTime::create(0.5f);
    // The tag is what the loop looks for; the delay only keeps an action running under it.
    wait->setTag(board::kTagBusy);
    busy->runAction(wait);
    // The delay lasts 30 frames. 25 are checked while it runs, and the ten that follow pass its
    // end.
    for (int frame = 0; frame < 25; ++frame) {
        h.step();
        ASSERT_EQ(h.at(6, 6), nullptr) << "frame " << frame;
        ASSERT_EQ(h.chainsFound(), 0) << "frame " << frame;
    }
    h.step(10);
    EXPECT_NE(h.at(6, 6), nullptr);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_GE(h.chainsFound(), 1);
}

TEST_F(BoardLoopOrder, PieceInAScriptedSequenceHoldsBackRefillAndScan) {
    build(setupOf(baseRows()));
    paint(2, 4, 5);
    paint(3, 4, 5);
    paint(4, 4, 5);
    empty(6, 6);
    // Here a flag holds the board and no action runs, so the wait lasts until the flag is cleared
    // and not for a set time.
    h.at(0, 0)->setisMoiving(true);
    h.step(5);
    EXPECT_EQ(h.at(6, 6), nullptr);
    EXPECT_EQ(h.chainsFound(), 0);
    h.at(0, 0)->setisMoiving(false);
    h.step();
    EXPECT_NE(h.at(6, 6), nullptr);
    EXPECT_EQ(h.chainsFound(), 0) << "the new piece from the top runs a move: the scan waits";
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_GE(h.chainsFound(), 1);
}

TEST_F(BoardLoopOrder, PieceDroppingInsideItsColumnAlreadyCountsForTheScan) {
    // Column 4 has holes over its top and beside it there, so a drop in it brings no new
    // piece and no slide: only drops under tag 101, which the scan does not wait for.
    auto rows = baseRows();
    setCell(rows, 3, 7, "#");
    setCell(rows, 4, 7, "#");
    setCell(rows, 5, 7, "#");
    build(setupOf(rows), false);
    paint(2, 2, 5);
    paint(3, 2, 5);
    paint(4, 3, 5);  // drops to (4, 2) and completes a violet row
    FruitSprite* dropping = h.at(4, 3);
    // The gap in the line is filled by the violet piece one cell above, so the line exists in the
    // matrix as soon as the drop begins.
    empty(4, 2);
    h.step();
    EXPECT_EQ(h.at(4, 2), dropping);
    EXPECT_TRUE(dropping->getActionByTag(board::kTagDrop));
    // The refill moves the piece first and the scan follows in the same frame, so the chain is
    // found while the piece is still dropping.
    EXPECT_EQ(h.chainsFound(), 1) << h.text();
    EXPECT_TRUE(dropping->getIsNeedRemove());
}

TEST_F(BoardGravity, CellsBelowAWalledInPlantFillFromTheDiagonalBelowIt) {
    // The plant's neighbours are sunflowers, so no slide can start at its height: the
    // fill below obstacles finds the first falling piece diagonally lower down instead.
    auto rows = baseRows();
    setCell(rows, 3, 5, "P");
    setCell(rows, 2, 5, "S");
    setCell(rows, 4, 5, "S");
    build(setupOf(rows), false);
    for (int col = 0; col <= 4; ++col) empty(3, col);
    // The answer covers the cell right under the plant, whose neighbours above are both fixed.
    // Cells further down can still be reached from the side.
    EXPECT_FALSE(board->isMoveDown(3, 4));
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    // Col 3 and below are reached from (2, 4) and (4, 4), one cell lower than the plant, while (3,
    // 4) has only fixed pieces above and diagonally above it.
    for (int col = 0; col <= 3; ++col) EXPECT_NE(h.at(3, col), nullptr) << col;
    EXPECT_EQ(h.at(3, 4), nullptr) << "the cell right under the plant can never be reached";
    EXPECT_EQ(h.at(3, 5)->getFruitType(), FRUIT_PLANT);
}

namespace {

struct RemovalCase {
    const char* name;
    bool target;
    bool rotten;
    float seconds;  // from the scan until the pieces leave
};

class BoardRemovalTiming : public ::testing::TestWithParam<RemovalCase> {};

}  // namespace

TEST_P(BoardRemovalTiming, PiecesOfAChainOfThreeLeaveAfterTheirAnimation) {
    const RemovalCase c = GetParam();
    BoardHarness h;
    BoardSpec setup = setupOf(baseRows());
    // Slot 5 is the colour painted below. The target of 9 is more than the three pieces of the
    // chain.
    if (c.target) setup.targets[5] = 9;
    h.build(setup);
    h.skipOpening();
    FruitSprite* pieces[3];
    for (int i = 0; i < 3; ++i) {
        pieces[i] = h.at(2 + i, 4);
        pieces[i]->setImgIndex(5);
        // Only the middle piece is made rotten, yet the whole chain is expected to leave at the
        // rotten pace and without credit.
        pieces[i]->setisSick(c.rotten && i == 1);
        pieces[i]->showKindFrame();
    }
    h.step();
    ASSERT_EQ(h.chainsFound(), 1);
    int left = 0;
    for (int frame = 1; frame <= 60 && !left; ++frame) {
        h.step();
        // Any other content counts as gone, whether the cell is empty or already refilled. All
        // three must have left, and the 1 added is the frame of the scan.
        if (h.at(2, 4) != pieces[0] && h.at(3, 4) != pieces[1] && h.at(4, 4) != pieces[2]) left = frame + 1;
    }
    ASSERT_GT(left, 0);
    // Times are whole frames, so one and a half frames of tolerance absorb the rounding. For 0.4
    // s, which is 24 frames, 23 to 25 pass.
    EXPECT_NEAR(left / 60.0f, c.seconds, 1.5f / 60) << c.name;
    // Each target piece sends its own report, hence three. Rot cancels all of them, even for the
    // two healthy pieces.
    EXPECT_EQ(h.targetReports().size(), c.target && !c.rotten ? 3u : 0u);
}

// The times run until the pieces leave the matrix and not until the picture is gone: a target
// piece frees its cell after 0.1 s and flies to its icon afterwards.
INSTANTIATE_TEST_SUITE_P(Kinds, BoardRemovalTiming,
                         ::testing::Values(RemovalCase{"plain: swell 0.2 s, shrink 0.2 s", false, false, 0.4f},
                                           RemovalCase{"target: swell 0.1 s, then to its icon", true, false, 0.1f},
                                           RemovalCase{"rotten: 0.05 s and 0.15 s", false, true, 0.2f},
                                           RemovalCase{"rotten target: no credit", true, true, 0.2f}));
