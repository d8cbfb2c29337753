// RecordingHostServices: a host that keeps a list of every call, for tests.
//
// Read first: each call becomes one Call {what, args}. The per-frame hook would fill
// the list with one entry a frame, so runs of it are kept as one "analyticsFrame" entry
// whose count grows; frames() gives the total. The platform services are recorded
// under their own names ("launchPurchaseFlow", "hideBanner", ...); a purchase is
// not answered: a test calls HostCallbacks::paySucc as the store would.
#pragma once

#include <string>
#include <vector>

#include "host/HostServices.h"

class RecordingHostServices : public HostServices {
public:
    struct Call {
        std::string what;               // "onEvent", "analyticsStart", "analyticsFrame", ...
        std::vector<std::string> args;  // the arguments as text
        int count = 1;                  // consecutive frames folded into one entry
    };

    void onEvent(const std::string& id, const std::string& label, int value) override;
    void analyticsStart(const std::string& appKey, const std::string& channelId) override;
    void analyticsFrame(float dt) override;
    void analyticsBackground() override;
    void analyticsForeground() override;
    void analyticsEnd() override;
    void analyticsLevel(const std::string& what, const std::string& level) override;
    void showInterstitial(const std::string& placement) override;

    bool callOnBackPressed() override;
    void toMore() override;
    void viewInMarket() override;
    void share() override;
    void rank() override;
    bool hasStore() const override { return m_hasStore; }
    void launchPurchaseFlow(const std::string& productId) override;
    void hideBanner() override;

    // Whether the host says it has a store (true unless set).
    void setHasStore(bool has) { m_hasStore = has; }

    // What callOnBackPressed answers (false unless set).
    void setBackPressedAnswer(bool answer) { m_backAnswer = answer; }
    // The calls of one name, in order.
    std::vector<Call> callsNamed(const std::string& what) const;
    int count(const std::string& what) const { return static_cast<int>(callsNamed(what).size()); }

    const std::vector<Call>& calls() const { return m_calls; }
    // The names of the calls in order (frame runs once each).
    std::vector<std::string> names() const;
    // The analytics events sent, as "id/label/value".
    std::vector<std::string> events() const;
    // The interstitial placements asked for, in order.
    std::vector<std::string> interstitials() const;
    int frames() const { return m_frames; }
    float lastFrameTime() const { return m_lastFrameTime; }
    void clear();

private:
    void add(const std::string& what, std::vector<std::string> args);

    std::vector<Call> m_calls;
    int m_frames = 0;
    float m_lastFrameTime = 0;
    bool m_backAnswer = false;
    bool m_hasStore = true;
};
