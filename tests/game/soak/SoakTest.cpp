// Random play on every shipped level: legal swaps through the game scene's touches,
// and after every one the board must come to rest, cleanly, within 30 s of game time.
//
// Short by default (a few swaps a level, so `make test` stays quick under the
// sanitizers); FF_SOAK=long plays many more. FF_SOAK_SEED=n changes the random play.
// A failure names the level, the swap and the seed, so that it can be replayed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/SoundController.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "support/BoardRest.h"

using engine::Vec2;

namespace {

constexpr int kLevels = 230;
constexpr int kLevelsPerTest = 10;
// 30 s of game time at 60 frames a second.
constexpr int kRestLimitFrames = 30 * 60;
// A quiet board with a line still standing after this long has given up on it.
constexpr int kStandingLineFrames = 120;

struct SoakPlan {
    int swapsPerLevel;
    long seed;
};

SoakPlan soakPlan() {
    SoakPlan plan{3, 20261222};
    if (const char* mode = std::getenv("FF_SOAK"); mode && std::strcmp(mode, "long") == 0) plan.swapsPerLevel = 150;
    if (const char* seed = std::getenv("FF_SOAK_SEED")) plan.seed = std::atol(seed);
    return plan;
}

enum class Settle { Rest, LineStands, TooLong };

// Steps until the board is quiet with no line standing, two frames running.
Settle settle(engine::HeadlessRunner& runner, GameLayer* board, int* frames) {
    int restFrames = 0, lineFrames = 0;
    for (*frames = 0; *frames < kRestLimitFrames; ++*frames) {
        runner.step();
        if (std::getenv("FF_SOAK_TRACE") && *frames % 30 == 0)
            std::printf("  frame %d: %s; effects so far %zu, last %s\n", *frames, boardrest::notQuietReason(board).c_str(),
                        runner.audio().effectsPlayed().size(),
                        runner.audio().effectsPlayed().empty() ? "-" : runner.audio().effectsPlayed().back().c_str());
        if (!boardrest::quiet(board)) {
            restFrames = lineFrames = 0;
            continue;
        }
        if (boardrest::lineStands(board)) {
            restFrames = 0;
            if (++lineFrames >= kStandingLineFrames) return Settle::LineStands;
            continue;
        }
        lineFrames = 0;
        if (++restFrames >= 2) return Settle::Rest;
    }
    return Settle::TooLong;
}

Vec2 cellPoint(GameLayer* board, int row, int col) {
    return board->convertToWorldSpace(board->positionOfItem(row, col));
}

// A player's drag from one piece onto its neighbour.
void dragSwap(engine::HeadlessRunner& runner, GameLayer* board, const boardrest::Swap& swap) {
    const Vec2 from = cellPoint(board, swap.row, swap.col);
    const Vec2 to = cellPoint(board, swap.row2, swap.col2);
    runner.drag(from, to, 3);
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

// Plays one level; returns the number of swaps made (failures are reported on the way).
int soakLevel(int level, const SoakPlan& plan) {
    engine::HeadlessRunner runner;
    UserData::sharedUserData();
    UserData::currentLevel = level;
    srand48(plan.seed * 1000 + level);
    engine::Director::shared().runWithScene(GameScene::scene());
    runner.step();
    GameScene* scene = GameScene::runningGameScene();
    if (!scene || !scene->getGameLayer()) {
        ADD_FAILURE() << "level " << level << ": no game scene";
        return 0;
    }
    GameLayer* board = scene->getGameLayer();
    const std::string where = "level " + std::to_string(level) + ", seed " + std::to_string(plan.seed);

    int swaps = 0;
    for (int turn = 0; turn <= plan.swapsPerLevel; ++turn) {
        int frames = 0;
        const Settle result = settle(runner, board, &frames);
        const std::string when = turn == 0 ? "after the opening" : "after swap " + std::to_string(turn);
        if (result == Settle::TooLong) {
            ADD_FAILURE() << where << ", " << when << ": the board did not come to rest within 30 s ("
                          << boardrest::notQuietReason(board) << "; " << boardrest::emptyCells(board) << ")" << join(boardrest::restProblems(board));
            return swaps;
        }
        if (result == Settle::LineStands) {
            ADD_FAILURE() << where << ", " << when << ": a line of three stands on a quiet board"
                          << join(boardrest::restProblems(board));
            return swaps;
        }
        const std::vector<std::string> problems = boardrest::restProblems(board);
        if (!problems.empty()) {
            ADD_FAILURE() << where << ", " << when << ":" << join(problems);
            return swaps;
        }
        if (std::getenv("FF_SOAK_TRACE"))
            std::printf("%s %s: at rest after %d frames, moves left %d\n", where.c_str(), when.c_str(), frames,
                        scene->getMovesLeft());
        if (turn == plan.swapsPerLevel) break;

        // Mostly swaps that line up three; now and then one the board turns back.
        std::vector<boardrest::Swap> all = boardrest::legalSwaps(board), lines;
        for (const boardrest::Swap& s : all)
            if (s.makesLine) lines.push_back(s);
        const bool wantLine = !lines.empty() && lrand48() % 8 != 0;
        const std::vector<boardrest::Swap>& pool = wantLine ? lines : all;
        if (pool.empty()) break;  // nothing can move at all
        const boardrest::Swap& chosen = pool[static_cast<size_t>(lrand48()) % pool.size()];
        if (std::getenv("FF_SOAK_TRACE"))
            std::printf("%s swap %d: %s -> %s, makes a line %d, moves left %d\n", where.c_str(), turn + 1,
                        boardrest::describePiece(board, chosen.row, chosen.col).c_str(),
                        boardrest::describePiece(board, chosen.row2, chosen.col2).c_str(), chosen.makesLine,
                        scene->getMovesLeft());
        dragSwap(runner, board, chosen);
        ++swaps;
    }
    return swaps;
}

class SoakTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        UserData::destroyInstance();
        LevelData::destroyInstance();
        SoundController::resetState();
        UserData::currentLevel = 1;
    }
};

TEST_P(SoakTest, RandomSwapsSettleCleanly) {
    const SoakPlan plan = soakPlan();
    const int first = GetParam();
    int swaps = 0;
    for (int level = first; level < first + kLevelsPerTest && level <= kLevels; ++level)
        swaps += soakLevel(level, plan);
    EXPECT_GT(swaps, 0);
    RecordProperty("swaps", swaps);
}

INSTANTIATE_TEST_SUITE_P(Levels, SoakTest, ::testing::Range(1, kLevels + 1, kLevelsPerTest),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const int last = std::min(info.param + kLevelsPerTest - 1, kLevels);
                             return "levels_" + std::to_string(info.param) + "_" + std::to_string(last);
                         });

}  // namespace
