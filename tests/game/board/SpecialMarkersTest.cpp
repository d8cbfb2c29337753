// Scenario tests of the special markers: planting by long chains, firing, line blasts
// over holes, chain reactions and the colour blast.
#include "SpecialsFixture.h"

using namespace specials;

namespace {

constexpr int kWhite = 6;

}  // namespace

TEST(BoardSpecialMarkers, VerticalFourMadeBySwapArmsTheKeepersCellAndFiresOnlyWhenAFruitThereIsRemoved) {
    BoardHarness h;
    h.build(specOf([](int, int) { return std::string(); }));
    // White at (3,0), (3,1), (3,3) and (2,2): moving (2,2) right makes a vertical four.
    for (auto [r, c] : {std::pair{3, 0}, {3, 1}, {3, 3}, {2, 2}}) paint(h, r, c, kWhite);
    // Held from before the drag, because afterwards the cell belongs to a refill piece and h.at
    // could no longer reach the keeper.
    Held mover(h.at(2, 2));
    h.skipOpening();
    h.drag(2, 2, 1, 0);
    ASSERT_TRUE(h.stepUntilStill()) << h.text();

    FruitBox* box = h.board()->boxAt(3, 2);
    EXPECT_EQ(box->getFruitBoxType(), BOX_SKILL_V) << h.text();
    EXPECT_EQ(box->getState(), 2);
    EXPECT_TRUE(leftBoard(mover)) << "the keeper leaves with its chain";
    EXPECT_GE(h.effectCount("4_mix"), 1);
    EXPECT_EQ(h.effectCount("line_crush"), 0) << "the refill piece in the cell does not fire it";

    // Still armed while the board rests.
    h.step(120);
    EXPECT_EQ(box->getState(), 2);

    // Taken after the refill, so these are the pieces the blast will meet. Cell (3, 2) is left out
    // because its piece is removed directly, not by the blast.
    std::vector<Held> column;
    for (int c = 0; c < 8; ++c)
        if (c != 2) column.emplace_back(h.at(3, c));
    Held neighbour(h.at(4, 2));
    removeByMatch(h, 3, 2);
    // No frame has run since the removal pass: the marker fires and is cleared within that pass,
    // so it cannot go off twice.
    EXPECT_EQ(h.effectCount("line_crush"), 1);
    EXPECT_EQ(box->getFruitBoxType(), BOX_SKILL_NONE);
    EXPECT_EQ(box->getState(), 0);
    ASSERT_TRUE(h.stepUntilStill());
    for (const Held& p : column) EXPECT_TRUE(leftBoard(p)) << "the whole column is cleared";
    EXPECT_FALSE(leftBoard(neighbour)) << "a vertical blast stays in its column";
}

TEST(BoardSpecialMarkers, LineOfFiveGivesTheColourMarker) {
    BoardHarness h;
    h.build(specOf([](int, int) { return std::string(); }));
    // White across row 0..4 of col 3 except (2,3); the white at (2,4) drops into the gap.
    for (int r : {0, 1, 3, 4}) paint(h, r, 3, kWhite);
    paint(h, 2, 4, kWhite);
    h.skipOpening();
    // The white moves down from (2, 4) to (2, 3) and joins two whites on each side, five in all.
    h.drag(2, 4, 0, -1);
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    FruitBox* box = h.board()->boxAt(2, 3);
    EXPECT_EQ(box->getFruitBoxType(), BOX_SKILL_COLOR);
    EXPECT_EQ(box->getState(), 2);
    EXPECT_EQ(h.effectCount("5_mix"), 1);
}

TEST(BoardSpecialMarkers, HorizontalBlastReachesFromTheFirstToTheLastCellAcrossHoles) {
    BoardHarness h;
    // Col 4 has holes at rows 0, 4 and 7.
    h.build(specOf([](int row, int col) { return col == 4 && (row == 0 || row == 4 || row == 7) ? "#" : ""; }));
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    // The five pieces of the row that are not holes, with the origin at row 3 among them. They are
    // held because their cells will be refilled.
    std::vector<Held> rowPieces;
    for (int r : {1, 2, 3, 5, 6}) rowPieces.emplace_back(h.at(r, 4));
    Held above(h.at(3, 5));

    h.board()->explodeFruitH(3, 4);
    // Reach: 2 to the left, 3 to the right; each piece knows its distance from the origin.
    EXPECT_EQ(h.at(1, 4)->getDelayIndex(), 2);
    EXPECT_EQ(h.at(2, 4)->getDelayIndex(), 1);
    EXPECT_EQ(h.at(5, 4)->getDelayIndex(), 2);
    EXPECT_EQ(h.at(6, 4)->getDelayIndex(), 3);
    for (int r : {1, 2, 3, 5, 6}) EXPECT_TRUE(h.at(r, 4)->getActionByTag(board::kTagBusy)) << r;
    // The blast lands after (max(2, 3) + 1) x 0.1 s on the far cells.
    h.step(23);
    EXPECT_FALSE(h.at(6, 4)->getisRemoiving());
    h.step(3);
    EXPECT_TRUE(h.at(6, 4)->getisRemoiving());

    ASSERT_TRUE(h.stepUntilStill());
    for (const Held& p : rowPieces) EXPECT_TRUE(leftBoard(p));
    EXPECT_FALSE(leftBoard(above));
}

