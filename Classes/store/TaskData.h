// TaskData: the host of the once-a-second limit check of the unlimited-lives window.
//
// Read first: startLimitTimer puts Limittimer on the engine's scheduler every 1.0 s
// for good (starting it again changes nothing). Each check stamps today's date into
// "NOW_DATE" and keeps "LAST_LIMIT_LIVES_NUM" (1 while the window is open) and the day
// flag "LIMIT_TIME" in step with the time since the window opened: a window granted
// today is open for 0 to 7200 s after its start, one granted on an earlier day stays
// open past midnight until its 7200 s are up, one granted on a later day (the clock
// went back) is closed at once. A change of the day flag posts "notify_limit_update".
// The singleton lives until the process ends.
#pragma once

#include "engine/core/Ref.h"

class TaskData : public engine::Ref {
public:
    static TaskData* shareTaskData();

    void startLimitTimer();
    void stopLimitTimer();
    bool isLimitTimerRunning() const;
    void Limittimer(float dt);

    static constexpr const char* kTimerKey = "TaskData.Limittimer";

private:
    TaskData() = default;
};
