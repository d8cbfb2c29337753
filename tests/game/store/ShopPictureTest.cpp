// Pictures of the two shops, drawn headless with the software renderer and written to
// "screenshots/" in the build folder so they can be looked at; checked for the panel
// standing out from the dimmed screen behind it.
#include "StoreFixture.h"

#include <cmath>
#include <filesystem>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "play/GameScene.h"
#include "store/BuyGoldLayer.h"
#include "store/BuyLivesLayer.h"

namespace {

class ShopPictureTest : public storetest::StoreFixture {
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

TEST_F(ShopPictureTest, CoinShopInALevel) {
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

TEST_F(ShopPictureTest, CoinShopShowingAPurchase) {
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

TEST_F(ShopPictureTest, LivesShopOverADimmedScreen) {
    user->SetUserLives(2);
    engine::SettingsStore::shared().setBoolForKey(BuyLivesLayer::kShowOfferKey, true);
    engine::Sprite* backdrop = engine::Sprite::create("UI/GameScene/game_bg_1.jpg");
    backdrop->setPosition(240, 400);
    scene->addChild(backdrop);
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), 480, 800), 90);
    BuyLivesLayer* shop = BuyLivesLayer::create();
    ASSERT_NE(shop, nullptr);
    scene->addChild(shop, 300);
    runner->step(60);
    ASSERT_TRUE(runner->screenshot("screenshots/lives_shop.png"));
    const int panelY = 800 - static_cast<int>(800 * 0.52f);
    EXPECT_GT(brightness(240, panelY), brightness(240, 40) + 30);
}

}  // namespace
