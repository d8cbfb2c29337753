// Read first: the profile in IndexedDB (see WebProfile.h). The JavaScript half
// (Module.ffProfile) lives in shell/frostfruit-pre.js.
#include "WebProfile.h"

#include <emscripten.h>

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace web {

namespace {
uint64_t g_syncedCommits = 0;

void requestSync() {
    // JavaScript inside: kept as written.
    // clang-format off
    EM_ASM({ Module.ffProfile.sync(); });
    // clang-format on
}
}  // namespace

std::string profileDir() {
    // JavaScript inside: kept as written.
    // clang-format off
    const int usable = EM_ASM_INT({ return Module.ffProfile && Module.ffProfile.usable ? 1 : 0; });
    // clang-format on
    if (!usable) {
        engine::log("the browser's storage cannot be used; progress is kept in memory only and will not be saved");
        return "";
    }
    return "/profile/";
}

void syncProfileIfCommitted() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (store.path().empty() || store.commits() == g_syncedCommits) return;
    g_syncedCommits = store.commits();
    requestSync();
}

void syncProfileNow() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.flush();
    if (store.path().empty()) return;
    g_syncedCommits = store.commits();
    requestSync();
}

}  // namespace web
