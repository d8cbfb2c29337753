// Scenario tests of the five boosters on the board: what each accepts, what it hits,
// when it is paid for, its events and sounds, and that the board settles afterwards.
#include <memory>

#include "SpecialsFixture.h"
#include "host/HostServices.h"
#include "support/RecordingHostServices.h"

using namespace specials;
using engine::Vec2;

namespace {

constexpr int kRed = 0;

// Each test gets its own recorder and harness. A scenario builds a board, calls a booster with
// false to see which pieces it would mark, then with true to apply it, and steps frames at 60 a
// second while it reads the logs.
class BoardBooster : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_shared<RecordingHostServices>();
        HostServices::setShared(host);
    }
    // gtest calls this before the fixture's members are destroyed, so the recorder is unset while
    // the harness and its board are still alive.
    void TearDown() override { HostServices::setShared(nullptr); }

    // Brings the board to rest before the test acts. The check is an EXPECT because gtest's ASSERT
    // macros need a function that returns void.
    GameLayer* build(const BoardSpec& setup) {
        GameLayer* board = h.build(setup);
        h.skipOpening();
        EXPECT_TRUE(h.stepUntilStill()) << h.text();
        // The logs are emptied only after the board has settled, so events, sounds and target
        // reports from the opening cannot be counted as the booster's. Clearing them before the
        // settling would let those back in.
        host->clear();
        h.audio().clear();
        h.clearReports();
        return board;
    }
    // Boosters are called with a point on the board, not with a cell, so a test names the cell and
    // passes its position.
    Vec2 at(int row, int col) { return h.board()->positionOfItem(row, col); }
    // Cells without a piece are skipped, so the count also works on boards with holes or freshly
    // emptied cells.
    int marks() {
        int n = 0;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (FruitSprite* p = h.at(row, col); p && p->getSelectMark()) ++n;
        return n;
    }
    bool marked(int row, int col) { return h.at(row, col) && h.at(row, col)->getSelectMark(); }
    // A preview leaves its marks on the pieces. Tests take them off before the real call, so that
    // call starts from an unmarked board.
    void clearMarks() {
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (FruitSprite* p = h.at(row, col)) p->SkillUnSelect();
    }
    // Adds up the counts and not the number of reports, because one report can stand for several
    // pieces: two reports of 2 give 4.
    int reportsOf(int kind) {
        int total = 0;
        for (const TargetReport& r : h.targetReports())
            if (r.kind == kind) total += r.count;
        return total;
    }

    BoardHarness h;
    std::shared_ptr<RecordingHostServices> host;
};

// ---- knife ----------------------------------------------------------------------------------

TEST_F(BoardBooster, TheKnifeOverAnEmptyCellSendsItsEventAndTakesNothing) {
    build(specOf([](int row, int col) -> std::string { return row == 3 && col == 3 ? "#" : ""; }));
    const std::string before = h.text();
    h.board()->removeOneFruit(at(3, 3), false);
    EXPECT_EQ(marks(), 0);
    h.board()->removeOneFruit(at(3, 3), true);
    // The list is compared after both calls, so a single entry also shows that the preview sent
    // nothing.
    EXPECT_EQ(host->events(), (std::vector<std::string>{"use_prop1/use_prop1/1"}));
    // The event and the payment are separate: the event goes out even when nothing is cut, the
    // payment needs a piece that was taken.
    EXPECT_EQ(h.boosterPays(), 0);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_EQ(h.text(), before);
}

