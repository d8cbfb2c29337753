// Out of moves: the dialog that opens when the last move is spent with a target open,
// the price of playing on, the coin shop when the coins are short, and ending the game.
#include "DialogFixture.h"

#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "play/PlayOnLayer.h"

using engine::Director;

namespace {

// Brings a scene to the out-of-moves state by hand and checks what the dialog then does to the
// coins, the moves, the loss counters and the scene itself. runOut() opens the level and hands
// back the dialog; a test then lets half a second pass, since the buttons are disabled at first,
// presses one and steps a frame before it looks. Results are read from the scene's snapshot, from
// the shared UserData and from the recorded sounds, events and notifications. The loss is counted
// when the dialog opens, so what the player does next must not add another.
class PlayOnTest : public DialogTest {
protected:
    // The scene with `coins`, its moves spent and the out-of-moves dialog open.
    PlayOnLayer* runOut(int level, int coins) {
        scene = open(level);
        // Set after open(), so the balance the dialog meets is exactly `coins`, whatever the
        // profile held when the scene was opened.
        UserData::sharedUserData()->SetUserGold(coins);
        scene->setMovesLeft(0);
        scene->setGameOver(true);
        scene->showPlayOnLayer();
        // Null if no dialog is open. The snapshot goes back to null once play goes on, so a second
        // round has to fetch the pointer again.
        return scene->snapshot().playOnLayer;
    }
    GameScene* scene = nullptr;
};

TEST_F(PlayOnTest, RunningOutCountsOneLossAndOneUseAndStopsTheHints) {
    PlayOnLayer* dialog = runOut(4, 0);
    ASSERT_NE(dialog, nullptr);
    UserData* user = UserData::sharedUserData();
    // Both counts are already up before a frame has run or a button was pressed: opening the
    // dialog is what counts.
    EXPECT_EQ(user->GetLevelLoseCount(4), 1);
    EXPECT_EQ(user->GetLevelUseCount(4), 1);
    EXPECT_FALSE(scene->getGameLayer()->isScheduled("tipsTimer"));
    EXPECT_EQ(dialog->getZOrder(), GameScene::kPlayOnLayerZ);
    EXPECT_EQ(dialog->getMenu()->getTouchPriority(), -500);
    EXPECT_EQ(dialog->getTouchPriority(), -400);

    // It starts one screen up and slides down in 0.4 s; the buttons show at 0.3 s.
    EXPECT_FLOAT_EQ(dialog->getPositionY(), Director::shared().getVisibleSize().height);
    EXPECT_FALSE(dialog->getPlayOnButton()->isVisible());
    EXPECT_FALSE(dialog->getEndGameButton()->isEnabled());
    // 19 frames at 60 a second are 0.317 s, just past the 0.3 s at which the buttons show; the
    // next 19 make 0.633 s, past the end of the slide.
    runner->step(19);
    EXPECT_TRUE(dialog->getPlayOnButton()->isVisible());
    EXPECT_TRUE(dialog->getEndGameButton()->isEnabled());
    // The ad belongs to the later part of the opening: none at 0.317 s, exactly one by 0.633 s.
    EXPECT_TRUE(host->interstitials().empty());
    runner->step(19);
    EXPECT_EQ(host->interstitials(), std::vector<std::string>{"fail"});
    EXPECT_FLOAT_EQ(dialog->getPositionY(), 0);
    EXPECT_EQ(heard("lose"), 1);
    bool failLevel = false;
    // The host's log holds other calls too, so it is searched for one match instead of being
    // compared whole.
    for (const auto& call : host->calls())
        if (call.what == "analyticsLevel" && call.args == std::vector<std::string>{"failLevel", "4"}) failLevel = true;
    EXPECT_TRUE(failLevel);
}

// One purse and its outcome: `coinsAfter` is 1800 less than `coins` when play continues, and the
// same as `coins` when it does not.
struct ContinueCase {
    int coins;
    bool continues;
    int coinsAfter;
};

// WithParamInterface adds only GetParam(), so the fixture keeps the single test base it has
// through PlayOnTest.
class PlayContinuePrice : public PlayOnTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(PlayContinuePrice, PlayOnCostsEighteenHundredCoinsOrAsksForTheShop) {
    const ContinueCase c = GetParam();
    PlayOnLayer* dialog = runOut(3, c.coins);
    // The counters must be in place before the press, or its notifications would go by unseen;
    // they are read through the pointers afterwards.
    int* continues = countPosts("ContinueGame");
    int* shop = countPosts("GoldLayerOpen");
    seconds(0.5f);
    const int moves = scene->getMovesLeft();

