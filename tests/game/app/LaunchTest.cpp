// The store's part of the application's life: launch starts the once-a-second limit
// check, and teardown frees BuyGoldData last.
#include "game/store/StoreFixture.h"

#include "app/GameApp.h"

namespace {

class EmptyStartApp : public GameApp {
protected:
    engine::Scene* createFirstScene() override { return engine::Scene::create(); }
};

class AppLaunch : public storetest::StoreFixture {
protected:
    void TearDown() override {
        app.reset();
        GameApp::setTeardownObserver(nullptr);
        storetest::StoreFixture::TearDown();
    }
    std::unique_ptr<EmptyStartApp> app;
};

TEST_F(AppLaunch, LaunchStartsTheLimitCheckThatClosesAnExpiredWindow) {
    TaskData::shareTaskData()->stopLimitTimer();
    // A window opened three hours ago, still marked open.
    user->SetLimitUseLifeTime(storetest::kTen - 3 * 3600);
    user->SetLimitUseLifeDate("20261220");
    user->SetLimitUseLifeNum(1);
    app = std::make_unique<EmptyStartApp>();
    app->run();
    EXPECT_TRUE(TaskData::shareTaskData()->isLimitTimerRunning());
    runner->step(61);
    EXPECT_EQ(user->GetLimitUseLifeNum(), 0);
}

TEST_F(AppLaunch, TeardownFreesBuyGoldDataLast) {
    app = std::make_unique<EmptyStartApp>();
    app->run();
    BuyGoldData* before = BuyGoldData::SharedBuyGoldData();
    before->retain();  // to tell a new instance from the old one
    std::vector<std::string> steps;
    GameApp::setTeardownObserver([&](const char* step) { steps.push_back(step); });
    app.reset();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "BuyGoldData");
    EXPECT_NE(BuyGoldData::SharedBuyGoldData(), before);
    before->release();
}

}  // namespace
