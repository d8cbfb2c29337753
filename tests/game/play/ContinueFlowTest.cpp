// Out of moves and on again, played through the scene's real touches: the last swap opens
// the out-of-moves dialog, play on buys three moves and the hints come back, the level is
// judged again after the next moves, and a second run-out opens a new dialog that costs
// the price again.
#include "PlayFixture.h"

#include "engine/nodes/MenuItem.h"

namespace {

class PlayContinueFlow : public PlayTest {
protected:
    // One swap that lines up three, once the board is at rest.
    void playOneSwap() {
        ASSERT_TRUE(settle());
        runner->step();
        for (const boardrest::Swap& s : boardrest::legalSwaps(board)) {
            if (!s.makesLine) continue;
            if (FruitSprite* held = board->getSelected()) runner->tap(board->convertToWorldSpace(held->getPosition()));
            swapByTaps(s.row, s.col, s.row2, s.col2);
            return;
        }
        FAIL() << "no swap lines up three";
    }
    // Waits for the out-of-moves dialog and its buttons, then presses play on.
    void pressPlayOn() {
        ASSERT_TRUE(runner->stepUntil([&] { return scene->snapshot().playOnLayer != nullptr; }, 1200));
        PlayOnLayer* dialog = scene->snapshot().playOnLayer;
        ASSERT_TRUE(runner->stepUntil([&] { return dialog->getPlayOnButton()->isEnabled(); }, 60));
        engine::Node* button = dialog->getPlayOnButton();
        runner->tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        runner->step();
    }
};

TEST_F(PlayContinueFlow, PlayingOnBuysThreeMovesAndRunningOutAgainCostsThePriceAgain) {
    PlayerRecord record;
    record.gold = 3700;
    // A level whose targets a handful of swaps cannot meet.
    open(1);
    const int level = levelWithTargetTotalAtLeast(60);
    ASSERT_GT(level, 0);
    open(level, record);
    pastBanner();
    UserData* user = UserData::sharedUserData();

    scene->setMovesLeft(1);
    playOneSwap();
    pressPlayOn();
    EXPECT_EQ(user->GetUserGold(), 1900);
    EXPECT_EQ(scene->snapshot().playOnLayer, nullptr);
    EXPECT_EQ(scene->getMovesLeft(), 3);
    EXPECT_FALSE(scene->getGameOver());
    EXPECT_TRUE(board->isScheduled("tipsTimer")) << "the hints are back";

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene->snapshot().playOnLayer, nullptr) << "judged again after each move: " << i << " moves in";
        playOneSwap();
    }
    pressPlayOn();
    EXPECT_EQ(user->GetUserGold(), 100);
    EXPECT_EQ(user->GetLevelLoseCount(level), 2);
    EXPECT_EQ(user->GetLevelUseCount(level), 2);
    EXPECT_EQ(scene->getMovesLeft(), 3);

    // A third time the coins are short: the coin shop opens and the dialog stays.
    for (int i = 0; i < 3; ++i) playOneSwap();
    pressPlayOn();
    EXPECT_EQ(user->GetUserGold(), 100);
    EXPECT_NE(scene->snapshot().playOnLayer, nullptr);
    EXPECT_NE(scene->getChildByTag(GameScene::kShopTag), nullptr);
    EXPECT_EQ(user->GetLevelLoseCount(level), 3);
}

}  // namespace
