// DesktopHostServices: JSON lines, one per call, appended and closed at once so that a
// crash loses nothing already reported.
#include "platform/desktop/DesktopHostServices.h"

#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/HostCallbacks.h"
#include "engine/core/Log.h"

namespace {

// nlohmann::json keeps object keys in sorted order by default, so a written line reads call, id,
// label, time, value, whatever order the callers add their fields in.
nlohmann::json record(const char* call) {
    nlohmann::json line;
    line["time"] = static_cast<long long>(std::time(nullptr));
    line["call"] = call;
    return line;
}

}  // namespace

// The file name is glued straight onto dataDir, so the folder must already end with its separator.
// An empty dataDir leaves m_path empty, which is what turns append off.
DesktopHostServices::DesktopHostServices(std::string dataDir, Store store)
    : m_path(dataDir.empty() ? std::string() : dataDir + kFileName), m_store(store) {}

// The stream lives only for this call, so its destructor flushes and closes the file before the
// caller goes on.
void DesktopHostServices::append(const std::string& jsonLine) {
    if (m_path.empty()) return;
    std::ofstream out(m_path, std::ios::app);
    if (out) out << jsonLine << '\n';
    // This one test covers a failed open as well as a write that left the stream in error. Later
    // calls still try the file again, but the flag keeps the log to one line per object.
    if (!out && !m_failReported) {
        m_failReported = true;
        engine::log("analytics: cannot write %s", m_path.c_str());
    }
}

void DesktopHostServices::onEvent(const std::string& id, const std::string& label, int value) {
    nlohmann::json line = record("onEvent");
    line["id"] = id;
    line["label"] = label;
    line["value"] = value;
    // The indent of -1 keeps the object on one line, as the file format needs. The replace handler
    // turns invalid UTF-8 into the replacement character; the default handler would throw.
    append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopHostServices::analyticsStart(const std::string& appKey, const std::string& channelId) {
    // The key is a build setting, not a secret, but it has no business in a log file.
    nlohmann::json line = record("start");
    line["channel"] = channelId;
    append(line.dump());
}

void DesktopHostServices::analyticsBackground() { append(record("background").dump()); }

void DesktopHostServices::analyticsForeground() { append(record("foreground").dump()); }

void DesktopHostServices::analyticsEnd() { append(record("end").dump()); }

void DesktopHostServices::analyticsLevel(const std::string& what, const std::string& level) {
    nlohmann::json line = record("level");
    line["event"] = what;
    line["level"] = level;
    append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopHostServices::showInterstitial(const std::string& placement) {
    engine::log("advert: interstitial \"%s\" (none on the desktop)", placement.c_str());
}

void DesktopHostServices::toMore() { engine::log("host: more games"); }

void DesktopHostServices::viewInMarket() { engine::log("host: market page"); }

void DesktopHostServices::share() { engine::log("host: share"); }

void DesktopHostServices::rank() { engine::log("host: ranking"); }

void DesktopHostServices::hideBanner() { engine::log("host: banner hidden"); }

void DesktopHostServices::launchPurchaseFlow(const std::string& productId) {
    // With no store neither callback runs, so a caller gets no answer to wait for.
    if (m_store == Store::None) {
        engine::log("store: none on this desktop; %s is not bought", productId.c_str());
        return;
    }
    if (m_store == Store::Decline) {
        engine::log("store: purchase of %s declined", productId.c_str());
        HostCallbacks::payFail(productId.c_str());
        return;
    }
    engine::log("store: purchase of %s approved", productId.c_str());
    nlohmann::json line = record("purchase");
    line["product"] = productId;
    append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // The record is written before the callback, and the callback runs inside this call, so the
    // crediting code is entered before launchPurchaseFlow returns to its caller.
    HostCallbacks::paySucc(productId.c_str());
}
