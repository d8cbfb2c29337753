// Read first: see OnlineReward.h. The timer belongs to the single instance;
// destroying the instance stops it, so no tick ever reaches a freed object.
#include "data/OnlineReward.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/store/SettingsStore.h"

namespace {
OnlineReward* g_instance = nullptr;
}

int OnlineReward::times = 0;

OnlineReward* OnlineReward::shareOnlineReward() {
    if (!g_instance) g_instance = new OnlineReward();
    return g_instance;
}

void OnlineReward::destroyInstance() {
    if (!g_instance) return;
    engine::Director::shared().getScheduler().unscheduleAllForTarget(g_instance);
    g_instance->release();
    g_instance = nullptr;
}

void OnlineReward::startTimer() {
    int stored = engine::SettingsStore::shared().getIntegerForKey("ONLINE_TIMES", 0);
    if (stored != 0) times = stored;
    OnlineReward* self = shareOnlineReward();
    engine::Director::shared().getScheduler().schedule([self](float dt) { self->updateTime(dt); }, self, kTimerKey,
                                                       1.0f, engine::kRepeatForever, 0.0f, false);
}

void OnlineReward::updateTime(float) { ++times; }

void OnlineReward::saveData() {
    auto& store = engine::SettingsStore::shared();
    store.setIntegerForKey("ONLINE_TIMES", times);
}
