// BuyLivesLayer: the panel, the offer's three outcomes and the close.
#include "store/BuyLivesLayer.h"

#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "host/OpJni.h"
#include "ui/DialogMotion.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

BuyLivesLayer* BuyLivesLayer::create() {
    auto* layer = new BuyLivesLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The panel is looked up by its tag and not kept in a member, so this gives null when no such
// child is there; onClose allows for that.
engine::Sprite* BuyLivesLayer::getPanel() const { return dynamic_cast<engine::Sprite*>(getChildByTag(kPanelTag)); }

bool BuyLivesLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    engine::Sprite* panel = engine::Sprite::create(kPanelPicture);
    const engine::Size size = panel->getContentSize();
    panel->setPosition(visible.width / 2, visible.height + size.height);
    addChild(panel, 0, kPanelTag);
    panel->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.2f),
                                 engine::MoveTo::create(0.4f, Vec2(visible.width / 2, visible.height * 0.52f))));
    DialogMotion::shakePanel(panel, 0.6f);

    UIUtil* ui = UIUtil::sharedUIUtil();
    m_close =
        ui->createMenuItemSpriteBySprite(engine::Sprite::create(kClosePicture), engine::Sprite::create(kClosePicture),
                                         [this](engine::Ref* sender) { onClose(sender); });
    const engine::Size closeSize = m_close->getContentSize();
    m_close->setPosition(size.width - closeSize.width / 4, size.height - closeSize.height / 2 - 5);

    // The flag is read once, so whoever opens the dialog must store it beforehand; when it was
    // never stored, the lives count as full. It decides just the button's picture and whether it
    // can be tapped: onBuy looks at the real lives again.
    const bool livesMissing = engine::SettingsStore::shared().getBoolForKey(kShowOfferKey, false);
    const char* picture = livesMissing ? kOfferPicture : kFullPicture;
    m_offer = ui->createMenuItemSpriteBySprite(engine::Sprite::create(picture), engine::Sprite::create(picture),
                                               [this](engine::Ref* sender) { onBuy(sender); });
    m_offer->setPosition(size.width / 2, 20);
    // With full lives the button is merely a picture, and the close button is the one way out.
    if (!livesMissing) m_offer->setEnabled(false);

    m_menu = engine::Menu::create(m_close, m_offer);
    m_menu->setPosition(0, 0);
    m_menu->setTouchPriority(kDefaultMenuPriority);
    panel->addChild(m_menu);

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void BuyLivesLayer::setMenuTouchPriority(int priority) {
    if (m_menu) m_menu->setTouchPriority(priority);
}

// Sells a refill to the maximum at one fixed price, however many lives are missing. The profile is
// read at the tap, not when the panel was built.
void BuyLivesLayer::onBuy(engine::Ref* sender) {
    if (m_closing) return;
    UserData* user = UserData::sharedUserData();
    // Lives may have filled up while the panel was open; then it closes without taking any coins.
    if (user->GetUserLives() >= user->GetMaxLives()) {
        onClose(sender);
        return;
    }
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    // Having exactly kPrice is enough and leaves a balance of 0.
    if (user->GetUserGold() >= kPrice) {
        SoundController::shareSoundController()->effectSound("use_gold");
        // Each value is written before its notification goes out, because observers such as the
        // coin shop's balance read the profile again when told.
        user->SetUserGold(user->GetUserGold() - kPrice);
        center.postNotification("GoldValueChanged", kPrice);
        user->SetUserLives(user->GetMaxLives());
        center.postNotification("LivesValueChanged");
        onClose(sender);
        OpJni::onEvent("buy_lives", "max_unlock_level", user->GetUnlockLevel());
        return;
    }
    // Too few coins leads to the coin shop. The close takes time, so "GoldLayerOpen" goes out
    // while this panel is still sliding away, and "LivesLayerClose" follows after it.
    onClose(sender);
    center.postNotification("GoldLayerOpen");
}

// Setting m_closing also shuts out onBuy, so no tap during the slide can spend coins.
void BuyLivesLayer::onClose(engine::Ref* sender) {
    if (m_closing) return;
    m_closing = true;
    SoundController::shareSoundController()->effectSound("btn_click");
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    engine::Sprite* panel = getPanel();
    auto finish = engine::CallFunc::create([this] {
        // This runs as an action of the panel, a child of the layer being removed. The extra
        // reference keeps both alive until the notification has been posted.
        retain();
        removeFromParent();
        engine::NotificationCenter::shared().postNotification("LivesLayerClose");
        autorelease();
    });
    if (!panel) {
        runAction(finish);
        return;
    }
    // The slide in takes up to 0.6 s, and a quick close would otherwise have two moves pulling at
    // the panel at once.
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(engine::DelayTime::create(0.22f),
                                              engine::MoveTo::create(0.3f, Vec2(visible.width / 2, visible.height)),
                                              finish));
}
