// DesktopHostServices: the desktop build's host: analytics go to a file; there is no
// store, unless a test run asks for a simulated one.
//
// Read first: every analytics call except the per-frame hook is appended as one JSON
// object on its own line to "analytics.jsonl" in the player's data folder, with the
// wall-clock time in seconds. With no data folder (an in-memory run) nothing is
// written. A file that cannot be opened gets one log line and the game goes on.
// A desktop has no store (Store::None, the default): hasStore() says so, the coin shop
// tells the player, and a purchase flow asked for anyway is logged and credits nothing.
// For testing, a simulated store approves or declines every purchase
// (--store approve|decline): an approved one is answered at once through
// HostCallbacks::paySucc, the same callback the Java host makes, and is logged and
// written as a "purchase" line; a declined one is logged and answered through
// HostCallbacks::payFail (nothing is credited; the shop says it was not bought). Adverts, sharing, ranking, the market page
// and more games are logged; the Back press is not answered (false).
#pragma once

#include <string>

#include "host/HostServices.h"

class DesktopHostServices : public HostServices {
public:
    enum class Store { None, Approve, Decline };

    // dataDir ends with a path separator, or is empty (write nothing).
    explicit DesktopHostServices(std::string dataDir, Store store = Store::None);

    void onEvent(const std::string& id, const std::string& label, int value) override;
    void analyticsStart(const std::string& appKey, const std::string& channelId) override;
    void analyticsFrame(float dt) override {}
    void analyticsBackground() override;
    void analyticsForeground() override;
    void analyticsEnd() override;
    void analyticsLevel(const std::string& what, const std::string& level) override;
    // The desktop shows no adverts: the request is logged.
    void showInterstitial(const std::string& placement) override;

    void toMore() override;
    void viewInMarket() override;
    void share() override;
    void rank() override;
    bool hasStore() const override { return m_store != Store::None; }
    void launchPurchaseFlow(const std::string& productId) override;
    void hideBanner() override;
    Store store() const { return m_store; }

    // The file the events go to ("" when none).
    const std::string& path() const { return m_path; }

    static constexpr const char* kFileName = "analytics.jsonl";

private:
    void append(const std::string& jsonLine);

    std::string m_path;
    bool m_failReported = false;
    Store m_store = Store::None;
};
