// RecordingHostServices: the call list.
#include "support/RecordingHostServices.h"

// Turns host calls into entries of one list, in call order, with their arguments kept as text. The
// hooks append through here with a count of 1, except that the frame hook may grow the last entry
// instead. The readers filter the list and return copies, so their results outlive a later
// clear().
void RecordingHostServices::add(const std::string& what, std::vector<std::string> args) {
    m_calls.push_back(Call{what, std::move(args), 1});
}

void RecordingHostServices::onEvent(const std::string& id, const std::string& label, int value) {
    add("onEvent", {id, label, std::to_string(value)});
}

void RecordingHostServices::analyticsStart(const std::string& appKey, const std::string& channelId) {
    add("analyticsStart", {appKey, channelId});
}

void RecordingHostServices::analyticsFrame(float dt) {
    ++m_frames;
    m_lastFrameTime = dt;
    // Only the last entry is looked at, so another call ends the run: frame, frame, share, frame
    // is kept as a frame entry of count 2, a share and a frame entry of count 1, while the frame
    // total is 3.
    if (!m_calls.empty() && m_calls.back().what == "analyticsFrame") {
        ++m_calls.back().count;
        return;
    }
    add("analyticsFrame", {});
}

void RecordingHostServices::analyticsBackground() { add("analyticsBackground", {}); }

void RecordingHostServices::analyticsForeground() { add("analyticsForeground", {}); }

void RecordingHostServices::analyticsEnd() { add("analyticsEnd", {}); }

void RecordingHostServices::analyticsLevel(const std::string& what, const std::string& level) {
    add("analyticsLevel", {what, level});
}

// Records the press, then gives the preset answer.
bool RecordingHostServices::callOnBackPressed() {
    add("callOnBackPressed", {});
    return m_backAnswer;
}

void RecordingHostServices::showInterstitial(const std::string& placement) { add("showInterstitial", {placement}); }

void RecordingHostServices::toMore() { add("toMore", {}); }

void RecordingHostServices::viewInMarket() { add("viewInMarket", {}); }

void RecordingHostServices::share() { add("share", {}); }

void RecordingHostServices::rank() { add("rank", {}); }

void RecordingHostServices::launchPurchaseFlow(const std::string& productId) { add("launchPurchaseFlow", {productId}); }

void RecordingHostServices::hideBanner() { add("hideBanner", {}); }

// A folded run of frames is one element here, so count() on that name gives runs, not frames.
std::vector<RecordingHostServices::Call> RecordingHostServices::callsNamed(const std::string& what) const {
    std::vector<Call> out;
    for (const Call& call : m_calls)
        if (call.what == what) out.push_back(call);
    return out;
}

std::vector<std::string> RecordingHostServices::interstitials() const {
    std::vector<std::string> out;
    // Indexing the first argument holds because showInterstitial is always recorded with one.
    for (const Call& call : m_calls)
        if (call.what == "showInterstitial") out.push_back(call.args[0]);
    return out;
}

std::vector<std::string> RecordingHostServices::names() const {
    std::vector<std::string> out;
    for (const Call& call : m_calls) out.push_back(call.what);
    return out;
}

std::vector<std::string> RecordingHostServices::events() const {
    std::vector<std::string> out;
    // Events are recorded with three arguments, so ("level", "3", 1) reads "level/3/1".
    for (const Call& call : m_calls)
        if (call.what == "onEvent") out.push_back(call.args[0] + "/" + call.args[1] + "/" + call.args[2]);
    return out;
}

// Forgets what was recorded but keeps the preset back answer and store flag.
void RecordingHostServices::clear() {
    m_calls.clear();
    m_frames = 0;
    m_lastFrameTime = 0;
}
