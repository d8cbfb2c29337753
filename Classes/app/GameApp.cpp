// GameApp: the launch, background, foreground and teardown steps, in their order.
#include "app/GameApp.h"

#include "data/LevelData.h"
#include "data/OnlineReward.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "host/MobClickCpp.h"
#include "host/MobClickCppDelegate.h"
#include "host/OpJni.h"
#include "meta/MainScene.h"
#include "play/GameScene.h"
#include "store/BuyGoldData.h"
#include "store/TaskData.h"

#ifndef FF_ANALYTICS_APP_KEY
#error "FF_ANALYTICS_APP_KEY must be defined by the build"
#endif

namespace {

// A function-local static exists from its first use, whatever the order of static initialisation;
// the returned reference lets setTeardownObserver replace it.
GameApp::TeardownObserver& teardownObserver() {
    static GameApp::TeardownObserver observer;
    return observer;
}

// An empty std::function throws when called, so a run without an observer must stop at this test.
void teardownStep(const char* step) {
    if (teardownObserver()) teardownObserver()(step);
}

}  // namespace

GameApp::GameApp() = default;

// saveData comes before destroyInstance, so the online time is written out before its singleton
// goes. Each name is reported only after its step has returned.
GameApp::~GameApp() {
    OnlineReward::saveData();
    teardownStep("OnlineReward::saveData");
    OnlineReward::destroyInstance();
    teardownStep("OnlineReward");
    UserData::destroyInstance();
    teardownStep("UserData");
    TutorialData::destroyInstance();
    teardownStep("TutorialData");
    LevelData::destroyInstance();
    teardownStep("LevelData");
    BuyGoldData::destroyInstance();
    teardownStep("BuyGoldData");
}

void GameApp::setTeardownObserver(TeardownObserver observer) { teardownObserver() = std::move(observer); }

// The cross products compare the window's shape with the design's: 480 x 800 gives exactly 0 and
// 480 x 854 about 0.11, both FixedWidth, while 768 x 1024 gives about -0.33 and FixedHeight. A
// width of zero or less skips the division and also ends in FixedHeight.
engine::Director::ResolutionPolicy GameApp::policyForFrame(float w, float h) {
    // (h * 480 - w * 800) / (w * 480) >= 0: at least as tall as 5:3.
    if (w > 0 && (h * kDesignWidth - w * kDesignHeight) / (w * kDesignWidth) >= 0)
        return engine::Director::ResolutionPolicy::FixedWidth;
    return engine::Director::ResolutionPolicy::FixedHeight;
}

namespace {
// Zero and negative values alike mean no start level. It is read when the first scene is built, so
// it must be set before launch.
int g_startLevel = 0;
}

void GameApp::setStartLevel(int level) { g_startLevel = level; }

engine::Scene* GameApp::createFirstScene() {
    if (g_startLevel > 0) {
        // GameScene::scene() takes no level number, so the level is put in UserData first.
        UserData::currentLevel = g_startLevel;
        // A level that cannot be played is refused (its line says why): the main menu instead.
        if (engine::Scene* level = GameScene::scene()) return level;
    }
    return MainScene::scene(1);
}

bool GameApp::applicationDidFinishLaunching() {
    MobClickCppDelegate::installMainLoop();
    MobClickCpp::doNotCallItFromYourCode(FF_ANALYTICS_APP_KEY, "");

    engine::Director& director = engine::Director::shared();
    director.setAnimationInterval(engine::kFixedStep);

    const engine::Size frame = director.getFrameSize();
    engine::log("%f,%f", frame.width, frame.height);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, policyForFrame(frame.width, frame.height));

    engine::SettingsStore& settings = engine::SettingsStore::shared();
    // A missing key reads as 0, so a first launch stores 11; a stored 5 is raised to 11 as well,
    // while 15 is left alone and nothing is flushed.
    if (settings.getIntegerForKey(kRateLevelKey, 0) <= kFirstRateLevel) {
        settings.setIntegerForKey(kRateLevelKey, kFirstRateLevel);
        settings.flush();
    }

    engine::Audio::shared().preloadBackgroundMusic(kMusicFile);

    if (engine::Scene* first = createFirstScene()) director.runWithScene(first);

    OnlineReward::shareOnlineReward();
    OnlineReward::startTimer();
    // The unlimited-lives window is checked once a second for the whole run.
    TaskData::shareTaskData()->startLimitTimer();
    OpJni::onEvent("game_start", "game_start", 1);
    TutorialData::shareTutorialData()->loadTutorialData();
    return true;
}

void GameApp::applicationDidEnterBackground() {
    MobClickCpp::applicationDidEnterBackground();
    engine::Director::shared().stopAnimation();
    engine::Audio::shared().pauseBackgroundMusic();
    // A phone may end a process in the background without another call.
    UserData::sharedUserData()->commitNow();
}

void GameApp::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    MobClickCpp::applicationWillEnterForeground();
    // Going to the background pauses the music whatever the setting, so the player's choice is
    // asked here before it resumes.
    if (UserData::sharedUserData()->GetIsMusicOn()) engine::Audio::shared().resumeBackgroundMusic();
}
