// The application object: what launch, background, foreground and teardown do, and in
// which order, seen through a recording host, the recording audio and the store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/OnlineReward.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/store/SettingsStore.h"
#include "host/HostServices.h"
#include "host/MobClickCppDelegate.h"
#include "meta/MainScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "support/GameReset.h"
#include "support/RecordingHostServices.h"
#include "ui/SoundController.h"

using engine::AudioEvent;
using engine::Director;

namespace {

// An app whose first scene is empty, so that launch alone is seen (no level's music).
class BareApp : public GameApp {
protected:
    // Replaces the first scene only; the rest of the launch is still GameApp's own.
    engine::Scene* createFirstScene() override { return engine::Scene::create(); }
};

// A host that also notes, at each life-cycle call, what the engine looked like then.
class SnapshotHost : public RecordingHostServices {
public:
    // The audio belongs to the headless runner and is only borrowed, so the runner has to outlive
    // each life-cycle call that reaches this host.
    explicit SnapshotHost(engine::RecordingAudio* audio) : m_audio(audio) {}
    // The base class records the call first, so names() and calls() work as usual; the snapshot
    // then captures the engine's state while the app is still in the middle of its transition.
    void analyticsBackground() override {
        RecordingHostServices::analyticsBackground();
        snapshot("background");
    }
    void analyticsForeground() override {
        RecordingHostServices::analyticsForeground();
        snapshot("foreground");
    }
    // "what animating=<0|1> paused=<n> resumed=<n>" per call.
    std::vector<std::string> snapshots;

private:
    // The pause and resume counts are totals since the runner was created, not changes since the
    // last snapshot.
    void snapshot(const char* what) {
        snapshots.push_back(std::string(what) + " animating=" + (Director::shared().isAnimating() ? "1" : "0") +
                            " paused=" + std::to_string(m_audio->count(AudioEvent::Kind::PauseMusic)) +
                            " resumed=" + std::to_string(m_audio->count(AudioEvent::Kind::ResumeMusic)));
    }
    engine::RecordingAudio* m_audio;
};

// Prepares an engine, a host and clean singletons but launches nothing. Each test creates its own
// app, so it can store values or install observers before run() reads them.
class AppGameApp : public ::testing::Test {
protected:
    void SetUp() override { start(480, 800); }
    void TearDown() override {
        // The app goes first, because its teardown still uses the singletons, the store and the
        // engine that are taken down after it.
        app.reset();
        // An observer may refer to local variables of the finished test, so it must not stay
        // installed for the next one.
        GameApp::setTeardownObserver(nullptr);
        // The app's teardown frees the singletons; the reset covers a test that ends before it made one.
        testsupport::resetGameSingletons();
        runner.reset();
        HostServices::setShared(nullptr);
    }
    // Can be called again inside a test to begin afresh, possibly with another window size. It
    // takes the old parts down in the same order as TearDown, and the runner has to exist before
    // the host that borrows its audio.
    void start(int w, int h) {
        app.reset();
        runner.reset();
        testsupport::resetGameSingletons();
        engine::HeadlessRunner::Options options;
        options.pixelWidth = w;
        options.pixelHeight = h;
        runner = std::make_unique<engine::HeadlessRunner>(options);
        host = std::make_shared<SnapshotHost>(&runner->audio());
        HostServices::setShared(host);
    }
    engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

