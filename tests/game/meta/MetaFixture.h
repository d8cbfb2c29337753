// Read first: the fixture of the menu, map and dialog tests. Each test gets a fresh
// headless engine (null renderer, or the software one for pictures), an in-memory
// store, a recording host, the manual clock and fresh game singletons; open...()
// runs a screen and steps its first frame.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "data/OnlineReward.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "host/HostServices.h"
#include "meta/LevelScene.h"
#include "meta/MainScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/GameReset.h"
#include "support/RecordingHostServices.h"
#include "ui/SoundController.h"

namespace metatest {

class MetaTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        runner.reset();
        testsupport::resetGameSingletons();
        HostServices::setShared(nullptr);
    }
    void start(int w = 480, int h = 800, bool software = false) {
        runner.reset();
        testsupport::resetGameSingletons();
        engine::HeadlessRunner::Options options;
        options.pixelWidth = w;
        options.pixelHeight = h;
        options.software = software;
        runner = std::make_unique<engine::HeadlessRunner>(options);
        host = std::make_shared<RecordingHostServices>();
        HostServices::setShared(host);
        UserData::sharedUserData();
    }

    engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
    // The host's pages and services asked for, in order.
    std::vector<std::string> pages() const {
        std::vector<std::string> out;
        for (const RecordingHostServices::Call& c : host->calls())
            for (const char* name : {"callOnBackPressed", "toMore", "viewInMarket", "share", "rank", "hideBanner"})
                if (c.what == name) out.push_back(c.what);
        return out;
    }
    UserData* user() { return UserData::sharedUserData(); }
    long now() { return UserData::getCurrentTime(); }

    // The map as the main menu opens it, after its first frame.
    LevelScene* openMap() {
        engine::Scene* scene = engine::Scene::create();
        LevelScene* map = LevelScene::create();
        scene->addChild(map);
        engine::Director::shared().runWithScene(scene);
        runner->step();
        return map;
    }
    MainScene* openMenu() {
        engine::Scene* scene = MainScene::scene(1);
        auto* menu = dynamic_cast<MainScene*>(scene->getChildren()[0]);
        engine::Director::shared().runWithScene(scene);
        runner->step();
        return menu;
    }
    // The layer of the running scene, if it is a T.
    template <class T>
    T* running() {
        engine::Scene* s = engine::Director::shared().getRunningScene();
        if (!s) return nullptr;
        for (engine::Node* child : s->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    // Steps whole seconds of game time (the manual clock moves with the steps).
    void seconds(int n) { runner->step(60 * n); }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<RecordingHostServices> host;
};

}  // namespace metatest