TEST(BoardSpecialMarkers, BlastFromOneArmedCellFiresTheNextArmedCellInItsRow) {
    BoardHarness h;
    h.build(specOf([](int, int) { return std::string(); }));
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    // The first marker fires along col 2, where the second cell lies. The second fires upright, so
    // a piece at the top of its line can only be reached through the chain reaction.
    arm(h, 1, 2, BOX_SKILL_H);
    arm(h, 5, 2, BOX_SKILL_V);
    Held topOfSecond(h.at(5, 7));
    removeByMatch(h, 1, 2);
    // The second blast has to wait for the first to arrive, so right after the pass only one has
    // gone off.
    EXPECT_EQ(h.effectCount("line_crush"), 1);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_EQ(h.effectCount("line_crush"), 2) << "the second cell fired when the blast took its fruit";
    EXPECT_EQ(h.board()->boxAt(5, 2)->getFruitBoxType(), BOX_SKILL_NONE);
    EXPECT_EQ(h.board()->boxAt(5, 2)->getState(), 0);
    EXPECT_TRUE(leftBoard(topOfSecond)) << "its vertical blast reached the top of row 5";
}

TEST(BoardSpecialMarkers, ColourBlastThawsFrostedOfItsColourAndRemovesPlainAndRottenOnes) {
    BoardHarness h;
    // The reds stand far apart so that none of them forms a line; whatever happens to them comes
    // from the colour blast.
    h.build(specOf([](int row, int col) -> std::string {
        if (row == 1 && col == 1) return "R";
        if (row == 6 && col == 6) return "FR";
        if (row == 2 && col == 5) return "FR";
        if (row == 5 && col == 2) return "R!";
        if (row == 7 && col == 0) return "R";
        return "";
    }));
    Held frost1(h.at(6, 6)), frost2(h.at(2, 5)), rotten(h.at(5, 2)), plain(h.at(7, 0)), source(h.at(1, 1));
    Held other(h.at(4, 4));
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    arm(h, 1, 1, BOX_SKILL_COLOR);
    removeByMatch(h, 1, 1);
    EXPECT_EQ(h.effectCount("color_eliminate"), 1);
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_TRUE(leftBoard(source));
    EXPECT_TRUE(leftBoard(rotten));
    EXPECT_TRUE(leftBoard(plain));
    // For frosted pieces the blast only breaks the ice. They stay on the board as plain reds,
    // while the unfrosted and the rotten ones leave.
    for (const Held& f : {frost1, frost2}) {
        EXPECT_FALSE(leftBoard(f));
        EXPECT_EQ(f->getFruitType(), FRUIT_NORMAL) << "the frost broke";
        EXPECT_EQ(f->getImgIndex(), 0);
    }
    EXPECT_FALSE(leftBoard(other));
    EXPECT_GE(h.effectCount("ice_broken"), 1);
}

TEST(BoardSpecialMarkers, BlastLeavesEggsAndYoungPlantsAndRemovesGrownPlantsAndSunflowers) {
    BoardHarness h;
    h.build(specOf([](int row, int col) -> std::string {
        if (col != 5) return "";
        switch (row) {
        case 1: return "E";
        case 2: return "P";
        case 4: return "P3";
        case 5: return "S3";
        case 6: return "S2";
        default: return "";
        }
    }));
    Held egg(h.at(1, 5)), young(h.at(2, 5)), grown(h.at(4, 5)), sun(h.at(5, 5)), youngSun(h.at(6, 5));
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    // Starting at row 0, the blast runs through the whole line, with 7 as its longest distance.
    h.board()->explodeFruitH(0, 5);
    // Every piece in reach is hit within (7 + 1) x 0.1 s; look before any refill settles.
    h.step(55);
    EXPECT_FALSE(leftBoard(egg));
    EXPECT_EQ(egg->getLevel(), 1);
    EXPECT_FALSE(egg->getisRemoiving());
    EXPECT_FALSE(leftBoard(young));
    EXPECT_EQ(young->getLevel(), 1);
    EXPECT_FALSE(young->getisRemoiving());
    EXPECT_FALSE(leftBoard(youngSun));
    EXPECT_EQ(youngSun->getLevel(), 2);
    // By now a removed piece may have left or still be playing its exit, so either state counts.
    EXPECT_TRUE(leftBoard(grown) || grown->getisRemoiving());
    EXPECT_TRUE(leftBoard(sun) || sun->getisRemoiving());
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_TRUE(leftBoard(grown));
    EXPECT_TRUE(leftBoard(sun));
}

