// The main menu: the day's first visit, the switches, the host's pages and the way to
// the map.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "meta/LevelMapLayout.h"

using engine::AudioEvent;
using metatest::MetaTest;

namespace {

int loginEvents(const RecordingHostServices& host) {
    int n = 0;
    for (const std::string& e : host.events()) n += e.rfind("login_game/login_game_max_level/", 0) == 0;
    return n;
}

}  // namespace

class MetaMainScene : public MetaTest {};

TEST_F(MetaMainScene, TheFirstVisitOfADayIsReportedOnceWithTheUnlockedLevel) {
    user()->SetUnlockLevel(7);
    openMenu();
    EXPECT_EQ(host->events(), (std::vector<std::string>{"login_game/login_game_max_level/7"}));
    EXPECT_FALSE(store().getBoolForKey(MainScene::kFirstLoginKey, true));
    const int today = engine::Clock::shared().localDayOfYear();
    EXPECT_EQ(store().getIntegerForKey(MainScene::kFirstLoginDayKey, -1), today);

    // Entering again the same day sends nothing.
    openMenu();
    runner->clock().advance(3600);
    openMenu();
    EXPECT_EQ(loginEvents(*host), 1);

    // The next day it is sent again, with the level reached by then.
    user()->SetUnlockLevel(9);
    runner->clock().advance(86400);
    openMenu();
    EXPECT_EQ(loginEvents(*host), 2);
    EXPECT_EQ(host->events().back(), "login_game/login_game_max_level/9");
}

TEST_F(MetaMainScene, EnteringStampsThePushKeysAndStartsTheMusic) {
    store().setBoolForKey("HAS_PUSH_LIFE_RECOVER_MSG", true);
    openMenu();
    EXPECT_FALSE(store().getBoolForKey("HAS_PUSH_LIFE_RECOVER_MSG", true));
    EXPECT_EQ(store().getStringForKey("LAST_PUSH_TIME", ""), std::to_string(now()));
    EXPECT_TRUE(runner->audio().isBackgroundMusicPlaying());
    EXPECT_EQ(runner->audio().count(AudioEvent::Kind::PlayMusic, "sound/bg.mp3"), 1);
    EXPECT_TRUE(pages().empty()) << "the banner stays for a player who has not bought";

    start();
    user()->setIsAdFree(true);
    openMenu();
    EXPECT_EQ(pages(), (std::vector<std::string>{"hideBanner"}));
}

TEST_F(MetaMainScene, TheSwitchesFollowTheProfileAndTheMusicStaysPausedWhileOff) {
    user()->SetIsMusicOn(false);
    MainScene* menu = openMenu();
    EXPECT_EQ(menu->getSoundSwitch()->getSelectedIndex(), 0u);
    EXPECT_EQ(menu->getMusicSwitch()->getSelectedIndex(), 1u);
    EXPECT_FALSE(runner->audio().isBackgroundMusicPlaying());

    menu->getSoundSwitch()->activate();
    EXPECT_FALSE(user()->GetIsSoundOn());
    EXPECT_EQ(menu->getSoundSwitch()->getSelectedIndex(), 1u);
    menu->getSoundSwitch()->activate();
    EXPECT_TRUE(user()->GetIsSoundOn());

    menu->getMusicSwitch()->activate();
    EXPECT_TRUE(user()->GetIsMusicOn());
    EXPECT_TRUE(runner->audio().isBackgroundMusicPlaying());
    menu->getMusicSwitch()->activate();
    EXPECT_FALSE(user()->GetIsMusicOn());
    EXPECT_FALSE(runner->audio().isBackgroundMusicPlaying());
}

TEST_F(MetaMainScene, TheBarButtonsOpenTheHostsPagesAndBackAsksTheHost) {
    MainScene* menu = openMenu();
    menu->onMore(nullptr);
    menu->onRank(nullptr);
    menu->onShare(nullptr);
    menu->onRate(nullptr);
    runner->pressBack();
    EXPECT_EQ(pages(), (std::vector<std::string>{"toMore", "rank", "share", "viewInMarket", "callOnBackPressed"}));
    EXPECT_EQ(menu->getMenu()->getTouchPriority(), -210);
}

TEST_F(MetaMainScene, PlayOpensTheMapAtTheHighestUnlockedLevel) {
    user()->SetUnlockLevel(30);
    UserData::currentLevel = 12;
    openMenu();
    runner->tap(engine::Vec2(240, 400));  // the play button at the screen centre
    EXPECT_EQ(UserData::currentLevel, 0);
    runner->step(20);
    LevelScene* map = running<LevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getScrollPage(), levelmap::pageOfLevel(30));
    EXPECT_EQ(map->getScrollPositionId(), 30);
}
