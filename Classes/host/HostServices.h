// HostServices: what the game asks of the app that hosts it, seen from the game.
//
// Read first: the game never talks to a platform directly. Analytics events and the
// analytics SDK's life-cycle calls go through this interface; the host installs an
// implementation at start-up (the desktop build writes events to a file, tests record
// every call). Until one is installed a silent host takes the calls. This header knows
// nothing of the engine, so any host can implement it.
#pragma once

#include <memory>
#include <string>

class HostServices {
public:
    virtual ~HostServices() = default;

    // An analytics event: id, label and value, as every screen reports them.
    virtual void onEvent(const std::string& id, const std::string& label, int value) = 0;

    // The analytics SDK's life cycle.
    virtual void analyticsStart(const std::string& appKey, const std::string& channelId) = 0;
    virtual void analyticsFrame(float dt) = 0;
    virtual void analyticsBackground() = 0;
    virtual void analyticsForeground() = 0;
    virtual void analyticsEnd() = 0;

    // The analytics SDK's level events ("startLevel", "finishLevel", "failLevel").
    virtual void analyticsLevel(const std::string& what, const std::string& level) = 0;

    // An interstitial advert the host may show for a placement ("pause", "win", "fail").
    // A host without adverts ignores it.
    virtual void showInterstitial(const std::string& placement) {}

    // The host the game talks to; never null (a silent host until one is installed).
    static HostServices& shared();
    // Installs a host; null puts the silent one back.
    static void setShared(std::shared_ptr<HostServices> host);
};

// Takes every call and does nothing.
class SilentHostServices : public HostServices {
public:
    void onEvent(const std::string&, const std::string&, int) override {}
    void analyticsStart(const std::string&, const std::string&) override {}
    void analyticsFrame(float) override {}
    void analyticsBackground() override {}
    void analyticsForeground() override {}
    void analyticsEnd() override {}
    void analyticsLevel(const std::string&, const std::string&) override {}
};
