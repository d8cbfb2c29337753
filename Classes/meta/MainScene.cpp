// MainScene: building the title screen, its buttons and switches, and what entering
// the stage does.
//
// Read first: every button is a sprite item whose pressed picture is a second sprite
// of the same frame (UIUtil). The bottom bar is a picture, not a button, stretched across
// the screen; the five bar buttons share its height and stand at fixed fractions of its
// width from the screen's middle.
#include "meta/MainScene.h"

#include <cstdio>

#include "data/UserData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/store/SettingsStore.h"
#include "host/OpJni.h"
#include "ui/Navigator.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

namespace {

constexpr const char* kAtlas = "UI/MainUI/main_ui.plist";
constexpr const char* kBackgroundPicture = "UI/MainUI/main_bg.jpg";
constexpr const char* kLogoPicture = "UI/MainUI/logo.png";

engine::MenuItemSprite* frameButton(const char* frame, engine::MenuItem::Callback cb) {
    return UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(engine::Sprite::createWithSpriteFrameName(frame),
                                                                engine::Sprite::createWithSpriteFrameName(frame),
                                                                std::move(cb));
}

void click() { SoundController::shareSoundController()->effectSound("btn_click"); }

}  // namespace

engine::Scene* MainScene::scene(int /*launch*/) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(MainScene::create());
    return scene;
}

MainScene* MainScene::create() {
    auto* layer = new MainScene();
    layer->autorelease();
    layer->init();
    return layer;
}

bool MainScene::init() {
    Layer::init();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kAtlas);
    buildBackground();
    buildMenu();
    setKeypadEnabled(true);
    return true;
}

void MainScene::buildBackground() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    m_background = engine::Sprite::create(kBackgroundPicture);
    // Cover the visible area: by height on a screen at least as tall as 480 x 800.
    const float scale = visible.height * engine::kDesignWidth >= visible.width * engine::kDesignHeight
                            ? visible.height / engine::kDesignHeight
                            : visible.width / engine::kDesignWidth;
    m_background->setScale(scale);
    m_background->setPosition(visible.width / 2, visible.height / 2);
    addChild(m_background, 0);

    engine::Sprite* logo = engine::Sprite::create(kLogoPicture);
    logo->setPosition(visible.width / 2, visible.height - 0.6f * logo->getContentSize().height);
    addChild(logo, 1);
}

void MainScene::buildMenu() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    m_menu = engine::Menu::create();
    m_menu->setPosition(0, 0);
    m_menu->setHandlerPriority(kMenuPriority);
    addChild(m_menu, 100);

    engine::MenuItemSprite* play = frameButton("main_play.png", [this](engine::Ref* s) { onPlay(s); });
    play->setPosition(visible.width / 2, visible.height / 2);
    m_menu->addChild(play);

    engine::MenuItemSprite* more = frameButton("main_more.png", [this](engine::Ref* s) { onMore(s); });
    const engine::Size moreSize = more->getContentSize();
    more->setPosition(moreSize.width / 2, visible.height - moreSize.height / 2);
    m_menu->addChild(more);

    // The bottom bar picture; the bar buttons share its y. The bar is a band stretched
    // across exactly the visible width, so it is never cut at the window's edges nor drawn
    // onto the bars beside a landscape window; the buttons stand about the middle, which on
    // a 480-wide screen is where "width - bar width / 2 + 20" puts them.
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("bottom.png");
    const engine::Size barSize = bar->getContentSize();
    const float barX = visible.width / 2;
    const float barY = barSize.height / 2 + 80;
    bar->setPosition(barX, barY);
    if (barSize.width > 0) bar->setScaleX(visible.width / barSize.width);
    addChild(bar, 50);
    const float bw = barSize.width;

    engine::MenuItemSprite* rank = frameButton("main_buttonRank.png", [this](engine::Ref* s) { onRank(s); });
    rank->setPosition(barX - bw * 2 / 5, barY);
    m_menu->addChild(rank);

    UserData* user = UserData::sharedUserData();
    m_sound = engine::MenuItemToggle::createWithCallback([this](engine::Ref* s) { onSound(s); },
                                                         frameButton("main_sound_on.png", nullptr),
                                                         frameButton("main_sound_off.png", nullptr));
    m_sound->setSelectedIndex(user->GetIsSoundOn() ? 0 : 1);
    m_sound->setPosition(barX - bw / 5 + 6 - 55, barY);
    m_menu->addChild(m_sound);

    m_music = engine::MenuItemToggle::createWithCallback([this](engine::Ref* s) { onMusic(s); },
                                                         frameButton("main_music_on.png", nullptr),
                                                         frameButton("main_music_off.png", nullptr));
    m_music->setSelectedIndex(user->GetIsMusicOn() ? 0 : 1);
    m_music->setPosition(barX + 12 - 55, barY);
    m_menu->addChild(m_music);

    engine::MenuItemSprite* share = frameButton("main_share.png", [this](engine::Ref* s) { onShare(s); });
    share->setPosition(barX + bw / 5 + 18 - 55, barY);
    m_menu->addChild(share);

    engine::MenuItemSprite* like = frameButton("main_like.png", [this](engine::Ref* s) { onRate(s); });
    like->setPosition(barX + bw * 2 / 5 + 24 - 55, barY);
    m_menu->addChild(like);
}

void MainScene::onPlay(engine::Ref* sender) {
    if (sender) click();
    UserData::currentLevel = 0;  // the map scrolls to the highest unlocked level
    Navigator::toLevelMapFromMenu();
}

void MainScene::onMore(engine::Ref*) {
    click();
    OpJni::callToMore();
}

void MainScene::onRank(engine::Ref*) {
    click();
    OpJni::callRank();
}

void MainScene::onShare(engine::Ref*) {
    click();
    OpJni::callShare();
}

void MainScene::onRate(engine::Ref*) {
    click();
    OpJni::callToMarket();
}

void MainScene::onSound(engine::Ref*) {
    click();
    UserData::sharedUserData()->SetIsSoundOn(m_sound->getSelectedIndex() == 0);
}

void MainScene::onMusic(engine::Ref*) {
    click();
    const bool on = m_music->getSelectedIndex() == 0;
    UserData::sharedUserData()->SetIsMusicOn(on);
    // The music was started (and paused while switched off) when the menu entered.
    if (on) engine::Audio::shared().resumeBackgroundMusic();
    else engine::Audio::shared().pauseBackgroundMusic();
}

void MainScene::keyBackClicked() { OpJni::callOnBackPressed(); }

void MainScene::onEnter() {
    Layer::onEnter();
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setBoolForKey("HAS_PUSH_LIFE_RECOVER_MSG", false);
    char now[32];
    std::snprintf(now, sizeof now, "%ld", UserData::getCurrentTime());
    store.setStringForKey("LAST_PUSH_TIME", now);

    if (UserData::sharedUserData()->getIsAdFree()) OpJni::hiddenBanner();
    SoundController::shareSoundController()->backgroundSound(SoundController::kMainMusic, true);
    reportDailyVisit();
}

bool MainScene::reportDailyVisit() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const int today = engine::Clock::shared().localDayOfYear();
    if (!store.getBoolForKey(kFirstLoginKey, true) && store.getIntegerForKey(kFirstLoginDayKey, today) == today)
        return false;
    OpJni::onEvent("login_game", "login_game_max_level", UserData::sharedUserData()->GetUnlockLevel());
    store.setBoolForKey(kFirstLoginKey, false);
    store.setIntegerForKey(kFirstLoginDayKey, today);
    return true;
}
