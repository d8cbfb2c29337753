// GameScene: the coin shop inside the level.
//
// Read first: anything in the level that lacks coins (a booster, the out-of-moves
// dialog) posts "GoldLayerOpen"; the scene then lays a black layer of opacity 120
// (tag 9999, z 300) over itself and the coin shop on top (tag 9998, z 500) with its
// menu at -600, above every dialog of the level. A second "GoldLayerOpen" while the
// shop is open changes nothing. "GoldLayerClose", posted by the shop once it has
// removed itself, takes the dimming away.
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "play/GameScene.h"
#include "store/BuyGoldLayer.h"

namespace {

constexpr int kDimZ = 300;
constexpr int kShopZ = 500;
constexpr uint8_t kDimOpacity = 120;

}  // namespace

void GameScene::addShopObservers() {
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.addObserver(this, "GoldLayerOpen", [this](intptr_t o) { openBuyGoldLayer(o); });
    center.addObserver(this, "GoldLayerClose", [this](intptr_t o) { closeBuyGoldLayer(o); });
}

void GameScene::openBuyGoldLayer(intptr_t) {
    if (getChildByTag(kShopTag)) return;
    BuyGoldLayer* shop = BuyGoldLayer::create();
    if (!shop) return;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), visible.width, visible.height);
    addChild(dim, kDimZ, kShopDimTag);
    shop->setMenuTouchPriority(kShopMenuPriority);
    addChild(shop, kShopZ, kShopTag);
}

void GameScene::closeBuyGoldLayer(intptr_t) { removeChildByTag(kShopDimTag); }
