// MobClickCpp: forwards the SDK calls to the installed host.
#include "host/MobClickCpp.h"

#include "host/HostServices.h"

namespace {

// Passes the analytics SDK's static calls on to the host installed at the moment of each call, so
// a newly installed host takes over at once. Null C strings become empty ones on the way, because
// a std::string cannot be built from null.
std::string text(const char* s) { return s ? s : ""; }

}  // namespace

void MobClickCpp::doNotCallItFromYourCode(const char* appKey, const char* channelId) {
    HostServices::shared().analyticsStart(text(appKey), text(channelId));
}

void MobClickCpp::mainloop(float dt) { HostServices::shared().analyticsFrame(dt); }

void MobClickCpp::applicationDidEnterBackground() { HostServices::shared().analyticsBackground(); }

void MobClickCpp::applicationWillEnterForeground() { HostServices::shared().analyticsForeground(); }

void MobClickCpp::end() { HostServices::shared().analyticsEnd(); }

// The three level calls share one host method and differ only in this word, which hosts use to
// tell them apart.
void MobClickCpp::startLevel(const char* level) { HostServices::shared().analyticsLevel("startLevel", text(level)); }

void MobClickCpp::finishLevel(const char* level) { HostServices::shared().analyticsLevel("finishLevel", text(level)); }

void MobClickCpp::failLevel(const char* level) { HostServices::shared().analyticsLevel("failLevel", text(level)); }
