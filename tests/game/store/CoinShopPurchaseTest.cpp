// The coin shop's purchase flow as a player meets it, through scripted touches: only a
// tap buys (a drag across the packs buys nothing), one purchase waits for the store at
// a time (a second tap while it waits starts no second flow), the store's answer ends
// the wait (approved, declined, or no answer at all), the balance on the panel counts
// up to the new amount, the "+N" never covers a pack's amount, and the player sees a
// tick on the pack bought or a note that it was not bought.
#include "StoreFixture.h"

#include "app/HostCallbacks.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "store/BuyGoldLayer.h"

namespace {

class StoreCoinShopPurchase : public storetest::StoreFixture {
protected:
    void open() {
        shop = BuyGoldLayer::create();
        ASSERT_NE(shop, nullptr);
        scene->addChild(shop, 300);
        runner->step(40);  // slid in and shaken
    }
    engine::Node* button(int tag) { return shop->getMenu()->getChildByTag(tag); }
    engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    engine::Node* onPanel(int tag) { return shop->getPanel()->getChildByTag(tag); }
    engine::LabelAtlas* balanceLabel() {
        engine::Node* chip = onPanel(BuyGoldLayer::kBalanceTag);
        return chip ? dynamic_cast<engine::LabelAtlas*>(chip->getChildByTag(BuyGoldLayer::kBalanceLabelTag)) : nullptr;
    }
    // The box a node covers in world space.
    static engine::Rect worldBox(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // Where the amount of pack row `i` (0 for the 118000 row at the bottom) is painted on
    // the panel picture: left of the price button, in the row's band.
    engine::Rect amountBox(int i) {
        const float fy[5] = {0.13f, 0.28f, 0.44f, 0.59f, 0.75f};
        const engine::Size size = shop->getPanel()->getContentSize();
        const engine::Vec2 lo = shop->getPanel()->convertToWorldSpace(engine::Vec2(110, size.height * fy[i] - 18));
        return engine::Rect(lo.x, lo.y, 120, 36);
    }
    BuyGoldLayer* shop = nullptr;
};

TEST_F(StoreCoinShopPurchase, ADragAcrossThreePacksBuysNothing) {
    open();
    const engine::Vec2 from = centreOf(button(101)), to = centreOf(button(103));
    runner->drag(from, to, 8);  // over 101, 102 and 103
    runner->step(10);
    EXPECT_EQ(host->count("launchPurchaseFlow"), 0) << "a drag is not a tap";
    // Back and forth on one pack, far enough to be a scroll: nothing either.
    const engine::Vec2 p = centreOf(button(104));
    runner->touchDown(p);
    runner->touchMove(p + engine::Vec2(0, 30));
    runner->touchMove(p);
    runner->touchUp(p);
    runner->step(10);
    EXPECT_EQ(host->count("launchPurchaseFlow"), 0);
    EXPECT_EQ(shop->pendingPack(), -1);
}

TEST_F(StoreCoinShopPurchase, AFingerThatTremblesAFewPixelsStillTaps) {
    open();
    const engine::Vec2 p = centreOf(button(102));
    runner->touchDown(p);
    runner->touchMove(p + engine::Vec2(3, -4));
    runner->touchUp(p + engine::Vec2(4, -5));
    runner->step(10);
    const auto flows = host->callsNamed("launchPurchaseFlow");
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0].args[0], "com.dorvel.coins2");
}

TEST_F(StoreCoinShopPurchase, TapsWhileAPurchaseWaitsForTheStoreStartNoSecondFlow) {
    open();
    runner->tap(centreOf(button(102)));
    runner->step(10);
    ASSERT_EQ(host->count("launchPurchaseFlow"), 1);
    EXPECT_EQ(shop->pendingPack(), 1);
    EXPECT_NE(onPanel(BuyGoldLayer::kWaitTag), nullptr) << "the pack shows that it waits";
    // The same pack again, later and quickly, and another pack: no new flow.
    for (int tag : {102, 102, 104, 101}) {
        runner->tap(centreOf(button(tag)));
        runner->step(20);
    }
    EXPECT_EQ(host->count("launchPurchaseFlow"), 1);
    // The store approves: the coins come, the wait ends, a new tap buys again.
    HostCallbacks::paySucc("com.dorvel.coins2");
    runner->step(8);
    EXPECT_EQ(user->GetUserGold(), 46000);
    EXPECT_EQ(shop->pendingPack(), -1);
    EXPECT_EQ(onPanel(BuyGoldLayer::kWaitTag), nullptr);
    runner->tap(centreOf(button(105)));
    runner->step(10);
    ASSERT_EQ(host->count("launchPurchaseFlow"), 2);
    EXPECT_EQ(host->callsNamed("launchPurchaseFlow")[1].args[0], "com.dorvel.coins5");
}

