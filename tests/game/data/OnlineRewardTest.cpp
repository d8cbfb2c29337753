// Read first: the online-time counter ticks once per second of scheduler time
// and is carried between runs in "ONLINE_TIMES".
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace {

// Steps the shared scheduler by hand in frames of 1/60 s, so no real time passes: 60 calls make
// one second, and 60 * 10 frames give the ten ticks expected below.
void runScheduler(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::shared().getScheduler().update(1.0f / 60.0f);
}

}  // namespace

TEST_F(DataTest, AFreshInstallCountsFromZero) {
    OnlineReward::shareOnlineReward();
    OnlineReward::startTimer();
    EXPECT_EQ(OnlineReward::times, 0);
    runScheduler(60 * 10);
    EXPECT_EQ(OnlineReward::times, 10);
}

TEST_F(DataTest, AStoredCountIsWhereCountingStarts) {
    store->setIntegerForKey("ONLINE_TIMES", 3600);
    OnlineReward::shareOnlineReward();
    OnlineReward::startTimer();
    EXPECT_EQ(OnlineReward::times, 3600);
    runScheduler(60 * 3);
    EXPECT_EQ(OnlineReward::times, 3603);
    OnlineReward::saveData();
    EXPECT_EQ(store->getIntegerForKey("ONLINE_TIMES"), 3603);
}

// updateTime adds one per call and ignores the length it is given: 0.01 and 5.0 seconds together
// count as 2, not 5.
TEST_F(DataTest, OneTickIsOneSecondWhateverItsLength) {
    OnlineReward* reward = OnlineReward::shareOnlineReward();
    reward->updateTime(0.01f);
    reward->updateTime(5.0f);
    EXPECT_EQ(OnlineReward::times, 2);
}

// Thirty frames are half a second, so the count is still 0. The next thirty complete the second,
// which works only if the scheduler keeps the unfinished part between updates.
TEST_F(DataTest, TheCounterStandsStillWhenTheSchedulerDoesNot) {
    OnlineReward::startTimer();
    runScheduler(30);
    EXPECT_EQ(OnlineReward::times, 0);
    runScheduler(30);
    EXPECT_EQ(OnlineReward::times, 1);
    // Freeing the instance stops its timer.
    OnlineReward::destroyInstance();
    runScheduler(600);
    EXPECT_EQ(OnlineReward::times, 1);
}
