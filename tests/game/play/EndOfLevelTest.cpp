// The end-of-level decision the board asks for every time it settles: play on, the
// target-complete banner and bonus time, the win through the last move, out of moves;
// the bonus passes with their moves and score, and the final coin collection's timing.
#include "PlayFixture.h"
#include "board/FruitBox.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"

namespace {

bool hasChildTagged(const engine::Node* node, int tag) { return node->getChildByTag(tag) != nullptr; }

TEST_F(PlayTest, AllTargetsMetOnTheLastMoveSkipsTheBannerAndBonusAndWins) {
    open(1);
    pastBanner();
    scene->setMovesLeft(0);  // the last move was just spent
    fillTargets();
    ASSERT_TRUE(settle());
    runner->step(2);

    EXPECT_TRUE(scene->getGameOver());
    EXPECT_FALSE(scene->snapshot().targetCompleteShown);
    EXPECT_FALSE(hasChildTagged(scene, GameScene::kCompleteBannerTag));
    EXPECT_EQ(heard("target_complete"), 0);
    EXPECT_FALSE(scene->getBonusPhase());
    EXPECT_FALSE(scene->getBonusStarted());
    seconds(4);
    EXPECT_EQ(heard("reward"), 0) << "no bonus pass";
    ASSERT_NE(scene->snapshot().winLayer, nullptr);
    EXPECT_EQ(scene->snapshot().winLayer->getStars(), scene->getStars());
    EXPECT_EQ(scene->getStars(), 1) << "exactly the targets: the first star";
    EXPECT_FALSE(scene->isCheckStalemate());
}

TEST_F(PlayTest, TheLevelPlaysOnWhileATargetIsOpenAndMovesRemain) {
    open(1);
    pastBanner();
    fillTargets(0, 1);  // one piece short
    ASSERT_TRUE(settle());
    seconds(1);
    EXPECT_FALSE(scene->getGameOver());
    EXPECT_FALSE(scene->getBonusStarted());
    EXPECT_EQ(scene->snapshot().winLayer, nullptr);
    EXPECT_EQ(scene->snapshot().playOnLayer, nullptr);
    EXPECT_TRUE(scene->isCheckStalemate());
}

TEST_F(PlayTest, OutOfMovesWithATargetOpenReachesTheOutOfMovesDecision) {
    open(1);
    pastBanner();
    fillTargets(0, 1);
    scene->setMovesLeft(0);
    ASSERT_TRUE(settle());
    runner->step(2);
    EXPECT_TRUE(scene->getGameOver());
    ASSERT_NE(scene->snapshot().playOnLayer, nullptr);
    EXPECT_EQ(scene->snapshot().winLayer, nullptr);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelLoseCount(1), 1);
    EXPECT_FALSE(scene->isCheckStalemate());
    // Game over holds: every later question answers true and opens nothing more.
    EXPECT_TRUE(scene->IsGameOver());
    seconds(1);
    int dialogs = 0;
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<PlayOnLayer*>(child)) ++dialogs;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelLoseCount(1), 1);
}

TEST_F(PlayTest, TouchesAfterTheEndNeverReachTheBoard) {
    open(1);
    pastBanner();
    scene->setMovesLeft(0);
    ASSERT_TRUE(settle());
    runner->step(2);
    ASSERT_TRUE(scene->getGameOver());
    runner->touchDown(cellPoint(3, 4));
    EXPECT_FALSE(scene->snapshot().forwardingToBoard);
    runner->touchUp(cellPoint(3, 4));
}

TEST_F(PlayTest, TheOpeningBannerHoldsTouchesForTwoSeconds) {
    open(1);
    const engine::Vec2 middle = cellPoint(3, 4);
    EXPECT_TRUE(scene->getInputBlocked());
    EXPECT_EQ(heard("show_target"), 1);
    runner->step(60 * 2 - 8);
    runner->touchDown(middle);
    EXPECT_FALSE(scene->snapshot().forwardingToBoard) << "still under the banner";
    runner->touchUp(middle);
    runner->step(8);
    EXPECT_FALSE(scene->getInputBlocked());
    ASSERT_TRUE(settle());
    runner->touchDown(middle);
    EXPECT_TRUE(scene->snapshot().forwardingToBoard);
    runner->touchUp(middle);
}

// ---- bonus time ---------------------------------------------------------------------------

