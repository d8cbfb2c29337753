// HostServices: what the game asks of the app that hosts it, seen from the game.
//
// Read first: the game never talks to a platform directly. Analytics events, the
// analytics SDK's life-cycle calls and the platform services (store, adverts, sharing,
// ranking, the market page, the Back press) go through this interface; the host
// installs an implementation at start-up (the JNI library calls the Java host, the
// desktop build writes events to a file and simulates the store, tests record every
// call). Until one is installed a silent host takes the calls. The platform services
// have do-nothing defaults, so a host offers only what it has. A host answers a
// purchase through HostCallbacks::paySucc, the same door the Java host's callback uses. This
// header knows nothing of the engine, so any host can implement it.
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

    // ---- platform services (default: not offered, nothing happens) -------------------
    // The Back press on the main menu; the host's answer (false when it has none).
    virtual bool callOnBackPressed() { return false; }
    // An interstitial advert for a placement ("pause", "win", "fail").
    virtual void showInterstitial(const std::string& placement) {}
    virtual void toMore() {}
    virtual void viewInMarket() {}
    virtual void share() {}
    virtual void rank() {}
    // Whether this host has a store at all. Without one the coin shop tells the player
    // so and asks for no purchase flow.
    virtual bool hasStore() const { return true; }
    // Starts the store's purchase flow; success comes back later through HostCallbacks::paySucc.
    virtual void launchPurchaseFlow(const std::string& productId) {}
    virtual void hideBanner() {}
    // The coins of a reported purchase are committed to the profile: the host may now
    // consume the purchase with its store.
    virtual void purchaseCredited(const std::string& productId) {}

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
