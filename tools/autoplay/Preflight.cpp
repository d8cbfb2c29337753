// Read first: the checks before a run (see Preflight.h).
#include "Preflight.h"

#include "data/LevelData.h"
#include "data/TableFingerprint.h"
#include "engine/core/Assets.h"
#include "platform/boot/AssetRoot.h"

namespace autoplay {

namespace {

// These are looked for before any table is read, and the first one absent is the one reported.
constexpr const char* kTables[] = {"CSV/Point.csv", "CSV/level.csv", "CSV/levelfruit.csv", "CSV/probability.csv",
                                   "CSV/reward.csv"};
// Refused levels named one by one at most; the rest are counted.
constexpr size_t kNamed = 5;

// Relies on checkContent having set the search paths; root only serves the message. The
// fingerprint is filled before the levels are judged, so a refused level still leaves it set,
// while a missing table does not.
std::string check(const std::string& root, const std::vector<int>& levels, std::string* fingerprint) {
    for (const char* name : kTables)
        if (!engine::Assets::shared().exists(name))
            return "the game's content is missing " + std::string(name) + " (looked in " + root + ")";
    const tables::TableText text = tables::TableText::read();
    *fingerprint = text.fingerprint();
    std::string refused;
    size_t count = 0;
    for (int level : levels) {
        std::string why = text.whyMissing(level);
        // LevelData is asked only when the table text had no objection, so a level carries one
        // reason.
        if (why.empty()) why = LevelData::SharedLevelData()->whyUnplayable(level);
        if (why.empty()) continue;
        // The count goes on past the named ones: 8 refused levels give five lines and "and 3
        // more".
        if (++count <= kNamed) refused += "\n  level " + std::to_string(level) + ": " + why;
    }
    if (count == 0) return "";
    if (count > kNamed) refused += "\n  and " + std::to_string(count - kNamed) + " more";
    return std::to_string(count) + (count == 1 ? " level" : " levels") +
           " of the list cannot be played (the tables hold " + std::to_string(text.levelCount()) +
           " levels):" + refused;
}

}  // namespace

std::string checkContent(const std::string& assetsDir, const std::vector<int>& levels, std::string* tables) {
    const std::string root = engine::findAssetRoot(assetsDir);
    if (root.empty()) return "no game content found next to the program; name its folder with --assets DIR";
    engine::Assets& assets = engine::Assets::shared();
    // Copied before clearing, because the list is put back from it below.
    const std::vector<std::string> saved = assets.searchPaths();
    assets.clearSearchPaths();
    for (const std::string& path : engine::assetSearchPaths(root)) assets.addSearchPath(path);
    const std::string why = check(root, levels, tables);
    // The workers start their engines from nothing: the parent keeps no tables and no paths.
    LevelData::destroyInstance();
    // The verdict is held in why instead of being returned at once, so the paths are restored
    // after a refusal too.
    assets.clearSearchPaths();
    for (const std::string& path : saved) assets.addSearchPath(path);
    return why;
}

}  // namespace autoplay
