// The lives shop: a refill with just enough coins, one coin short, and full lives.
#include "StoreFixture.h"

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "store/BuyLivesLayer.h"

namespace {

// Opens the lives shop with a chosen number of lives and coins, taps its buttons, and checks the
// balance, the lives and the notifications. The price is 10000 coins and a refill brings the lives
// to 5. Buying, being short of coins and finding the lives already full all end with the shop
// sliding away and LivesLayerClose; only the disabled offer leaves it open. Every test goes
// through open() first, and since closing is animated, frames are stepped before the parent is
// checked.
class StoreLivesShop : public storetest::StoreFixture {
protected:
    void open(int lives, int gold) {
        user->SetUserLives(lives);
        user->SetUserGold(gold);
        // Decides whether the offer is live, so it must be written before create(): with 3 of 5
        // lives it is true, with 5 of 5 false.
        engine::SettingsStore::shared().setBoolForKey(BuyLivesLayer::kShowOfferKey, lives < user->GetMaxLives());
        shop = BuyLivesLayer::create();
        ASSERT_NE(shop, nullptr);
        // Tests look at the shop after it has left the scene, so the fixture holds its own
        // reference until TearDown.
        shop->retain();
        scene->addChild(shop, 300);
        runner->step(50);
        // Watching starts last, so nothing posted while the shop is built and slides in gets into
        // the expected lists.
        watch({"GoldValueChanged", "LivesValueChanged", "GoldLayerOpen", "LivesLayerClose"});
    }
    // Also runs when a test stopped early, so shop may still be null. The reference is released
    // before the base fixture is torn down.
    void TearDown() override {
        if (shop) shop->release();
        storetest::StoreFixture::TearDown();
    }
    BuyLivesLayer* shop = nullptr;
};

TEST_F(StoreLivesShop, ThePanelSlidesInAndSwallowsTouches) {
    open(3, 0);
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    ASSERT_NE(shop->getPanel(), nullptr);
    EXPECT_EQ(shop->getPanel()->getTag(), BuyLivesLayer::kPanelTag);
    EXPECT_NEAR(shop->getPanel()->getPositionY(), visible.height * 0.52f, 0.01);
    EXPECT_EQ(shop->getTouchPriority(), -501);
    EXPECT_TRUE(shop->isSwallowsTouches());
    // The offer is enabled with no coins at all: it depends on missing lives, and the balance is
    // looked at only on the tap.
    EXPECT_TRUE(shop->getOfferButton()->isEnabled());
}

// Lower edge of what is accepted: 10000 coins pay the price and leave exactly 0.
TEST_F(StoreLivesShop, JustEnoughCoinsRefillTheLives) {
    open(3, 10000);
    tapNode(shop->getOfferButton());
    EXPECT_EQ(user->GetUserGold(), 0);
    EXPECT_EQ(user->GetUserLives(), 5);
    EXPECT_EQ(runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/use_gold.mp3"), 1);
    EXPECT_EQ(host->events(), (std::vector<std::string>{"buy_lives/max_unlock_level/1"}));
    runner->step(40);
    EXPECT_EQ(shop->getParent(), nullptr);
    // The list fixes the order: the coins go first, with the price as the value, then the lives
    // change, and the close comes last, after the slide.
    EXPECT_EQ(posted, (std::vector<std::string>{"GoldValueChanged:10000", "LivesValueChanged:0", "LivesLayerClose:0"}));
}

TEST_F(StoreLivesShop, MoreCoinsThanThePriceKeepTheRest) {
    open(3, 12000);
    tapNode(shop->getOfferButton());
    EXPECT_EQ(user->GetUserGold(), 2000);
    EXPECT_EQ(user->GetUserLives(), 5);
    // A second tap while the shop closes takes nothing more.
    tapNode(shop->getOfferButton());
    EXPECT_EQ(user->GetUserGold(), 2000);
}

// One coin below the price. Nothing is taken or reported to the host, but the shop still closes
// and asks for the coin shop, and it asks before the slide has ended.
TEST_F(StoreLivesShop, OneCoinShortTakesNothingAndAsksForTheCoinShop) {
    open(3, 9999);
    tapNode(shop->getOfferButton());
    EXPECT_EQ(user->GetUserGold(), 9999);
    EXPECT_EQ(user->GetUserLives(), 3);
    EXPECT_EQ(countPosted("GoldLayerOpen"), 1);
    EXPECT_EQ(countPosted("GoldValueChanged"), 0);
    runner->step(40);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(countPosted("LivesLayerClose"), 1);
    EXPECT_TRUE(host->events().empty());
}

// Plenty of coins, so only the full lives can be what stops the purchase. A tap on the disabled
// offer does not even close the shop.
TEST_F(StoreLivesShop, FullLivesShowADisabledOfferThatCannotBeTapped) {
    open(5, 50000);
    EXPECT_FALSE(shop->getOfferButton()->isEnabled());
    tapNode(shop->getOfferButton());
    runner->step(40);
    EXPECT_EQ(shop->getParent(), scene);
    EXPECT_EQ(user->GetUserGold(), 50000);
    EXPECT_TRUE(posted.empty());
    // Only close works.
    tapNode(shop->getCloseButton());
    runner->step(40);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(posted, (std::vector<std::string>{"LivesLayerClose:0"}));
}

TEST_F(StoreLivesShop, FullLivesWithTheOfferShownCloseWithoutBuying) {
    // The offer was built while lives were missing, and they filled up meanwhile.
    open(3, 50000);
    // The button stays enabled because it was built with 3 lives, so the tap has to check the
    // lives again before taking coins.
    user->SetUserLives(5);
    tapNode(shop->getOfferButton());
    runner->step(40);
    EXPECT_EQ(user->GetUserGold(), 50000);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(posted, (std::vector<std::string>{"LivesLayerClose:0"}));
}

}  // namespace
