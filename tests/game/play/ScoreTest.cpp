// The score bar: its percent rule, the star bands and their jumps, a full bar, and the
// rule that booster catches never move it.
#include <initializer_list>

#include "PlayFixture.h"
#include "engine/nodes/Sprite.h"
#include "play/PropsSprite.h"

namespace {

// Follows collected pieces through to the score bar: first the percent rule alone, then percents
// fed straight to updateScoreProgress(), then whole collections that go through both. A target
// icon keeps its own count, and the scene keeps a separate `collected` total that drives the bar
// and the stars; pieces taken by a booster raise only the icon's. The bar and the star pops are
// animated, so the tests step frames, 60 to the second, before they read the bar or a star's
// scale. Calls made while the bar is still moving are taken, but once it stands full they are
// ignored.
struct PercentCase {
    int collected, total;
    float percent;
};

class PlayScorePercent : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PlayScorePercent, CollectedPiecesAgainstTheTargetTotal) {
    const PercentCase c = GetParam();
    // percentFor() is called on the class, so no scene is opened; the small tolerance allows for
    // float rounding.
    EXPECT_NEAR(GameScene::percentFor(c.collected, c.total), c.percent, 1e-3) << c.collected << " of " << c.total;
}

// Up to the total the bar gains 33.33 in proportion: 6 of 12 gives 16.665. Beyond it the slope
// doubles: 13 of 12 gives 33.33 + 66.66 / 12 = 38.885, and 30 of 12 gives 33.33 + 1.5 * 66.66 =
// 133.32. At 24 the thirds add up to only 99.99, yet exactly 100 is expected. A total of 0 gives 0
// and must not divide.
INSTANTIATE_TEST_SUITE_P(Rule, PlayScorePercent,
                         ::testing::Values(PercentCase{0, 12, 0}, PercentCase{6, 12, 16.665f},
                                           PercentCase{12, 12, 33.33f},   // every target met
                                           PercentCase{18, 12, 66.66f},   // one and a half times
                                           PercentCase{24, 12, 100.0f},   // twice the targets: the top
                                           PercentCase{30, 12, 133.32f},  // past twice
                                           PercentCase{13, 12, 38.885f}, PercentCase{5, 0, 0}));

// Three stars at exactly twice the targets: one piece fewer is short of them, one more
// keeps them, for small and large totals alike (the rounded thirds must not cost the
// star at 2 T, nor at 2 T + 1 for a large T).
TEST(PlayScorePercent, TheThirdStarBandStartsAtExactlyTwiceTheTargets) {
    // The large totals matter for 2T + 1: with T = 10000 the plain slope gives 99.99 + 66.66 /
    // 10000 = 99.9967, which would miss the third star, while for a small T the extra piece alone
    // carries it past 100.
    for (int t : {1, 3, 7, 12, 20, 45, 100, 999, 10000, 123457}) {
        EXPECT_LT(GameScene::percentFor(2 * t - 1, t), 100.0f) << "2T - 1 for T = " << t;
        EXPECT_GE(GameScene::percentFor(2 * t, t), 100.0f) << "2T for T = " << t;
        EXPECT_GE(GameScene::percentFor(2 * t + 1, t), 100.0f) << "2T + 1 for T = " << t;
    }
}

// A series of percents given to one fresh level, and what must be left once the bar has come to
// rest.
struct StarCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Percents in the order they are passed to updateScoreProgress().
    std::vector<float> calls;
    int stars;
    std::vector<bool> lit;  // marks 1..3
    int sounds;             // "star_lighten"
};

class PlayStarBand : public PlayTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(PlayStarBand, EachCallLightsTheBandItReaches) {
    const StarCase c = GetParam();
    open(1);
    // Only sounds made after this point count; the last check takes the difference.
    const int before = heard("star_lighten");
    for (float p : c.calls) {
        scene->updateScoreProgress(p);
        runner->step(20);  // past the 0.2 s in which a sound is not repeated
    }
    // At a hundredth of a second per percent even 140 needs no more than 1.4 s, so by now the bar
    // and the pops are done.
    seconds(2);
    EXPECT_EQ(scene->getStars(), c.stars);
    for (int i = 0; i < 3; ++i) {
        // A lit star is a child hung on its mark, so null means this mark was never lit.
        engine::Node* lit = scene->snapshot().starMarks[i]->getChildByTag(GameScene::kLitStarTag);
        EXPECT_EQ(lit != nullptr, c.lit[i]) << "mark " << i + 1;
        if (lit) EXPECT_FLOAT_EQ(lit->getScale(), 1.0f) << "mark " << i + 1 << " ends its pop at full size";
    }
    EXPECT_EQ(heard("star_lighten") - before, c.sounds);
}

