// Chain finders, the match scan and the removal pass.
//
// Lines are painted onto the line-free base board after the opening (in colours 5 and
// 6, which the base never uses), so the first pass of the per-frame loop finds exactly
// them; the flags the scan leaves are read right after that frame.
#include <gtest/gtest.h>

#include <utility>

#include "BoardFixtures.h"
#include "engine/core/Ref.h"

using boardtest::baseRows;
using boardtest::rowsOf;
using boardtest::setCell;
using boardtest::setupOf;

namespace {

constexpr int kViolet = 5;
constexpr int kWhite = 6;

using Cell = std::pair<int, int>;

class BoardMatch : public ::testing::Test {
protected:
    GameLayer* build(BoardSpec setup) {
        GameLayer* b = h.build(setup);
        EXPECT_EQ(rowsOf(h), setup.rows) << "the opening was reshuffled:\n" << h.text();
        h.skipOpening();
        return b;
    }
    void paint(int row, int col, int colour) {
        FruitSprite* p = h.at(row, col);
        ASSERT_NE(p, nullptr);
        p->setImgIndex(colour);
        p->showKindFrame();
    }
    void paint(const std::vector<Cell>& cells, int colour) {
        for (const Cell& c : cells) paint(c.first, c.second, colour);
    }
    std::vector<Cell> cellsOf(const FruitList& list) {
        std::vector<Cell> out;
        for (FruitSprite* p : list) out.push_back({p->getRow(), p->getCol()});
        return out;
    }
    std::vector<Cell> keepers() {
        std::vector<Cell> out;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (h.at(row, col) && h.at(row, col)->getisCreateSkill()) out.push_back({row, col});
        return out;
    }
    BoardHarness h;
};

}  // namespace

TEST_F(BoardMatch, ChainsListThePieceFirstThenDownOrLeftThenUpOrRight) {
    GameLayer* board = build(setupOf(baseRows()));
    paint({{3, 1}, {3, 2}, {3, 3}, {3, 4}}, kViolet);  // a column
    paint({{1, 6}, {2, 6}, {4, 6}, {5, 6}}, kWhite);   // a row with a gap at (3, 6)
    FruitList list;
    board->getColChain(h.at(3, 3), list);
    EXPECT_EQ(cellsOf(list), (std::vector<Cell>{{3, 3}, {3, 2}, {3, 1}, {3, 4}}));
    board->getRowChain(h.at(2, 6), list);
    EXPECT_EQ(cellsOf(list), (std::vector<Cell>{{2, 6}, {1, 6}}));
    board->getRowChain(h.at(3, 3), list);
    EXPECT_EQ(cellsOf(list), (std::vector<Cell>{{3, 3}}));
    // A marked piece ends a chain; a piece whose shell just broke stands alone in its column.
    h.at(3, 2)->setIsNeedRemove(true);
    board->getColChain(h.at(3, 3), list);
    EXPECT_EQ(cellsOf(list), (std::vector<Cell>{{3, 3}, {3, 4}}));
    h.at(3, 2)->setIsNeedRemove(false);
    h.at(3, 3)->setIgnoreCheck(true);
    board->getColChain(h.at(3, 3), list);
    EXPECT_EQ(cellsOf(list), (std::vector<Cell>{{3, 3}}));
    board->getColChain(h.at(3, 2), list);
    EXPECT_EQ(cellsOf(list), (std::vector<Cell>{{3, 2}, {3, 1}, {3, 3}, {3, 4}}));
}

TEST_F(BoardMatch, PlantsSunflowersAndCoinsHaveNoChains) {
    auto rows = baseRows();
    setCell(rows, 5, 7, "P");
    setCell(rows, 6, 7, "S");
    setCell(rows, 7, 7, "$");
    GameLayer* board = build(setupOf(rows));
    FruitList list{h.at(0, 0)};
    for (int row : {5, 6, 7}) {
        board->getColChain(h.at(row, 7), list);
        EXPECT_TRUE(list.empty()) << row;
        board->getRowChain(h.at(row, 7), list);
        EXPECT_TRUE(list.empty()) << row;
    }
}

TEST_F(BoardMatch, CrossingChainTakesTheFirstArmLongEnough) {
    GameLayer* board = build(setupOf(baseRows()));
    // An L: across (2,2) (3,2) (4,2) and up (4,3) (4,4) from its right end.
    paint({{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}}, kViolet);
    FruitList out;
    FruitSprite* cross = nullptr;
    board->getColAndRowChain(h.at(2, 2), out, cross);
    EXPECT_EQ(cellsOf(out), (std::vector<Cell>{{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}}));
    EXPECT_EQ(cross, h.at(4, 2));
    // A vertical arm alone (no row of three through the piece): nothing, cross untouched.
    FruitSprite* untouched = h.at(0, 0);
    board->getColAndRowChain(h.at(4, 4), out, untouched);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(untouched, h.at(0, 0));
}

