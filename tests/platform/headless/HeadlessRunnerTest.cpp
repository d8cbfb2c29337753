// Read first: the windowless host steps the clock with the frames, delivers
// taps through the real touch path and draws pictures with the software renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/store/SettingsStore.h"
#include "platform/boot/AssetRoot.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(HeadlessRunner, ClockMovesOneStepPerFrame) {
    HeadlessRunner runner;
    Director::shared().runWithScene(Scene::create());
    TimeOfDay t0 = runner.clock().now();
    runner.step(120);
    TimeOfDay t1 = runner.clock().now();
    int64_t us = (t1.sec - t0.sec) * 1000000 + (t1.usec - t0.usec);
    EXPECT_NEAR(us, 2000000, 2);
    EXPECT_EQ(Director::shared().getTotalFrames(), 120u);
    EXPECT_EQ(&Clock::shared(), &runner.clock());
    EXPECT_EQ(&SettingsStore::shared(), &runner.settings());
}

TEST(HeadlessRunner, TapReachesAMenuItem) {
    HeadlessRunner runner;
    Scene* s = Scene::create();
    Director::shared().runWithScene(s);
    int fired = 0;
    MenuItem* item = MenuItem::create([&](Ref*) { ++fired; });
    item->setContentSize(Size(80, 80));
    item->setPosition(100, 700);
    Menu* m = Menu::create(item);
    m->setPosition(0, 0);
    s->addChild(m);
    runner.tap(Vec2(110, 690));
    EXPECT_EQ(fired, 1);
    runner.drag(Vec2(100, 700), Vec2(300, 100));
    EXPECT_EQ(fired, 1);
}

TEST(HeadlessRunner, SoftwareRendererDrawsTheScene) {
    HeadlessRunner::Options o;
    o.software = true;
    o.pixelWidth = 240;
    o.pixelHeight = 400;
    HeadlessRunner runner(o);
    Scene* s = Scene::create();
    Director::shared().runWithScene(s);
    // Red on the lower half of the design area, green over the upper half.
    s->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 480, 400));
    LayerColor* top = LayerColor::create(Color4B(0, 255, 0, 255), 480, 400);
    top->setPosition(0, 400);
    s->addChild(top);
    runner.step();
    Image img = runner.capture();
    ASSERT_EQ(img.width, 240);
    ASSERT_EQ(img.height, 400);
    auto px = [&](int x, int y) { return &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4]; };
    EXPECT_EQ(px(120, 350)[0], 255) << "bottom rows are red";
    EXPECT_EQ(px(120, 350)[1], 0);
    EXPECT_EQ(px(120, 50)[1], 255) << "top rows are green";
    EXPECT_EQ(px(120, 50)[0], 0);
}

TEST(HeadlessRunner, NullRendererHasNoScreenshot) {
    HeadlessRunner runner;
    Director::shared().runWithScene(Scene::create());
    runner.step();
    EXPECT_TRUE(runner.capture().empty());
    EXPECT_FALSE(runner.screenshot("never-written.png"));
}

// Every host keeps the profile in the same file, so a profile written by one
// is read by the others.
TEST(HeadlessRunner, ProfileGoesToTheSharedSettingsFileAndComesBack) {
    testsupport::TempDir data;
    HeadlessRunner::Options o;
    o.dataDir = data.path();
    {
        HeadlessRunner runner(o);
        runner.settings().setIntegerForKey("GOLD", 321);
        runner.settings().flush();
    }
    EXPECT_TRUE(std::filesystem::exists(data.file(kSettingsFileName)));
    HeadlessRunner again(o);
    EXPECT_EQ(again.settings().getIntegerForKey("GOLD"), 321);
}

// The game's pictures and tables are found next to the program (the build
// folder holds assets/ and content/), not through a path compiled in.
TEST(HeadlessRunner, FindsTheGameAssetsNextToTheProgram) {
    HeadlessRunner runner;
    const auto& paths = Assets::shared().searchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(std::filesystem::path(paths[0]).filename(), "assets");
    EXPECT_EQ(std::filesystem::path(paths[1]).filename(), "content");
    EXPECT_TRUE(Assets::shared().exists("CSV/level.csv"));
}

TEST(HeadlessRunner, AnAssetsFolderGivenByHandWins) {
    testsupport::TempDir root;
    root.write("assets/pic.txt", "a");
    root.write("content/CSV/level.csv", "level 1\n");
    HeadlessRunner::Options o;
    o.assetsDir = root.path();
    HeadlessRunner runner(o);
    EXPECT_EQ(Assets::shared().fullPath("pic.txt"), root.file("assets/pic.txt"));
    EXPECT_EQ(Assets::shared().fullPath("CSV/level.csv"), root.file("content/CSV/level.csv"));
}

TEST(HeadlessRunner, TearDownPutsTheSearchPathsBack) {
    Assets::shared().clearSearchPaths();
    Assets::shared().addSearchPath("/nowhere/before");
    { HeadlessRunner runner; }
    ASSERT_EQ(Assets::shared().searchPaths().size(), 1u);
    EXPECT_EQ(Assets::shared().searchPaths()[0], "/nowhere/before");
    Assets::shared().clearSearchPaths();
}

}  // namespace
