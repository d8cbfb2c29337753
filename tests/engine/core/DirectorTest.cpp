// Read first: the design resolution policy, the scene stack with its fade,
// and notifications that stop when their node leaves the stage.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Renderer.h"

using namespace engine;
using Policy = Director::ResolutionPolicy;

namespace {

struct ScreenCase {
    float w, h;
    Policy policy;
    float visibleW, visibleH;
};

class EngineResolution : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

// One design axis stays fixed and the other follows the window's shape. At 720 x 1280 the width is
// fixed, the scale is 720 / 480 = 1.5 and the visible height 1280 / 1.5 = 853.333. At 768 x 1024
// the height is fixed, the scale is 1024 / 800 = 1.28 and the visible width 768 / 1.28 = 600.
TEST_P(EngineResolution, PolicyAndVisibleSize) {
    const ScreenCase& c = GetParam();
    auto& d = Director::shared();
    d.setFrameSize(c.w, c.h);
    Policy p = Director::portraitPolicyFor(d.getFrameSize(), Size(480, 800));
    EXPECT_EQ(p, c.policy);
    d.setDesignResolutionSize(480, 800, p);
    EXPECT_NEAR(d.getVisibleSize().width, c.visibleW, 0.01);
    EXPECT_NEAR(d.getVisibleSize().height, c.visibleH, 0.01);
    EXPECT_EQ(d.getVisibleOrigin(), Vec2(0, 0));
    EXPECT_EQ(d.getWinSize(), d.getVisibleSize());
    // The bottom-left pixel row maps to design y = 0, the top-right corner to the visible size.
    Vec2 topRight = d.convertToGL(Vec2(c.w, 0));
    EXPECT_NEAR(topRight.x, c.visibleW, 0.01);
    EXPECT_NEAR(topRight.y, c.visibleH, 0.01);
    // Window y grows downwards and design y upwards, so the window's full height maps to 0.
    EXPECT_NEAR(d.convertToGL(Vec2(0, c.h)).y, 0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, EngineResolution,
                         ::testing::Values(ScreenCase{480, 800, Policy::FixedWidth, 480, 800},
                                           ScreenCase{720, 1280, Policy::FixedWidth, 480, 853.333f},
                                           ScreenCase{768, 1024, Policy::FixedHeight, 600, 800},
                                           ScreenCase{1080, 1920, Policy::FixedWidth, 480, 853.333f},
                                           ScreenCase{600, 800, Policy::FixedHeight, 600, 800}));

// A scene that writes what happens to it into a shared journal.
class JournalScene : public Scene {
public:
    // The journal is set before the scene is handed out, because every lifecycle method and the
    // destructor write through it without a null check. The scene only borrows the vector, which
    // must outlive it.
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        auto* s = new JournalScene();
        s->init();
        s->_name = name;
        s->_journal = journal;
        s->autorelease();
        return s;
    }
    // Each override writes its line before calling the base, so anything the base call sets off is
    // journalled after it.
    void onEnter() override {
        _journal->push_back(_name + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        _journal->push_back(_name + ".shown");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        _journal->push_back(_name + ".leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        _journal->push_back(_name + ".exit");
        Scene::onExit();
    }
    ~JournalScene() override { _journal->push_back(_name + ".freed"); }

private:
    std::string _name;
    std::vector<std::string>* _journal = nullptr;
};

using Journal = std::vector<std::string>;

class EngineSceneStack : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Ends the empty scene the base fixture started, so that menu is the bottom of the stack
        // and one push gives a size of 2. Tests here use menu, not the inherited scene.
        Director::shared().end();
        menu = JournalScene::create("menu", &journal);
        Director::shared().runWithScene(menu);
        // Drops the lines from menu's own start, so each expected journal begins with what the
        // test does.
        journal.clear();
    }
    // The base goes first: ending the director and draining the pool frees scenes whose
    // destructors still write to the journal. It is a member of this class, so it is alive here
    // but is destroyed before the base class's members.
    void TearDown() override {
        EngineTest::TearDown();
        journal.clear();
    }
    Journal journal;
    JournalScene* menu = nullptr;
};

// A fade of 0.2 s takes 12 frames of a sixtieth of a second. After 1 + 10 steps menu is still the
// running scene, and the twelfth step makes the swap. In between both scenes are live: map has
// entered, but menu has not yet exited.
TEST_F(EngineSceneStack, FadeSwapsScenesAfterAFifthOfASecond) {
    auto& d = Director::shared();
    JournalScene* map = JournalScene::create("map", &journal);
    uint64_t start = frame();
    d.replaceSceneWithFade(map, 0.2f);
    step();
    EXPECT_EQ(journal, (Journal{"menu.leaving", "map.enter"})) << "the new scene enters when the fade starts";
    EXPECT_TRUE(d.isFading());
    EXPECT_EQ(d.getRunningScene(), menu);
    EXPECT_TRUE(map->isRunning());
    step(10);
    EXPECT_EQ(d.getRunningScene(), menu) << "frame " << frame() - start;
    step(1);
    EXPECT_EQ(frame() - start, 12u);
    EXPECT_EQ(d.getRunningScene(), map);
    EXPECT_FALSE(d.isFading());
    // The old scene is released last, after the new one has been told it is shown, so menu must
    // not be touched from here on.
    EXPECT_EQ(journal, (Journal{"menu.leaving", "map.enter", "menu.exit", "map.shown", "menu.freed"}));
}

TEST_F(EngineSceneStack, FadeDrawsDarkInTheMiddle) {
    RecordingRenderer r;
    auto& d = Director::shared();
    d.setRenderer(&r);
    d.replaceSceneWithFade(JournalScene::create("map", &journal), 0.2f);
    step(12);
    // The renderer is a local, so it is detached before it goes out of scope, and ahead of the
    // ASSERT, which would leave the test early.
    d.setRenderer(nullptr);
    ASSERT_EQ(r.fills.size(), 11u);  // the last step ends the fade before drawing
    EXPECT_LT(r.fills.front().color.a, 60);
    // Index 5 is the sixth of 12 frames, the middle of the fade, where the cover is opaque. If the
    // ramp is linear, the frames next to either end have about 255 / 6 = 42, below the limit of
    // 60.
    EXPECT_EQ(r.fills[5].color.a, 255);
    EXPECT_LT(r.fills.back().color.a, 60);
}

// Without a fade the old scene exits before the new one enters. There is no menu.freed after the
// push because the stack still holds menu; after the pop, pause is freed once menu is shown again.
TEST_F(EngineSceneStack, PushKeepsTheSceneAndPopBringsItBack) {
    auto& d = Director::shared();
    JournalScene* pause = JournalScene::create("pause", &journal);
    d.pushScene(pause);
    step();
    EXPECT_EQ(d.getRunningScene(), pause);
    EXPECT_EQ(d.sceneStackSize(), 2);
    EXPECT_FALSE(menu->isRunning());
    EXPECT_EQ(journal, (Journal{"menu.leaving", "menu.exit", "pause.enter", "pause.shown"}));
    journal.clear();
    d.popScene();
    step();
    EXPECT_EQ(d.getRunningScene(), menu);
    EXPECT_TRUE(menu->isRunning());
    EXPECT_EQ(journal, (Journal{"pause.leaving", "pause.exit", "menu.enter", "menu.shown", "pause.freed"}));
}

TEST_F(EngineSceneStack, ReplaceWithoutFadeCleansUpTheOldScene) {
    auto& d = Director::shared();
    int ticks = 0;
    menu->schedule([&](float) { ++ticks; }, "tick");
    JournalScene* game = JournalScene::create("game", &journal);
    // The replacement is only asked for here and happens in the next step, before that step runs
    // timers, which is why ticks stays 0.
    d.replaceScene(game);
    step();
    EXPECT_EQ(d.getRunningScene(), game);
    EXPECT_EQ(journal, (Journal{"menu.leaving", "menu.exit", "game.enter", "game.shown", "menu.freed"}));
    EXPECT_EQ(ticks, 0) << "the old scene's timers never ran after it left";
}

TEST_F(EngineSceneStack, PushThroughAFadeKeepsTheCoveredSceneForThePop) {
    auto& d = Director::shared();
    int ticks = 0;
    menu->schedule([&](float) { ++ticks; }, "tick");
    JournalScene* pause = JournalScene::create("pause", &journal);
    d.pushSceneWithFade(pause, 0.2f);
    step();
    EXPECT_EQ(journal, (Journal{"menu.leaving", "pause.enter"}));
    EXPECT_EQ(d.getRunningScene(), menu);
    step(11);
    EXPECT_EQ(d.getRunningScene(), pause);
    EXPECT_EQ(d.sceneStackSize(), 2);
    EXPECT_FALSE(menu->isRunning());
    EXPECT_EQ(journal, (Journal{"menu.leaving", "pause.enter", "menu.exit", "pause.shown"})) << "nothing is freed";
    // Menu is still running during the fade and may tick then, so the count is taken only once the
    // fade is over and menu is covered.
    const int ticksWhileCovered = ticks;
    step(30);
    EXPECT_EQ(ticks, ticksWhileCovered) << "the covered scene's timers wait";

    journal.clear();
    d.popScene();
    step();
    EXPECT_EQ(d.getRunningScene(), menu);
    EXPECT_EQ(journal, (Journal{"pause.leaving", "pause.exit", "menu.enter", "menu.shown", "pause.freed"}));
    // One more step is needed: the pop's own step brings menu back, and this one gives its timer a
    // full frame to run in.
    step();
    EXPECT_GT(ticks, ticksWhileCovered) << "and run again once it is uncovered";
}

TEST_F(EngineSceneStack, ReplacingAllScenesDropsThePausedOneBelowToo) {
    auto& d = Director::shared();
    JournalScene* pause = JournalScene::create("pause", &journal);
    d.pushScene(pause);
    step();
    journal.clear();
    d.replaceAllScenesWithFade(JournalScene::create("map", &journal), 0.2f);
    step(12);
    EXPECT_EQ(d.sceneStackSize(), 1);
    // Menu is freed without a second menu.exit, since it already exited when pause covered it. It
    // goes at the swap, while pause, the scene being faded out, is freed last.
    EXPECT_EQ(journal, (Journal{"pause.leaving", "map.enter", "pause.exit", "menu.freed", "map.shown", "pause.freed"}));
    d.popScene();  // the last scene: the game ends rather than showing the old menu
    step();
    EXPECT_TRUE(d.hasEnded());
}

// The frame counter stands still while stopped even though stepFrame is still called, and it
// resumes from the same value without catching up.
TEST_F(EngineSceneStack, AnimationStopsAndStarts) {
    auto& d = Director::shared();
    uint64_t f = frame();
    d.stopAnimation();
    step(5);
    EXPECT_EQ(frame(), f);
    d.startAnimation();
    step(5);
    EXPECT_EQ(frame(), f + 5);
}

TEST_F(EngineTest, NotificationsStopWhenTheObserverLeavesTheStage) {
    auto& nc = NotificationCenter::shared();
    Node* screen = Node::create();
    // Holds a reference of the test's own, so the node is still alive for hasObserver after its
    // parent lets go of it.
    Ptr<Node> keep(screen);
    scene->addChild(screen);
    std::vector<intptr_t> got;
    nc.addObserver(screen, "GoldValueChanged", [&](intptr_t v) { got.push_back(v); });
    nc.addObserver(screen, "GoldValueChanged", [&](intptr_t) { got.push_back(-1); });  // duplicate: ignored
    nc.postNotification("GoldValueChanged", 25);
    nc.postNotification("LivesValueChanged");
    EXPECT_EQ(got, (std::vector<intptr_t>{25}));
    // Leaving the running scene is what unregisters the observer; the test never removes it
    // itself.
    screen->removeFromParent();
    EXPECT_FALSE(nc.hasObserver(screen, "GoldValueChanged"));
    nc.postNotification("GoldValueChanged", 5);
    EXPECT_EQ(got, (std::vector<intptr_t>{25}));
}

TEST_F(EngineTest, ObserverMayRemoveItselfAndOthersWhilePosted) {
    auto& nc = NotificationCenter::shared();
    int a = 0, b = 0;
    int ta = 0, tb = 0;
    // The addresses of ta and tb serve only as observer keys. The callback removes itself first
    // and then goes on using its captures, so it must stay alive until it returns. It also removes
    // tb, which was registered later and has not been called yet in this post, so b stays 0. The
    // second post finds nobody, so a stays 1.
    nc.addObserver(&ta, "GoldLayerClose", [&](intptr_t) {
        ++a;
        nc.removeAllObservers(&ta);
        nc.removeAllObservers(&tb);
    });
    nc.addObserver(&tb, "GoldLayerClose", [&](intptr_t) { ++b; });
    nc.postNotification("GoldLayerClose");
    nc.postNotification("GoldLayerClose");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(nc.observerCount(), 0);
}

}  // namespace