TEST_F(PlayTest, TargetsMetWithMovesLeftShowTheBannerAndStartBonusThreeSecondsLater) {
    open(1);  // the tables are read through the runner's asset paths
    const int level = levelWithTargetTotalAtLeast(20);
    ASSERT_GT(level, 0);
    open(level);
    pastBanner();
    scene->setMovesLeft(5);
    fillTargets();
    ASSERT_TRUE(settle());
    runner->step(1);

    EXPECT_TRUE(scene->snapshot().targetCompleteShown);
    EXPECT_TRUE(hasChildTagged(scene, GameScene::kCompleteBannerTag));
    EXPECT_EQ(heard("target_complete"), 1);
    EXPECT_TRUE(scene->getBonusPhase());
    EXPECT_TRUE(scene->getBonusStarted());
    EXPECT_FALSE(scene->getGameOver());
    EXPECT_FALSE(scene->isCheckStalemate());
    EXPECT_EQ(heard("reward"), 0);
    EXPECT_EQ(scene->getMovesLeft(), 5);
    EXPECT_FALSE(board->isScheduled("tipsTimer")) << "no more hints";

    seconds(2.8f);
    EXPECT_EQ(heard("reward"), 0);
    seconds(0.4f);
    EXPECT_EQ(heard("reward"), 1);
    EXPECT_TRUE(scene->snapshot().bonusScoreOn) << "one star at the start of bonus time";
    const int T = scene->snapshot().targetTotal;
    EXPECT_EQ(scene->snapshot().lastBonusStep, T / 20);
    EXPECT_EQ(scene->getMovesLeft(), 2) << "the first pass spends three moves";
    EXPECT_EQ(scene->snapshot().bonusScoreSum, 3 * (T / 20));
    EXPECT_TRUE(scene->getGameLayer()->getGoldEnabled());

    // The second pass comes once the board is still 3 s after the first; it spends the rest.
    ASSERT_TRUE(runner->stepUntil([&] { return heard("reward") == 2; }, 1200));
    EXPECT_EQ(scene->getMovesLeft(), 0);
    EXPECT_EQ(scene->snapshot().bonusScoreSum, 5 * (T / 20));
    // Then the coins are collected and the level is won.
    ASSERT_TRUE(runner->stepUntil([&] { return scene->snapshot().winLayer != nullptr; }, 1800));
    EXPECT_TRUE(scene->getGameOver());
    EXPECT_EQ(heard("reward"), 2);
}

struct BonusScoreCase {
    const char* name;
    int minTotal;  // a level with at least this target total
    int extra;     // pieces past the targets before bonus time
    bool scoreOn;
};

class PlayBonusScore : public PlayTest, public ::testing::WithParamInterface<BonusScoreCase> {};

TEST_P(PlayBonusScore, BonusMovesAddATwentiethOfTheTargetsWhileTwoStarsOrFewerAreLit) {
    const BonusScoreCase c = GetParam();
    open(1);  // the tables are read through the runner's asset paths
    int level = levelWithTargetTotalAtLeast(c.minTotal);
    if (c.minTotal == 0) {
        // A level whose total is below 20.
        for (level = 1; level <= 230 && !(targetTotalOf(level) > 0 && targetTotalOf(level) < 20); ++level) {}
    }
    ASSERT_GT(level, 0);
    ASSERT_LE(level, 230);
    open(level);
    pastBanner();
    const int T = scene->snapshot().targetTotal;
    scene->setMovesLeft(2);
    fillTargets(c.extra == -1 ? T + 1 : c.extra);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(runner->stepUntil([&] { return heard("reward") == 1; }, 240));
    EXPECT_EQ(scene->snapshot().bonusScoreOn, c.scoreOn) << "stars " << scene->getStars();
    EXPECT_EQ(scene->snapshot().bonusScoreSum, 2 * (T / 20));
    if (T < 20) EXPECT_EQ(scene->snapshot().bonusScoreSum, 0);
}

INSTANTIATE_TEST_SUITE_P(Stars, PlayBonusScore,
                         ::testing::Values(BonusScoreCase{"oneStar", 20, 0, true},
                                           BonusScoreCase{"threeStars", 20, -1, false},
                                           BonusScoreCase{"smallLevelGainsNothing", 0, 0, true}),
                         [](const ::testing::TestParamInfo<BonusScoreCase>& info) {
                             return std::string(info.param.name);
                         });

struct PassCase {
    int movesLeft;
    std::vector<int> afterEachPass;
};

class PlayBonusPass : public PlayTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PlayBonusPass, APassSpendsUpToThreeMoves) {
    const PassCase c = GetParam();
    open(1);
    pastBanner();
    scene->setMovesLeft(c.movesLeft);
    fillTargets();
    ASSERT_TRUE(settle());
    for (size_t i = 0; i < c.afterEachPass.size(); ++i) {
        ASSERT_TRUE(runner->stepUntil([&] { return heard("reward") == static_cast<int>(i + 1); }, 1200))
            << "pass " << i;
        EXPECT_EQ(scene->getMovesLeft(), c.afterEachPass[i]) << "after pass " << i + 1;
    }
    ASSERT_TRUE(runner->stepUntil([&] { return scene->snapshot().winLayer != nullptr; }, 1800));
    EXPECT_EQ(heard("reward"), static_cast<int>(c.afterEachPass.size())) << "no pass once the moves are gone";
}

INSTANTIATE_TEST_SUITE_P(Moves, PlayBonusPass,
                         ::testing::Values(PassCase{1, {0}}, PassCase{3, {0}}, PassCase{5, {2, 0}},
                                           PassCase{7, {4, 1, 0}}));

