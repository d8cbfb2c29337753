// Scenario tests of the obstacles: eggs hatching, plants growing, rot, frost and lawn counters.
#include "SpecialsFixture.h"

using namespace specials;

namespace {

constexpr int kRed = 0;
constexpr int kWhite = 6;

// Sums the counts of all reports of one kind. A kind is 100 plus the index in BoardSpec::targets:
// red is targets[0] and reports as 100, butterflies are targets[7] and 107, plants targets[8] and
// 108.
int reportsOf(const BoardHarness& h, int kind) {
    int total = 0;
    for (const TargetReport& r : h.targetReports())
        if (r.kind == kind) total += r.count;
    return total;
}

}  // namespace

TEST(BoardObstacles, ThreeStageOneEggsLeaveTwoAndTheKeeperGrowsToStageTwo) {
    BoardHarness h;
    // Row runs left to right and col bottom to top, so (1, 1) and (2, 1) are two eggs side by
    // side, and the third waits one step right and one step up from them.
    h.build(specOf([](int row, int col) -> std::string {
        if (col == 1 && (row == 1 || row == 2)) return "E";
        if (row == 3 && col == 2) return "E";
        return "";
    }));
    // Held keeps the eggs alive after the board lets them go; leftBoard reads the parent pointer,
    // which needs a living object.
    Held a(h.at(1, 1)), b(h.at(2, 1)), mover(h.at(3, 2));
    h.skipOpening();
    h.drag(3, 2, 0, -1);  // the egg drops into (3, 1) and completes the line
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_TRUE(leftBoard(a));
    EXPECT_TRUE(leftBoard(b));
    ASSERT_FALSE(leftBoard(mover)) << "the keeper stays";
    EXPECT_EQ(mover->getFruitType(), FRUIT_BUTTERFLY);
    EXPECT_EQ(mover->getLevel(), 2);
    EXPECT_EQ(mover->getImgIndex(), 11);
    EXPECT_FALSE(mover->getIsNeedRemove());
    EXPECT_EQ(h.effectCount("upgrade2"), 1);
}

TEST(BoardObstacles, StageTwoKeeperReachesStageThreeAndLeavesHalfASecondLaterReportingAButterfly) {
    BoardHarness h;
    BoardSpec setup = specOf([](int row, int col) -> std::string {
        if (col == 1 && (row == 1 || row == 2)) return "E2";
        if (row == 3 && col == 2) return "E2";
        return "";
    });
    setup.targets[7] = 5;  // butterflies
    h.build(setup);
    Held mover(h.at(3, 2));
    h.skipOpening();
    h.drag(3, 2, 0, -1);
    // Wait for the keeper to reach stage 3.
    int frames = 0;
    // Polls because the moment of growth is not fixed here. Stopping on the first frame at stage 3
    // gives the 0.5 s wait below its starting point, and the cap of 120 frames turns a keeper that
    // never grows into a failed ASSERT instead of an endless loop.
    while (mover->getLevel() < 3 && frames < 120) {
        h.step();
        ++frames;
    }
    ASSERT_EQ(mover->getLevel(), 3);
    EXPECT_FALSE(leftBoard(mover));
    // Reaching stage 3 earns nothing yet: the butterfly is reported when the egg leaves, so the
    // sum is 0 here and 1 once the board is still.
    EXPECT_EQ(reportsOf(h, 107), 0);
    // At 60 frames a second, 25 frames are about 0.42 s, still inside the wait; the 10 that follow
    // make 35, about 0.58 s, just past it.
    h.step(25);
    EXPECT_FALSE(mover->getisRemoiving()) << "it waits 0.5 s before it leaves";
    h.step(10);
    EXPECT_TRUE(mover->getisRemoiving());
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_TRUE(leftBoard(mover));
    EXPECT_EQ(reportsOf(h, 107), 1);
}

TEST(BoardObstacles, PlantNextToTwoMatchedFruitsGrowsTwice) {
    BoardHarness h;
    h.build(specOf([](int row, int col) { return row == 2 && col == 1 ? "P" : ""; }));
    Held plant(h.at(2, 1));
    // Two lines of white, one under the plant and one over it.
    for (int r = 1; r <= 3; ++r) {
        // Of the six painted fruits only (2, 0) and (2, 2) share an edge with the plant. Each adds
        // one stage as it leaves, so the plant goes from 1 to 3.
        paint(h, r, 0, kWhite);
        paint(h, r, 2, kWhite);
    }
    h.skipOpening();
    // The level is read after three frames so that matches made later by falling refills cannot
    // add to it.
    h.step(3);
    EXPECT_EQ(plant->getLevel(), 3) << "two neighbours left in the same pass";
    EXPECT_GE(h.effectCount("upgrade"), 1);
    ASSERT_TRUE(h.stepUntilStill());
}

TEST(BoardObstacles, GrownPlantNextToAMatchLeavesAndReportsAPlant) {
    BoardHarness h;
    BoardSpec setup = specOf([](int row, int col) { return row == 2 && col == 1 ? "P3" : ""; });
    setup.targets[8] = 3;  // plants
    h.build(setup);
    Held plant(h.at(2, 1));
    // Only (2, 0) of this line touches the plant; at stage 3 one such neighbour is enough to send
    // it off.
    for (int r = 1; r <= 3; ++r) paint(h, r, 0, kWhite);
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_TRUE(leftBoard(plant));
    EXPECT_EQ(reportsOf(h, 108), 1);
}

