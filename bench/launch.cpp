// Read first: launch to the first drawn frame of the main menu, cold: every picture,
// atlas and table is read and decoded again (the caches are emptied before each run),
// and the frame is drawn by the software renderer. Target: at most 150 ms.
// A second benchmark does the same from the menu's play button to the first drawn frame
// of the level map (230 nodes on 24 pages), warm.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameApp.h"
#include "data/LevelData.h"
#include "data/OnlineReward.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "meta/LevelScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "ui/SoundController.h"

namespace {

void coldCaches() {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::LabelBMFont::purgeFontCache();
    OnlineReward::destroyInstance();
    UserData::destroyInstance();
    TutorialData::destroyInstance();
    LevelData::destroyInstance();
    SoundController::resetState();
}

engine::HeadlessRunner::Options softwareScreen() {
    engine::HeadlessRunner::Options options;
    options.software = true;
    return options;
}

}  // namespace

static void BM_LaunchToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto runner = std::make_unique<engine::HeadlessRunner>(softwareScreen());
        coldCaches();
        state.ResumeTiming();
        {
            GameApp app;
            app.run();
            runner->step();  // the first frame, drawn
            state.PauseTiming();
        }
        runner.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_MenuToFirstMapFrame(benchmark::State& state) {
    engine::HeadlessRunner runner(softwareScreen());
    coldCaches();
    UserData::sharedUserData()->SetUnlockLevel(120);
    for (auto _ : state) {
        UserData::currentLevel = 0;
        engine::Director::shared().replaceScene(LevelScene::scene());
        runner.step();
    }
}
BENCHMARK(BM_MenuToFirstMapFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
