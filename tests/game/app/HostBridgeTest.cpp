// The host bridge: each call reaches the host as the host names it, the host's
// callbacks act on the game, and the desktop store answers through the same callback.
#include "game/store/StoreFixture.h"

#include <functional>

#include "app/HostCallbacks.h"
#include "engine/core/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "host/OpJni.h"
#include "platform/desktop/DesktopHostServices.h"
#include "play/GameScene.h"
#include "store/BuyGoldLayer.h"

namespace {

// Checks both directions between the game and its host. Outgoing calls pass through OpJni to
// whichever HostServices is shared (a recording fake, a desktop implementation or none), and the
// tests read back what was recorded or logged. Incoming calls are made straight on HostCallbacks,
// after which moves, gold, the log or the director are examined. Tests that need a level start it
// through playLevel first, and frames are stepped where an effect may come later.
class AppHostBridge : public storetest::StoreFixture {
protected:
    // currentLevel is set before GameScene::scene() so that the new scene is created under that
    // number. The result can be null, so callers assert on it before use.
    GameScene* playLevel(int level) {
        UserData::currentLevel = level;
        engine::Director::shared().replaceScene(GameScene::scene());
        runner->step(2);
        return GameScene::runningGameScene();
    }
};

// One row of the table below: the call to make, then the name and arguments the host should have
// recorded. Arguments are compared as text, so the number 3 passed to onEvent is expected as "3".
struct CallCase {
    const char* name;
    std::function<void()> call;
    const char* recorded;
    std::vector<std::string> args;
};

TEST_F(AppHostBridge, EachCallReachesTheHost) {
    const CallCase cases[] = {
        {"callPause", [] { OpJni::callPause(); }, "showInterstitial", {"pause"}},
        {"callWin", [] { OpJni::callWin(); }, "showInterstitial", {"win"}},
        {"callFail", [] { OpJni::callFail(); }, "showInterstitial", {"fail"}},
        {"callToMore", [] { OpJni::callToMore(); }, "toMore", {}},
        {"callToMarket", [] { OpJni::callToMarket(); }, "viewInMarket", {}},
        {"callShare", [] { OpJni::callShare(); }, "share", {}},
        {"callRank", [] { OpJni::callRank(); }, "rank", {}},
        {"callLaunchPurchaseFlow",
         [] { OpJni::callLaunchPurchaseFlow("com.dorvel.coins3"); },
         "launchPurchaseFlow",
         {"com.dorvel.coins3"}},
        {"hiddenBanner", [] { OpJni::hiddenBanner(); }, "hideBanner", {}},
        {"onEvent", [] { OpJni::onEvent("win_level", "12", 3); }, "onEvent", {"win_level", "12", "3"}},
        {"callOnBackPressed", [] { OpJni::callOnBackPressed(); }, "callOnBackPressed", {}},
    };
    for (const CallCase& c : cases) {
        host->clear();
        c.call();
        // Fatal, because the next two lines index element 0, which an empty list does not have.
        ASSERT_EQ(host->calls().size(), 1u) << c.name;
        EXPECT_EQ(host->calls()[0].what, c.recorded) << c.name;
        EXPECT_EQ(host->calls()[0].args, c.args) << c.name;
    }
}

TEST_F(AppHostBridge, ThePurchaseFlowIsLoggedBeforeItStarts) {
    engine::LogCapture log;
    OpJni::callLaunchPurchaseFlow("com.dorvel.coins1");
    EXPECT_TRUE(log.contains("send purchase com.dorvel.coins1"));
}

// The fake is told to answer true first, so the false after setShared(nullptr) can only come from
// the missing host and not from the fake's own answer.
TEST_F(AppHostBridge, TheBackPressAnswersWhatTheHostSaysAndFalseWithoutAHost) {
    host->setBackPressedAnswer(true);
    EXPECT_TRUE(OpJni::callOnBackPressed());
    HostServices::setShared(nullptr);
    EXPECT_FALSE(OpJni::callOnBackPressed());
    OpJni::callRank();  // a host without the service: nothing happens
}

TEST_F(AppHostBridge, ARewardAddsThreeMovesInALevel) {
    GameScene* level = playLevel(1);
    ASSERT_NE(level, nullptr);
    const int moves = level->getMovesLeft();
    // Game over is raised by hand so that the check below can see the reward lower it again.
    level->setGameOver(true);
    HostCallbacks::coinsReward(50);
    EXPECT_EQ(level->getMovesLeft(), moves + 3);
    EXPECT_FALSE(level->getGameOver());
    // The amount plays no part here: 50 and 0 each add three moves, so the total ends at moves +
    // 6.
    HostCallbacks::coinsRewardByTapjoy(0);
    EXPECT_EQ(level->getMovesLeft(), moves + 6);
}

TEST_F(AppHostBridge, ARewardOutsideALevelChangesNothing) {
    // A starting value other than 0 tells untouched gold apart from gold that was reset, and from
    // 12 + 50 = 62 had the amount been credited.
    user->SetUserGold(12);
    engine::LogCapture log;
    HostCallbacks::coinsReward(50);
    HostCallbacks::coinsRewardByTapjoy(50);
    runner->step(10);
    EXPECT_EQ(user->GetUserGold(), 12);
    EXPECT_TRUE(host->calls().empty());
    EXPECT_TRUE(log.contains("coinsReward"));
}

TEST_F(AppHostBridge, ARewardFailureOnlyLogs) {
    GameScene* level = playLevel(1);
    ASSERT_NE(level, nullptr);
    const int moves = level->getMovesLeft();
    engine::LogCapture log;
    HostCallbacks::coinsRewardFail();
    HostCallbacks::signSucc();
    runner->step(10);
    EXPECT_EQ(level->getMovesLeft(), moves);
    EXPECT_TRUE(log.contains("call back error"));
    EXPECT_TRUE(log.contains("signSucc"));
}

TEST_F(AppHostBridge, ExitEndsTheAnalyticsThenTheDirector) {
    HostCallbacks::exitApp();
    EXPECT_EQ(host->names(), (std::vector<std::string>{"analyticsEnd"}));
    EXPECT_TRUE(engine::Director::shared().hasEnded());
}

TEST_F(AppHostBridge, TheDesktopStoreApprovesThroughTheSuccessCallback) {
    auto desktop = std::make_shared<DesktopHostServices>("", DesktopHostServices::Store::Approve);
    HostServices::setShared(desktop);
    engine::LogCapture log;
    OpJni::callLaunchPurchaseFlow("com.dorvel.coins4");
    // No frame has been stepped yet, so the callback must have run inside the purchase call
    // itself. The gold is read only after eight frames.
    EXPECT_TRUE(log.contains("paySucc")) << "answered through the host's own callback";
    runner->step(8);
    EXPECT_EQ(user->GetUserGold(), 10800);
}

TEST_F(AppHostBridge, TheDesktopStoreDeclinesAndNothingChanges) {
    HostServices::setShared(std::make_shared<DesktopHostServices>("", DesktopHostServices::Store::Decline));
    engine::LogCapture log;
    // Watching starts before the purchase so that no notification is missed. The exact comparison
    // at the end then also rules out PurchaseSucc and GoldValueChanged.
    watch({"PurchaseFail", "PurchaseSucc", "GoldValueChanged"});
    OpJni::callLaunchPurchaseFlow("com.dorvel.coins4");
    runner->step(8);
    EXPECT_EQ(user->GetUserGold(), 0);
    EXPECT_TRUE(log.contains("declined"));
    EXPECT_FALSE(log.contains("paySucc"));
    // The decline is answered, so an open shop can say so: the pack of coins4 is the fourth.
    EXPECT_TRUE(log.contains("payFail com.dorvel.coins4"));
    EXPECT_EQ(posted, std::vector<std::string>{"PurchaseFail:4"});
}

TEST_F(AppHostBridge, TheDesktopHasNoStoreUnlessATestRunAsksForOne) {
    auto desktop = std::make_shared<DesktopHostServices>("");
    HostServices::setShared(desktop);
    EXPECT_FALSE(OpJni::hasStore());
    engine::LogCapture log;
    OpJni::callLaunchPurchaseFlow("com.dorvel.coins1");
    runner->step(8);
    EXPECT_EQ(user->GetUserGold(), 0) << "a store-less desktop credits nothing";
    EXPECT_FALSE(log.contains("paySucc"));
    EXPECT_TRUE(log.contains("store: none on this desktop; com.dorvel.coins1 is not bought"));
    // hasStore tells whether there is a store to ask, not whether a purchase succeeds: a declining
    // store counts too.
    for (auto store : {DesktopHostServices::Store::Approve, DesktopHostServices::Store::Decline}) {
        HostServices::setShared(std::make_shared<DesktopHostServices>("", store));
        EXPECT_TRUE(OpJni::hasStore());
    }
}

TEST_F(AppHostBridge, GoldLayerOpenInALevelOpensOneCoinShopAboveTheDialogs) {
    GameScene* level = playLevel(1);
    ASSERT_NE(level, nullptr);
    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    // Looked up with no frame in between, so the shop has to be added while the notification is
    // being posted.
    auto* shop = dynamic_cast<BuyGoldLayer*>(level->getChildByTag(GameScene::kShopTag));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getZOrder(), 500);
    EXPECT_EQ(shop->getMenu()->getTouchPriority(), -600);
    auto* dim = dynamic_cast<engine::LayerColor*>(level->getChildByTag(GameScene::kShopDimTag));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 120);
    EXPECT_EQ(dim->getZOrder(), 300);

    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    // getChildByTag returns a single node and would hide a second shop, so the children are
    // counted by type.
    int shops = 0;
    for (engine::Node* child : level->getChildren())
        if (dynamic_cast<BuyGoldLayer*>(child)) ++shops;
    EXPECT_EQ(shops, 1);

    // A purchase in the level is credited and the shop's close takes the dimming away.
    runner->step(40);
    buy("com.dorvel.coins5");
    EXPECT_EQ(user->GetUserGold(), 2000);
    shop->onClose(nullptr);
    runner->step(40);
    // Looked up by tag again, since the old shop pointer must not be used once the layer has been
    // removed.
    EXPECT_EQ(level->getChildByTag(GameScene::kShopTag), nullptr);
    EXPECT_EQ(level->getChildByTag(GameScene::kShopDimTag), nullptr);
    // And it can be opened again.
    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    EXPECT_NE(level->getChildByTag(GameScene::kShopTag), nullptr);
}

}  // namespace