    // Members are destroyed in reverse order, so even without TearDown the app would go before the
    // host and the runner.
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<SnapshotHost> host;
    std::unique_ptr<GameApp> app;
};

TEST_F(AppGameApp, LaunchStartsTheAnalyticsThenReportsGameStart) {
    app = std::make_unique<BareApp>();
    ASSERT_TRUE(app->run());

    // Stops the test on a mismatch, since the lines below index the recorded calls.
    ASSERT_EQ(host->names(), (std::vector<std::string>{"analyticsStart", "onEvent"}));
    const RecordingHostServices::Call& start = host->calls()[0];
    ASSERT_EQ(start.args.size(), 2u);
    // The application key is 24 hexadecimal digits; the channel is empty.
    EXPECT_EQ(start.args[0].size(), 24u);
    EXPECT_EQ(start.args[0].find_first_not_of("0123456789abcdefABCDEF"), std::string::npos) << start.args[0];
    EXPECT_EQ(start.args[1], "");
    EXPECT_EQ(host->events(), (std::vector<std::string>{"game_start/game_start/1"}));
}

TEST_F(AppGameApp, LaunchInstallsThePerFrameHook) {
    app = std::make_unique<BareApp>();
    app->run();
    EXPECT_TRUE(MobClickCppDelegate::isMainLoopInstalled());
    EXPECT_EQ(host->frames(), 0);
    runner->step(10);
    // One call a frame, each with the frame's time.
    EXPECT_GE(host->frames(), 9);
    EXPECT_LE(host->frames(), 10);
    EXPECT_NEAR(host->lastFrameTime(), 1.0f / 60, 1e-4);
    // Installing again adds no second hook.
    const int before = host->frames();
    // Five more frames must give exactly five more calls; a second hook would make it ten.
    MobClickCppDelegate::installMainLoop();
    runner->step(5);
    EXPECT_EQ(host->frames() - before, 5);
}

TEST_F(AppGameApp, LaunchLogsTheWindowSizeAndSetsTheFrameRate) {
    engine::LogCapture log;
    // Starts from a different interval, so the 1/60 checked below can only have been set by the
    // launch.
    Director::shared().setAnimationInterval(0.5);
    app = std::make_unique<BareApp>();
    app->run();
    EXPECT_TRUE(log.contains("480.000000,800.000000"));
    EXPECT_DOUBLE_EQ(Director::shared().getAnimationInterval(), 1.0 / 60);
}

// The level ends up as the larger of 11 and the stored one: nothing, 0, 1 and -3 all become 11,
// while 12 and 40 stay as they are.
TEST_F(AppGameApp, RatingPromptLevelIsSeededToElevenUnlessLater) {
    struct Case {
        bool present;
        int stored;
        int expected;
    };
    const Case cases[] = {{false, 0, 11}, {true, 0, 11},  {true, 1, 11}, {true, 11, 11},
                          {true, 12, 12}, {true, 40, 40}, {true, -3, 11}};
    for (const Case& c : cases) {
        start(480, 800);
        // Must come before the launch, which is when the stored level is examined.
        if (c.present) store().setIntegerForKey(UserData::kRateLevelKey, c.stored);
        app = std::make_unique<BareApp>();
        app->run();
        // The default of -1 appears in no expected result, so a key that was never written would
        // fail the check.
        EXPECT_EQ(store().getIntegerForKey(UserData::kRateLevelKey, -1), c.expected)
            << "stored " << (c.present ? std::to_string(c.stored) : "nothing");
    }
}

TEST_F(AppGameApp, MusicIsPreloadedButNotStarted) {
    app = std::make_unique<BareApp>();
    app->run();
    // A few frames give a delayed start of the music the chance to show itself.
    runner->step(3);
    EXPECT_EQ(runner->audio().count(AudioEvent::Kind::PreloadMusic, "sound/bg.mp3"), 1);
    EXPECT_EQ(runner->audio().count(AudioEvent::Kind::PlayMusic), 0);
    EXPECT_FALSE(runner->audio().isBackgroundMusicPlaying());
}

TEST_F(AppGameApp, OnlineTimeCounterStartsFromTheStoredValue) {
    store().setIntegerForKey("ONLINE_TIMES", 3600);
    app = std::make_unique<BareApp>();
    app->run();
    EXPECT_EQ(OnlineReward::times, 3600);
    // 61 frames at 60 a second are just over one second, enough for a single tick: 3600 becomes
    // 3601.
    runner->step(61);
    EXPECT_EQ(OnlineReward::times, 3601);
}

TEST_F(AppGameApp, TutorialScriptIsLoadedAtLaunch) {
    // The table has to be empty beforehand, or the check after the launch would prove nothing.
    ASSERT_FALSE(TutorialData::shareTutorialData()->isTutorial(1));
    app = std::make_unique<BareApp>();
    app->run();
    // The shipped script opens level 1 with a tutorial.
    EXPECT_TRUE(TutorialData::shareTutorialData()->isTutorial(1));
}

TEST_F(AppGameApp, LaunchOpensTheMainMenu) {
    UserData::sharedUserData();
    app = std::make_unique<GameApp>();
    app->run();
    runner->step(2);
    engine::Scene* running = Director::shared().getRunningScene();
    ASSERT_NE(running, nullptr);
    // Guards the access to the first child on the next line.
    ASSERT_EQ(running->getChildrenCount(), 1);
    EXPECT_NE(dynamic_cast<MainScene*>(running->getChildren()[0]), nullptr);
    EXPECT_EQ(GameScene::runningGameScene(), nullptr);
    // The menu starts the music when it enters.
    EXPECT_EQ(runner->audio().count(AudioEvent::Kind::PlayMusic, "sound/bg.mp3"), 1);
}

TEST_F(AppGameApp, AStartLevelRunsThatLevelsGameSceneInstead) {
    UserData::sharedUserData();
    // The start level is static and read during the launch, so it is set before run() and put back
    // to 0 right after it; otherwise later apps would open level 3 as well.
    GameApp::setStartLevel(3);
    app = std::make_unique<GameApp>();
    app->run();
    GameApp::setStartLevel(0);
    runner->step(2);
    GameScene* scene = GameScene::runningGameScene();
    ASSERT_NE(scene, nullptr);
    // The label shows what the player sees and the layer's parameters what is being played; both
    // must agree on the level.
    EXPECT_EQ(scene->snapshot().levelLabel->getString(), "3");
    EXPECT_EQ(scene->getGameLayer()->getLevelParams().level, 3);
    EXPECT_EQ(scene->getTag(), GameScene::kSceneTag);
    // Another static value that would carry over into the following tests.
    UserData::currentLevel = 1;
}

TEST_F(AppGameApp, BackgroundReportsFirstThenStopsDrawingThenPausesMusic) {
    app = std::make_unique<BareApp>();
    app->run();
    // The bare app plays nothing by itself, so music is started here to give the background step
    // something to pause.
    SoundController::shareSoundController()->backgroundSound(SoundController::kMainMusic, true);
    ASSERT_TRUE(runner->audio().isBackgroundMusicPlaying());
    ASSERT_TRUE(Director::shared().isAnimating());

    app->applicationDidEnterBackground();
    // When the SDK heard of it, the director still ran and the music still played.
    EXPECT_EQ(host->snapshots, (std::vector<std::string>{"background animating=1 paused=0 resumed=0"}));
    EXPECT_FALSE(Director::shared().isAnimating());
    EXPECT_EQ(runner->audio().count(AudioEvent::Kind::PauseMusic), 1);
    EXPECT_FALSE(runner->audio().isBackgroundMusicPlaying());
}

TEST_F(AppGameApp, ForegroundResumesMusicOnlyWhenTheMusicSwitchIsOn) {
    for (bool musicOn : {true, false}) {
        start(480, 800);
        // The switch is on while the music starts and takes the tested value only once the app is
        // in the background. The outcome thus depends on the switch as it stands on return, not on
        // how it stood at launch.
        UserData::sharedUserData()->SetIsMusicOn(true);
        app = std::make_unique<BareApp>();
        app->run();
        SoundController::shareSoundController()->backgroundSound(SoundController::kMainMusic, true);
        app->applicationDidEnterBackground();
        UserData::sharedUserData()->SetIsMusicOn(musicOn);

        app->applicationWillEnterForeground();
        // The director runs again before the SDK hears of it; the music comes after.
        EXPECT_EQ(host->snapshots.back(), "foreground animating=1 paused=1 resumed=0") << "music on " << musicOn;
        EXPECT_TRUE(Director::shared().isAnimating());
        // With the switch off the music stays paused, although it was playing before the app went
        // to the background.
        EXPECT_EQ(runner->audio().count(AudioEvent::Kind::ResumeMusic), musicOn ? 1 : 0) << "music on " << musicOn;
        EXPECT_EQ(runner->audio().isBackgroundMusicPlaying(), musicOn);
    }
}

TEST_F(AppGameApp, TeardownSavesTheOnlineTimeThenFreesTheSingletonsInOrder) {
    app = std::make_unique<BareApp>();
    app->run();
    runner->step(125);  // two ticks of the online-time counter
    // Kept in a local so that it can be compared with the stored value and with the counter after
    // the teardown.
    const int counted = OnlineReward::times;
    ASSERT_GE(counted, 2);

    std::vector<std::string> steps;
    std::vector<int> storedAtStep;
    // Notes the name of each step along with the online time in the store at that moment. The
    // first entry must already hold the counted value, which proves that the time was saved before
    // a singleton was freed.
    GameApp::setTeardownObserver([&](const char* step) {
        steps.push_back(step);
        storedAtStep.push_back(engine::SettingsStore::shared().getIntegerForKey("ONLINE_TIMES", -1));
    });
    // Destroying the app is what runs the teardown, so the observer has to be installed by now.
    app.reset();
    EXPECT_EQ(steps, (std::vector<std::string>{"OnlineReward::saveData", "OnlineReward", "UserData", "TutorialData",
                                               "LevelData", "BuyGoldData"}));
    ASSERT_FALSE(storedAtStep.empty());
    EXPECT_EQ(storedAtStep.front(), counted);
    // The counter's timer went with it: more frames count nothing.
    runner->step(120);
    EXPECT_EQ(OnlineReward::times, counted);
    // The tutorial table was freed: a new one is empty until loaded.
    EXPECT_FALSE(TutorialData::shareTutorialData()->isTutorial(1));
}

// A window size in pixels with the policy it should lead to and the visible area that results, in
// design units.
struct PolicyCase {
    int w, h;
    Director::ResolutionPolicy policy;
    float visibleW, visibleH;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class AppGameAppPolicy : public AppGameApp, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(AppGameAppPolicy, DesignResolutionFollowsTheWindowShape) {
    const PolicyCase c = GetParam();
    // Replaces the 480 x 800 engine that SetUp made with one of the case's size.
    start(c.w, c.h);
    // Something else first, so that only the launch can set it right.
    Director::shared().setDesignResolutionSize(100, 100,
                                               c.policy == Director::ResolutionPolicy::FixedWidth
                                                   ? Director::ResolutionPolicy::FixedHeight
                                                   : Director::ResolutionPolicy::FixedWidth);
    app = std::make_unique<BareApp>();
    app->run();
    // Checks the pure choice of policy first and then what the launch really applied to the
    // director.
    EXPECT_EQ(GameApp::policyForFrame(static_cast<float>(c.w), static_cast<float>(c.h)), c.policy);
    EXPECT_EQ(Director::shared().getResolutionPolicy(), c.policy);
    // For 720 x 1280 the fixed width gives a scale of 720 / 480 = 1.5 and a height of 1280 / 1.5 =
    // 853.33. For 768 x 1024 the fixed height gives 1024 / 800 = 1.28 and a width of 600.
    EXPECT_NEAR(Director::shared().getVisibleSize().width, c.visibleW, 0.01);
    EXPECT_NEAR(Director::shared().getVisibleSize().height, c.visibleH, 0.01);
}

// The design shape is 480 x 800, so a window 600 wide matches it at a height of 1000. The last two
// cases sit one pixel on either side: 1001 fixes the width and shows 800.8 units of height, 999
// fixes the height and shows about 480.48 units of width. An exact match, as in the first case,
// counts as fixed width.
INSTANTIATE_TEST_SUITE_P(
    Screens, AppGameAppPolicy,
    ::testing::Values(PolicyCase{480, 800, Director::ResolutionPolicy::FixedWidth, 480, 800},
                      PolicyCase{720, 1280, Director::ResolutionPolicy::FixedWidth, 480, 1280.0f / 1.5f},
                      PolicyCase{768, 1024, Director::ResolutionPolicy::FixedHeight, 600, 800},
                      PolicyCase{600, 1001, Director::ResolutionPolicy::FixedWidth, 480, 1001.0f * 480 / 600},
                      PolicyCase{600, 999, Director::ResolutionPolicy::FixedHeight, 600.0f * 800 / 999, 800}));

}  // namespace
