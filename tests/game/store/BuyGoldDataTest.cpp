// Crediting the coin packs: the amounts, the unlimited-lives window and ad-free rules,
// the order of the notifications, unknown ids, and purchases reported close together.
#include "StoreFixture.h"

#include "app/HostCallbacks.h"
#include "engine/core/Log.h"

using storetest::kDay;
using storetest::kTen;

namespace {

// Reports purchases to BuyGoldData and checks what comes out: coins and window fields on the user,
// notifications, and the calls and events the host recorded. A reported id first waits on the
// engine's scheduler, so nothing is credited until frames are stepped. The unlimited-lives window
// is opened by the credit but closed by TaskData's periodic check, which reads the clock. Tests
// about closing therefore set the clock first, then step past a second of frames or call the check
// directly.
class StoreBuyGoldData : public storetest::StoreFixture {};

// One row of expected results. The two flags are separate because they do not go together: pack 4
// sets ad-free without opening a window, and pack 5 does neither.
struct PackCase {
    const char* productId;
    int coins;
    bool opensWindow;
    bool setsAdFree;
    // The whole analytics entry as host->events() lists it, with its parts joined by slashes.
    const char* event;
};

// The extras do not follow from the number of coins: the sixth pack credits a single coin and
// still opens the window and sets ad-free, while the 10800 pack opens no window.
const PackCase kPackCases[] = {
    {"com.dorvel.coins1", 118000, true, true, "iap_prop_1/com.dorvel.coins1/388"},
    {"com.dorvel.coins2", 46000, true, true, "iap_prop_2/com.dorvel.coins2/155"},
    {"com.dorvel.coins3", 22000, true, true, "iap_prop_3/com.dorvel.coins3/77"},
    {"com.dorvel.coins4", 10800, false, true, "iap_prop_4/com.dorvel.coins4/38"},
    {"com.dorvel.coins5", 2000, false, false, "iap_prop_5/com.dorvel.coins5/8"},
    {"com.dorvel.coins6", 1, true, true, "iap_prop_6/com.dorvel.coins6/8"},
};

TEST_F(StoreBuyGoldData, EachPackCreditsItsCoinsWindowAndAdFree) {
    for (const PackCase& c : kPackCases) {
        SCOPED_TRACE(c.productId);
        // A fresh profile for each pack.
        TearDown();
        // The body must end with the fixture set up, because the framework calls TearDown once
        // more after it. Without the reset, ad-free left over from one pack would spoil the flag
        // and banner checks of the next.
        SetUp();
        // A starting balance other than zero shows that coins are added and not assigned: pack 5
        // must give 50 + 2000 = 2050.
        user->SetUserGold(50);
        buy(c.productId);
        EXPECT_EQ(user->GetUserGold(), 50 + c.coins);
        EXPECT_EQ(user->GetLimitUseLifeNum(), c.opensWindow ? 1 : 0);
        EXPECT_EQ(user->GetLimitUseLifeTime(), c.opensWindow ? kTen : 0)
            << "the window starts when the pack is credited";
        EXPECT_EQ(user->GetLimitUseLifeDate(), c.opensWindow ? 20261220 : 0);
        EXPECT_EQ(user->getIsAdFree(), c.setsAdFree);
        EXPECT_EQ(host->count("hideBanner"), c.setsAdFree ? 1 : 0);
        EXPECT_EQ(host->events(), (std::vector<std::string>{c.event}));
        EXPECT_EQ(BuyGoldData::SharedBuyGoldData()->pendingCount(), 0);
    }
}

// At 60 frames a second, 0.1 s is 6 frames. Five frames (0.083 s) must credit nothing and seven
// (0.117 s) must have credited the pack, so the test does not depend on the exact frame.
TEST_F(StoreBuyGoldData, CreditingWaitsATenthOfASecondOnTheScheduler) {
    BuyGoldData::SharedBuyGoldData()->buySucc("com.dorvel.coins5");
    EXPECT_EQ(BuyGoldData::sku_id2, "com.dorvel.coins5");
    runner->step(5);
    EXPECT_EQ(user->GetUserGold(), 0) << "not before 0.1 s";
    runner->step(2);
    EXPECT_EQ(user->GetUserGold(), 2000);
}

// Observers of PurchaseSucc still see the old balance, so they have to take the amount from the
// notification's value. GoldValueChanged carries 0, which means its observers read the balance
// from the user.
TEST_F(StoreBuyGoldData, PurchaseSuccComesBeforeGoldValueChangedAndBeforeTheCoins) {
    std::vector<int> goldAtPost;
    watch({"PurchaseSucc", "GoldValueChanged"});
    // Samples the balance inside the notification itself; reading it after buy() would only show
    // the final amount.
    engine::NotificationCenter::shared().addObserver(&goldAtPost, "PurchaseSucc",
                                                     [&](intptr_t) { goldAtPost.push_back(user->GetUserGold()); });
    user->SetUserGold(7);
    buy("com.dorvel.coins2");
    // SetUserGold(7) ran after watch() and left no entry here, so the setter posts nothing by
    // itself.
    EXPECT_EQ(posted, (std::vector<std::string>{"PurchaseSucc:46000", "GoldValueChanged:0"}));
    EXPECT_EQ(goldAtPost, (std::vector<int>{7}));
}

// Half an hour later the first window is still open. The second pack adds its coins, 236000 in
// total, but must not move the start, so buying again does not lengthen the window.
TEST_F(StoreBuyGoldData, ASecondPurchaseTheSameDayKeepsTheWindowsStart) {
    buy("com.dorvel.coins1");
    const long opened = user->GetLimitUseLifeTime();
    ASSERT_EQ(user->GetLimitUseLifeNum(), 1);
    runner->clock().set(kTen + 1800);
    buy("com.dorvel.coins1");
    EXPECT_EQ(user->GetUserGold(), 2 * 118000);
    EXPECT_EQ(user->GetLimitUseLifeTime(), opened);
    EXPECT_EQ(user->GetLimitUseLifeNum(), 1);
    EXPECT_EQ(host->count("hideBanner"), 1) << "the banner goes once, when ad-free is first set";
    EXPECT_EQ(host->events().size(), 2u);
}

// Exactly 86400 seconds later the date is a new one and the first window is long over, so both the
// start time and the grant date are replaced.
TEST_F(StoreBuyGoldData, APurchaseOnTheNextDayOpensANewWindow) {
    buy("com.dorvel.coins3");
    runner->clock().set(kTen + 86400);
    buy("com.dorvel.coins3");
    EXPECT_EQ(user->GetLimitUseLifeTime(), kTen + 86400);
    EXPECT_EQ(user->GetLimitUseLifeDate(), 20261221);
}

// Covers the case where the window and the grant date disagree. Closing has to go by the seconds
// since the start, not by the date, or a window opened at 23:30 would end after half an hour.
TEST_F(StoreBuyGoldData, AWindowOpenedLateInTheEveningRunsPastMidnightForItsTwoHours) {
    TaskData::shareTaskData()->startLimitTimer();
    const long opened = kDay + 23 * 3600 + 1800;  // 23:30
    runner->clock().set(opened);
    buy("com.dorvel.coins1");
    // Seventy frames are more than a second, so the periodic check has run at least once and set
    // the day flag before it is read.
    runner->step(70);
    ASSERT_EQ(user->GetLimitUseLifeNum(), 1);
    EXPECT_EQ(user->GetLimitTime(), 1);

    // 00:30 the next day: the grant date is yesterday, the window is still open.
    watch({"notify_limit_update"});
    runner->clock().set(opened + 3600);
    runner->step(70);
    EXPECT_EQ(user->GetNowDate(), 20261221);
    EXPECT_EQ(user->GetLimitUseLifeNum(), 1);
    EXPECT_EQ(user->GetLimitTime(), 1);
    EXPECT_EQ(countPosted("notify_limit_update"), 0) << "the day flag did not change";
    // Lives are not taken while it is open.
    user->SetUnlockLevel(30);
    user->reduceLives(1);
    EXPECT_EQ(user->GetUserLives(), 5);

    // 01:30 exactly is still inside; a second later the window is closed.
    runner->clock().set(opened + 7200 - 1);
    runner->step(61);
    EXPECT_EQ(user->GetLimitUseLifeNum(), 1);
    runner->clock().set(opened + 7201);
    runner->step(61);
    EXPECT_EQ(user->GetLimitUseLifeNum(), 0);
    EXPECT_EQ(user->GetLimitTime(), 0);
    // The day flag drops from 1 to 0 only now, when the window is over and the date is no longer
    // the grant date. That change is what posts the single notification.
    EXPECT_EQ(countPosted("notify_limit_update"), 1);
}

// Pins the boundary: 7200 seconds after the start the window is open, at 7201 it is closed. Unlike
// the window that ran past midnight, this one closes on its grant date, so the day flag stays 1.
TEST_F(StoreBuyGoldData, AWindowOpenedTodayClosesAfterTwoHours) {
    TaskData::shareTaskData()->startLimitTimer();
    buy("com.dorvel.coins6");
    runner->clock().set(kTen + 7200);
    runner->step(61);
    EXPECT_EQ(user->GetLimitUseLifeNum(), 1);
    runner->clock().set(kTen + 7201);
    runner->step(61);
    EXPECT_EQ(user->GetLimitUseLifeNum(), 0);
    EXPECT_EQ(user->GetLimitTime(), 1) << "the day flag stays set on the grant day";
}

// A clock set back gives a negative elapsed time, which a plain "more than two hours" test would
// take for an open window. The check is called directly here, so no timer has to be started or
// waited for.
TEST_F(StoreBuyGoldData, AClockMovedBeforeTheGrantDateClosesTheWindowAndPostsNothing) {
    buy("com.dorvel.coins1");
    TaskData::shareTaskData()->Limittimer(1);
    watch({"notify_limit_update"});
    runner->clock().set(kTen - 86400);
    TaskData::shareTaskData()->Limittimer(1);
    EXPECT_EQ(user->GetLimitUseLifeNum(), 0);
    EXPECT_EQ(user->GetNowDate(), 20261219);
    EXPECT_EQ(countPosted("notify_limit_update"), 0);
}

TEST_F(StoreBuyGoldData, TheLimitCheckRunsOnceASecondAndStartsOnce) {
    TaskData* task = TaskData::shareTaskData();
    task->startLimitTimer();
    task->startLimitTimer();
    EXPECT_TRUE(task->isLimitTimerRunning());
    // An obviously stale date serves as a probe: the check stamps today's date, so the value
    // changes exactly when the check first runs, between frame 59 and frame 61.
    user->SetNowDate("20200101");
    runner->step(59);
    EXPECT_EQ(user->GetNowDate(), 20200101);
    runner->step(2);
    EXPECT_EQ(user->GetNowDate(), 20261220);
    // First check with no window ever granted: the day flag goes to 0 (it was 0), nothing posted.
    EXPECT_EQ(user->GetLimitUseLifeNum(), 0);
}

TEST_F(StoreBuyGoldData, AnUnknownProductIdCreditsNothingAndSaysSo) {
    watch({"PurchaseSucc", "GoldValueChanged"});
    user->SetUserGold(300);
    // The capture has to exist before the purchase is reported, since the lines are looked for in
    // what it collected.
    engine::LogCapture log;
    buy("com.dorvel.coins9");
    EXPECT_EQ(user->GetUserGold(), 300);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(host->events().empty());
    EXPECT_EQ(host->count("hideBanner"), 0);
    EXPECT_FALSE(user->getIsAdFree());
    EXPECT_EQ(user->GetLimitUseLifeNum(), 0);
    // This line is logged for an unknown id too, so it confirms the report arrived and not that
    // anything was credited.
    EXPECT_TRUE(log.contains("puchase success!!!"));
    EXPECT_TRUE(log.contains("unknown product id \"com.dorvel.coins9\""));
}

// Waiting purchases are kept one by one. If a second report replaced the first, the balance would
// be 10800 and not 2000 + 10800 = 12800. Credits, notifications and events all keep the order of
// the reports.
TEST_F(StoreBuyGoldData, TwoPurchasesReportedInOneFrameAreEachCreditedOnce) {
    watch({"PurchaseSucc"});
    // The host's callback, twice before the engine's next frame.
    HostCallbacks::paySucc("com.dorvel.coins5");
    HostCallbacks::paySucc("com.dorvel.coins4");
    EXPECT_EQ(BuyGoldData::SharedBuyGoldData()->pendingCount(), 2);
    runner->step(30);
    EXPECT_EQ(user->GetUserGold(), 2000 + 10800);
    EXPECT_EQ(posted, (std::vector<std::string>{"PurchaseSucc:2000", "PurchaseSucc:10800"}));
    EXPECT_EQ(host->events(),
              (std::vector<std::string>{"iap_prop_5/com.dorvel.coins5/8", "iap_prop_4/com.dorvel.coins4/38"}));
    EXPECT_EQ(BuyGoldData::SharedBuyGoldData()->pendingCount(), 0);
}

// The wait must not be tied to the running scene. Ten frames are enough for both the scene change
// and the 0.1 s delay.
TEST_F(StoreBuyGoldData, APurchaseSurvivesASceneChangeBeforeItIsCredited) {
    HostCallbacks::paySucc("com.dorvel.coins3");
    engine::Director::shared().replaceScene(engine::Scene::create());
    runner->step(10);
    EXPECT_EQ(user->GetUserGold(), 22000);
}

TEST_F(StoreBuyGoldData, TeardownDropsWaitingCreditsAndTheirTimers) {
    HostCallbacks::paySucc("com.dorvel.coins3");
    engine::LogCapture log;
    // Destroyed while one credit is still waiting. The ten frames after it cover the moment the
    // timer would have fired, so a timer left behind would show up as coins or a crash.
    BuyGoldData::destroyInstance();
    runner->step(10);
    EXPECT_EQ(user->GetUserGold(), 0);
    EXPECT_TRUE(log.contains("still waiting"));
    // A new instance starts empty and credits what it is given.
    buy("com.dorvel.coins5");
    EXPECT_EQ(user->GetUserGold(), 2000);
}

}  // namespace
