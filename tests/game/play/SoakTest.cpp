// Random play on every shipped level: legal swaps and boosters dragged from the booster
// bar, all through the game scene's touches; after every one the board must come to rest,
// cleanly, within 30 s of game time. Play starts once the opening target banner lets go;
// a level that ends (its targets met, or out of moves) is played out to its win or
// out-of-moves dialog, bonus time included, and the soak goes on with the next level.
//
// Short by default (a few swaps and one booster a level, the booster type going round
// with the level number, so `make test` stays quick under the sanitizers); FF_SOAK=long
// plays many more swaps and every booster on every level. FF_SOAK_SEED=n changes the
// random play, FF_SOAK_BOOSTERS=n the boosters used a level (0 to 5).
// A failure names the level, the swap or booster and the seed, so that it can be replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "play/PlayOnLayer.h"
#include "play/PropsSprite.h"
#include "play/WinLayer.h"
#include "support/BoardRest.h"
#include "support/GameReset.h"
#include "ui/SoundController.h"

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
    int boostersPerLevel;
};

SoakPlan soakPlan() {
    SoakPlan plan{3, 20261222, 1};
    if (const char* mode = std::getenv("FF_SOAK"); mode && std::strcmp(mode, "long") == 0) {
        plan.swapsPerLevel = 150;
        plan.boostersPerLevel = 5;
    }
    if (const char* seed = std::getenv("FF_SOAK_SEED")) plan.seed = std::atol(seed);
    if (const char* n = std::getenv("FF_SOAK_BOOSTERS")) plan.boostersPerLevel = std::max(0, std::min(5, std::atoi(n)));
    return plan;
}

enum class Settle { Rest, LineStands, TooLong };

