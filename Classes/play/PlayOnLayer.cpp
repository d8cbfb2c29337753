// PlayOnLayer: building the out-of-moves dialog and its two buttons.
//
// Read first: the dialog slides down from above (0.4 s) over a dim that darkens again
// after 0.4 s; its panel lands at 0.4 s; the buttons show at 0.3 s and the host may show
// an advert 0.3 s later. Play on spends the coins itself, tells the scene to add the
// moves ("ContinueGame") and the coin counter what was spent ("GoldValueChanged"), and
// closes; end game leaves the level through the Navigator.
#include "play/PlayOnLayer.h"

#include <cstdio>
#include <string>

#include "data/UserData.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "host/MobClickCpp.h"
#include "host/OpJni.h"
#include "play/GameScene.h"
#include "ui/DialogMotion.h"
#include "ui/Navigator.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

namespace {

constexpr uint8_t kDimOpacity = 150;
constexpr const char* kPanelPicture = "UI/LoseLayer/panel.png";
constexpr const char* kEndGamePicture = "UI/LoseLayer/lose_end_game.png";
constexpr const char* kPlayOnPicture = "UI/LoseLayer/lose_play_on.png";

}  // namespace

PlayOnLayer* PlayOnLayer::create(GameScene* scene) {
    auto* layer = new PlayOnLayer();
    layer->autorelease();
    layer->initWith(scene);
    return layer;
}

bool PlayOnLayer::initWith(GameScene* scene) {
    Layer::init();
    m_scene = scene;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;

    m_dim = DialogMotion::makeDim(kDimOpacity);
    addChild(m_dim);
    DialogMotion::darkenDim(m_dim, kDimOpacity, 0.4f);
    DialogMotion::slideIn(this);

    m_panel = engine::Sprite::create(kPanelPicture);
    m_panel->setPosition(W / 2, H / 2);
    m_panel->setScale(W / engine::kDesignWidth);
    addChild(m_panel);
    const float w = m_panel->getContentSize().width;
    const float h = m_panel->getContentSize().height;

    UIUtil* ui = UIUtil::sharedUIUtil();
    m_endGameButton = ui->createMenuItemSpriteBySprite(engine::Sprite::create(kEndGamePicture),
                                                       engine::Sprite::create(kEndGamePicture),
                                                       [this](engine::Ref* sender) { onEndGame(sender); });
    m_playOnButton =
        ui->createMenuItemSpriteBySprite(engine::Sprite::create(kPlayOnPicture), engine::Sprite::create(kPlayOnPicture),
                                         [this](engine::Ref* sender) { onContinue(sender); });
    const float endW = m_endGameButton->getContentSize().width;
    const float playW = m_playOnButton->getContentSize().width;
    const float g = (w - endW - playW) / 3;
    m_endGameButton->setPosition(g + endW / 2, 0.05f * h);
    m_playOnButton->setPosition(w - g - playW / 2, 0.05f * h);
    for (engine::MenuItem* button : {m_endGameButton, m_playOnButton}) {
        button->setVisible(false);
        button->setEnabled(false);
    }
    m_menu = engine::Menu::create(m_endGameButton, m_playOnButton);
    m_menu->setPosition(0, 0);
    m_panel->addChild(m_menu);

    // How far each target got (the scene has set game over, so every entry shows its count).
    m_summary = engine::Node::create();
    m_summary->setContentSize(engine::Size(480, 145));
    m_summary->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_summary->setPosition(w / 2, h / 2);
    m_panel->addChild(m_summary);
    if (m_scene) m_scene->initTargetPanel(m_summary);

    DialogMotion::shakePanel(m_panel, 0.4f);
    scheduleOnce([this](float dt) { showBtn(dt); }, 0.3f, "showBtn");

    char level[16];
    std::snprintf(level, sizeof level, "%d", UserData::currentLevel);
    MobClickCpp::failLevel(level);

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void PlayOnLayer::setMenuTouchPriority(int priority) {
    if (m_menu) m_menu->setHandlerPriority(priority);
}

void PlayOnLayer::onEnter() {
    Layer::onEnter();
    SoundController::shareSoundController()->effectSound("lose");
}

void PlayOnLayer::showBtn(float) {
    for (engine::MenuItem* button : {m_endGameButton, m_playOnButton}) {
        button->setVisible(true);
        button->setEnabled(true);
    }
    scheduleOnce([this](float dt) { callWin2(dt); }, 0.3f, "callWin2");
}

void PlayOnLayer::callWin2(float) { OpJni::callFail(); }

void PlayOnLayer::onContinue(engine::Ref*) {
    if (m_leaving) return;
    OpJni::onEvent("add_step", "add_step", 1);
    SoundController* sound = SoundController::shareSoundController();
    sound->effectSound("btn_click");

    UserData* user = UserData::sharedUserData();
    const int coins = user->GetUserGold();
    if (coins < kContinuePrice) {
        // Too few coins: the scene opens the coin shop over the dialog, which stays.
        engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
        return;
    }
    sound->effectSound("use_gold");
    user->SetUserGold(coins - kContinuePrice);
    m_leaving = true;
    engine::Ptr<PlayOnLayer> keep(this);
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.postNotification("ContinueGame");
    center.postNotification("GoldValueChanged", kContinuePrice);
    removeFromParent();
    OpJni::onEvent("level_buy_continue", "level_buy_continue", UserData::currentLevel);
}

void PlayOnLayer::onEndGame(engine::Ref*) {
    if (m_leaving) return;
    m_leaving = true;
    SoundController::shareSoundController()->effectSound("btn_click");
    engine::Ptr<PlayOnLayer> keep(this);
    removeAllChildren();
    Navigator::toLevelMapOfferingLevelAgain();
    const int level = UserData::currentLevel;
    UserData* user = UserData::sharedUserData();
    user->setLevelLostTimes(level, user->getLevelLostTimes(level) + 1);
    OpJni::onEvent("fail_level", "fail_level", level);
}
