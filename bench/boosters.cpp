// Benchmarks of the boosters: the frame in which the finger lifts and a booster starts its
// effect (the touch dispatched, the board operation, the scene's and board's update, the
// actions and the draw), for each of the five, on a game scene of a shipped level. The
// scene decodes the effect pictures when it is built, so these frames must decode none:
// a frame that adds a texture to the cache stops the benchmark with an error.
// The timed frames are measured in the thread's CPU time, so that a busy machine that
// preempts the benchmark does not count against the frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/store/SettingsStore.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "play/PropsSprite.h"

using engine::Vec2;

namespace {

// This thread's CPU time in seconds.
double cpuNow() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

struct SceneBench {
    engine::HeadlessRunner runner;
    GameScene* scene = nullptr;
    GameLayer* board = nullptr;
    int level = 1;

    // `paid`: the player owns no booster and pays for each with coins.
    explicit SceneBench(int lv, engine::HeadlessRunner::Options options = {}, bool paid = false)
        : runner(options), level(lv) {
        UserData* user = UserData::sharedUserData();
        user->SetUnlockLevel(230);
        for (int item = 2; item <= 5; ++item) {
            user->SetPropCnt(item, paid ? 0 : 1000000);
            if (paid) user->SetIsGivedTool(item, 2);  // the two free ones were given long ago
        }
        if (paid) user->SetUserGold(2000000000);
        UserData::currentLevel = level;
        engine::Director::shared().runWithScene(GameScene::scene());
        runner.step();
        settleNew();
    }

    // A new game scene of the level (a booster may have ended the last one), at rest.
    void fresh(long seed) {
        srand48(seed);
        UserData::currentLevel = level;
        engine::Director::shared().replaceScene(GameScene::scene());
        runner.step();
        settleNew();
    }

    void settleNew() {
        scene = GameScene::runningGameScene();
        board = scene->getGameLayer();
        scene->setInputBlocked(false);
        settle();
    }

    // Long enough for every effect and the cascades after it, then until touches are back.
    void settle() {
        runner.step(360);
        runner.stepUntil([&] { return board->GetIsTouchEnable() && !board->hasNeedMove() && !board->isMoveOn(); },
                         6000);
        runner.step(2);
    }

    Vec2 buttonPoint(PropsSprite* button) {
        for (float y = 0; y < 300; y += 4)
            for (float x = 0; x < 480; x += 4)
                if (scene->fruitOfPoint(Vec2(x, y)) == button) return Vec2(x, y);
        return Vec2(-1, -1);
    }

    // A cell the booster accepts: a fruit that counts toward a target serves all five.
    bool targetCell(int& row, int& col) {
        for (row = 1; row < 7; ++row)
            for (col = 1; col < 7; ++col)
                if (FruitSprite* p = board->fruitAt(row, col);
                    p && p->getFruitType() == FRUIT_NORMAL && board->isTarget(p))
                    return true;
        return false;
    }
};

void BM_FrameStartingBooster(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    // Level 13 asks for two fruit colours, so the juicer and the kettle find targets.
    SceneBench bench(13);
    const Vec2 press = bench.buttonPoint(bench.scene->getPropsButton(type));
    const Vec2 aimOffset = type == PROPS_SNOWMAN ? Vec2(0, -20) : Vec2(-30, 85);
    int decoded = 0;
    long seed = 1;
    for (auto _ : state) {
        bench.fresh(seed++);
        PropsSprite* button = bench.scene->getPropsButton(type);
        if (type == PROPS_SNOWMAN)
            for (int i = 0; i < 15; ++i) bench.scene->updateStrawMan();
        int row = 0, col = 0;
        if (!bench.targetCell(row, col)) {
            state.SkipWithError("no target fruit on the board");
            return;
        }
        const Vec2 finger = bench.board->convertToWorldSpace(bench.board->positionOfItem(row, col)) - aimOffset;
        bench.runner.touchDown(press);
        bench.runner.touchMove(finger);
        if (bench.scene->getSelectedProp() != button || !bench.scene->getDragIcon()) {
            state.SkipWithError("the booster did not start a drag");
            return;
        }
        const int textures = engine::TextureCache::shared().textureCount();
        const double start = cpuNow();
        bench.runner.touchUp(finger);
        const double end = cpuNow();
        decoded += engine::TextureCache::shared().textureCount() - textures;
        state.SetIterationTime(end - start);
    }
    state.counters["pictures_decoded"] = decoded;
    if (decoded > 0) state.SkipWithError("a booster's first frame decoded pictures");
}
BENCHMARK(BM_FrameStartingBooster)
    ->ArgName("booster")
    ->DenseRange(1, 5)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

// The profile on a file, as the game has it.
struct ProfileFolder {
    std::string path;
    ProfileFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ff-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string(".");
    }
    ~ProfileFolder() {
        std::error_code ec;
        if (path != ".") std::filesystem::remove_all(path, ec);
    }
};

