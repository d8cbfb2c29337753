// LevelScene: the top bar (lives box, coin box), the bottom strip with the back button,
// and the shops laid over the map.
//
// Read first: the map's buttons take touches at -390, before the scroll view (-350) and
// the level nodes (-340). A shop is laid over a dimming layer (tag 999); the shop's
// close notification fades the dimming away and forgets the shop. A lives shop that
// finds too few coins closes and posts "GoldLayerOpen", which opens the coin shop.
#include <cstdio>
#include <string>

#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "meta/LevelScene.h"
#include "store/BuyGoldLayer.h"
#include "store/BuyLivesLayer.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

namespace {

engine::MenuItemSprite* frameButton(const char* frame, engine::MenuItem::Callback cb) {
    return UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(engine::Sprite::createWithSpriteFrameName(frame),
                                                                engine::Sprite::createWithSpriteFrameName(frame),
                                                                std::move(cb));
}

engine::Menu* buttonMenu(engine::MenuItem* item) {
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(0, 0);
    menu->setHandlerPriority(LevelScene::kButtonPriority);
    return menu;
}

}  // namespace

void LevelScene::InitTOP() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const float s = m_pageScale;
    m_topBar = engine::Sprite::createWithSpriteFrameName("level_top.png");
    m_topBar->setScale(s);
    const engine::Size bar = m_topBar->getContentSize();
    m_topBar->setPosition(visible.width / 2, visible.height - bar.height * s / 2);
    addChild(m_topBar, 40);

    buildLivesBox();
    buildCoinBox();
    buildBottom();
}

void LevelScene::buildCoinBox() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const engine::Size bar = m_topBar->getContentSize();
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("level_gold_bg.png");
    box->setScale(m_pageScale);
    box->setPosition(0.75f * visible.width, bar.height / 2 + 6);
    m_topBar->addChild(box, 300);
    const engine::Size size = box->getContentSize();

    char text[16];
    std::snprintf(text, sizeof text, "%d", UserData::sharedUserData()->GetUserGold());
    m_coinLabel = engine::LabelAtlas::create(text, "UI/GameScene/game_move_num.png", 24, 36, '0');
    m_coinLabel->setScale(0.8f);
    m_coinLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_coinLabel->setPosition(size.width / 2 + 11, 0.48f * size.height);
    box->addChild(m_coinLabel, 1, kCoinLabelTag);

    m_addGoldButton = frameButton("leve_add_gold.png", [this](engine::Ref* s) { menuAddGold(s); });
    m_addGoldButton->setPosition(size.width, size.height / 2);
    box->addChild(buttonMenu(m_addGoldButton), 100);
}

void LevelScene::buildBottom() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    engine::LayerColor* strip = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visible.width, 100);
    strip->setPosition(0, 0);
    addChild(strip, 40);

    m_backButton = frameButton("level_back.png", [this](engine::Ref* s) { onBack(s); });
    const engine::Size size = m_backButton->getContentSize();
    float y = 100 + size.height / 2 + 10;
    if (UserData::sharedUserData()->getIsAdFree()) y -= 80;
    m_backButton->setPosition(0.6f * size.width, y);
    strip->addChild(buttonMenu(m_backButton), 100);
}

void LevelScene::updateGoldData() {
    if (!m_coinLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", UserData::sharedUserData()->GetUserGold());
    m_coinLabel->setString(text);
}

// ---- shops ------------------------------------------------------------------------------

void LevelScene::menuAddLives(engine::Ref*) {
    if (m_buyGoldLayer || m_buyLivesLayer) return;
    openShop(true);
}

void LevelScene::menuAddGold(engine::Ref*) {
    // A lives shop closing for lack of coins does not keep the coin shop from opening.
    if (m_buyGoldLayer) return;
    openShop(false);
}

void LevelScene::openShop(bool lives) {
    SoundController::shareSoundController()->effectSound("btn_click");
    engine::Layer* shop = nullptr;
    if (lives) {
        BuyLivesLayer* layer = BuyLivesLayer::create();
        if (layer) layer->setMenuTouchPriority(kShopMenuPriority);
        shop = layer;
        m_buyLivesLayer = layer;
    } else {
        BuyGoldLayer* layer = BuyGoldLayer::create();
        if (layer) layer->setMenuTouchPriority(kShopMenuPriority);
        shop = layer;
        m_buyGoldLayer = layer;
    }
    if (!shop) {
        engine::log("map: the %s shop could not be built", lives ? "lives" : "coin");
        return;
    }
    if (!getChildByTag(kDimTag)) {
        engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 50));
        dim->runAction(engine::FadeTo::create(0.5f, 200));
        addChild(dim, 90, kDimTag);
    }
    addChild(shop, 300, lives ? kLivesShopTag : kGoldShopTag);
}

void LevelScene::buyLivesLayerClose() {
    m_buyLivesLayer = nullptr;
    fadeShopDimIfNoShop();
}

void LevelScene::buyGoldLayerClose() {
    m_buyGoldLayer = nullptr;
    fadeShopDimIfNoShop();
}

// A lives shop that closes for lack of coins hands its dimming layer to the coin shop it
// opened, so the dim fades only when no shop is left over it.
void LevelScene::fadeShopDimIfNoShop() {
    if (m_buyGoldLayer || m_buyLivesLayer) return;
    engine::Node* dim = getChildByTag(kDimTag);
    if (!dim) return;
    dim->runAction(engine::Sequence::create(engine::FadeTo::create(0.1f, 0), engine::RemoveSelf::create()));
    dim->setTag(-1);
}