TEST_F(BoardBooster, TheKnifeTakesPlainFruitAndTargetPiecesAndRefusesFrostAndYoungPlants) {
    struct Case {
        const char* token;
        int targetKind;  // the level's one target kind (0: none)
        bool takes;
    };
    // The same token appears with different targets because the level matters. A level 3 plant is
    // cut when plants are a target and refused when they are not, while frost is refused either
    // way.
    for (Case c :
         {Case{"R", 0, true}, Case{"R!", 0, true}, Case{"FR", 100, false}, Case{"FR", 0, false}, Case{"P", 108, false},
          Case{"P2", 108, false}, Case{"S2", 109, false}, Case{"P3", 108, true}, Case{"S3", 109, true},
          Case{"P3", 0, false}, Case{"$", 0, false}, Case{"E", 0, false}, Case{"e", 107, false}}) {
        BoardSpec setup = specOf([&](int row, int col) -> std::string { return row == 3 && col == 3 ? c.token : ""; });
        // Target kinds start at 100 and the array at 0, so kind 108 sets targets[8] and kind 109
        // sets targets[9].
        if (c.targetKind) setup.targets[c.targetKind - 100] = 5;
        build(setup);
        // The piece is asked about after it may have left the board, so the test goes through Held
        // and not through a bare pointer.
        Held piece(h.at(3, 3));
        const std::string where = std::string(c.token) + " target " + std::to_string(c.targetKind);
        h.board()->removeOneFruit(at(3, 3), false);
        EXPECT_EQ(marked(3, 3), c.takes) << where;
        clearMarks();
        h.board()->removeOneFruit(at(3, 3), true);
        EXPECT_EQ(host->events(), (std::vector<std::string>{"use_prop1/use_prop1/1"})) << where;
        EXPECT_EQ(h.boosterPays(), c.takes ? 1 : 0) << where;
        ASSERT_TRUE(h.stepUntilStill()) << where << "\n" << h.text();
        EXPECT_EQ(leftBoard(piece), c.takes) << where;
        // Only a piece of a target kind is expected to be reported, and exactly once. Cases
        // without a target skip the check.
        if (c.takes && c.targetKind) { EXPECT_EQ(reportsOf(c.targetKind), 1) << where; }
    }
}

TEST_F(BoardBooster, TheKnifeCutsForOneSecondAndTheFruitLeavesAfterOnePointTwoMarkedAsABoosterRemoval) {
    BoardSpec setup = specOf([](int row, int col) -> std::string { return row == 2 && col == 5 ? "R" : ""; });
    setup.targets[0] = 3;
    build(setup);
    Held piece(h.at(2, 5));
    // Counted before the cut so that the one node the knife adds can be told apart from what is
    // already on the board.
    const int children = h.board()->getChildrenCount();
    h.board()->removeOneFruit(at(2, 5), true);
    // Checked before any frame has run: the call itself lifts the piece, far above the depth of
    // 200 that pieces normally have, and flags it as a booster removal.
    EXPECT_EQ(piece->getZOrder(), 2000);
    EXPECT_EQ(piece->getTag(), 103);
    EXPECT_TRUE(piece->getisSkillRemove());
    EXPECT_EQ(h.board()->getChildrenCount(), children + 1) << "the knife";
    h.step();
    EXPECT_FALSE(h.board()->GetIsTouchEnable()) << "no touches while the knife cuts";
    // Together with the step above this makes 29 frames, or 0.483 s. Two more give 31 frames, or
    // 0.517 s, so the sound is pinned to the half second between them.
    h.step(28);  // 0.48 s
    EXPECT_EQ(h.effectCount("use_sock"), 0);
    h.step(2);
    EXPECT_EQ(h.effectCount("use_sock"), 1);
    h.step(40);  // 1.18 s
    EXPECT_FALSE(piece->getisRemoiving());
    // Frame 71 is 1.183 s and frame 74 is 1.233 s, which brackets the removal at 1.2 s without
    // depending on the exact frame.
    h.step(3);
    EXPECT_TRUE(piece->getisRemoiving());
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_TRUE(leftBoard(piece));
    EXPECT_EQ(reportsOf(100), 1);
    EXPECT_EQ(h.movesSpent(), 0) << "a booster spends no move";
}

// ---- juicer ---------------------------------------------------------------------------------

TEST_F(BoardBooster, TheJuicerBreaksAFrostedEggForFree) {
    build(specOf([](int row, int col) -> std::string { return row == 4 && col == 4 ? "e" : ""; }));
    Held egg(h.at(4, 4));
    h.board()->removeBombFruit(at(4, 4), true);
    // No frame has run yet, so the frost breaks inside the call. The egg is then a level 1 piece
    // that stays on the board.
    EXPECT_EQ(egg->getFruitType(), FRUIT_BUTTERFLY);
    EXPECT_EQ(egg->getLevel(), 1);
    EXPECT_TRUE(host->events().empty());
    EXPECT_EQ(h.boosterPays(), 0);
    EXPECT_EQ(h.effectCount("ice_broken"), 1);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_FALSE(leftBoard(egg));
}

