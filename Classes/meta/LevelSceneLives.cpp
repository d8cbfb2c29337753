// LevelScene: the lives box in the top bar, its catch-up when the map is built and its
// tick once a second.
//
// Read first: the map is the only place where lives come back. Building the box credits
// every whole period since the last-use time (livesclock::catchUp); the tick credits the
// next life when its period is over and keeps the number, bar, countdown, "full" picture
// and unlimited icon right. A clock that went back counts as "now" in both (see
// LivesClock.h). During the unlimited-lives window the countdown shows the time left in
// the window.
#include <cstdio>

#include "data/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Slider.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "meta/LevelScene.h"
#include "meta/LivesClock.h"
#include "ui/UIUtil.h"

using engine::Vec2;

namespace {

std::string dateText(int yyyymmdd) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", yyyymmdd);
    return text;
}

engine::MenuItemSprite* frameButton(const char* frame, engine::MenuItem::Callback cb) {
    return UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(engine::Sprite::createWithSpriteFrameName(frame),
                                                                engine::Sprite::createWithSpriteFrameName(frame),
                                                                std::move(cb));
}

void storeBuyLives(bool missing) {
    // Written only when it changes: the tick asks every second.
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (store.hasKey(UserData::kBuyLivesKey) && store.getBoolForKey(UserData::kBuyLivesKey, false) == missing) return;
    store.setBoolForKey(UserData::kBuyLivesKey, missing);
}

}  // namespace

void LevelScene::buildLivesBox() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const engine::Size bar = m_topBar->getContentSize();
    UserData* user = UserData::sharedUserData();

    m_livesBox = engine::Sprite::createWithSpriteFrameName("level_lives_1.png");
    m_livesBox->setScale(m_pageScale);
    m_livesBox->setPosition(visible.width / 4, bar.height / 2 + 6);
    m_topBar->addChild(m_livesBox, 1);
    const engine::Size box = m_livesBox->getContentSize();

    const long now = UserData::getCurrentTime();
    // 1. The unlimited icon shows while the window is open.
    m_unlimitedIcon = engine::Sprite::create("UI/BuyUI/life_unlimte.png");
    m_unlimitedIcon->setPosition(15, box.height / 2);
    m_unlimitedIcon->setVisible(livesclock::unlimitedOpen(user->GetLimitUseLifeTime(), now));
    m_livesBox->addChild(m_unlimitedIcon, 300);

    engine::Sprite* heart = engine::Sprite::create("UI/LevelUI/lovaStar.png");
    heart->setPosition(15, box.height / 2);
    m_livesBox->addChild(heart, 300);

    // 2. Today's date.
    user->SetNowDate(dateText(UserData::getCurrentDate()));

    // 3. Catch-up.
    const int maxLives = user->GetMaxLives();
    const livesclock::CatchUp c = livesclock::catchUp(user->GetUserLives(), user->GetLastUseLifeTime(), now,
                                                      user->GetLifeRecoverTime(), maxLives);
    user->SetLastUseLifeTime(c.lastUse);
    user->SetUserLives(c.lives);

    // 4. The number.
    const engine::Size heartSize = heart->getContentSize();
    m_livesLabel = engine::LabelAtlas::create(std::to_string(c.lives), "UI/FontUI/font2.png", 22, 34, '0');
    m_livesLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_livesLabel->setPosition(heartSize.width / 2, heartSize.height / 2);
    m_livesLabel->setScale(0.8f);
    heart->addChild(m_livesLabel, 1, kLivesLabelTag);

    // 5. The bar.
    m_livesBar = engine::Slider::create(engine::Sprite::createWithSpriteFrameName("level_lives_1.png"),
                                        engine::Sprite::createWithSpriteFrameName("level_lives_2.png"),
                                        engine::Sprite::create());
    m_livesBar->setEnabled(false);
    m_livesBar->setTouchEnabled(false);
    m_livesBar->setMinimumValue(0);
    m_livesBar->setMaximumValue(1000);
    m_livesBar->setValue(c.bar);
    m_livesBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_livesBar->setPosition(0.54f * box.width, box.height / 2);
    m_livesBox->addChild(m_livesBar, 10, kLivesBarTag);

    // 6. "Full".
    m_livesFull = engine::Sprite::create("UI/LevelUI/level_max.png");
    m_livesFull->setPosition(box.width / 2, box.height / 2);
    m_livesFull->setVisible(c.full);
    m_livesBox->addChild(m_livesFull, 20, kLivesFullTag);

    // 7. The countdown to the next life.
    m_livesCountdown =
        engine::LabelAtlas::create(livesclock::countdownText(c.countdown), "UI/LevelUI/live_num_time.png", 16, 24, '0');
    m_livesCountdown->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_livesCountdown->setPosition(m_livesBar->getPosition() - Vec2(4, 0));
    m_livesCountdown->setVisible(!c.full);
    m_livesBox->addChild(m_livesCountdown, 20, kLivesCountdownTag);

    // The plus button opens the lives shop.
    m_addLivesButton = frameButton("leve_add_gold.png", [this](engine::Ref* s) { menuAddLives(s); });
    m_addLivesButton->setPosition(0.9f * box.width, box.height / 2);
    engine::Menu* menu = engine::Menu::create(m_addLivesButton);
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kButtonPriority);
    m_livesBox->addChild(menu, 100);

    // 8. The tick, and whether the lives shop has something to sell.
    schedule([this](float dt) { updateLivesTime(dt); }, "LevelScene.updateLivesTime", 1.0f);
    storeBuyLives(!c.full);
}

void LevelScene::updateLivesTime(float) {
    UserData* user = UserData::sharedUserData();
    const int maxLives = user->GetMaxLives();
    const int lives = user->GetUserLives();
    const bool unlimited = user->GetLimitUseLifeNum() != 0;
    const long now = UserData::getCurrentTime();

    if (unlimited) {
        m_unlimitedIcon->setVisible(true);
        m_livesFull->setVisible(false);
    } else {
        m_unlimitedIcon->setVisible(false);
    }
    // Lives above the maximum (a refill beyond it) count as full: no life is added.
    if (lives >= maxLives) {
        storeBuyLives(false);
        if (!unlimited) {
            m_livesCountdown->setVisible(false);
            m_livesFull->setVisible(true);
            m_livesBar->setValue(1000);
        }
    } else {
        if (!unlimited) m_livesFull->setVisible(false);
        const livesclock::Tick t = livesclock::tick(user->GetLastUseLifeTime(), now, user->GetLifeRecoverTime());
        m_livesBar->setValue(t.bar);
        m_livesCountdown->setString(livesclock::countdownText(t.countdown));
        if (t.storeLastUse) user->SetLastUseLifeTime(t.lastUse);
        if (t.credit) {
            user->SetUserLives(lives + 1);
            updateLivesNum(lives + 1);
        }
    }
    if (unlimited) {
        m_livesCountdown->setVisible(true);
        const long start = user->GetLimitUseLifeTime();
        if (now - start <= livesclock::kUnlimitedSeconds)
            m_livesCountdown->setString(livesclock::countdownText(livesclock::kUnlimitedSeconds - (now - start)));
    }
}

void LevelScene::updateLivesNum(int n) {
    if (m_livesLabel) m_livesLabel->setString(std::to_string(n));
}

void LevelScene::updateLivesData() {
    UserData* user = UserData::sharedUserData();
    const int lives = user->GetUserLives();
    updateLivesNum(lives);
    m_livesCountdown->setVisible(lives < user->GetMaxLives());
    m_livesFull->setVisible(!m_livesCountdown->isVisible());
}
