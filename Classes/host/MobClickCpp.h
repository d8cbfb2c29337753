// MobClickCpp: the analytics SDK's native calls as the game makes them.
//
// Read first: static calls with the SDK's own names. Each one is passed to the installed
// HostServices, which decides what the SDK is on this platform (a file of JSON lines on
// the desktop, a record in tests). The start call's odd name warns that only the
// application object's launch may make it.
#pragma once

#include <string>

class MobClickCpp {
public:
    // Starts the SDK with the application key and the channel id (launch only).
    static void doNotCallItFromYourCode(const char* appKey, const char* channelId);
    // The per-frame hook; the frame time in seconds.
    static void mainloop(float dt);
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    // The app is closing.
    static void end();

    // Level events: the level given as its text ("12").
    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);
};
