// The coin shop: each pack's button starts its own purchase flow, a double tap starts
// one, a reported purchase shows its amount and the coin animation, touches outside
// the panel reach nothing below, closing removes the shop and says so, and a host with
// no store gets a note on the panel instead of a purchase flow.
#include "StoreFixture.h"

#include "app/HostCallbacks.h"

#include "engine/actions/Action.h"
#include "engine/armature/Armature.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "store/BuyGoldLayer.h"

namespace {

// A layer under the shop that notes every touch it is offered.
class Catcher : public engine::Layer {
public:
    // Returns an autoreleased layer, so the caller must add it to a parent to keep it. Touches
    // have to be enabled here, otherwise its counter would stay at zero whatever the shop let
    // through.
    static Catcher* create() {
        auto* c = new Catcher();
        c->autorelease();
        c->init();
        c->setTouchPriority(0);
        c->setTouchEnabled(true);
        return c;
    }
    // Returning true claims the touch. Counting at this point is enough, because a touch swallowed
    // by the shop above is never offered here.
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Puts the shop above a Catcher in the same scene, so one setup serves both the purchase tests and
// the touch-blocking test.
class StoreCoinShop : public storetest::StoreFixture {
protected:
    // Returns void because ASSERT_NE needs that. Anything the shop should find when it is built,
    // such as a host without a store, has to be set before this call.
    void open() {
        catcher = Catcher::create();
        scene->addChild(catcher);
        shop = BuyGoldLayer::create();
        ASSERT_NE(shop, nullptr);
        scene->addChild(shop, 300);
        // The buttons move with the panel, so a tap position worked out before the slide has ended
        // would miss.
        runner->step(40);  // slid in and shaken
    }
    engine::Node* button(int tag) { return shop->getMenu()->getChildByTag(tag); }
    // Finds the close button by its negative tag; the pack buttons use 101 to 105. Gives null if
    // the menu has no such child.
    engine::Node* closeButton() {
        for (engine::Node* child : shop->getMenu()->getChildren())
            if (child->getTag() < 0) return child;
        return nullptr;
    }
    Catcher* catcher = nullptr;
    BuyGoldLayer* shop = nullptr;
};

// Checks the resting position after the slide, with a small tolerance for float arithmetic, and
// that setMenuTouchPriority reaches the menu itself.
TEST_F(StoreCoinShop, ThePanelSlidesInToTheCentreAboveEverything) {
    open();
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    EXPECT_NEAR(shop->getPanel()->getPositionX(), visible.width / 2, 0.01);
    EXPECT_NEAR(shop->getPanel()->getPositionY(), visible.height / 2, 0.01);
    EXPECT_EQ(shop->getTouchPriority(), BuyGoldLayer::kTouchPriority);
    EXPECT_EQ(shop->getMenu()->getTouchPriority(), BuyGoldLayer::kDefaultMenuPriority);
    shop->setMenuTouchPriority(-600);
    EXPECT_EQ(shop->getMenu()->getTouchPriority(), -600);
    EXPECT_NE(engine::ArmatureDataManager::shared().animation("Gold3"), nullptr) << "building registers the animation";
}

// Button tag and product id go up together: tag 103 is i = 2 and must ask for com.dorvel.coins3.
TEST_F(StoreCoinShop, EachButtonStartsThePurchaseOfItsPack) {
    open();
    for (int i = 0; i < 5; ++i) {
        // Forgets the calls of the previous round, so exactly one flow is expected each time.
        host->clear();
        tapNode(button(101 + i));
        const auto flows = host->callsNamed("launchPurchaseFlow");
        ASSERT_EQ(flows.size(), 1u) << "button " << 101 + i;
        EXPECT_EQ(flows[0].args[0], "com.dorvel.coins" + std::to_string(i + 1));
        // The store declines, so the next pack can be tried.
        HostCallbacks::payFail(flows[0].args[0].c_str());
    }
    // Asks only for at least one click sound, leaving the exact number open.
    EXPECT_EQ(runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/btn_click.mp3") > 0, true);
    EXPECT_EQ(user->GetUserGold(), 0) << "the shop credits nothing itself";
}

// The taps follow each other with no frames stepped between them here, so the guard has to take
// effect on the first tap and not on some later frame.
TEST_F(StoreCoinShop, TwoQuickTapsOnAPackStartOnePurchaseFlow) {
    open();
    engine::Node* pack = button(102);
    const engine::Size s = pack->getContentSize();
    const engine::Vec2 p = pack->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    runner->tap(p);
    runner->tap(p);
    runner->step(10);
    EXPECT_EQ(host->count("launchPurchaseFlow"), 1);
    // Ready does not mean that nothing is pending: the shop reports ready here although the store
    // has not answered the first flow yet.
    EXPECT_TRUE(shop->isReady());
    // Once the store has answered the first flow, a new tap starts a new one.
    buy("com.dorvel.coins2");
    runner->tap(p);
    runner->step(10);
    // The host was not cleared, so this is the total: one flow from the double tap and one from
    // the tap after the answer.
    EXPECT_EQ(host->count("launchPurchaseFlow"), 2);
}

// Two points near opposite corners, both off the panel. The shop must swallow them without closing
// itself or starting a purchase.
TEST_F(StoreCoinShop, TouchesOutsideThePanelReachNothingBelow) {
    open();
    runner->tap(engine::Vec2(5, 5));
    runner->tap(engine::Vec2(470, 790));
    runner->step(5);
    EXPECT_EQ(catcher->began, 0);
    EXPECT_EQ(host->count("launchPurchaseFlow"), 0);
    EXPECT_EQ(shop->getParent(), scene);
}

// No button is tapped: the shop reacts to the reported purchase, so the amount also shows for a
// purchase it did not start.
TEST_F(StoreCoinShop, APackPurchaseShowsTheRisingAmountAndTheCoinAnimation) {
    open();
    buy("com.dorvel.coins2");
    auto* label = dynamic_cast<engine::LabelAtlas*>(shop->getPanel()->getChildByTag(BuyGoldLayer::kAmountLabelTag));
    ASSERT_NE(label, nullptr);
    // The leading character is not a digit but picks another picture from the label's atlas. The
    // sixth pack uses '=' in the same place.
    EXPECT_EQ(label->getString(), ";46000");
    auto* coins = dynamic_cast<engine::Armature*>(shop->getPanel()->getChildByTag(BuyGoldLayer::kAnimationTag));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->currentMovement(), 0);
    EXPECT_GT(coins->getNumberOfRunningActionsByTag(engine::Armature::kPlayTag), 0);
    EXPECT_EQ(shop->getPanel()->getChildByTag(BuyGoldLayer::kItemPictureTag), nullptr);
    EXPECT_EQ(runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/diaoluo_da.mp3"), 1);
    // The label fades in over a second, then rises and goes; the animation goes after 2 s.
    runner->step(30);
    // Half of the one-second fade is about 127 of 255. The wide range allows for the frames that
    // buy() itself may have stepped.
    EXPECT_GT(label->getOpacity(), 60);
    EXPECT_LT(label->getOpacity(), 200);
    // Together with the 30 frames above this makes 130, just past the 120 frames of the two-second
    // animation.
    runner->step(100);
    EXPECT_EQ(shop->getPanel()->getChildByTag(BuyGoldLayer::kAmountLabelTag), nullptr);
    EXPECT_EQ(shop->getPanel()->getChildByTag(BuyGoldLayer::kAnimationTag), nullptr);
    EXPECT_EQ(shop->getParent(), scene) << "the shop stays open";
}

// The shop has buttons for five packs only, so the sixth can reach it just as a reported purchase.
// It shows a still picture and another sound in place of the coin animation.
TEST_F(StoreCoinShop, TheSixthPackShowsTheSingleItemPicture) {
    open();
    buy("com.dorvel.coins6");
    auto* label = dynamic_cast<engine::LabelAtlas*>(shop->getPanel()->getChildByTag(BuyGoldLayer::kAmountLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "=1");
    EXPECT_NE(shop->getPanel()->getChildByTag(BuyGoldLayer::kItemPictureTag), nullptr);
    EXPECT_EQ(shop->getPanel()->getChildByTag(BuyGoldLayer::kAnimationTag), nullptr);
    EXPECT_EQ(runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/reward.mp3"), 1);
    // Seventy frames are a little over a second, and the picture must be gone by then.
    runner->step(70);
    EXPECT_EQ(shop->getPanel()->getChildByTag(BuyGoldLayer::kItemPictureTag), nullptr);
}

// No frame is stepped after posting, so the date has to be written while the notification is being
// delivered.
TEST_F(StoreCoinShop, TheLimitUpdateStampsTodaysDate) {
    open();
    user->SetNowDate("20200101");
    engine::NotificationCenter::shared().postNotification("notify_limit_update");
    EXPECT_EQ(user->GetNowDate(), 20261220);
}

TEST_F(StoreCoinShop, AStoreLessHostShowsTheNoteAndCreditsNothing) {
    // Set before the shop is opened, so it holds from the moment the shop is built.
    host->setHasStore(false);
    open();
    engine::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        tapNode(button(101 + i));
        auto* note = dynamic_cast<engine::Sprite*>(shop->getPanel()->getChildByTag(BuyGoldLayer::kNoStoreTag));
        ASSERT_NE(note, nullptr) << "button " << 101 + i;
        EXPECT_TRUE(note->isVisible());
        // The capture spans the whole loop, so the count grows with each tap: 1 after the first
        // button, 5 after the last.
        EXPECT_EQ(log.count("is not bought"), i + 1) << "one line per tap";
    }
    // getChildByTag returns a single match and would hide leftovers, so the children are counted
    // one by one.
    int notes = 0;
    for (engine::Node* child : shop->getPanel()->getChildren()) notes += child->getTag() == BuyGoldLayer::kNoStoreTag;
    EXPECT_EQ(notes, 1) << "a new tap replaces the note";
    EXPECT_TRUE(log.contains("store: no store here; com.dorvel.coins5 is not bought"));
    EXPECT_EQ(host->count("launchPurchaseFlow"), 0) << "no purchase flow is started";
    runner->step(60);
    EXPECT_EQ(user->GetUserGold(), 0);
    EXPECT_NE(shop->getPanel()->getChildByTag(BuyGoldLayer::kNoStoreTag), nullptr)
        << "still there to be read after 1 s";
    // With the 60 frames above this is 240, or 4 s, which leaves a margin over the three seconds
    // the note stays.
    runner->step(180);
    EXPECT_EQ(shop->getPanel()->getChildByTag(BuyGoldLayer::kNoStoreTag), nullptr) << "gone after about 3 s";
    EXPECT_EQ(shop->getParent(), scene) << "the shop stays open";
    EXPECT_TRUE(shop->isReady()) << "and takes taps again";
}

// The counterpart of the test above: the same kind of tap with a store present starts a flow and
// leaves the panel without a note.
TEST_F(StoreCoinShop, AHostWithAStoreShowsNoNote) {
    open();
    tapNode(button(103));
    EXPECT_EQ(host->count("launchPurchaseFlow"), 1);
    EXPECT_EQ(shop->getPanel()->getChildByTag(BuyGoldLayer::kNoStoreTag), nullptr);
}

TEST_F(StoreCoinShop, ClosingSlidesAwayRemovesTheShopAndPostsGoldLayerClose) {
    open();
    watch({"GoldLayerClose"});
    // Closing takes the shop out of the scene, which drops the scene's reference. This one keeps
    // the object alive for the checks that follow and is given back at the end.
    shop->retain();
    tapNode(closeButton(), 0);
    tapNode(closeButton(), 0);  // a second tap while closing changes nothing
    runner->step(20);
    EXPECT_EQ(shop->getParent(), scene) << "still sliding away";
    // After 20 frames the shop is still in the scene, after 50 it is gone. GoldLayerClose must be
    // posted once in spite of the two taps.
    runner->step(30);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(countPosted("GoldLayerClose"), 1);
    // Gone from the stage, it no longer answers purchases.
    buy("com.dorvel.coins2");
    EXPECT_EQ(shop->getPanel()->getChildByTag(BuyGoldLayer::kAmountLabelTag), nullptr);
    // Crediting is done by BuyGoldData and not by the shop, so it goes on after the shop has
    // closed.
    EXPECT_EQ(user->GetUserGold(), 46000) << "the purchase is still credited";
    shop->release();
}

}  // namespace