TEST_F(BoardMatch, LineOfThreeWithoutASwapKeepsItsLastScannedMemberFirst) {
    build(setupOf(baseRows()));
    paint({{2, 4}, {3, 4}, {4, 4}}, kViolet);
    h.step();
    EXPECT_EQ(h.chainsFound(), 1);
    // Each member is tried in turn and the last one's chain wins the tie, so the chain
    // reads (4,4) (3,4) (2,4): the keeper is (4,4), and the stagger counts down from it.
    EXPECT_EQ(keepers(), (std::vector<Cell>{{4, 4}}));
    EXPECT_EQ(h.at(4, 4)->getDelayIndex(), 3);
    EXPECT_EQ(h.at(3, 4)->getDelayIndex(), 2);
    EXPECT_EQ(h.at(2, 4)->getDelayIndex(), 1);
    for (int row : {2, 3, 4}) {
        EXPECT_TRUE(h.at(row, 4)->getIsNeedRemove());
        EXPECT_TRUE(h.at(row, 4)->getisRemoiving()) << "the removal pass starts at once";
        EXPECT_TRUE(h.at(row, 4)->getisScale()) << "a chain of three swells";
    }
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
}

TEST_F(BoardMatch, VerticalLineKeepsItsFirstScannedPieceFirst) {
    build(setupOf(baseRows()));
    paint({{5, 2}, {5, 3}, {5, 4}}, kViolet);
    h.step();
    EXPECT_EQ(h.chainsFound(), 1);
    // The column is longer than the row through (5,2); no member has a row of three,
    // so the chain stays (5,2) (5,3) (5,4) as the column gave it.
    EXPECT_EQ(keepers(), (std::vector<Cell>{{5, 2}}));
    EXPECT_EQ(h.at(5, 2)->getDelayIndex(), 3);
    EXPECT_EQ(h.at(5, 4)->getDelayIndex(), 1);
    EXPECT_EQ(h.at(5, 4)->getIndex(), 1);
}

TEST_F(BoardMatch, CornerPieceWithTwoArmsIsOneChainOfFive) {
    build(setupOf(baseRows()));
    // An L with its corner at (2,2): the corner is scanned first, its two chains tie and
    // the row wins; the corner is the crossing and the keeper.
    paint({{2, 2}, {2, 3}, {2, 4}, {3, 2}, {4, 2}}, kViolet);
    h.step();
    EXPECT_EQ(h.chainsFound(), 1);
    EXPECT_EQ(keepers(), (std::vector<Cell>{{2, 2}}));
    // The chain as taken from the last member: (4,2) (3,2) (2,2) (2,3) (2,4).
    EXPECT_EQ(h.at(4, 2)->getDelayIndex(), 5);
    EXPECT_EQ(h.at(2, 2)->getDelayIndex(), 3);
    EXPECT_EQ(h.at(2, 4)->getDelayIndex(), 1);
    for (const Cell& c : std::vector<Cell>{{2, 2}, {2, 3}, {2, 4}, {3, 2}, {4, 2}}) {
        EXPECT_TRUE(h.at(c.first, c.second)->getIsNeedRemove());
        EXPECT_FALSE(h.at(c.first, c.second)->getisScale()) << "a chain of four or more shrinks without swelling";
    }
}

TEST_F(BoardMatch, TOfFiveIsOneChainAndTheSharedPieceKeepsIt) {
    GameLayer* board = build(setupOf(baseRows()));
    paint({{1, 5}, {2, 5}, {3, 5}, {2, 4}, {2, 3}}, kViolet);
    // Held, so that a new piece cannot be given the old one's address.
    engine::Ptr<FruitSprite> shared(h.at(2, 5));
    h.step();
    EXPECT_EQ(h.chainsFound(), 1);
    EXPECT_EQ(keepers(), (std::vector<Cell>{{2, 5}}));
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_NE(h.at(2, 5), shared.get()) << "the keeper leaves with its chain";
    EXPECT_EQ(shared->getParent(), nullptr);
    FruitBox* box = board->boxAt(2, 5);
    EXPECT_EQ(box->getFruitBoxType(), BOX_SKILL_HV) << "an L or T plants both lines";
}

TEST_F(BoardMatch, LineOfFiveAndALaterLineOfThreeAreTwoChains) {
    build(setupOf(baseRows()));
    paint({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}, kViolet);
    paint({{4, 7}, {5, 7}, {6, 7}}, kWhite);
    h.step();
    EXPECT_EQ(h.chainsFound(), 2) << "each chain reports to the snowman meter";
    for (int col = 1; col <= 5; ++col) EXPECT_TRUE(h.at(1, col)->getIsNeedRemove());
    for (int row = 4; row <= 6; ++row) EXPECT_TRUE(h.at(row, 7)->getIsNeedRemove());
    // Two keepers: one per chain.
    EXPECT_EQ(keepers().size(), 2u);
}