// Runs the same bonus blast twice with different generator states and compares the final boards as
// text.
TEST(BoardSpecialMarkers, BonusBlastReseedsFromTheSharedCounterAndFiresBothLines) {
    // Whatever the generator held before, the blast reseeds it from the shared counter,
    // so the board that follows is the same.
    auto run = [](long seedBefore, int* framesToFire) {
        // The lambda returns a string, so it uses EXPECT throughout; ASSERT needs a void function.
        BoardHarness h;
        h.build(specOf([](int, int) { return std::string(); }));
        h.skipOpening();
        EXPECT_TRUE(h.stepUntilStill());
        // The counter is shared between boards, so each run sets it back to 41. Otherwise the
        // second run would reseed from another value and end with a different board.
        GameLayer::reseedCounter() = 41;
        srand48(seedBefore);
        Held rowPiece(h.at(0, 4)), colPiece(h.at(4, 0));
        h.board()->triggerSkill(4, 4, nullptr, 0);
        int frames = 0;
        // The step from 41 to 42 marks the frame in which the blast reseeds, so counting frames up
        // to it measures the delay. The cap of 90 keeps a blast that never comes from looping
        // forever.
        while (GameLayer::reseedCounter() == 41 && frames < 90) {
            h.step();
            ++frames;
        }
        *framesToFire = frames;
        EXPECT_EQ(GameLayer::reseedCounter(), 42);
        EXPECT_GE(h.effectCount("line_crush"), 1);
        EXPECT_TRUE(h.stepUntilStill());
        EXPECT_TRUE(leftBoard(rowPiece)) << "the horizontal blast took row col 4";
        EXPECT_TRUE(leftBoard(colPiece)) << "the vertical blast took column row 4";
        return h.text();
    };
    int framesA = 0, framesB = 0;
    const std::string a = run(99, &framesA);
    const std::string b = run(12345, &framesB);
    // Equal boards show that no draw after the reseed still depends on the seeds 99 and 12345.
    EXPECT_EQ(a, b);
    // Flies in for 0.3 s, fades for 0.2 s, waits 0.2 s, then fires.
    EXPECT_NEAR(framesA, 42, 2);
    EXPECT_EQ(framesA, framesB);
}

TEST(BoardSpecialMarkers, FoldPullsTheChainIntoTheKeepersCellEvenWhileTheKeeperIsStillDropping) {
    BoardHarness h;
    h.build(specOf([](int row, int col) { return row == 3 && col == 3 ? "E" : ""; }));
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    FruitSprite* keeper = h.at(3, 3);
    FruitSprite* other = h.at(3, 4);
    const engine::Vec2 cell = h.board()->positionOfItem(3, 3);
    // The keeper is caught half a cell above its cell, on its way down.
    keeper->setPosition(cell.x, cell.y + 25);
    // The keeper is itself in the chain being folded, so it needs a move to the cell like the
    // rest. The other piece starts one cell above and must end at the same point.
    h.board()->FoldFruit({other, keeper}, keeper);
    EXPECT_TRUE(keeper->getisMoiving());
    // 13 frames are a little over 0.2 s, enough for the fold to finish.
    h.step(13);
    EXPECT_FALSE(keeper->getisMoiving());
    EXPECT_NEAR(keeper->getPositionX(), cell.x, 0.01f);
    EXPECT_NEAR(keeper->getPositionY(), cell.y, 0.01f) << "a keeper egg must not be left off its cell";
    EXPECT_NEAR(other->getPositionY(), cell.y, 0.01f);
}

TEST(BoardSpecialMarkers, LineBlastBreaksFrostAndEggShellsAndLeavesThePiecesInPlace) {
    BoardHarness h;
    h.build(specOf([](int row, int col) -> std::string {
        if (col != 2) return "";
        return row == 2 ? "e" : row == 5 ? "FO" : "";
    }));
    Held shell(h.at(2, 2)), frost(h.at(5, 2));
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    // Rows 2 and 5 are both in reach of a blast from row 0, and 60 frames are longer than the 0.8
    // s it needs for the full line.
    h.board()->explodeFruitH(0, 2);
    h.step(60);
    ASSERT_FALSE(leftBoard(shell));
    // One hit opens the shell and leaves a stage 1 egg; it takes neither the egg nor a further
    // stage.
    EXPECT_EQ(shell->getFruitType(), FRUIT_BUTTERFLY);
    EXPECT_EQ(shell->getLevel(), 1);
    EXPECT_EQ(shell->getImgIndex(), 10);
    ASSERT_FALSE(leftBoard(frost));
    EXPECT_EQ(frost->getFruitType(), FRUIT_NORMAL);
    // The fruit under the ice keeps its colour: FO thaws to orange, which is colour 1.
    EXPECT_EQ(frost->getImgIndex(), 1);
    EXPECT_GE(h.effectCount("ice_broken"), 1);
}
