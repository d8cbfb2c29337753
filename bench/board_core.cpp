// Board core benchmarks: one pass of the per-frame loop on a board at rest, and one
// swap resolved until the board is still again.
//
// Read first: the board is level 1 of the shipped tables on a bare board layer (no game
// scene), on a director with the null renderer, an in-memory profile, a manual clock and
// the recording audio backend. Swaps are picked at random among those that make a line
// (with their own generator, so the board's draws are left alone).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/store/SettingsStore.h"
#include "platform/boot/Bootstrap.h"

namespace {

class BoardWorld {
public:
    BoardWorld() : boot_(engine::BootOptions()) {
        engine::Director& d = engine::Director::shared();
        scene_ = engine::Scene::create();
        d.runWithScene(scene_);
        UserData::currentLevel = 1;
        srand48(1);
        board_ = GameLayer::create(nullptr);
        scene_->addChild(board_);
        while (board_->getIdleFrames() < 50) step();
        settle();
    }
    ~BoardWorld() {
        engine::Director::shared().end();
        engine::AutoreleasePool::shared().drain();
    }

    void step() {
        boot_.manualClock()->advance(engine::kFixedStep);
        engine::Director::shared().stepFrame();
    }
    bool still() const {
        if (!board_->GetIsTouchEnable() || board_->hasNeedMove() || board_->isMoveOn()) return false;
        for (engine::Node* child : board_->getChildren())
            if (child->getNumberOfRunningActions() > 0) return false;
        return true;
    }
    int settle() {
        int frames = 0;
        do {
            step();
            ++frames;
        } while (!still() && frames < 5000);
        return frames;
    }

    // A swap of two neighbours that lines up three, picked at random; false when none.
    bool pickSwap(std::mt19937& rng, std::pair<int, int>& a, std::pair<int, int>& b) {
        std::array<int, 64> key;
        for (int i = 0; i < 64; ++i) {
            FruitSprite* p = board_->fruitAt(i / 8, i % 8);
            key[i] = (p && p->getFruitType() != FRUIT_GOLD && p->getFruitType() != FRUIT_PLANT &&
                      p->getFruitType() != FRUIT_SUNFLOWER)
                         ? p->getImgIndex()
                         : -1 - i;
        }
        auto lineAt = [&](int row, int col) {
            const int k = key[col + row * 8];
            int h = 1, v = 1;
            for (int r = row - 1; r >= 0 && key[col + r * 8] == k; --r) ++h;
            for (int r = row + 1; r < 8 && key[col + r * 8] == k; ++r) ++h;
            for (int c = col - 1; c >= 0 && key[c + row * 8] == k; --c) ++v;
            for (int c = col + 1; c < 8 && key[c + row * 8] == k; ++c) ++v;
            return h >= 3 || v >= 3;
        };
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> found;
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                for (auto d : {std::make_pair(1, 0), std::make_pair(0, 1)}) {
                    const int r2 = row + d.first, c2 = col + d.second;
                    if (r2 > 7 || c2 > 7 || !board_->canMove(row, col) || !board_->canMove(r2, c2)) continue;
                    std::swap(key[col + row * 8], key[c2 + r2 * 8]);
                    if (lineAt(row, col) || lineAt(r2, c2)) found.push_back({{row, col}, {r2, c2}});
                    std::swap(key[col + row * 8], key[c2 + r2 * 8]);
                }
            }
        }
        if (found.empty()) return false;
        const auto& pick = found[std::uniform_int_distribution<size_t>(0, found.size() - 1)(rng)];
        a = pick.first;
        b = pick.second;
        return true;
    }

    void tap(std::pair<int, int> cell) {
        engine::Touch t(0, board_->convertToWorldSpace(board_->positionOfItem(cell.first, cell.second)));
        board_->onTouchBegan(&t);
        board_->onTouchEnded(&t);
    }

    GameLayer* board() const { return board_; }
    // Frames without drawing: the board's rules and the actions alone.
    void stopDrawing() { engine::Director::shared().setRenderer(nullptr); }

private:
    engine::Bootstrap boot_;
    engine::Scene* scene_ = nullptr;
    GameLayer* board_ = nullptr;
};

void BM_LoopAtRest(benchmark::State& state) {
    BoardWorld world;
    GameLayer* board = world.board();
    for (auto _ : state) board->update(1.0f / 60);
    state.SetLabel(world.still() ? "at rest" : "NOT at rest");
}
BENCHMARK(BM_LoopAtRest);

void BM_ResolveOneSwap(benchmark::State& state) {
    BoardWorld world;
    if (state.range(0) == 0) world.stopDrawing();
    std::mt19937 rng(7);
    long frames = 0, swaps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::pair<int, int> a, b;
        const bool ok = world.pickSwap(rng, a, b);
        // A selection left from the last swap is dropped by tapping it again.
        if (FruitSprite* s = world.board()->getSelected()) world.tap({s->getRow(), s->getCol()});
        if (ok) world.tap(a);
        state.ResumeTiming();
        if (!ok) {
            world.settle();  // a reshuffle is coming
            continue;
        }
        world.tap(b);
        frames += world.settle();
        ++swaps;
    }
    state.counters["frames_per_swap"] = swaps ? double(frames) / swaps : 0;
}
// Argument 1: every frame is drawn (null renderer); 0: frames are not drawn.
BENCHMARK(BM_ResolveOneSwap)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
