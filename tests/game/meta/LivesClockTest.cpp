// The lives clock: the catch-up when the map is built, the tick while it is shown, the
// clock gone back, lives above the maximum, and the unlimited window on the lives box.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Slider.h"
#include "engine/nodes/Sprite.h"
#include "meta/LivesClock.h"

using metatest::MetaTest;

// Checks the lives arithmetic twice: first as plain functions that are handed the present moment,
// then through the map on the fixture's manual clock. The box tests write lives and time stamps to
// the profile before openMap(), because the catch-up runs while the map is built. After that they
// move the clock and step whole seconds, so that the map's tick picks up the change. The numbers
// rest on a period of 1200 seconds, a maximum of 5 lives and a bar that runs from 0 to 1000.
TEST(MetaLivesClockMath, CatchUpCases) {
    const long N = 1'000'000;
    struct Case {
        const char* what;
        int lives;
        long lastUse;
        int livesAfter;
        long lastUseAfter;
        bool full;
        long countdown;
        float bar;
    };
    // Time left over after whole periods is kept by placing the stamp that far before now. 2450
    // seconds are two periods and 50 over, so 1 life becomes 3, the stamp N - 50, the countdown
    // 1150 and the bar 50/1200 of 1000. Once the lives are full the stamp is N and nothing is
    // carried over.
    const Case cases[] = {
        {"a long absence fills the lives", 3, N - 2500, 5, N, true, 1200, 1000},
        {"a partial absence credits one life", 3, N - 1300, 4, N - 100, false, 1100, 100.0f / 1200 * 1000},
        {"two periods and a bit", 1, N - 2450, 3, N - 50, false, 1150, 50.0f / 1200 * 1000},
        {"the clock went back", 2, N + 5000, 2, N, false, 1200, 0},
        {"lives above the maximum are cut", 9, N - 10, 5, N, true, 1200, 1000},
        {"no time at all", 0, N, 0, N, false, 1200, 0},
    };
    for (const Case& c : cases) {
        const livesclock::CatchUp r = livesclock::catchUp(c.lives, c.lastUse, N, 1200, 5);
        EXPECT_EQ(r.lives, c.livesAfter) << c.what;
        EXPECT_EQ(r.lastUse, c.lastUseAfter) << c.what;
        EXPECT_EQ(r.full, c.full) << c.what;
        // A full box has no next life to wait for, so the 1200 in the full rows is not compared.
        if (!c.full) EXPECT_EQ(r.countdown, c.countdown) << c.what;
        EXPECT_NEAR(r.bar, c.bar, 1e-3) << c.what;
    }
    // Minutes are not folded into hours: 1100 seconds give 18 minutes and 20 seconds, while 7200
    // stay 120 minutes.
    EXPECT_EQ(livesclock::countdownText(1100), "18:20");
    EXPECT_EQ(livesclock::countdownText(59), "00:59");
    EXPECT_EQ(livesclock::countdownText(7200), "120:00");
}

TEST(MetaLivesClockMath, TickCreditsOnePeriodAtATimeAndTreatsAClockGoneBackAsNow) {
    const long T = 5000;
    // One second short of the period nothing is credited or stored. At exactly 1200 the life is
    // due, so the limit is inclusive.
    livesclock::Tick t = livesclock::tick(T, T + 1199, 1200);
    EXPECT_FALSE(t.credit);
    EXPECT_FALSE(t.storeLastUse);
    EXPECT_EQ(t.countdown, 1);
    t = livesclock::tick(T, T + 1200, 1200);
    EXPECT_TRUE(t.credit);
    EXPECT_EQ(t.lastUse, T + 1200);
    // Long paused: one period per tick, not all at once.
    t = livesclock::tick(T, T + 5000, 1200);
    EXPECT_TRUE(t.credit);
    EXPECT_EQ(t.lastUse, T + 1200);
    // The clock went back: no negative bar, no countdown of thousands of minutes.
    t = livesclock::tick(T, T - 3600, 1200);
    EXPECT_FALSE(t.credit);
    // The earlier stamp has to be stored even though no life is credited. If T stayed, the
    // countdown would stand at 1200 until the clock reached T again.
    EXPECT_TRUE(t.storeLastUse);
    EXPECT_EQ(t.lastUse, T - 3600);
    EXPECT_FLOAT_EQ(t.bar, 0);
    EXPECT_EQ(t.countdown, 1200);
}

class MetaLivesBox : public MetaTest {};

TEST_F(MetaLivesBox, ALongAbsenceFillsTheLivesAndShowsFull) {
    user()->SetUserLives(3);
    user()->SetLastUseLifeTime(now() - 2500);
    // Preset to the opposite of what a full box stores, so the false read below must come from
    // building the map.
    store().setBoolForKey(UserData::kBuyLivesKey, true);
    LevelScene* map = openMap();
    EXPECT_EQ(user()->GetUserLives(), 5);
    EXPECT_EQ(user()->GetLastUseLifeTime(), now());
    EXPECT_EQ(map->getLivesLabel()->getString(), "5");
    EXPECT_TRUE(map->getLivesFull()->isVisible());
    EXPECT_FALSE(map->getLivesCountdown()->isVisible());
    EXPECT_FLOAT_EQ(map->getLivesBar()->getValue(), 1000);
    EXPECT_FALSE(store().getBoolForKey(UserData::kBuyLivesKey, true));
    EXPECT_EQ(user()->GetNowDate(), engine::Clock::shared().localDate());
}

