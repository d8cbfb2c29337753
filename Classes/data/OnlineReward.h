// Read first: the online-time counter behind the online-time rewards. A
// one-second timer on the engine's scheduler adds one second per tick while
// the game runs; the count is carried between runs in "ONLINE_TIMES".
#pragma once
#include "engine/core/Ref.h"

class OnlineReward : public engine::Ref {
public:
    static OnlineReward* shareOnlineReward();
    // Stops the timer and frees the instance.
    static void destroyInstance();

    // Seconds of online time counted so far.
    static int times;

    // Takes the stored count (when not 0) and starts the one-second timer for good.
    static void startTimer();
    // One tick of the timer: one more second, whatever dt is.
    void updateTime(float dt);
    // Writes the count to "ONLINE_TIMES" and flushes the store.
    static void saveData();

    static constexpr const char* kTimerKey = "OnlineReward.updateTime";

private:
    OnlineReward() = default;
};