TEST_F(BoardBooster, TheJuicerOnAFruitThatIsNoTargetDoesNothing) {
    BoardSpec setup = specOf([](int row, int col) -> std::string { return row == 4 && col == 4 ? "R" : ""; });
    setup.targets[1] = 5;  // orange, not red
    build(setup);
    const std::string before = h.text();
    h.board()->removeBombFruit(at(4, 4), false);
    EXPECT_EQ(marks(), 0);
    h.board()->removeBombFruit(at(4, 4), true);
    // Unlike the knife and the car, which send their event even when they take nothing, the juicer
    // stays silent when it refuses.
    EXPECT_TRUE(host->events().empty());
    EXPECT_EQ(h.boosterPays(), 0);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_EQ(h.text(), before);
}

TEST_F(BoardBooster, TheJuicerTakesEveryPieceOfTheTargetsColourAndThawsItsFrost) {
    BoardSpec setup = specOf([](int row, int col) -> std::string {
        if ((row == 1 && col == 1) || (row == 5 && col == 6) || (row == 7 && col == 0)) return "R";
        if (row == 3 && col == 3) return "FR";
        return "";
    });
    setup.targets[0] = 9;
    build(setup);
    // Three red fruits far apart and one frosted red: the fruits should leave, while the frost
    // should only lose its ice and stay.
    Held a(h.at(1, 1)), b(h.at(5, 6)), c(h.at(7, 0)), frost(h.at(3, 3));
    h.board()->removeBombFruit(at(5, 6), false);
    EXPECT_EQ(marks(), 3) << "the preview marks the red target fruits (not the frost)";
    clearMarks();
    h.board()->removeBombFruit(at(5, 6), true);
    EXPECT_EQ(host->events(), (std::vector<std::string>{"use_prop4/use_prop4/1"}));
    EXPECT_EQ(h.boosterPays(), 1);
    EXPECT_EQ(h.effectCount("use_pocket"), 1);
    // 84 frames are 1.4 s and the wave needs 60 more, so it hits at frame 144. This stops at 143,
    // one frame before, and the three steps below pass the hit.
    h.step(84 + 59);  // 1.4 s, then the wave's 1 s
    EXPECT_FALSE(a->getIsNeedRemove());
    EXPECT_FALSE(h.board()->GetIsTouchEnable()) << "the board waits for the wave";
    h.step(3);
    EXPECT_TRUE(a->getIsNeedRemove());
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_TRUE(leftBoard(a));
    EXPECT_TRUE(leftBoard(b));
    EXPECT_TRUE(leftBoard(c));
    ASSERT_FALSE(leftBoard(frost));
    EXPECT_EQ(frost->getFruitType(), FRUIT_NORMAL);
    // The thawed piece is still on the board, so only the three fruits count towards the target.
    EXPECT_EQ(reportsOf(100), 3);
}