TEST_F(MetaLivesBox, APartialAbsenceCreditsOneLifeAndCountsDownTheNext) {
    user()->SetUserLives(3);
    // Read before the map opens, so the expected stamp is a fixed number: 1300 seconds are one
    // period and 100 over, which leaves 1100, or 18:20, to wait.
    const long built = now();
    user()->SetLastUseLifeTime(built - 1300);
    LevelScene* map = openMap();
    EXPECT_EQ(user()->GetUserLives(), 4);
    EXPECT_EQ(user()->GetLastUseLifeTime(), built - 100);
    EXPECT_EQ(map->getLivesLabel()->getString(), "4");
    EXPECT_EQ(map->getLivesCountdown()->getString(), "18:20");
    EXPECT_TRUE(map->getLivesCountdown()->isVisible());
    EXPECT_FALSE(map->getLivesFull()->isVisible());
    EXPECT_NEAR(map->getLivesBar()->getValue(), 83.33f, 0.01f);
    EXPECT_TRUE(store().getBoolForKey(UserData::kBuyLivesKey, false));

    // The tick counts down and credits the fifth life when its period is over.
    seconds(10);
    EXPECT_EQ(map->getLivesCountdown()->getString(), "18:10");
    // 1090 seconds remain after the ten above, so this jump makes the fifth life due and the steps
    // after it let the tick credit it. The full picture is checked one second later than the
    // number.
    runner->clock().advance(1090);
    seconds(2);
    EXPECT_EQ(user()->GetUserLives(), 5);
    EXPECT_EQ(map->getLivesLabel()->getString(), "5");
    seconds(1);
    EXPECT_TRUE(map->getLivesFull()->isVisible());
    EXPECT_FALSE(map->getLivesCountdown()->isVisible());
    EXPECT_FALSE(store().getBoolForKey(UserData::kBuyLivesKey, true));
}

TEST_F(MetaLivesBox, TheClockGoneBackCreditsNothingAndTheBoxStaysSane) {
    user()->SetUserLives(2);
    user()->SetLastUseLifeTime(now() + 86400);  // a day in the future
    LevelScene* map = openMap();
    EXPECT_EQ(user()->GetUserLives(), 2);
    // The stamp comes back from a day ahead to the present, which makes the wait one period
    // instead of a day and twenty minutes.
    EXPECT_EQ(user()->GetLastUseLifeTime(), now());
    EXPECT_EQ(map->getLivesCountdown()->getString(), "20:00");

    // And while the map is open.
    runner->clock().advance(-3600);
    seconds(1);
    EXPECT_EQ(user()->GetUserLives(), 2);
    EXPECT_GE(map->getLivesBar()->getValue(), 0);
    EXPECT_EQ(map->getLivesCountdown()->getString(), "20:00");
    EXPECT_LE(user()->GetLastUseLifeTime(), now());
    // A life comes one period after the clock was put back, not an hour later.
    runner->clock().advance(1200);
    seconds(1);
    EXPECT_EQ(user()->GetUserLives(), 3);
}

TEST_F(MetaLivesBox, LivesAboveTheMaximumAreCutAndNeverGrow) {
    user()->SetUserLives(8);
    user()->SetLastUseLifeTime(now() - 5000);
    LevelScene* map = openMap();
    EXPECT_EQ(user()->GetUserLives(), 5);
    // 8 lives are cut to 5 while the map is built, but the tick leaves these 7 alone. The 5000
    // seconds below hold four whole periods, and none of them may add a life.
    user()->SetUserLives(7);  // a refill beyond the maximum while the map is open
    runner->clock().advance(5000);
    seconds(3);
    EXPECT_EQ(user()->GetUserLives(), 7);
    EXPECT_TRUE(map->getLivesFull()->isVisible());
}

TEST_F(MetaLivesBox, TheUnlimitedWindowShowsItsIconAndTimeLeftInsteadOfFull) {
    user()->SetUserLives(5);
    user()->SetLimitUseLifeNum(1);
    user()->SetLimitUseLifeTime(now() - 600);
    LevelScene* map = openMap();
    EXPECT_TRUE(map->getUnlimitedIcon()->isVisible());
    // The box is checked again after a tick because 5 lives would otherwise bring up the full
    // picture in place of the time left.
    seconds(1);
    EXPECT_TRUE(map->getUnlimitedIcon()->isVisible());
    EXPECT_FALSE(map->getLivesFull()->isVisible());
    EXPECT_TRUE(map->getLivesCountdown()->isVisible());
    // Taken after the one-second step: 601 of the 7200 seconds are gone, so 6599 remain.
    const long left = 7200 - (now() - user()->GetLimitUseLifeTime());
    EXPECT_EQ(map->getLivesCountdown()->getString(), livesclock::countdownText(left));
    EXPECT_EQ(left, 6599);
}

TEST_F(MetaLivesBox, AClosedWindowHidesTheIcon) {
    // One second past the 7200-second window. The icon must be hidden both when the map is built
    // and after a tick.
    user()->SetLimitUseLifeTime(now() - 7201);
    LevelScene* map = openMap();
    EXPECT_FALSE(map->getUnlimitedIcon()->isVisible());
    seconds(1);
    EXPECT_FALSE(map->getUnlimitedIcon()->isVisible());
}

TEST_F(MetaLivesBox, LivesValueChangedRefreshesTheNumberAndTheFullPicture) {
    LevelScene* map = openMap();
    ASSERT_TRUE(map->getLivesFull()->isVisible());
    user()->SetUserLives(2);
    // No frame is stepped between this post and the checks, so the box has to refresh during the
    // call and not at the next tick.
    engine::NotificationCenter::shared().postNotification("LivesValueChanged");
    EXPECT_EQ(map->getLivesLabel()->getString(), "2");
    EXPECT_TRUE(map->getLivesCountdown()->isVisible());
    EXPECT_FALSE(map->getLivesFull()->isVisible());
}
