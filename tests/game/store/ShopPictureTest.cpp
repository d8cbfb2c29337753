// Pictures of the two shops, drawn headless with the software renderer and written to
// "screenshots/" in the build folder so they can be looked at; checked for the panel
// standing out from the dimmed screen behind it.
#include "StoreFixture.h"

#include "app/HostCallbacks.h"

#include <cmath>
#include <filesystem>

#include "engine/nodes/Menu.h"
#include "engine/store/SettingsStore.h"
#include "meta/LevelScene.h"
#include "play/GameScene.h"
#include "store/BuyGoldLayer.h"
#include "store/BuyLivesLayer.h"

namespace {

class StoreShopPicture : public storetest::StoreFixture {
protected:
    void SetUp() override {
        engine::HeadlessRunner::Options options;
        options.software = true;
        start(options);
        std::filesystem::create_directories("screenshots");
    }
    // Mean brightness of a square of the last frame, in pixels (y down).
    double brightness(int cx, int cy, int half = 6) {
        const engine::Image image = runner->capture();
        double sum = 0;
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }
};

TEST_F(StoreShopPicture, CoinShopInALevel) {
    UserData::currentLevel = 3;
    engine::Director::shared().replaceScene(GameScene::scene());
    runner->step(2);
    const double topBefore = brightness(200, 30), bottomBefore = brightness(240, 780);
    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    runner->step(45);
    ASSERT_TRUE(runner->screenshot("screenshots/coin_shop.png"));
    const engine::Image image = runner->capture();
    ASSERT_EQ(image.width, 480);
    // The panel is lit; the level behind it is dimmed to the left of the panel.
    EXPECT_GT(brightness(240, 400), brightness(4, 400) + 30);
    // The whole level behind it is dimmed, its top bar as well as its bottom.
    EXPECT_LT(brightness(200, 30), topBefore * 0.75) << topBefore;
    EXPECT_LT(brightness(240, 780), bottomBefore * 0.75) << bottomBefore;
}

TEST_F(StoreShopPicture, CoinShopShowingAPurchase) {
    UserData::currentLevel = 3;
    engine::Director::shared().replaceScene(GameScene::scene());
    runner->step(2);
    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    runner->step(45);
    const double before = brightness(240, 400, 40);
    BuyGoldData::SharedBuyGoldData()->buySucc("com.dorvel.coins2");
    runner->step(6 + 50);  // credited, the amount mostly faded in, the coins falling
    ASSERT_TRUE(runner->screenshot("screenshots/coin_shop_purchase.png"));
    // The coin burst over the middle of the panel changes what is drawn there.
    EXPECT_GT(std::abs(brightness(240, 400, 40) - before), 2.0);
}

TEST_F(StoreShopPicture, CoinShopOnAStoreLessDesktop) {
    host->setHasStore(false);
    UserData::currentLevel = 3;
    engine::Director::shared().replaceScene(GameScene::scene());
    runner->step(2);
    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    runner->step(45);
    const double before = brightness(240, 400, 30);
    BuyGoldLayer* shop = nullptr;
    for (engine::Node* child : engine::Director::shared().getRunningScene()->getChildren())
        for (engine::Node* grandchild : child->getChildren())
            if (auto* s = dynamic_cast<BuyGoldLayer*>(grandchild)) shop = s;
    ASSERT_NE(shop, nullptr);
    tapNode(shop->getMenu()->getChildByTag(BuyGoldLayer::kFirstButtonTag + 1), 30);
    ASSERT_TRUE(runner->screenshot("screenshots/coin_shop_no_store.png"));
    // The note covers the middle of the panel in its own light colours.
    EXPECT_GT(std::abs(brightness(240, 400, 30) - before), 5.0);
    EXPECT_EQ(host->count("launchPurchaseFlow"), 0);
}

TEST_F(StoreShopPicture, CoinShopWaitingForTheStoreAndDeclined) {
    UserData::currentLevel = 3;
    engine::Director::shared().replaceScene(GameScene::scene());
    runner->step(2);
    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    runner->step(45);
    BuyGoldLayer* shop = nullptr;
    for (engine::Node* child : engine::Director::shared().getRunningScene()->getChildren())
        for (engine::Node* grandchild : child->getChildren())
            if (auto* s = dynamic_cast<BuyGoldLayer*>(grandchild)) shop = s;
    ASSERT_NE(shop, nullptr);
    // A price button's face, in pixels (y down), before and while the purchase waits.
    engine::Node* other = shop->getMenu()->getChildByTag(BuyGoldLayer::kFirstButtonTag + 4);
    const engine::Vec2 at = other->convertToWorldSpace(engine::Vec2(other->getContentSize().width * 0.7f, 20));
    const int px = static_cast<int>(at.x), py = 800 - static_cast<int>(at.y);
    const double lit = brightness(px, py, 4);
    tapNode(shop->getMenu()->getChildByTag(BuyGoldLayer::kFirstButtonTag + 1), 20);
    ASSERT_EQ(shop->pendingPack(), 1);
    ASSERT_TRUE(runner->screenshot("screenshots/coin_shop_waiting.png"));
    EXPECT_LT(brightness(px, py, 4), lit * 0.8) << "the packs are greyed while the store is asked";
    HostCallbacks::payFail(BuyGoldLayer::skuIdArr[1].c_str());
    runner->step(20);
    ASSERT_TRUE(runner->screenshot("screenshots/coin_shop_declined.png"));
    EXPECT_NEAR(brightness(px, py, 4), lit, 3) << "and lit again once it has answered";
}

TEST_F(StoreShopPicture, LivesShopOnTheLevelMap) {
    user->SetUserLives(2);
    user->SetLastUseLifeTime(storetest::kTen);  // a life was just spent: none recovered yet
    engine::Director::shared().replaceScene(LevelScene::scene());
    runner->step(30);
    LevelScene* map = nullptr;
    for (engine::Node* child : engine::Director::shared().getRunningScene()->getChildren())
        if (auto* m = dynamic_cast<LevelScene*>(child)) map = m;
    ASSERT_NE(map, nullptr);
    // The lives clock has said lives are missing, so the offer is live.
    engine::SettingsStore::shared().setBoolForKey(BuyLivesLayer::kShowOfferKey, true);
    const double mapBefore = brightness(60, 700, 20);
    map->menuAddLives();
    runner->step(60);
    // The map behind the shop is dimmed.
    EXPECT_LT(brightness(60, 700, 20), mapBefore * 0.75) << mapBefore;
    ASSERT_NE(map->getBuyLivesLayer(), nullptr);
    ASSERT_TRUE(runner->screenshot("screenshots/lives_shop.png"));
    const int panelY = 800 - static_cast<int>(800 * 0.52f);
    EXPECT_GT(brightness(240, panelY), brightness(240, 40) + 30);
}

}  // namespace