TEST_F(BoardBooster, TheJuicerOnAGrownPlantTakesEveryGrownPlantAtOnceAndAYoungOneOverTwoMorePasses) {
    BoardSpec setup = specOf([](int row, int col) -> std::string {
        if ((row == 1 && col == 1) || (row == 6 && col == 5)) return "P3";
        if (row == 3 && col == 6) return "P";
        return "";
    });
    setup.targets[8] = 5;  // plants
    build(setup);
    Held grownA(h.at(1, 1)), grownB(h.at(6, 5)), young(h.at(3, 6));
    h.board()->removeBombFruit(at(6, 5), true);
    EXPECT_EQ(h.boosterPays(), 1);
    // Frame 146, just past the hit at 144. The young plant has gone from level 1 to 2 in that same
    // wave.
    h.step(84 + 62);  // the wave hits
    EXPECT_EQ(young->getLevel(), 2) << "at once";
    h.step(15);
    // A grown plant may be off the board or still in its removal animation at this point; either
    // one shows that the wave took it.
    EXPECT_TRUE(leftBoard(grownA) || grownA->getisRemoiving());
    EXPECT_TRUE(leftBoard(grownB) || grownB->getisRemoiving());
    EXPECT_TRUE(young->getIsNeedRemove()) << "it stays marked";
    // Once its growth time is over the next removal pass hits it again.
    for (int i = 0; i < 200 && young->getLevel() < 3; ++i) h.step();
    // The loop above gives up after 200 frames, so a plant that stops growing fails here and does
    // not hang the test.
    EXPECT_EQ(young->getLevel(), 3);
    EXPECT_FALSE(leftBoard(young)) << "level 3 first, off the board at the pass after";
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_TRUE(leftBoard(young));
    // Two grown plants and the young one. The young plant is hit three times but counts once, when
    // it finally leaves.
    EXPECT_EQ(reportsOf(108), 3);
}

// ---- kettle ---------------------------------------------------------------------------------

TEST_F(BoardBooster, TheKettleRaisesEveryCounterOfTheColourAndThoseCountersAreWhatLeaves) {
    BoardSpec setup = specOf([](int row, int col) -> std::string {
        if ((row == 0 && col == 0) || (row == 4 && col == 2) || (row == 6 && col == 7)) return "R";
        if (row == 2 && col == 5) return "R!";
        return "";
    });
    setup.targets[0] = 20;
    build(setup);
    Held a(h.at(0, 0)), b(h.at(4, 2)), c(h.at(6, 7)), rotten(h.at(2, 5));
    h.board()->removeAddNumFruit(at(4, 2), false);
    // The preview includes the rotten fruit, so three plain reds and one rotten red make four.
    EXPECT_EQ(marks(), 4);
    clearMarks();
    h.board()->removeAddNumFruit(at(4, 2), true);
    EXPECT_EQ(host->events(), (std::vector<std::string>{"use_prop3/use_prop3/1"}));
    EXPECT_EQ(h.boosterPays(), 1);
    // 37 frames are 0.617 s, the first whole frame after the sound's 0.6 s.
    h.step(37);
    EXPECT_EQ(h.effectCount("use_bell"), 1) << "after 0.6 s";
    ASSERT_TRUE(h.stepUntilStill());
    for (FruitSprite* p : {a.get(), b.get(), c.get(), rotten.get()}) {
        ASSERT_FALSE(leftBoard(Held(p)));
        // Both the shown number and the recorded one have to rise to 2, since the target is later
        // credited by the counter and not by the piece.
        EXPECT_EQ(p->getNum(), 2) << p->getRow() << "," << p->getCol();
        EXPECT_EQ(p->getRecordNum(), 2);
        EXPECT_TRUE(p->getNumBox()->isVisible());
    }
    EXPECT_FALSE(rotten->getisSick()) << "watering cures rot";
    EXPECT_EQ(h.movesSpent(), 0);

    // Two of the four raised fruits are now removed. Each is worth 2, so the target gets 4 from
    // two reports.
    removeByMatch(h, 4, 2);
    removeByMatch(h, 6, 7);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_EQ(reportsOf(100), 4);
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(h.targetReports().size(), 2u);
    EXPECT_EQ(h.targetReports()[0].count, 2);
}

TEST_F(BoardBooster, TheKettleGrowsYoungPlantsAndSunflowersByOneLevel) {
    build(specOf([](int row, int col) -> std::string {
        if (row == 1 && col == 1) return "P";
        if (row == 5 && col == 5) return "P2";
        if (row == 6 && col == 1) return "P3";
        return "";
    }));
    Held a(h.at(1, 1)), b(h.at(5, 5)), c(h.at(6, 1));
    // Aimed at the grown plant first: the call is refused without an event, so the single payment
    // below comes from the second call.
    h.board()->removeAddNumFruit(at(6, 1), true);
    EXPECT_TRUE(host->events().empty()) << "a grown plant is no kettle target";
    h.board()->removeAddNumFruit(at(1, 1), true);
    EXPECT_EQ(h.boosterPays(), 1);
    ASSERT_TRUE(h.stepUntilStill());
    // One kettle raises both young plants, not just the one aimed at: level 1 becomes 2 and level
    // 2 becomes 3. The one already at 3 stays there.
    EXPECT_EQ(a->getLevel(), 2);
    EXPECT_EQ(b->getLevel(), 3);
    EXPECT_EQ(c->getLevel(), 3);
    EXPECT_FALSE(leftBoard(c));
}