TEST_F(BoardMatch, SwappedPieceIsTheKeeperOfItsLine) {
    GameLayer* board = build(setupOf(baseRows()));
    h.step();
    FruitSprite* moved = h.at(2, 1);
    h.tap(2, 1);
    h.tap(2, 0);
    ASSERT_EQ(h.movesSpent(), 1);
    // The scan waits for the 0.2 s swap, then takes R R R along the bottom.
    for (int i = 0; i < 20 && h.chainsFound() == 0; ++i) h.step();
    ASSERT_EQ(h.chainsFound(), 1);
    EXPECT_TRUE(moved->getisCreateSkill());
    EXPECT_EQ(keepers(), (std::vector<Cell>{{2, 0}}));
    EXPECT_TRUE(board->snapshot().afterSwap);
    EXPECT_FALSE(board->snapshot().swapMatched);
}

TEST_F(BoardMatch, FrostInAChainBreaksAndPlantsNothing) {
    GameLayer* board = build(setupOf(baseRows()));
    paint({{2, 4}, {3, 4}, {4, 4}, {5, 4}}, kViolet);
    FruitSprite* frosted = h.at(3, 4);
    frosted->setFruitType(FRUIT_FROST);
    frosted->showKindFrame();
    h.step();
    EXPECT_EQ(h.chainsFound(), 1);
    EXPECT_EQ(frosted->getFruitType(), FRUIT_NORMAL) << "the frost breaks";
    EXPECT_TRUE(frosted->getIgnoreCheck());
    EXPECT_FALSE(frosted->getIsNeedRemove());
    for (int row : {2, 4, 5}) EXPECT_TRUE(h.at(row, 4)->getIsNeedRemove());
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_EQ(h.at(3, 4), frosted) << "the thawed fruit stays";
    EXPECT_EQ(frosted->getImgIndex(), kViolet);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            EXPECT_EQ(board->boxAt(row, col)->getFruitBoxType(), BOX_SKILL_NONE) << row << "," << col;
}

TEST_F(BoardMatch, RemovedTargetFruitsReportTheirBankedCount) {
    auto rows = baseRows();
    setCell(rows, 1, 0, "~R");  // a red target on a lawn shows x2
    BoardSpec setup = setupOf(rows);
    setup.targets[0] = 10;
    GameLayer* board = build(setup);
    EXPECT_EQ(h.at(1, 0)->getNum(), 2);
    EXPECT_EQ(h.at(1, 0)->getRecordNum(), 2);
    EXPECT_TRUE(h.at(1, 0)->getNumBox()->isVisible());
    EXPECT_EQ(h.at(0, 0)->getNum(), 1);
    EXPECT_TRUE(board->isTarget(h.at(0, 0)));
    EXPECT_FALSE(board->isTarget(h.at(0, 1)));
    h.step();
    h.tap(2, 1);
    h.tap(2, 0);
    // The three reds report as they swell, before anything refills their cells.
    for (int frame = 0; frame < 60 && h.targetReports().size() < 3; ++frame) h.step();
    ASSERT_EQ(h.targetReports().size(), 3u);
    int byCell[3] = {0, 0, 0};
    for (const TargetReport& r : h.targetReports()) {
        EXPECT_EQ(r.kind, 100);
        ASSERT_EQ(r.col, 0);
        ASSERT_LE(r.row, 2);
        byCell[r.row] += r.count;
    }
    EXPECT_EQ(byCell[0], 1);
    EXPECT_EQ(byCell[1], 2) << "the lawn fruit reports 2";
    EXPECT_EQ(byCell[2], 1);
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
}

TEST_F(BoardMatch, ChainWithARottenFruitGivesNoTargetCredit) {
    BoardSpec setup = setupOf(baseRows());
    setup.targets[kViolet] = 10;
    build(setup);
    paint({{2, 4}, {3, 4}, {4, 4}}, kViolet);
    h.at(3, 4)->setisSick(true);
    h.at(3, 4)->showKindFrame();
    h.step();
    for (int row : {2, 3, 4}) {
        EXPECT_TRUE(h.at(row, 4)->getIsContainsSick()) << row;
        EXPECT_TRUE(h.at(row, 4)->getIsNeedRemove()) << row;
    }
    EXPECT_GE(h.effectCount("infect"), 1);
    // Let the three leave (the refill may bring new violet pieces; count only these).
    h.step(30);
    for (const TargetReport& r : h.targetReports()) EXPECT_NE(r.kind, 105) << "at " << r.row << "," << r.col;
}
