// MobClickCppDelegate: the analytics SDK's per-frame hook on the engine's scheduler.
//
// Read first: installMainLoop puts one small object on the scheduler that passes every
// frame's time to MobClickCpp::mainloop. Installing again while it runs changes nothing.
#pragma once

class MobClickCppDelegate {
public:
    static void installMainLoop();
    // Takes the hook off the scheduler (tests and teardown).
    static void uninstallMainLoop();
    static bool isMainLoopInstalled();

    static constexpr const char* kScheduleKey = "MobClickCppDelegate.mainloop";
};