// A portrait game on a landscape window shows the whole design as large as it
// fits, centred; touches map to it. A window resized later keeps the rectangle
// the screens were laid out for and fits it the same way.
struct FitCase {
    const char* name;
    float layoutW, layoutH;  // the window the screens were laid out for
    float w, h;              // the window now
    float visibleW, visibleH;
    float scale, offsetX, offsetY;
};

class EngineFit : public EngineTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(EngineFit, TheVisibleRectangleIsShownWholeAndCentredAndTouchesMapToIt) {
    const FitCase& c = GetParam();
    auto& d = Director::shared();
    // The order matters: the policy and visible size are settled for the layout window, and the
    // later setFrameSize may change only the scale and offset.
    d.setFrameSize(c.layoutW, c.layoutH);
    d.setDesignResolutionSize(480, 800, Director::portraitPolicyFor(Size(c.layoutW, c.layoutH), Size(480, 800)));
    d.setFrameSize(c.w, c.h);
    EXPECT_NEAR(d.getVisibleSize().width, c.visibleW, 0.01);
    EXPECT_NEAR(d.getVisibleSize().height, c.visibleH, 0.01);
    EXPECT_NEAR(d.getContentScale(), c.scale, 1e-4);
    EXPECT_NEAR(d.getPixelOffset().x, c.offsetX, 0.01);
    EXPECT_NEAR(d.getPixelOffset().y, c.offsetY, 0.01);
    // The window's centre is the visible centre; the visible corners sit inside the bars.
    const Vec2 centre = d.convertToGL(Vec2(c.w / 2, c.h / 2));
    EXPECT_NEAR(centre.x, c.visibleW / 2, 0.01);
    EXPECT_NEAR(centre.y, c.visibleH / 2, 0.01);
    // Window y runs down from the top, so the lower edge of the picture is at h - offsetY and the
    // upper edge at offsetY.
    const Vec2 bottomLeft = d.convertToGL(Vec2(c.offsetX, c.h - c.offsetY));
    EXPECT_NEAR(bottomLeft.x, 0, 0.01);
    EXPECT_NEAR(bottomLeft.y, 0, 0.01);
    const Vec2 topRight = d.convertToGL(Vec2(c.w - c.offsetX, c.offsetY));
    EXPECT_NEAR(topRight.x, c.visibleW, 0.01);
    EXPECT_NEAR(topRight.y, c.visibleH, 0.01);
    // The point lies inside every case's visible size, and going to window coordinates and back
    // must return it.
    const Vec2 back = d.convertToUI(Vec2(100, 700));
    EXPECT_NEAR(d.convertToGL(back).x, 100, 0.01);
    EXPECT_NEAR(d.convertToGL(back).y, 700, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EngineFit,
    ::testing::Values(FitCase{"landscape 1024x768", 1024, 768, 1024, 768, 480, 800, 0.96f, 281.6f, 0},
                      FitCase{"landscape 1280x1024", 1280, 1024, 1280, 1024, 480, 800, 1.28f, 332.8f, 0},
                      FitCase{"square", 800, 800, 800, 800, 800, 800, 1, 0,
                              0},  // not landscape: fixed height, as before
                      FitCase{"portrait resized to 900x700", 480, 800, 900, 700, 480, 800, 0.875f, 240, 0},
                      FitCase{"portrait resized taller", 480, 800, 500, 980, 480, 800, 500.f / 480, 0, 73.333f},
                      FitCase{"tall phone resized wider", 720, 1280, 1000, 1280, 480, 853.333f, 1.5f, 140, 0},
                      FitCase{"fullscreen after a small window", 480, 800, 1280, 1024, 480, 800, 1.28f, 332.8f, 0}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so "landscape 1024x768"
        // becomes landscape_1024x768. The cast is needed because isalnum is undefined for negative
        // char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });
