// Read first: what the GL renderer costs the CPU for one frame, drawn into an offscreen
// OpenGL ES 2.0 context (EGL, Mesa). Screens: a level's board at rest (level 5, the
// first without a tutorial overlay), the level map and the main menu. Each frame is the
// director's draw: the scene walk and the renderer's submission. The renderer measures
// the time its frame spent inside the driver's calls (in_driver_us: on Mesa's llvmpipe
// the driver runs on the CPU, in this thread); the time shown is the frame less that,
// so the walk and the renderer's own submission (with_driver_us: the whole draw). The
// wait for the GPU (glFinish) is outside. The same frames drawn to the null renderer
// time the walk alone; the difference is the renderer's own submission. Counters: draw
// calls and quads of a frame. Goals for the level: at most 20 draw calls, at most 100 us
// of the renderer's own submission a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "board/GameLayer.h"
#include "data/UserData.h"
#include "engine/backends/gl/GlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "meta/LevelScene.h"
#include "meta/MainScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/offscreen/OffscreenGl.h"
#include "play/GameScene.h"

namespace {

enum class Screen { Level, Map, Menu };

// A fixed count: the time shown leaves out the driver, which a count chosen by that time
// would run for minutes on a screen that costs the renderer almost nothing.
constexpr int kGlFrames = 3000;

// Nothing on the board moves or waits, and touches are on.
bool boardAtRest(GameLayer* board) {
    if (!board->GetIsTouchEnable() || board->isReshuffling() || board->hasNeedMove() || board->isMoveOn()) return false;
    for (engine::Node* child : board->getChildren())
        if (child->getNumberOfRunningActions() > 0) return false;
    return true;
}

void drawFrames(benchmark::State& state, Screen screen, bool gl) {
    engine::OffscreenGl context(engine::kDesignPixelWidth, engine::kDesignPixelHeight);
    if (gl && !context.ok()) {
        state.SkipWithError("no offscreen OpenGL ES 2.0 context");
        return;
    }
    std::unique_ptr<engine::GlRenderer> renderer = gl ? engine::createGlRenderer() : nullptr;
    {
        engine::HeadlessRunner runner;
        engine::Director& director = engine::Director::shared();
        if (renderer) director.setRenderer(renderer.get());
        UserData::sharedUserData();
        srand48(5);
        if (screen == Screen::Level) {
            UserData::currentLevel = 5;
            director.runWithScene(GameScene::scene());
        } else {
            director.runWithScene(screen == Screen::Map ? LevelScene::scene() : MainScene::scene(0));
        }
        runner.step(120);  // past the opening animations
        if (screen == Screen::Level) {
            GameScene* scene = GameScene::runningGameScene();
            if (!scene || !runner.stepUntil([&] { return boardAtRest(scene->getGameLayer()); }, 30 * 60)) {
                state.SkipWithError("the board did not come to rest");
                return;
            }
            runner.step(60);
        }
        // Timed by hand: the frame's draw less what it spent inside the driver.
        double driverMicros = 0, wholeMicros = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            director.drawScene();
            const double whole =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            const double driver = renderer ? renderer->driverMicrosLastFrame() : 0;
            if (gl) context.finish();
            driverMicros += driver;
            wholeMicros += whole;
            state.SetIterationTime((whole - driver) / 1e6);
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["with_driver_us"] = wholeMicros / frames;
        if (renderer) {
            state.counters["draw_calls"] = renderer->drawCallsLastFrame();
            state.counters["quads"] = renderer->quadsThisFrame();
            state.counters["in_driver_us"] = driverMicros / frames;
        }
        director.setRenderer(nullptr);
    }
}

void BM_GlFrameLevelAtRest(benchmark::State& state) { drawFrames(state, Screen::Level, true); }
void BM_NullFrameLevelAtRest(benchmark::State& state) { drawFrames(state, Screen::Level, false); }
void BM_GlFrameMap(benchmark::State& state) { drawFrames(state, Screen::Map, true); }
void BM_NullFrameMap(benchmark::State& state) { drawFrames(state, Screen::Map, false); }
void BM_GlFrameMenu(benchmark::State& state) { drawFrames(state, Screen::Menu, true); }
void BM_NullFrameMenu(benchmark::State& state) { drawFrames(state, Screen::Menu, false); }

}  // namespace

BENCHMARK(BM_GlFrameLevelAtRest)->Iterations(kGlFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NullFrameLevelAtRest)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlFrameMap)->Iterations(kGlFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NullFrameMap)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlFrameMenu)->Iterations(kGlFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NullFrameMenu)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