// Steps until the board is quiet with no line standing, two frames running.
Settle settle(engine::HeadlessRunner& runner, GameLayer* board, int* frames) {
    int restFrames = 0, lineFrames = 0;
    for (*frames = 0; *frames < kRestLimitFrames; ++*frames) {
        runner.step();
        if (std::getenv("FF_SOAK_TRACE") && *frames % 30 == 0)
            std::printf("  frame %d: %s; effects so far %zu, last %s\n", *frames,
                        boardrest::notQuietReason(board).c_str(), runner.audio().effectsPlayed().size(),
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

// A point the button answers to (its touch rectangle is its own, not its picture's).
Vec2 buttonPoint(GameScene* scene, PropsSprite* button) {
    for (float y = 0; y < 300; y += 4)
        for (float x = 0; x < 480; x += 4)
            if (scene->fruitOfPoint(Vec2(x, y)) == button) return Vec2(x, y);
    return Vec2(-1, -1);
}

// Drags booster `type` from its button onto a random piece (the snowman's meter is filled
// first). Returns what was aimed at, or "" when no drag started.
std::string useBooster(engine::HeadlessRunner& runner, GameScene* scene, int type) {
    GameLayer* board = scene->getGameLayer();
    PropsSprite* button = scene->getPropsButton(type);
    if (!button) return "";
    if (type == PROPS_SNOWMAN)
        for (int i = 0; i < 15; ++i) scene->updateStrawMan();
    // Any piece; the juicer and the kettle mostly aim at a piece that counts toward a target
    // (they take nothing else), now and then at anything.
    std::vector<std::pair<int, int>> cells, targets;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (FruitSprite* p = board->fruitAt(row, col)) {
                cells.emplace_back(row, col);
                if (board->isTarget(p)) targets.emplace_back(row, col);
            }
    if ((type == PROPS_JUICER || type == PROPS_KETTLE) && !targets.empty() && lrand48() % 4 != 0) cells = targets;
    if (cells.empty()) return "";
    const auto [row, col] = cells[static_cast<size_t>(lrand48()) % cells.size()];
    const Vec2 aim = cellPoint(board, row, col);
    const Vec2 finger = aim - (type == PROPS_SNOWMAN ? Vec2(0, -20) : Vec2(-30, 85));
    const Vec2 press = buttonPoint(scene, button);
    runner.touchDown(press);
    if (!scene->getDragIcon()) {
        runner.touchUp(press);
        return "";
    }
    runner.touchMove((press + finger) * 0.5f);
    runner.touchMove(finger);
    runner.touchUp(finger);
    return boardrest::describePiece(board, row, col);
}

// Boosters dragged onto a board so far in this program.
int& boostersUsed() {
    static int n = 0;
    return n;
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

// Plays one level; returns the number of swaps made (failures are reported on the way).
int soakLevel(int level, const SoakPlan& plan) {
    engine::HeadlessRunner runner;
    // Every booster unlocked and in stock.
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(kLevels);
    for (int item = 2; item <= 5; ++item) user->SetPropCnt(item, 99);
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
    if (!runner.stepUntil([&] { return !scene->getInputBlocked(); }, 5 * 60)) {
        ADD_FAILURE() << where << ": the opening banner never let go of input";
        return 0;
    }

    // The boosters go one a turn from the first, early, while the level still plays (once
    // it has ended the scene takes no more drags; a booster may also finish the targets);
    // with one a level its type goes round with the level.
    std::vector<std::vector<int>> boostersAt(static_cast<size_t>(plan.swapsPerLevel) + 1);
    const int spacing = plan.boostersPerLevel > 0 ? std::min(1, plan.swapsPerLevel / plan.boostersPerLevel) : 0;
    for (int k = 0; k < plan.boostersPerLevel; ++k) {
        // The juicer last: taking a whole colour often meets the level's targets at once.
        static const int kOrder[5] = {PROPS_KNIFE, PROPS_CAR, PROPS_KETTLE, PROPS_SNOWMAN, PROPS_JUICER};
        const int type = plan.boostersPerLevel == 1 ? (level - 1) % 5 + 1 : kOrder[k];
        boostersAt[static_cast<size_t>(k * spacing)].push_back(type);
    }

    int swaps = 0;
    bool boosterDone[6] = {false, false, false, false, false, false};
    std::string last = "after the opening";
    for (int turn = 0; turn <= plan.swapsPerLevel; ++turn) {
        int frames = 0;
        const Settle result = settle(runner, board, &frames);
        const std::string when = last;
        if (result == Settle::TooLong) {
            ADD_FAILURE() << where << ", " << when << ": the board did not come to rest within 30 s ("
                          << boardrest::notQuietReason(board) << "; " << boardrest::emptyCells(board) << ")"
                          << join(boardrest::restProblems(board));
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
        if (scene->getGameOver() || scene->getBonusPhase()) {
            // The level has ended: bonus time and the coins run to the win, or the
            // out-of-moves dialog opens.
            const bool ended = runner.stepUntil(
                [&] { return scene->snapshot().winLayer != nullptr || scene->snapshot().playOnLayer != nullptr; },
                120 * 60);
            if (!ended) ADD_FAILURE() << where << ", " << when << ": the ended level reached neither dialog";
            else if (const auto problems = boardrest::restProblems(board); !problems.empty() && boardrest::quiet(board))
                ADD_FAILURE() << where << ", at the end of the level:" << join(problems);
            break;
        }

        for (const int type : boostersAt[static_cast<size_t>(turn)]) {
            const std::string aimed = useBooster(runner, scene, type);
            if (!aimed.empty()) {
                last = "after booster " + std::to_string(type) + " on " + aimed;
                if (std::getenv("FF_SOAK_TRACE")) std::printf("%s %s\n", where.c_str(), last.c_str());
                const Settle used = settle(runner, board, &frames);
                if (used != Settle::Rest || !boardrest::restProblems(board).empty()) {
                    ADD_FAILURE() << where << ", " << last << ": " << boardrest::notQuietReason(board)
                                  << join(boardrest::restProblems(board));
                    return swaps;
                }
                ++boostersUsed();
                boosterDone[type] = true;
            }
        }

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
        last = "after swap " + std::to_string(turn + 1);
        ++swaps;
    }
    // A level that ended before every booster of the plan had its turn plays them on a new
    // game scene of the same level.
    for (const auto& turnTypes : boostersAt)
        for (const int type : turnTypes) {
            if (boosterDone[type]) continue;
            engine::Director::shared().replaceScene(GameScene::scene());
            runner.step();
            scene = GameScene::runningGameScene();
            board = scene->getGameLayer();
            int frames = 0;
            if (!runner.stepUntil([&] { return !scene->getInputBlocked(); }, 5 * 60) ||
                settle(runner, board, &frames) != Settle::Rest) {
                ADD_FAILURE() << where << ": the level opened again did not come to rest";
                return swaps;
            }
            const std::string aimed = useBooster(runner, scene, type);
            if (aimed.empty()) continue;
            const std::string what = "booster " + std::to_string(type) + " on " + aimed + " (level opened again)";
            if (std::getenv("FF_SOAK_TRACE")) std::printf("%s after %s\n", where.c_str(), what.c_str());
            if (settle(runner, board, &frames) != Settle::Rest || !boardrest::restProblems(board).empty()) {
                ADD_FAILURE() << where << ", after " << what << ": " << boardrest::notQuietReason(board)
                              << join(boardrest::restProblems(board));
                return swaps;
            }
            ++boostersUsed();
            boosterDone[type] = true;
        }
    return swaps;
}

class PlaySoak : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { testsupport::resetGameSingletons(); }
};

TEST_P(PlaySoak, RandomSwapsSettleCleanly) {
    const SoakPlan plan = soakPlan();
    const int first = GetParam();
    int swaps = 0;
    const int boosters = boostersUsed();
    for (int level = first; level < first + kLevelsPerTest && level <= kLevels; ++level)
        swaps += soakLevel(level, plan);
    EXPECT_GT(swaps, 0);
    if (plan.boostersPerLevel > 0) { EXPECT_GT(boostersUsed() - boosters, 0) << "no booster could be used"; }
    RecordProperty("swaps", swaps);
    RecordProperty("boosters", boostersUsed() - boosters);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlaySoak, ::testing::Range(1, kLevels + 1, kLevelsPerTest),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const int last = std::min(info.param + kLevelsPerTest - 1, kLevels);
                             return "levels_" + std::to_string(info.param) + "_" + std::to_string(last);
                         });

}  // namespace
