// The main menu: the day's first visit, the switches, the host's pages and the way to
// the map.
#include <gtest/gtest.h>

#include <algorithm>

#include "MetaFixture.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "meta/LevelMapLayout.h"
#include "support/Pictures.h"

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

// The bottom bar is a band across exactly the visible width at every window shape: it
// reaches both edges of the portrait area (never cut short or off-centre), draws nothing
// onto the black bars beside a landscape window, and its buttons stand inside the screen.
TEST_F(MetaMainScene, TheBottomBarSpansTheVisibleWidthAndNeverTheLetterboxBars) {
    struct Window {
        int w, h;
    };
    for (const Window win :
         {Window{480, 800}, Window{1024, 768}, Window{1600, 800}, Window{600, 800}, Window{360, 780}}) {
        const std::string name = "menu-" + std::to_string(win.w) + "x" + std::to_string(win.h);
        SCOPED_TRACE(name);
        start(win.w, win.h, true);
        MainScene* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        runner->step(2);
        const engine::Image img = testpictures::takePicture(*runner, name);
        ASSERT_EQ(img.width, win.w);
        const engine::Director& director = engine::Director::shared();
        const engine::Size visible = director.getVisibleSize();
        auto rgbAt = [&](engine::Vec2 pixel) {
            const int x = std::clamp(static_cast<int>(pixel.x), 0, img.width - 1);
            const int y = std::clamp(static_cast<int>(pixel.y), 0, img.height - 1);
            const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
            return testpictures::Rgb{p[0], p[1], p[2]};
        };
        // The bar: the sprite under the menu at the buttons' height.
        const float barY = menu->getSoundSwitch()->getPosition().y;
        for (float dy : {-20.0f, 0.0f, 25.0f})
            for (float x : {1.5f, visible.width - 1.5f}) {
                const testpictures::Rgb band = rgbAt(director.convertToUI(engine::Vec2(x, barY + dy)));
                EXPECT_GT(band.b - band.r, 60)
                    << "the band at the visible edge x " << x << ", " << dy << " from its middle";
            }
        // Beside the portrait area (a landscape window) the bars stay black at the bar's height.
        const engine::Vec2 left = director.convertToUI(engine::Vec2(0, barY));
        const engine::Vec2 right = director.convertToUI(engine::Vec2(visible.width, barY));
        if (left.x >= 4) { EXPECT_LT(rgbAt(left - engine::Vec2(3, 0)).sum(), 40) << "the left bar"; }
        if (right.x <= win.w - 4) { EXPECT_LT(rgbAt(right + engine::Vec2(3, 0)).sum(), 40) << "the right bar"; }
        // Every bar button is whole on the screen, and they keep their order from left to right.
        float lastX = -1;
        for (engine::Node* item : menu->getMenu()->getChildren()) {
            if (std::abs(item->getPosition().y - barY) > 1) continue;
            const engine::Rect box = item->getBoundingBox();
            EXPECT_GE(box.minX(), 0) << "a bar button leaves the screen on the left";
            EXPECT_LE(box.maxX(), visible.width) << "a bar button leaves the screen on the right";
            EXPECT_GT(box.midX(), lastX);
            lastX = box.midX();
        }
        EXPECT_GT(lastX, visible.width / 2) << "the buttons were found";
    }
}
