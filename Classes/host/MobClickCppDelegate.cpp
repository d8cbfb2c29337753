// MobClickCppDelegate: a timer of interval 0 (every frame) on the director's scheduler.
#include "host/MobClickCppDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "host/MobClickCpp.h"

namespace {

// The scheduler's target for the hook; only its address matters.
const char g_hookTarget = 0;

}  // namespace

void MobClickCppDelegate::installMainLoop() {
    engine::Scheduler& scheduler = engine::Director::shared().getScheduler();
    if (scheduler.isScheduled(kScheduleKey, &g_hookTarget)) return;
    scheduler.schedule([](float dt) { MobClickCpp::mainloop(dt); }, &g_hookTarget, kScheduleKey, 0,
                       engine::kRepeatForever, 0, false);
}

void MobClickCppDelegate::uninstallMainLoop() {
    engine::Director::shared().getScheduler().unschedule(kScheduleKey, &g_hookTarget);
}

bool MobClickCppDelegate::isMainLoopInstalled() {
    return engine::Director::shared().getScheduler().isScheduled(kScheduleKey, &g_hookTarget);
}