// The frame in which the finger lifts and a booster the player pays for with coins starts,
// with the profile on a file: the coins are spent in the frame and committed by the
// after-frame work, before the host shows the frame. The frame is timed up to that work;
// the commit itself is the counter commit_us (the disk's cost, outside the frame).
void BM_FramePayingForBoosterOnFile(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    ProfileFolder folder;
    engine::HeadlessRunner::Options options;
    options.dataDir = folder.path;
    SceneBench bench(13, options, true);
    const Vec2 press = bench.buttonPoint(bench.scene->getPropsButton(type));
    double afterFrameStart = 0, commitSeconds = 0;
    engine::Director::shared().setAfterFrame([&] {
        afterFrameStart = cpuNow();
        engine::SettingsStore::shared().commitFrame();
        commitSeconds += cpuNow() - afterFrameStart;
    });
    long seed = 1;
    int paidFrames = 0;
    for (auto _ : state) {
        bench.fresh(seed++);
        PropsSprite* button = bench.scene->getPropsButton(type);
        int row = 0, col = 0;
        if (!bench.targetCell(row, col)) {
            state.SkipWithError("no target fruit on the board");
            return;
        }
        const Vec2 finger = bench.board->convertToWorldSpace(bench.board->positionOfItem(row, col)) - Vec2(-30, 85);
        bench.runner.touchDown(press);
        bench.runner.touchMove(finger);
        if (bench.scene->getSelectedProp() != button) {
            state.SkipWithError("the booster did not start a drag");
            return;
        }
        const int coins = UserData::sharedUserData()->GetUserGold();
        commitSeconds = 0;
        const double start = cpuNow();
        bench.runner.touchUp(finger);
        state.SetIterationTime(afterFrameStart - start);
        state.counters["commit_us"] += commitSeconds * 1e6;
        paidFrames += UserData::sharedUserData()->GetUserGold() < coins;
    }
    state.counters["commit_us"] /= static_cast<double>(state.iterations());
    if (paidFrames != static_cast<int>(state.iterations())) state.SkipWithError("a frame paid nothing");
}
BENCHMARK(BM_FramePayingForBoosterOnFile)
    ->ArgName("booster")
    ->DenseRange(1, 4)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

// A profile set in the frame with the profile on a file: the value goes to memory and the
// key is marked for the after-frame commit.
void BM_ProfileSetInFrameOnFile(benchmark::State& state) {
    ProfileFolder folder;
    engine::HeadlessRunner::Options options;
    options.dataDir = folder.path;
    engine::HeadlessRunner runner(options);
    UserData* user = UserData::sharedUserData();
    int n = 1000000;
    for (auto _ : state) user->SetUserGold(--n);
}
BENCHMARK(BM_ProfileSetInFrameOnFile)->Unit(benchmark::kMicrosecond);

// What the after-frame commit of a frame's writes costs on a file (a won level's dozen
// keys), for the record: this is the disk's time, outside every frame.
void BM_AfterFrameCommitOnFile(benchmark::State& state) {
    ProfileFolder folder;
    engine::HeadlessRunner::Options options;
    options.dataDir = folder.path;
    engine::HeadlessRunner runner(options);
    UserData* user = UserData::sharedUserData();
    int n = 0;
    for (auto _ : state) {
        ++n;
        user->SetUserGold(n);
        user->SetUnlockLevel(1 + n % 230);
        for (int k = 0; k < 10; ++k) user->SetLevelStarNum(1 + (n + k) % 230, 1 + n % 3);
        engine::SettingsStore::shared().commitFrame();
    }
}
BENCHMARK(BM_AfterFrameCommitOnFile)->Unit(benchmark::kMicrosecond);

// The same frame without the payment: the board operation called straight (no button is
// dragged, so nothing is paid) and the frame that follows, timed together. What is left
// when the profile write of BM_FrameStartingBooster is taken out.
void BM_FrameStartingEffectWithoutPayment(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    SceneBench bench(13);
    int decoded = 0;
    long seed = 1;
    for (auto _ : state) {
        bench.fresh(seed++);
        int row = 0, col = 0;
        if (!bench.targetCell(row, col)) {
            state.SkipWithError("no target fruit on the board");
            return;
        }
        GameLayer* board = bench.board;
        const Vec2 at = board->positionOfItem(row, col);
        const int textures = engine::TextureCache::shared().textureCount();
        const double start = cpuNow();
        switch (type) {
        case PROPS_KNIFE: board->removeOneFruit(at, true); break;
        case PROPS_CAR: board->removeHFruit(at, true); break;
        case PROPS_JUICER: board->removeBombFruit(at, true); break;
        case PROPS_KETTLE: board->removeAddNumFruit(at, true); break;
        default: board->removeCrossFruit(at, true); break;
        }
        bench.runner.step();
        const double end = cpuNow();
        decoded += engine::TextureCache::shared().textureCount() - textures;
        state.SetIterationTime(end - start);
    }
    state.counters["pictures_decoded"] = decoded;
    if (decoded > 0) state.SkipWithError("a booster's first frame decoded pictures");
}
BENCHMARK(BM_FrameStartingEffectWithoutPayment)
    ->ArgName("booster")
    ->DenseRange(1, 5)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

// A bought booster's payment alone (an owned item: profile read, write and flush, the use
// event, the count label), and the profile write inside it, warm (run back to back).
void BM_PayWithOwnedItem(benchmark::State& state) {
    SceneBench bench(13);
    PropsSprite* knife = bench.scene->getPropsButton(PROPS_KNIFE);
    for (auto _ : state) knife->updatePropCnt();
}
BENCHMARK(BM_PayWithOwnedItem)->Unit(benchmark::kMicrosecond);

void BM_ProfileSetPropCnt(benchmark::State& state) {
    SceneBench bench(13);
    int n = 1000000;
    for (auto _ : state) UserData::sharedUserData()->SetPropCnt(2, --n);
}
BENCHMARK(BM_ProfileSetPropCnt)->Unit(benchmark::kMicrosecond);

void BM_ProfileGetPropCnt(benchmark::State& state) {
    SceneBench bench(13);
    for (auto _ : state) benchmark::DoNotOptimize(UserData::sharedUserData()->GetPropCnt(2));
}
BENCHMARK(BM_ProfileGetPropCnt)->Unit(benchmark::kMicrosecond);

// For comparison: a frame of the same scene at rest.
void BM_SceneFrameAtRest(benchmark::State& state) {
    SceneBench bench(13);
    for (auto _ : state) bench.runner.step();
}
BENCHMARK(BM_SceneFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
