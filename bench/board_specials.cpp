// Benchmarks of the board's special rules: the move search that runs every time the
// board comes to rest, and a frame in which a colour blast and two line blasts run.
#include <benchmark/benchmark.h>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "board/MoveSearch.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

// Eight colours in a pattern that never lets one swap line up three.
int noMoveColour(int row, int col) { return (row % 2) * 2 + ((col / 2 + row / 2) % 2) + ((col % 2) ? 4 : 0); }

MoveGrid stalemateGrid() {
    MoveGrid g;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const int i = MoveGrid::index(row, col);
            g.key[i] = noMoveColour(row, col);
            g.movable[i] = true;
        }
    }
    return g;
}

// The pattern search alone, over a full board with no move: every cell, every pattern.
void BM_MoveSearchFullBoardNoMove(benchmark::State& state) {
    const MoveGrid g = stalemateGrid();
    if (findFirstMove(g)) {
        state.SkipWithError("the benchmark board must hold no move");
        return;
    }
    for (auto _ : state) {
        bool found = findFirstMove(g);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_MoveSearchFullBoardNoMove);

// A real board of level 1 in the headless engine.
struct BoardBench {
    engine::HeadlessRunner runner;
    engine::Scene* scene = nullptr;
    BoardBench() {
        UserData::currentLevel = 1;
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        runner.step(1);
    }
    GameLayer* freshBoard(int restFrames) {
        srand48(3);
        GameLayer* layer = GameLayer::create(nullptr);
        scene->addChild(layer);
        runner.step(restFrames);
        return layer;
    }
};

// CheckGameStalemate on a full board that holds no move: copy the pieces, search.
void BM_CheckGameStalemateFullBoard(benchmark::State& state) {
    BoardBench bench;
    GameLayer* layer = bench.freshBoard(1);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (FruitSprite* p = layer->fruitAt(row, col)) {
                p->setFruitType(FRUIT_NORMAL);
                p->setImgIndex(noMoveColour(row, col));
            }
    if (layer->CheckGameStalemate()) {
        state.SkipWithError("the benchmark board must hold no move");
        return;
    }
    for (auto _ : state) {
        bool found = layer->CheckGameStalemate();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CheckGameStalemateFullBoard);

FruitSprite* firstFruit(GameLayer* layer) {
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (FruitSprite* p = layer->fruitAt(row, col); p && p->getFruitType() == FRUIT_NORMAL) return p;
    return nullptr;
}

// For comparison: a frame of the same board at rest.
void BM_FrameAtRest(benchmark::State& state) {
    BoardBench bench;
    bench.freshBoard(55);
    for (auto _ : state) engine::Director::shared().stepFrame();
}
BENCHMARK(BM_FrameAtRest);

// Only the calls that start the three blasts, without the frame.
void BM_StartColourAndTwoLineBlasts(benchmark::State& state) {
    BoardBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        GameLayer* layer = bench.freshBoard(55);
        FruitSprite* source = firstFruit(layer);
        state.ResumeTiming();
        layer->explodeFruitColor(source);
        layer->explodeFruitH(3, 3);
        layer->explodeFruitV(4, 4);
        state.PauseTiming();
        layer->removeFromParent();
        bench.runner.step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartColourAndTwoLineBlasts)->Iterations(300);

// The frame that starts a colour blast and two line blasts (the board past its opening).
void BM_FrameStartingColourAndTwoLineBlasts(benchmark::State& state) {
    BoardBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        GameLayer* layer = bench.freshBoard(55);
        FruitSprite* source = firstFruit(layer);
        state.ResumeTiming();
        layer->explodeFruitColor(source);
        layer->explodeFruitH(3, 3);
        layer->explodeFruitV(4, 4);
        engine::Director::shared().stepFrame();
        state.PauseTiming();
        layer->removeFromParent();
        bench.runner.step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameStartingColourAndTwoLineBlasts)->Iterations(300);

// A frame in the middle of those blasts (streaks, glows and rays all running).
void BM_FrameDuringColourAndTwoLineBlasts(benchmark::State& state) {
    BoardBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        GameLayer* layer = bench.freshBoard(55);
        layer->explodeFruitColor(firstFruit(layer));
        layer->explodeFruitH(3, 3);
        layer->explodeFruitV(4, 4);
        bench.runner.step(12);
        state.ResumeTiming();
        engine::Director::shared().stepFrame();
        state.PauseTiming();
        layer->removeFromParent();
        bench.runner.step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameDuringColourAndTwoLineBlasts)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
