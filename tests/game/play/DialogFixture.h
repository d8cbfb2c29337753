// A game scene on the headless runner, with helpers to press the dialogs' buttons
// through real touches and to read what the profile, the host and the audio heard.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "host/HostServices.h"
#include "meta/LevelScene.h"
#include "meta/PlayLayer.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "support/GameReset.h"
#include "support/RecordingHostServices.h"
#include "ui/SoundController.h"

class DialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::NotificationCenter::shared().removeAllObservers(this);
        runner.reset();
        testsupport::resetGameSingletons();
        HostServices::setShared(nullptr);
    }

    // The game scene of `level` after its first frame; `software` draws real pictures;
    // `profile` sets up the player's profile before the scene is made.
    GameScene* open(int level, bool software = false, const std::function<void(UserData*)>& profile = {}) {
        runner.reset();
        testsupport::resetGameSingletons();
        engine::HeadlessRunner::Options options;
        options.software = software;
        runner = std::make_unique<engine::HeadlessRunner>(options);
        host = std::make_shared<RecordingHostServices>();
        HostServices::setShared(host);
        // The lives clock as the map leaves it when a level is started from it, so that
        // the map a dialog leads back to credits no life for the time before.
        UserData::sharedUserData()->SetLastUseLifeTime(UserData::getCurrentTime());
        if (profile) profile(UserData::sharedUserData());
        UserData::currentLevel = level;
        engine::Director::shared().runWithScene(GameScene::scene());
        runner->step();
        GameScene* scene = GameScene::runningGameScene();
        EXPECT_NE(scene, nullptr);
        return scene;
    }

    // The level map on the stage, if that is the running screen.
    static LevelScene* runningMap() {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        if (!running) return nullptr;
        for (engine::Node* child : running->getChildren())
            if (auto* map = dynamic_cast<LevelScene*>(child)) return map;
        return nullptr;
    }
    // The start dialog open on the map (null when none).
    static PlayLayer* startDialogOnMap() {
        LevelScene* map = runningMap();
        return map ? dynamic_cast<PlayLayer*>(map->getChildByTag(LevelScene::kPlayLayerTag)) : nullptr;
    }

    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    // A tap in the middle of a node, through the touch dispatcher.
    void press(const engine::Node* node) { runner->tap(worldOf(node)); }
    void seconds(float s) { runner->step(static_cast<int>(s * 60 + 0.5f)); }

    int heard(const std::string& effect) const {
        return runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/" + effect + ".mp3");
    }
    bool sentEvent(const std::string& event) const {
        for (const std::string& e : host->events())
            if (e == event) return true;
        return false;
    }
    // Counts the posts of a notification from now on.
    int* countPosts(const std::string& name) {
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        engine::NotificationCenter::shared().addObserver(this, name, [counter](intptr_t) { ++*counter; });
        return counter.get();
    }

    // Spends the level's life the way a player does: the first swap of two neighbours.
    // More than 20 levels must be unlocked for the swap to take it.
    void spendTheLifeWithASwap(GameScene* scene) {
        GameLayer* board = scene->getGameLayer();
        seconds(2.5f);  // past the opening banner
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 8; ++col) {
                FruitSprite* a = board->fruitAt(row, col);
                FruitSprite* b = board->fruitAt(row + 1, col);
                if (!a || !b || !a->isCanMove() || !b->isCanMove()) continue;
                press(a);
                press(b);
                runner->stepUntil([board] { return board->GetIsTouchEnable(); }, 600);
                return;
            }
        ADD_FAILURE() << "no two movable neighbours on the board";
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<RecordingHostServices> host;
    std::vector<std::shared_ptr<int>> counters;
};
