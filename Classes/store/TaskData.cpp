// TaskData: the limit check, step by step.
#include "store/TaskData.h"

#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "store/BuyGoldData.h"

TaskData* TaskData::shareTaskData() {
    static TaskData* instance = new TaskData();
    return instance;
}

void TaskData::startLimitTimer() {
    engine::Scheduler& scheduler = engine::Director::shared().getScheduler();
    if (scheduler.isScheduled(kTimerKey, this)) return;
    // The key and this target together identify the timer, so the guard above and stopLimitTimer
    // must use the same pair.
    scheduler.schedule([this](float dt) { Limittimer(dt); }, this, kTimerKey, 1.0f, engine::kRepeatForever, 0, false);
}

void TaskData::stopLimitTimer() { engine::Director::shared().getScheduler().unschedule(kTimerKey, this); }

bool TaskData::isLimitTimerRunning() const {
    return engine::Director::shared().getScheduler().isScheduled(kTimerKey, this);
}

void TaskData::Limittimer(float dt) {
    UserData* user = UserData::sharedUserData();
    const long now = UserData::getCurrentTime();
    const long start = user->GetLimitUseLifeTime();
    user->SetNowDate(BuyGoldData::todayText());
    // Read back only after the stamp above, so the comparisons below use today's date.
    const int today = user->GetNowDate();
    const int granted = user->GetLimitUseLifeDate();
    const int previous = user->GetLimitTime();
    const long since = now - start;

    int flag = previous;
    if (granted < today) {
        // A window opened late yesterday keeps running past midnight.
        if (since <= BuyGoldData::kLimitSeconds) {
            // Started at 23:30 and checked at 00:30, since is 3600, within 7200, so the flag stays
            // 1 and the lives number is left untouched.
            flag = 1;
        } else {
            flag = 0;
            user->SetLimitUseLifeNum(0);
        }
    } else if (granted > today) {
        user->SetLimitUseLifeNum(0);
        // Returning here leaves the day flag as it was and posts nothing.
        return;
    } else {
        // Both ends count: 0 and 7200 give 1, while 7201 or a negative gap gives 0. The flag below
        // stays 1 either way, since it follows the day.
        user->SetLimitUseLifeNum(since >= 0 && since <= BuyGoldData::kLimitSeconds ? 1 : 0);
        flag = 1;
    }
    user->SetLimitTime(flag);
    // Compared with the value read before the store, so a steady flag does not post every second.
    if (flag != previous) engine::NotificationCenter::shared().postNotification("notify_limit_update");
}
