// PlayTest: a shipped level played in the real game scene on the headless runner.
//
// Read first: open() starts a fresh profile (in memory) with the given record, seeds the
// generator and runs a new game scene of the level; the board then runs its own loop.
// Target pieces can be fed to the scene the way the board reports them (report(),
// fillTargets()): they fly to their icons and are counted when they land, and the board,
// once at rest, asks the scene whether the level is over. Swaps go through the runner's
// touches, so they pass the scene's receiver like a player's finger.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/store/SettingsStore.h"
#include "host/HostServices.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "play/PlayOnLayer.h"
#include "play/TargetFruit.h"
#include "play/WinLayer.h"
#include "support/BoardRest.h"
#include "support/GameReset.h"
#include "support/RecordingHostServices.h"
#include "ui/SoundController.h"

// The keys of the lines a swap would line up (plants, sunflowers and coins never match).
inline std::vector<int> lineKeysOf(GameLayer* board, const boardrest::Swap& s) {
    std::array<int, 64> key;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            FruitSprite* p = board->fruitAt(row, col);
            const bool matches = p && p->getFruitType() != FRUIT_PLANT && p->getFruitType() != FRUIT_SUNFLOWER &&
                                 p->getFruitType() != FRUIT_GOLD;
            key[col + row * 8] = matches ? p->getImgIndex() : -1 - (col + row * 8);
        }
    std::swap(key[s.col + s.row * 8], key[s.col2 + s.row2 * 8]);
    auto at = [&](int row, int col) { return row < 0 || row > 7 || col < 0 || col > 7 ? -1000 : key[col + row * 8]; };
    std::vector<int> keys;
    for (auto [row, col] : {std::pair{s.row, s.col}, std::pair{s.row2, s.col2}}) {
        const int k = at(row, col);
        int across = 1, up = 1;
        for (int r = row - 1; at(r, col) == k; --r) ++across;
        for (int r = row + 1; at(r, col) == k; ++r) ++across;
        for (int c = col - 1; at(row, c) == k; --c) ++up;
        for (int c = col + 1; at(row, c) == k; ++c) ++up;
        if (across >= 3 || up >= 3) keys.push_back(k);
    }
    return keys;
}

struct PlayerRecord {
    int unlockLevel = 1;
    int lives = 5;
    int gold = 0;
    int storedStars = 0;  // of the level opened
};

class PlayTest : public ::testing::Test {
protected:
    void TearDown() override {
        runner.reset();
        testsupport::resetGameSingletons();
        HostServices::setShared(nullptr);
    }

    // A new game scene of `level` after its first frame.
    GameScene* open(int level, PlayerRecord record = {}, long seed = 7, bool software = false) {
        runner.reset();
        testsupport::resetGameSingletons();
        engine::HeadlessRunner::Options options;
        options.software = software;
        options.pixelWidth = pixelWidth;
        options.pixelHeight = pixelHeight;
        if (!contentFirst.empty()) options.searchFirst.push_back(contentFirst);
        runner = std::make_unique<engine::HeadlessRunner>(options);
        host = std::make_shared<RecordingHostServices>();
        HostServices::setShared(host);
        UserData* user = UserData::sharedUserData();
        user->SetUnlockLevel(record.unlockLevel);
        user->SetUserLives(record.lives);
        user->SetUserGold(record.gold);
        if (record.storedStars > 0) user->SetLevelStarNum(level, record.storedStars);
        UserData::currentLevel = level;
        srand48(seed);
        if (skipContentCheck) {
            // The scene as the game makes it, without the factory's check of the level's rows.
            engine::Scene* bare = engine::Scene::create();
            bare->addChild(GameScene::create(), 0, GameScene::kSceneTag);
            engine::Director::shared().runWithScene(bare);
        } else {
            engine::Director::shared().runWithScene(GameScene::scene());
        }
        runner->step();
        scene = GameScene::runningGameScene();
        EXPECT_NE(scene, nullptr);
        board = scene ? scene->getGameLayer() : nullptr;
        return scene;
    }

    // Steps until the opening banner lets go of input (2 s) and the board is at rest.
    void pastBanner() {
        ASSERT_TRUE(runner->stepUntil([&] { return !scene->getInputBlocked(); }, 200));
        ASSERT_TRUE(settle());
    }
    // Steps until nothing moves on the board and no piece flies to its icon.
    bool settle(int maxFrames = 1800) {
        return runner->stepUntil([&] { return boardrest::quiet(board) && !scene->hasFlyingTarget(); }, maxFrames);
    }
    void seconds(float s) { runner->step(static_cast<int>(s * 60 + 0.5f)); }

    int heard(const std::string& effect) const {
        return runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/" + effect + ".mp3");
    }
    bool sentEvent(const std::string& event) const {
        for (const std::string& e : host->events())
            if (e == event) return true;
        return false;
    }

    FruitSprite* anyPiece(int skip = 0) const {
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (FruitSprite* p = board->fruitAt(row, col); p && skip-- == 0) return p;
        return nullptr;
    }
    // Turns a piece on the board into a coin (key 500), as a refill in bonus time does.
    static FruitSprite* makeCoin(FruitSprite* piece) {
        piece->setFruitType(FRUIT_GOLD);
        piece->setImgIndex(500);
        return piece;
    }
    // `count` pieces of `kind` reported as the board reports a removed piece.
    void report(TargetFruitType kind, int count) { scene->AddNum(kind, anyPiece(), count); }
    // Reports every target's required count, plus `extra` pieces of the first target,
    // minus `leaveOpen` pieces of the first target.
    void fillTargets(int extra = 0, int leaveOpen = 0) {
        bool first = true;
        for (TargetFruit* icon : scene->getTargetList()) {
            int n = icon->getRequired() - icon->getCollected();
            if (first) n += extra - leaveOpen;
            first = false;
            if (n > 0) report(icon->getKind(), n);
        }
    }
    // The first level of the tables whose target total is at least `total` (after open()).
    static int levelWithTargetTotalAtLeast(int total) {
        for (int level = 1; level <= 230; ++level) {
            const ProbabilityAndTarget row = LevelData::SharedLevelData()->GetProbabilityDataByLevel(level);
            int sum = 0;
            for (int n : row.targetCounts) sum += n > 0 ? n : 0;
            if (sum >= total) return level;
        }
        return 0;
    }
    static int targetTotalOf(int level) {
        const ProbabilityAndTarget row = LevelData::SharedLevelData()->GetProbabilityDataByLevel(level);
        int sum = 0;
        for (int n : row.targetCounts) sum += n > 0 ? n : 0;
        return sum;
    }

    // The point of a cell on the screen.
    engine::Vec2 cellPoint(int row, int col) const {
        return board->convertToWorldSpace(board->positionOfItem(row, col));
    }
    // A swap by two taps, as a player makes it through the scene's receiver.
    void swapByTaps(int row, int col, int row2, int col2) {
        runner->tap(cellPoint(row, col));
        runner->tap(cellPoint(row2, col2));
    }

    // A folder of tables searched ahead of the shipped ones (a fixture level), or empty.
    std::string contentFirst;
    // Builds the scene itself instead of through its factory, which refuses a level whose
    // rows cannot start a play (a fixture that tests what the scene does with such a row).
    bool skipContentCheck = false;
    // The window open() makes, in pixels.
    int pixelWidth = 480, pixelHeight = 800;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<RecordingHostServices> host;
    GameScene* scene = nullptr;
    GameLayer* board = nullptr;
};