TEST_F(StoreCoinShopPurchase, ADeclinedPurchaseSaysSoAndTheShopTakesTapsAgain) {
    open();
    runner->tap(centreOf(button(103)));
    runner->step(10);
    ASSERT_EQ(shop->pendingPack(), 2);
    HostCallbacks::payFail("com.dorvel.coins3");
    runner->step(2);
    EXPECT_EQ(shop->pendingPack(), -1);
    EXPECT_EQ(onPanel(BuyGoldLayer::kWaitTag), nullptr);
    auto* note = onPanel(BuyGoldLayer::kDeclinedTag);
    ASSERT_NE(note, nullptr) << "the player is told it was not bought";
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(onPanel(BuyGoldLayer::kBoughtTag), nullptr);
    EXPECT_EQ(user->GetUserGold(), 0);
    runner->step(60);
    EXPECT_NE(onPanel(BuyGoldLayer::kDeclinedTag), nullptr) << "still there to be read after 1 s";
    runner->step(180);
    EXPECT_EQ(onPanel(BuyGoldLayer::kDeclinedTag), nullptr) << "gone after about 3 s";
    runner->tap(centreOf(button(103)));
    runner->step(10);
    EXPECT_EQ(host->count("launchPurchaseFlow"), 2);
    EXPECT_EQ(shop->getParent(), scene) << "the shop stays open";
}

TEST_F(StoreCoinShopPurchase, AStoreThatNeverAnswersDoesNotLockTheShopForGood) {
    open();
    runner->tap(centreOf(button(101)));
    runner->step(10);
    ASSERT_EQ(shop->pendingPack(), 0);
    runner->step(static_cast<int>(BuyGoldLayer::kWaitSeconds * 60) - 30);
    EXPECT_EQ(shop->pendingPack(), 0) << "still waiting just before the time is up";
    runner->step(40);
    EXPECT_EQ(shop->pendingPack(), -1);
    EXPECT_EQ(onPanel(BuyGoldLayer::kWaitTag), nullptr);
    runner->tap(centreOf(button(101)));
    runner->step(10);
    EXPECT_EQ(host->count("launchPurchaseFlow"), 2);
    // A late success is still credited and shown.
    HostCallbacks::paySucc("com.dorvel.coins1");
    runner->step(8);
    EXPECT_EQ(user->GetUserGold(), 118000);
    EXPECT_NE(onPanel(BuyGoldLayer::kBoughtTag), nullptr);
}

TEST_F(StoreCoinShopPurchase, TheBalanceOnThePanelCountsUpToTheNewAmount) {
    user->SetUserGold(1234);
    open();
    engine::LabelAtlas* label = balanceLabel();
    ASSERT_NE(label, nullptr) << "the shop shows the balance where the player looks";
    EXPECT_EQ(label->getString(), "1234");
    runner->tap(centreOf(button(102)));
    runner->step(10);
    HostCallbacks::paySucc("com.dorvel.coins2");
    runner->step(8);
    ASSERT_EQ(user->GetUserGold(), 1234 + 46000);
    // On its way: neither the old nor the new amount for a while.
    runner->step(15);
    const int midway = std::stoi(label->getString());
    EXPECT_GT(midway, 1234);
    EXPECT_LT(midway, 1234 + 46000);
    runner->step(90);
    EXPECT_EQ(label->getString(), "47234");
    // Coins spent elsewhere while the shop is open show too.
    user->SetUserGold(47000);
    engine::NotificationCenter::shared().postNotification("GoldValueChanged");
    runner->step(90);
    EXPECT_EQ(label->getString(), "47000");
}

TEST_F(StoreCoinShopPurchase, TheRisingAmountNeverCoversAPacksAmount) {
    open();
    for (int pack = 0; pack < 5; ++pack) {
        BuyGoldData::SharedBuyGoldData()->buySucc(BuyGoldLayer::skuIdArr[pack]);
        runner->step(6);
        auto* label = dynamic_cast<engine::LabelAtlas*>(onPanel(BuyGoldLayer::kAmountLabelTag));
        ASSERT_NE(label, nullptr) << "pack " << pack;
        for (int frame = 0; frame < 130 && onPanel(BuyGoldLayer::kAmountLabelTag) == label; frame += 5) {
            const engine::Rect box = worldBox(label);
            for (int row = 0; row < 5; ++row)
                EXPECT_FALSE(box.intersects(amountBox(row))) << "pack " << pack << ": \"" << label->getString()
                                                             << "\" over row " << row << " at frame " << frame;
            runner->step(5);
        }
        runner->step(140);
    }
}

TEST_F(StoreCoinShopPurchase, ABoughtPackGetsATickAndOnlyThatPack) {
    open();
    runner->tap(centreOf(button(104)));
    runner->step(10);
    HostCallbacks::paySucc("com.dorvel.coins4");
    runner->step(8);
    engine::Node* tick = onPanel(BuyGoldLayer::kBoughtTag);
    ASSERT_NE(tick, nullptr) << "the player sees the purchase went through";
    const engine::Rect box = worldBox(tick);
    EXPECT_TRUE(box.containsPoint(centreOf(button(104))) || worldBox(button(104)).intersects(box));
    EXPECT_FALSE(worldBox(button(102)).intersects(box));
    EXPECT_EQ(onPanel(BuyGoldLayer::kDeclinedTag), nullptr);
    runner->step(240);
    EXPECT_EQ(onPanel(BuyGoldLayer::kBoughtTag), nullptr) << "the tick goes after a while";
}

}  // namespace