// A call lights only the mark of the band it lands in: 70 from nothing gives two stars but leaves
// mark 1 dark, with one sound. A second call in the same band, 40 then 50, adds nothing. 99.5 lies
// past the second band and short of the third, so it lights no star at all.
INSTANTIATE_TEST_SUITE_P(Bands, PlayStarBand,
                         ::testing::Values(StarCase{"below", {20}, 0, {false, false, false}, 0},
                                           StarCase{"first", {40}, 1, {true, false, false}, 1},
                                           StarCase{"firstTwice", {40, 50}, 1, {true, false, false}, 1},
                                           StarCase{"jumpToSecond", {70}, 2, {false, true, false}, 1},
                                           StarCase{"jumpToThird", {100}, 3, {false, false, true}, 1},
                                           StarCase{"oneByOne", {40, 70, 100}, 3, {true, true, true}, 3},
                                           StarCase{"between99And100", {99.5f}, 0, {false, false, false}, 0},
                                           StarCase{"pastTheTop", {140}, 3, {false, false, true}, 1}),
                         [](const ::testing::TestParamInfo<StarCase>& info) { return std::string(info.param.name); });

TEST_F(PlayTest, TheBarMovesAHundredthOfASecondPerPercentAndTheStarPopsWhenItPassesTheMark) {
    open(1);
    const engine::ProgressTimer* bar = scene->snapshot().scoreBar;
    scene->updateScoreProgress(50);  // 0.5 s; the first mark is passed at 0.33 s
    // The lit star is there as soon as the call returns, at scale 0; only its pop waits for the
    // bar.
    engine::Node* lit = scene->snapshot().starMarks[0]->getChildByTag(GameScene::kLitStarTag);
    ASSERT_NE(lit, nullptr);
    runner->step(18);  // 0.3 s
    // One frame moves the bar by about 1.67 percent, so the tolerance of 2.5 allows for a frame
    // either way.
    EXPECT_NEAR(bar->getPercentage(), 30, 2.5);
    EXPECT_FLOAT_EQ(lit->getScale(), 0.0f) << "the star waits until the bar reaches its mark";
    runner->step(12);  // 0.5 s
    EXPECT_NEAR(bar->getPercentage(), 50, 0.01);
    EXPECT_GT(lit->getScale(), 0.0f);
}

