// A headless engine with a recording host and a fresh profile, for the store tests.
// The clock starts at a known local time (UTC offset 0): 2026-12-20 10:00:00.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/nodes/MenuItem.h"
#include "host/HostServices.h"
#include "platform/headless/HeadlessRunner.h"
#include "store/BuyGoldData.h"
#include "store/TaskData.h"
#include "support/GameReset.h"
#include "support/RecordingHostServices.h"
#include "ui/SoundController.h"

namespace storetest {

// 2026-12-20 00:00:00 UTC.
constexpr long kDay = 1797724800;
constexpr long kTen = kDay + 10 * 3600;

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { start(engine::HeadlessRunner::Options()); }
    void start(engine::HeadlessRunner::Options options) {
        testsupport::resetGameSingletons();
        runner = std::make_unique<engine::HeadlessRunner>(options);
        runner->clock().set(kTen);
        host = std::make_shared<RecordingHostServices>();
        HostServices::setShared(host);
        user = UserData::sharedUserData();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        runner->step();
    }
    void TearDown() override {
        TaskData::shareTaskData()->stopLimitTimer();
        BuyGoldData::destroyInstance();  // before the runner: its scheduled credits go with it
        runner.reset();
        HostServices::setShared(nullptr);
        testsupport::resetGameSingletons();
        engine::NotificationCenter::shared().clear();
    }
    // Notes every post of the named notifications as "name:object".
    void watch(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            engine::NotificationCenter::shared().addObserver(
                &posted, name, [this, name](intptr_t o) { posted.push_back(name + ":" + std::to_string(o)); });
    }
    int countPosted(const std::string& name) const {
        int n = 0;
        for (const std::string& p : posted)
            if (p.rfind(name + ":", 0) == 0) ++n;
        return n;
    }
    // The host reports a purchase, and the frames until it has surely been credited run.
    void buy(const std::string& productId) {
        BuyGoldData::SharedBuyGoldData()->buySucc(productId);
        runner->step(8);
    }
    // Taps the middle of a node (in world space) and lets the tap's actions run.
    void tapNode(engine::Node* node, int settle = 6) {
        const engine::Size s = node->getContentSize();
        runner->tap(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
        runner->step(settle);
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<RecordingHostServices> host;
    UserData* user = nullptr;
    engine::Scene* scene = nullptr;
    std::vector<std::string> posted;
};

}  // namespace storetest