// ---- car -------------------------------------------------------------------------------------

TEST_F(BoardBooster, TheCarPassesAYoungPlantAndRemovesAGrownSunflowerOfItsRow) {
    // The car runs along the first index at a fixed col. The cells it passes here are (0, 4) to
    // (7, 4), and all special pieces lie on that line.
    BoardSpec setup = specOf([](int row, int col) -> std::string {
        if (col != 4) return "";
        if (row == 2) return "P2";
        if (row == 5) return "S3";
        if (row == 6) return "FR";
        return "";
    });
    setup.targets[9] = 4;  // sunflowers
    build(setup);
    Held plant(h.at(2, 4)), sunflower(h.at(5, 4)), frost(h.at(6, 4)), first(h.at(0, 4)), above(h.at(0, 5));
    h.board()->removeHFruit(at(0, 4), false);
    // Eight cells less the plant at (2, 4) makes seven; the grown sunflower and the frost are
    // marked too.
    EXPECT_EQ(marks(), 7) << "every piece of the row but the young plant";
    EXPECT_FALSE(marked(2, 4));
    clearMarks();

    h.board()->removeHFruit(at(0, 4), true);
    EXPECT_EQ(host->events(), (std::vector<std::string>{"use_prop2/use_prop2/1"}));
    EXPECT_EQ(h.boosterPays(), 1);
    EXPECT_EQ(h.effectCount("use_car"), 1);
    engine::Node* car = h.board()->getChildByTag(5555);
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->getActionByTag(6666), nullptr);
    EXPECT_FLOAT_EQ(car->getScale(), 0.7f);

    // While the car drives the board neither refills nor resolves: the first cell stays empty.
    h.step(60);
    EXPECT_TRUE(leftBoard(first));
    // The piece from (0, 5) lies directly above this empty cell. If the refill ran during the
    // drive it would already have dropped in.
    EXPECT_EQ(h.at(0, 4), nullptr);
    EXPECT_EQ(above->getRow(), 0);
    EXPECT_EQ(above->getCol(), 5) << "nothing fell while the car drives";
    // 60 and 62 frames make 122, or 2.03 s, just past the end of the drive.
    h.step(62);
    EXPECT_EQ(h.board()->getChildByTag(5555), nullptr) << "the car is gone after 2 s";
    // (Cascades after the refill may grow the plant later; the car itself passed it.)
    EXPECT_EQ(plant->getLevel(), 2);
    EXPECT_FALSE(plant->getIsNeedRemove());
    ASSERT_TRUE(h.stepUntilStill()) << h.text();
    EXPECT_FALSE(leftBoard(plant));
    EXPECT_TRUE(leftBoard(sunflower));
    EXPECT_EQ(reportsOf(109), 1);
    ASSERT_FALSE(leftBoard(frost));
    // The car breaks the ice only, so the piece under it stays as a normal fruit.
    EXPECT_EQ(frost->getFruitType(), FRUIT_NORMAL);
    EXPECT_NE(h.at(0, 4), nullptr) << "refilled";
}

TEST_F(BoardBooster, TheCarOnAYoungPlantDoesNothingButSendItsEvent) {
    build(specOf([](int row, int col) -> std::string { return row == 3 && col == 3 ? "P" : ""; }));
    const std::string before = h.text();
    h.board()->removeHFruit(at(3, 3), true);
    EXPECT_EQ(host->events(), (std::vector<std::string>{"use_prop2/use_prop2/1"}));
    // The cell aimed at decides: the car does not start at all, although the other pieces of the
    // row could have been taken.
    EXPECT_EQ(h.boosterPays(), 0);
    EXPECT_EQ(h.board()->getChildByTag(5555), nullptr);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_EQ(h.text(), before);
}

