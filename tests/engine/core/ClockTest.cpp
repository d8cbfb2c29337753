// Read first: the manual clock drives time-dependent rules in tests, so its
// times and dates must be exact.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using engine::Clock;
using engine::ManualClock;

// The same instant falls on either side of midnight depending on the offset: 1766361599 is one
// second short of it in UTC, and 3600 more seconds carry it into 22 December. The day of the year
// counts from 0, so the last day of a leap year is 365.
TEST(EngineManualClock, DatesFollowTheTime) {
    struct Case {
        int64_t sec;
        int64_t utcOffset;
        int date;
        int dayOfYear;
    };
    const Case cases[] = {
        {0, 0, 19700101, 0},
        {1766361599, 0, 20251221, 354},     // 2025-12-21 23:59:59 UTC
        {1766361600, 0, 20251222, 355},     // one second later
        {1766361599, 3600, 20251222, 355},  // an hour east of UTC it is already the next day
        {1766361600, -3600, 20251221, 354},
        {1709164800, 0, 20240229, 59},  // a leap day
        {1735689599, 0, 20241231, 365},
    };
    for (const auto& c : cases) {
        ManualClock clock(c.sec);
        clock.setUtcOffset(c.utcOffset);
        EXPECT_EQ(clock.localDate(), c.date) << c.sec;
        EXPECT_EQ(clock.localDayOfYear(), c.dayOfYear) << c.sec;
    }
}

TEST(EngineManualClock, AdvancingCarriesMicrosecondsIntoSeconds) {
    ManualClock clock(100, 999000);
    // 999000 + 2000 microseconds is 1001000, so one second is carried and 1000 stay.
    clock.advanceMillis(2);
    EXPECT_EQ(clock.now().sec, 101);
    EXPECT_EQ(clock.now().usec, 1000);
    // A sixtieth of a second is 16666.67 microseconds, counted as 16667: 1000 + 16667 = 17667.
    clock.advance(1.0 / 60.0);
    EXPECT_EQ(clock.now().sec, 101);
    EXPECT_EQ(clock.now().usec, 17667);
    // Going back borrows a second: 17667 - 500000 is -482333, which becomes 517667 within second
    // 100.
    clock.advance(-0.5);
    EXPECT_EQ(clock.now().sec, 100);
    EXPECT_EQ(clock.now().usec, 517667);
    // The rounding adds up: 60 steps of 16667 make 1000020, which is 20 over a second and within
    // the tolerance of 30.
    for (int i = 0; i < 60; ++i) clock.advance(1.0 / 60.0);
    EXPECT_EQ(clock.now().sec, 101);
    EXPECT_NEAR(static_cast<double>(clock.now().usec), 517667.0, 30.0);
}

TEST(EngineManualClock, APinnedDateStaysUntilUnpinned) {
    ManualClock clock(1766361600);
    clock.setLocalDate(20260101);
    clock.advance(86400 * 3);
    EXPECT_EQ(clock.localDate(), 20260101);
    EXPECT_EQ(clock.localDayOfYear(), 0);
    clock.setLocalDate(20260301);
    EXPECT_EQ(clock.localDayOfYear(), 59);
    // Zero unpins, and the three days advanced while pinned now show: 22 December has become the
    // 25th.
    clock.setLocalDate(0);
    EXPECT_EQ(clock.localDate(), 20251225);
}

TEST(EngineClock, TheSharedClockCanBeSwappedAndRestored) {
    auto manual = std::make_shared<ManualClock>(42);
    Clock::setShared(manual);
    EXPECT_EQ(Clock::shared().now().sec, 42);
    Clock::setShared(nullptr);
    EXPECT_GT(Clock::shared().now().sec, 1600000000);
    int date = Clock::shared().localDate();
    EXPECT_GE(date, 20200101);
    EXPECT_LE(date % 100, 31);
    EXPECT_LE(date / 100 % 100, 12);
}
