// Benchmarks of the board as the player meets it, inside the game scene:
//  - one pass of the board's per-frame loop on a board at rest (it runs every frame
//    the player looks at the board, so it must cost next to nothing);
//  - one random swap resolved to rest, all of its frames (director, actions, the loop,
//    drawing to the null renderer), averaged over swaps on every shipped level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "board/MoveSearch.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"

namespace {

constexpr int kLevels = 230;
constexpr int kRestLimitFrames = 30 * 60;

// Nothing moves, nothing waits to be removed or fed, touches are on and no line stands.
bool atRest(GameLayer* board) {
    if (!board->GetIsTouchEnable() || board->isReshuffling()) return false;
    for (engine::Node* child : board->getChildren())
        if (child->getNumberOfRunningActions() > 0) return false;
    if (board->hasNeedMove() || board->isMoveOn()) return false;
    FruitList v, h;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            FruitSprite* p = board->fruitAt(row, col);
            if (!p) continue;
            if (p->getisMoiving() || p->getisRemoiving()) return false;
            board->getColChain(p, v);
            board->getRowChain(p, h);
            if (v.size() >= 3 || h.size() >= 3) return false;
        }
    return true;
}

// A game scene of one level in the headless engine (null renderer).
struct LevelRun {
    std::unique_ptr<engine::HeadlessRunner> runner;
    GameScene* scene = nullptr;
    GameLayer* board = nullptr;

    explicit LevelRun(int level, long seed) {
        runner = std::make_unique<engine::HeadlessRunner>();
        UserData::sharedUserData();
        UserData::currentLevel = level;
        srand48(seed);
        engine::Director::shared().runWithScene(GameScene::scene());
        runner->step();
        scene = GameScene::runningGameScene();
        board = scene ? scene->getGameLayer() : nullptr;
        // The opening target banner would hold the first swaps back for 2 s.
        if (scene) scene->setInputBlocked(false);
    }
    bool settle() {
        for (int i = 0; i < kRestLimitFrames; ++i) {
            if (atRest(board)) return true;
            runner->step();
        }
        return atRest(board);
    }
};

// The swaps of two movable neighbours that line up three.
struct Swap {
    int row, col, row2, col2;
};
std::vector<Swap> lineSwaps(GameLayer* board) {
    MoveGrid grid;
    board->fillMoveGrid(grid);
    std::vector<Swap> out;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            for (const auto& d : {std::pair<int, int>{1, 0}, std::pair<int, int>{0, 1}}) {
                const int row2 = row + d.first, col2 = col + d.second;
                if (!grid.movableAt(row, col) || !grid.movableAt(row2, col2)) continue;
                MoveGrid swapped = grid;
                std::swap(swapped.key[MoveGrid::index(row, col)], swapped.key[MoveGrid::index(row2, col2)]);
                if (hasReadyLine(swapped)) out.push_back(Swap{row, col, row2, col2});
            }
    return out;
}

// The per-frame loop of a level-1 board at rest (a pass that finds nothing to do).
void BM_BoardFrameAtRest(benchmark::State& state) {
    LevelRun run(1, 5);
    if (!run.board || !run.settle()) {
        state.SkipWithError("the board did not come to rest");
        return;
    }
    GameLayer* board = run.board;
    const float dt = 1.0f / 60;
    for (auto _ : state) {
        board->update(dt);
        benchmark::ClobberMemory();
    }
    if (!atRest(board)) state.SkipWithError("the loop changed a board at rest");
}
BENCHMARK(BM_BoardFrameAtRest);

// One director frame of the whole game scene at rest (input, timers, actions, the
// board's loop, drawing to the null renderer), for comparison.
void BM_SceneFrameAtRest(benchmark::State& state) {
    LevelRun run(1, 5);
    if (!run.board || !run.settle()) {
        state.SkipWithError("the board did not come to rest");
        return;
    }
    for (auto _ : state) engine::Director::shared().stepFrame();
}
BENCHMARK(BM_SceneFrameAtRest);

// A random line-making swap, dragged onto the board through the scene, then every frame
// until the board rests again. Time only covers the frames; picking the swap, building the
// levels and the rest checks are left out. Levels are taken in turn, three swaps each.
// Argument 1: frames are drawn (to the null renderer, so only the scene-graph walk and
// quad building count); 0: the director runs without a renderer, the game's own work only.
void BM_SwapResolvedToRest(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const bool draw = state.range(0) != 0;
    int level = 0;
    std::unique_ptr<LevelRun> run;
    int swapsOnLevel = 0;
    long frames = 0, swaps = 0;
    int unplayable = 0;  // levels in a row with no swap to make
    for (auto _ : state) {
        Clock::duration spent{};
        for (;;) {
            if (unplayable > kLevels) break;  // nothing can be played (the tables were not found)
            if (!run || swapsOnLevel >= 3) {
                ++unplayable;
                run.reset();
                level = level % kLevels + 1;
                run = std::make_unique<LevelRun>(level, 1000 + level);
                if (!draw) engine::Director::shared().setRenderer(nullptr);
                swapsOnLevel = 0;
                if (!run->board || !run->settle()) {
                    swapsOnLevel = 3;
                    continue;
                }
            }
            const std::vector<Swap> swapsHere = lineSwaps(run->board);
            if (swapsHere.empty()) {
                swapsOnLevel = 3;
                continue;
            }
            const Swap s = swapsHere[static_cast<size_t>(lrand48()) % swapsHere.size()];
            GameLayer* board = run->board;
            const engine::Vec2 from = board->convertToWorldSpace(board->positionOfItem(s.row, s.col));
            const engine::Vec2 to = board->convertToWorldSpace(board->positionOfItem(s.row2, s.col2));
            const Clock::time_point start = Clock::now();
            run->runner->drag(from, to, 2);  // down, two moves, up: four frames
            spent += Clock::now() - start;
            int n = 4;
            while (!atRest(board) && n < kRestLimitFrames) {
                const Clock::time_point a = Clock::now();
                run->runner->step();
                spent += Clock::now() - a;
                ++n;
            }
            frames += n;
            ++swaps;
            ++swapsOnLevel;
            unplayable = 0;
            break;
        }
        if (unplayable > kLevels) {
            state.SkipWithError("no level could be played");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    state.counters["frames_per_swap"] = swaps ? static_cast<double>(frames) / swaps : 0;
}
BENCHMARK(BM_SwapResolvedToRest)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(690);

}  // namespace

BENCHMARK_MAIN();