// ---- snowman --------------------------------------------------------------------------------

TEST_F(BoardBooster, TheSnowmanInACornerHitsOnlyTheCellsOnTheBoard) {
    build(specOf([](int, int) { return std::string(); }));
    Held corner(h.at(0, 0)), right(h.at(1, 0)), above(h.at(0, 1)), diagonal(h.at(1, 1));
    h.board()->removeCrossFruit(at(0, 0), false);
    // A full cross is five cells. At (0, 0) two of them, (-1, 0) and (0, -1), are off the board,
    // which leaves three.
    EXPECT_EQ(marks(), 3);
    EXPECT_TRUE(marked(0, 0) && marked(1, 0) && marked(0, 1));
    clearMarks();
    h.board()->removeCrossFruit(at(0, 0), true);
    EXPECT_EQ(host->events(), (std::vector<std::string>{"use_skill/use_skill/1"}));
    EXPECT_EQ(h.strawManResets(), 1);
    EXPECT_EQ(h.boosterPays(), 0) << "the snowman is free";
    EXPECT_EQ(h.effectCount("use_snowman"), 1);
    h.step(68);  // 1.13 s: the target has been hit, the neighbours not yet
    EXPECT_TRUE(corner->getIsNeedRemove());
    EXPECT_FALSE(right->getIsNeedRemove());
    EXPECT_NE(right->getChildByTag(10002), nullptr) << "the glow after 1 s";
    // 68 and 25 frames make 93, or 1.55 s. The centre is hit before its neighbours, so a check at
    // 1.13 s has to see only the corner marked.
    h.step(25);  // 1.55 s
    EXPECT_TRUE(right->getIsNeedRemove());
    EXPECT_TRUE(above->getIsNeedRemove());
    h.step(22);  // 1.92 s: the three have left; what the refill lines up later is another matter
    EXPECT_TRUE(leftBoard(corner));
    EXPECT_TRUE(leftBoard(right));
    EXPECT_TRUE(leftBoard(above));
    EXPECT_FALSE(leftBoard(diagonal));
    EXPECT_FALSE(diagonal->getisRemoiving());
    ASSERT_TRUE(h.stepUntilStill());
}

TEST_F(BoardBooster, TheSnowmanFiresTheMarkerUnderAFruitItTakes) {
    build(specOf([](int, int) { return std::string(); }));
    arm(h, 4, 4, BOX_SKILL_H);
    // Four cells from the snowman's centre, well outside the cross, so this piece shows the reach
    // of the marker's blast.
    Held far(h.at(0, 4));
    h.board()->removeCrossFruit(at(4, 4), true);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_TRUE(leftBoard(far)) << "the row blast reached the far end";
    // At least one and not exactly one, because lines that form after the refill may set off more.
    EXPECT_GE(h.effectCount("line_crush"), 1);
}

// ---- all of them ------------------------------------------------------------------------------

TEST_F(BoardBooster, PiecesTakenByABoosterReportAsBoosterRemovals) {
    BoardSpec setup = specOf(
        [](int row, int col) -> std::string { return (row == 2 && col == 2) || (row == 5 && col == 5) ? "R" : ""; });
    setup.targets[0] = 9;
    build(setup);
    Held a(h.at(2, 2)), b(h.at(5, 5));
    // Both boosters start before any frame runs. They share no cell: the car takes (r, 2), the
    // snowman the cells around (5, 5), none of which has col 2.
    h.board()->removeHFruit(at(2, 2), true);
    h.board()->removeCrossFruit(at(5, 5), true);
    ASSERT_TRUE(h.stepUntilStill());
    ASSERT_TRUE(leftBoard(a) && leftBoard(b));
    // The flag is read after the pieces have left the board, which is why both are kept in Held.
    EXPECT_TRUE(a->getisSkillRemove());
    EXPECT_TRUE(b->getisSkillRemove());
    EXPECT_EQ(reportsOf(100), 2);
}

}  // namespace