TEST_F(PlayTest, BonusPassesComeThreeSecondsApart) {
    open(1);
    pastBanner();
    scene->setMovesLeft(7);  // three passes: 3, 3 and 1 moves
    fillTargets();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(runner->stepUntil([&] { return heard("reward") == 1; }, 600));
    std::vector<int> passFrames{0};
    int endedEarly = 0;  // frames of the first 3 s of a pass in which it no longer counted as running
    for (int frame = 1; frame <= 1800 && heard("reward") < 3; ++frame) {
        runner->step();
        if (heard("reward") > static_cast<int>(passFrames.size())) passFrames.push_back(frame);
        // Until 3 s have passed the pass still counts as running, however still the board.
        if (frame < passFrames.back() + 178 && !scene->getBonusStarted()) ++endedEarly;
    }
    EXPECT_EQ(endedEarly, 0);
    ASSERT_EQ(passFrames.size(), 3u);
    for (size_t i = 1; i < passFrames.size(); ++i) {
        EXPECT_GE(passFrames[i] - passFrames[i - 1], 180) << "pass " << i + 1 << " waits 3 s";
        // then it follows as soon as the board is still again (blasts and refills take a while)
        EXPECT_LE(passFrames[i] - passFrames[i - 1], 180 + 600) << "pass " << i + 1;
    }
}

TEST_F(PlayTest, ABonusPassBlastsOnlyUnmarkedNormalCellsAndSpendsItsMovesEvenWithoutOne) {
    open(1);
    pastBanner();
    // Every normal cell carries a marker: the pass finds no cell, yet the moves go.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (FruitBox* box = board->boxAt(row, col)) box->changeBoxType(BOX_SKILL_H);
    scene->setMovesLeft(2);
    scene->bonusTime();
    EXPECT_EQ(scene->getMovesLeft(), 0);
    int shocks = 0;
    for (engine::Node* child : board->getChildren())
        if (child->getZOrder() == 200 && child->getNumberOfRunningActions() > 0 && !dynamic_cast<FruitSprite*>(child))
            ++shocks;
    EXPECT_EQ(shocks, 0);
}

// ---- the final coin collection --------------------------------------------------------------

TEST_F(PlayTest, TheFinalCollectionFliesTheCoinsApartAndWinsAfterAFifthOfASecondPerCoin) {
    open(1);
    pastBanner();
    std::vector<FruitSprite*> coins;
    for (int skip : {3, 17, 30, 52}) { coins.push_back(makeCoin(anyPiece(skip))); }
    const int gold = UserData::sharedUserData()->GetUserGold();
    scene->setMovesLeft(0);
    fillTargets();
    ASSERT_TRUE(runner->stepUntil([&] { return scene->getGameOver(); }, 1800));
    // The collection started in the frame just stepped.
    EXPECT_EQ(UserData::sharedUserData()->GetLevelGold(), 4) << "each coin counts for the level at once";
    std::vector<engine::Node*> flying;
    for (engine::Node* child : scene->getChildren())
        if (child->getZOrder() == GameScene::kCoinZ && child->getTag() != GameScene::kOpeningBannerTag &&
            child->getTag() != GameScene::kCompleteBannerTag)
            flying.push_back(child);
    ASSERT_EQ(flying.size(), 4u);
    for (FruitSprite* coin : coins) EXPECT_FALSE(coin->isVisible());
    // Coin i waits i x 0.05 s (3 frames) before it flies (a frame either way for the step
    // the collection started in).
    std::vector<engine::Vec2> start;
    for (engine::Node* f : flying) start.push_back(f->getPosition());
    for (int frame = 1; frame <= 12; ++frame) {
        runner->step();
        for (int i = 0; i < 4; ++i) {
            const bool moved = flying[i]->getPosition() != start[i];
            if (frame <= 3 * i - 1) EXPECT_FALSE(moved) << "coin " << i << " frame " << frame;
            if (frame >= 3 * i + 2) EXPECT_TRUE(moved) << "coin " << i << " frame " << frame;
        }
    }
    // The win comes 0.8 s (48 frames) after the collection started.
    EXPECT_EQ(scene->snapshot().winLayer, nullptr);
    runner->step(47 - 12 - 1);
    EXPECT_EQ(scene->snapshot().winLayer, nullptr) << "before 0.8 s";
    runner->step(2);
    EXPECT_NE(scene->snapshot().winLayer, nullptr) << "by 0.8 s";
    // Each coin lands on the counter and counts for the player.
    ASSERT_TRUE(runner->stepUntil([&] { return UserData::sharedUserData()->GetUserGold() == gold + 4; }, 600));
    EXPECT_EQ(scene->snapshot().coinLabel->getString(), std::to_string(gold + 4));
}

TEST_F(PlayTest, WithoutCoinsTheWinFollowsTheDecisionAtOnce) {
    open(1);
    pastBanner();
    scene->setMovesLeft(0);
    fillTargets();
    ASSERT_TRUE(runner->stepUntil([&] { return scene->getGameOver(); }, 1800));
    EXPECT_NE(scene->snapshot().winLayer, nullptr);
}

}  // namespace