TEST(BoardObstacles, InfectedChainTurnsRottenAndGivesNoCredit) {
    BoardHarness h;
    BoardSpec setup = specOf([](int, int) { return std::string(); });
    setup.targets[0] = 10;  // red
    h.build(setup);
    for (int r = 1; r <= 3; ++r) paint(h, r, 6, kRed);
    // One rotten fruit in the middle spoils the whole chain; the test reads that off the healthy
    // end at (1, 6).
    h.at(2, 6)->setisSick(true);
    Held first(h.at(1, 6));
    h.skipOpening();
    h.step(2);
    EXPECT_GE(h.effectCount("infect"), 1);
    EXPECT_TRUE(first->getIsContainsSick());
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_TRUE(leftBoard(first));
    // specOf gives red a weight of 0, so refills bring no reds and this sum speaks for the
    // infected chain alone.
    EXPECT_EQ(reportsOf(h, 100), 0);
}

TEST(BoardObstacles, HealthyChainOfTheSameShapeGivesCredit) {
    // The control of the test above: without the rotten fruit the three reds count.
    BoardHarness h;
    BoardSpec setup = specOf([](int, int) { return std::string(); });
    setup.targets[0] = 10;
    h.build(setup);
    for (int r = 1; r <= 3; ++r) paint(h, r, 6, kRed);
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_EQ(reportsOf(h, 100), 3);
}

TEST(BoardObstacles, FrostedFruitInAChainThawsAndStays) {
    BoardHarness h;
    // The frosted piece matches by the colour under its ice, so a red on either side completes the
    // line.
    h.build(specOf([](int row, int col) { return row == 2 && col == 6 ? "FR" : ""; }));
    Held frost(h.at(2, 6)), left(h.at(1, 6)), right(h.at(3, 6));
    paint(h, 1, 6, kRed);
    paint(h, 3, 6, kRed);
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_FALSE(leftBoard(frost));
    EXPECT_EQ(frost->getFruitType(), FRUIT_NORMAL);
    EXPECT_EQ(frost->getImgIndex(), kRed);
    EXPECT_TRUE(leftBoard(left));
    EXPECT_TRUE(leftBoard(right));
    EXPECT_EQ(h.effectCount("ice_broken"), 1);
    // A line of three is too short to plant a marker, so the cell's box stays empty.
    EXPECT_EQ(h.board()->boxAt(2, 6)->getFruitBoxType(), BOX_SKILL_NONE);
}

TEST(BoardObstacles, TargetFruitOnALawnShowsTwoAndReportsTwo) {
    BoardHarness h;
    BoardSpec setup = specOf([](int row, int col) { return row == 2 && col == 6 ? "~R" : ""; });
    setup.targets[0] = 10;
    h.build(setup);
    // A plain pointer is enough here: it is read only before the frames run, while the fruit is
    // surely on the board.
    FruitSprite* onLawn = h.at(2, 6);
    EXPECT_EQ(onLawn->getNum(), 2);
    EXPECT_EQ(onLawn->getRecordNum(), 2);
    ASSERT_NE(onLawn->getNumBox(), nullptr);
    EXPECT_TRUE(onLawn->getNumBox()->isVisible());
    paint(h, 1, 6, kRed);
    paint(h, 3, 6, kRed);
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    int fromLawn = 0, others = 0;
    // Splits the red reports by cell. The lawn cell pays out its counter of 2 and the two painted
    // reds add 2 together, so three fruits give 4.
    for (const TargetReport& r : h.targetReports()) {
        if (r.kind != 100) continue;
        (r.row == 2 && r.col == 6 ? fromLawn : others) += r.count;
    }
    EXPECT_EQ(fromLawn, 2);
    EXPECT_EQ(others, 2);
}

TEST(BoardObstacles, RemovalRaisesTheCountersOfNeighbouringTargetFruits) {
    BoardHarness h;
    BoardSpec setup = specOf([](int row, int col) { return row == 2 && col == 5 ? "R" : ""; });
    setup.targets[0] = 10;
    h.build(setup);
    FruitSprite* red = h.at(2, 5);  // above the middle of the white line
    for (int r = 1; r <= 3; ++r) paint(h, r, 4, kWhite);
    h.skipOpening();
    h.step(2);
    // Only the white at (2, 4) shares an edge with the red, and its removal brings the counter to
    // 2. The red is in no line, so it is still on the board to be read.
    EXPECT_EQ(red->getNum(), 2);
    EXPECT_TRUE(red->getNumBox()->isVisible());
}

TEST(BoardObstacles, KeeperEggOfAFourPlantsItsMarkerWhenItGrowsAndTheMarkerWaitsForAPlainFruit) {
    BoardHarness h;
    // Three eggs stand in row 3 with a gap at (3, 2), and the fourth moves into it from the left,
    // completing a vertical four.
    h.build(specOf([](int row, int col) -> std::string {
        if (row == 3 && (col == 0 || col == 1 || col == 3)) return "E";
        if (row == 2 && col == 2) return "E";
        return "";
    }));
    Held keeper(h.at(2, 2));
    h.skipOpening();
    h.drag(2, 2, 1, 0);
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    ASSERT_FALSE(leftBoard(keeper));
    EXPECT_EQ(keeper->getLevel(), 2);
    // The keeper stays in this cell as a stage 2 egg, so the marker ends up under a piece that is
    // not a plain fruit. State 2 means planted and not yet fired.
    FruitBox* box = h.board()->boxAt(3, 2);
    EXPECT_EQ(box->getFruitBoxType(), BOX_SKILL_V);
    EXPECT_EQ(box->getState(), 2);
    EXPECT_EQ(h.effectCount("line_crush"), 0) << "an egg standing in the cell never fires it";
}