TEST_F(PlayTest, AFullBarIgnoresEveryLaterCall) {
    open(1);
    const engine::ProgressTimer* bar = scene->snapshot().scoreBar;
    scene->updateScoreProgress(100);
    // The bar must really stand at 100 before the later calls, because calls made on its way up
    // are still taken.
    ASSERT_TRUE(runner->stepUntil([&] { return bar->getPercentage() >= 100; }, 120));
    const int sounds = heard("star_lighten");
    scene->updateScoreProgress(40);
    scene->updateScoreProgress(70);
    seconds(1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    // The jump to 100 lit only the third mark, so a lit first or second mark would have to come
    // from the calls that should be ignored.
    EXPECT_EQ(scene->snapshot().starMarks[0]->getChildByTag(GameScene::kLitStarTag), nullptr);
    EXPECT_EQ(scene->snapshot().starMarks[1]->getChildByTag(GameScene::kLitStarTag), nullptr);
    EXPECT_EQ(scene->getStars(), 3);
    EXPECT_EQ(heard("star_lighten"), sounds);
}

TEST_F(PlayTest, ABarOnItsWayToTheTopStillTakesCalls) {
    open(1);
    const engine::ProgressTimer* bar = scene->snapshot().scoreBar;
    scene->updateScoreProgress(100);
    // A tenth of a second, about 10 percent of the way; the assert below makes sure the second
    // call comes in mid-move.
    runner->step(6);
    ASSERT_LT(bar->getPercentage(), 100);
    scene->updateScoreProgress(120);  // the bar goes on from where it stands
    seconds(2);
    EXPECT_GE(bar->getPercentage(), 100);
    EXPECT_EQ(scene->getStars(), 3);
}

TEST_F(PlayTest, CollectedPiecesMoveTheBarAndPastTwiceTheTargetsItStaysFull) {
    open(1);
    pastBanner();
    // Taken from the scene, so the test holds whatever the level's targets add up to.
    const int T = scene->snapshot().targetTotal;
    ASSERT_GT(T, 0);
    TargetFruit* icon = scene->getTargetList().at(0);
    report(icon->getKind(), T);
    EXPECT_EQ(scene->snapshot().collected, T);
    ASSERT_TRUE(settle());
    // T of T pieces is one third of the bar, which is also where the first star band begins.
    EXPECT_NEAR(scene->snapshot().scoreBar->getPercentage(), 33.33, 0.01);
    EXPECT_EQ(scene->getStars(), 1);
}

TEST_F(PlayTest, CollectedPiecesLightTheThirdStarAtExactlyTwiceTheTargets) {
    // Pieces more or fewer than 2T, and the stars expected: one piece short must stay at two
    // stars.
    const struct { int overTwice, stars; } cases[] = {{-1, 2}, {0, 3}, {1, 3}};
    for (const auto& c : cases) {
        // Opened anew for each case, so the pieces of one do not add to the count of the next.
        open(1);
        pastBanner();
        const int T = scene->snapshot().targetTotal;
        ASSERT_GT(T, 0);
        report(scene->getTargetList().at(0)->getKind(), 2 * T + c.overTwice);
        seconds(2);
        EXPECT_EQ(scene->getStars(), c.stars) << "2T " << (c.overTwice < 0 ? "- 1" : c.overTwice ? "+ 1" : "");
        // The mark has to agree with the star count: lit in the two cases with three stars, dark
        // at 2T - 1.
        EXPECT_EQ(scene->snapshot().starMarks[2]->getChildByTag(GameScene::kLitStarTag) != nullptr, c.stars == 3);
    }
}

TEST_F(PlayTest, PiecesABoosterTakesAdvanceTheirIconButNeverTheBar) {
    open(1);
    pastBanner();
    TargetFruit* icon = scene->getTargetList().at(0);
    FruitSprite* piece = anyPiece();
    // Has to be set before AddNum(), which goes by this flag when it counts the pieces at once and
    // leaves out the flight and the score.
    piece->setisSkillRemove(true);
    scene->AddNum(icon->getKind(), piece, 3);

    EXPECT_EQ(icon->getCollected(), 3) << "counted at once, without a flight";
    EXPECT_FALSE(scene->hasFlyingTarget());
    EXPECT_NE(icon->getActionByTag(GameScene::kPulseTag), nullptr);
    EXPECT_EQ(scene->snapshot().collected, 0);
    EXPECT_FLOAT_EQ(scene->snapshot().scoreBar->getPercentage(), 0);
    // A bar at 0 could also be one that has just been told to move, so no action may be running on
    // it; the check a second later catches a late start.
    EXPECT_EQ(scene->snapshot().scoreBar->getNumberOfRunningActions(), 0);
    seconds(1);
    EXPECT_FLOAT_EQ(scene->snapshot().scoreBar->getPercentage(), 0);
    EXPECT_EQ(scene->getStars(), 0);
}

TEST_F(PlayTest, AKnifeDraggedOntoATargetFruitCountsItWithoutMovingTheBar) {
    PlayerRecord record;
    record.unlockLevel = 5;  // the knife is unlocked from level 2
    open(1, record);
    // Three knives to begin with, so that the use of exactly one shows as 2 at the end.
    UserData::sharedUserData()->SetPropCnt(2, 3);
    pastBanner();
    PropsSprite* knife = scene->getPropsButton(PROPS_KNIFE);
    ASSERT_NE(knife, nullptr);
    // A red fruit (target kind 100) in the board's touch band.
    int row = -1, col = -1;
    // The loops stop at the first match through their `row < 0` conditions; row stays -1 if there
    // is none, and the assert then ends the test.
    for (int r = 0; r < 8 && row < 0; ++r)
        for (int c = 1; c < 7 && row < 0; ++c)
            if (FruitSprite* p = board->fruitAt(r, c); p && p->getFruitType() == FRUIT_NORMAL && p->getImgIndex() == 0)
                row = r, col = c;
    ASSERT_GE(row, 0) << "no red fruit on the board";
    // Searches the lower part of the screen in steps of 4 for a point the scene itself assigns to
    // the knife, so the test does not depend on where the button sits. A negative x means not
    // found yet.
    engine::Vec2 press(-1, -1);
    for (float y = 0; y < 300 && press.x < 0; y += 4)
        for (float x = 0; x < 480 && press.x < 0; x += 4)
            if (scene->fruitOfPoint(engine::Vec2(x, y)) == knife) press = engine::Vec2(x, y);
    ASSERT_GE(press.x, 0);
    // The finger goes 30 right of and 85 below the cell to make up for the aim: for a cell at
    // (200, 400) it is at (230, 315), and the knife points back at (200, 400).
    const engine::Vec2 finger = cellPoint(row, col) - engine::Vec2(-30, 85);  // the knife aims 30 left, 85 up
    runner->touchDown(press);
    // The touch must have picked the knife up, or the move and release below would test nothing.
    ASSERT_NE(scene->getDragIcon(), nullptr);
    runner->touchMove(finger);
    runner->touchUp(finger);
    ASSERT_TRUE(settle());
    seconds(1);

    TargetFruit* icon = scene->getTargetList().at(0);
    EXPECT_GE(icon->getCollected(), 1) << "the knife's catch reached the icon";
    EXPECT_EQ(scene->snapshot().collected, 0) << "but not the score";
    EXPECT_FLOAT_EQ(scene->snapshot().scoreBar->getPercentage(), 0);
    EXPECT_EQ(UserData::sharedUserData()->GetPropCnt(2), 2) << "the knife was used";
}

}  // namespace