    press(dialog->getPlayOnButton());
    runner->step();
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(user->GetUserGold(), c.coinsAfter);
    EXPECT_EQ(*continues, c.continues ? 1 : 0);
    EXPECT_EQ(*shop, c.continues ? 0 : 1);
    EXPECT_EQ(user->GetLevelLoseCount(3), 1) << "one loss, however it goes on";
    // Sent whether or not the coins suffice, so it is checked ahead of the branch.
    EXPECT_TRUE(sentEvent("add_step/add_step/1"));
    if (c.continues) {
        EXPECT_EQ(scene->snapshot().playOnLayer, nullptr);
        EXPECT_EQ(scene->getMovesLeft(), moves + 3);
        EXPECT_EQ(scene->snapshot().movesLabel->getString(), std::to_string(moves + 3));
        EXPECT_FALSE(scene->getGameOver());
        EXPECT_TRUE(scene->getGameLayer()->isScheduled("tipsTimer"));
        EXPECT_EQ(heard("use_gold"), 1);
        EXPECT_TRUE(sentEvent("level_buy_continue/level_buy_continue/3"));
        EXPECT_EQ(scene->snapshot().coinLabel->getString(), std::to_string(c.coinsAfter));
    } else {
        // Compared with the pointer from runOut(): it must be the same dialog, not a new one.
        EXPECT_EQ(scene->snapshot().playOnLayer, dialog) << "the dialog stays for a second try";
        EXPECT_NE(scene->getChildByTag(GameScene::kShopTag), nullptr) << "the coin shop opened over it";
        EXPECT_EQ(scene->getMovesLeft(), moves);
        EXPECT_TRUE(scene->getGameOver());
        EXPECT_EQ(heard("use_gold"), 0);
        EXPECT_FALSE(sentEvent("level_buy_continue/level_buy_continue/3"));
    }
}

// 1800 is just enough and leaves 0; 1799 is one short and stays untouched; 5000 leaves 3200.
INSTANTIATE_TEST_SUITE_P(Coins, PlayContinuePrice,
                         ::testing::Values(ContinueCase{1800, true, 0}, ContinueCase{1799, false, 1799},
                                           ContinueCase{5000, true, 3200}, ContinueCase{0, false, 0}));

TEST_F(PlayOnTest, AfterBuyingCoinsInTheShopPlayOnWorks) {
    PlayOnLayer* dialog = runOut(3, 1000);
    seconds(0.5f);
    // 1000 coins are short of 1800, so this first press only opens the shop.
    press(dialog->getPlayOnButton());
    runner->step();
    ASSERT_NE(scene->getChildByTag(GameScene::kShopTag), nullptr);
    // The player buys coins and closes the shop.
    UserData::sharedUserData()->SetUserGold(2000);
    // The shop is taken away and its closing notification posted by hand, so the shop's own
    // buttons play no part here.
    scene->removeChildByTag(GameScene::kShopTag);
    engine::NotificationCenter::shared().postNotification("GoldLayerClose");
    runner->step();

    press(dialog->getPlayOnButton());
    runner->step();
    // SetUserGold replaced the balance, so 2000 - 1800 = 200; the earlier 1000 does not count.
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 200);
    EXPECT_EQ(scene->snapshot().playOnLayer, nullptr);
    EXPECT_EQ(scene->getMovesLeft(), 3);
    // Two presses on one dialog are still one loss.
    EXPECT_EQ(UserData::sharedUserData()->GetLevelLoseCount(3), 1);
}

TEST_F(PlayOnTest, ContinuingTwiceCostsTwiceAndCountsTwoLosses) {
    PlayOnLayer* dialog = runOut(6, 4000);
    seconds(0.5f);
    press(dialog->getPlayOnButton());
    runner->step();
    ASSERT_EQ(scene->snapshot().playOnLayer, nullptr);

    // The steps of runOut() without its open() and its coins, which would start a new scene and
    // refill the purse.
    scene->setMovesLeft(0);
    scene->setGameOver(true);
    scene->showPlayOnLayer();
    dialog = scene->snapshot().playOnLayer;
    ASSERT_NE(dialog, nullptr);
    seconds(0.5f);
    press(dialog->getPlayOnButton());
    runner->step();
    UserData* user = UserData::sharedUserData();
    // 4000 - 1800 - 1800 = 400.
    EXPECT_EQ(user->GetUserGold(), 400);
    EXPECT_EQ(user->GetLevelLoseCount(6), 2);
    EXPECT_EQ(user->GetLevelUseCount(6), 2);
    EXPECT_EQ(scene->getMovesLeft(), 3);
}

TEST_F(PlayOnTest, ThePlayersRewardAddsMovesButLeavesTheDialogOpen) {
    PlayOnLayer* dialog = runOut(2, 0);
    // Called directly, with no button press: it gives the same three moves and restarts the hints,
    // but closing the dialog is not part of it.
    scene->addmoves();
    EXPECT_EQ(scene->getMovesLeft(), 3);
    EXPECT_FALSE(scene->getGameOver());
    EXPECT_TRUE(scene->getGameLayer()->isScheduled("tipsTimer"));
    EXPECT_EQ(scene->snapshot().playOnLayer, dialog);
}

TEST_F(PlayOnTest, EndGameCountsTheLevelLostAndLeavesTheLifeSpent) {
    scene = open(8);
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(30);
    user->SetUserLives(5);
    spendTheLifeWithASwap(scene);
    // Makes sure a life was really spent; otherwise the later check for 4 would prove nothing.
    ASSERT_EQ(user->GetUserLives(), 4);

    scene->setMovesLeft(0);
    scene->setGameOver(true);
    scene->showPlayOnLayer();
    PlayOnLayer* dialog = scene->snapshot().playOnLayer;
    seconds(0.5f);
    press(dialog->getEndGameButton());
    runner->step();
    EXPECT_EQ(user->getLevelLostTimes(8), 1);
    EXPECT_TRUE(sentEvent("fail_level/fail_level/8"));
    EXPECT_EQ(heard("btn_click"), 1);

    seconds(0.3f);  // the fade: the map
    ASSERT_NE(runningMap(), nullptr);
    // The map has replaced the level: with the level still beneath it the stack would hold 2.
    EXPECT_EQ(Director::shared().sceneStackSize(), 1);
    seconds(0.3f);  // and the same level's start dialog
    ASSERT_NE(startDialogOnMap(), nullptr);
    EXPECT_EQ(startDialogOnMap()->getLevel(), 8) << "the same level is offered again";
    EXPECT_EQ(UserData::currentLevel, 8);
    EXPECT_EQ(user->GetUserLives(), 4);
    // Still the one loss from the opening of the dialog; End game is recorded by getLevelLostTimes
    // instead.
    EXPECT_EQ(user->GetLevelLoseCount(8), 1);
}

}  // namespace
