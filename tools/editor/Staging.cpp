// Read first: see Staging.h.
#include "Staging.h"

#include <cstdlib>
#include <filesystem>

#include "data/LevelData.h"
#include "engine/core/Assets.h"

namespace fs = std::filesystem;

namespace editor {

// Copies edited tables into a fresh temporary folder, and switches the game's asset search to a
// given folder and back. A StagedTables owns its folder and deletes it when destroyed; a
// TablesInUse holds only the switch, so it should end before the folder does. whyGameRefuses uses
// both for a single check.
std::unique_ptr<StagedTables> StagedTables::make(const LevelTables& tables, std::string* error) {
    std::string pattern = (fs::temp_directory_path() / "frostfruit-edit-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a temporary folder for the edited tables";
        return nullptr;
    }
    std::unique_ptr<StagedTables> staged(new StagedTables(pattern));
    // staged already owns the folder, so a failed copy removes it on return.
    if (!tables.copyTo(pattern, error)) return nullptr;
    return staged;
}

StagedTables::~StagedTables() {
    std::error_code ec;
    fs::remove_all(_dir, ec);
}

TablesInUse::TablesInUse(const std::string& contentDir) {
    engine::Assets& assets = engine::Assets::shared();
    _saved = assets.searchPaths();
    assets.clearSearchPaths();
    assets.addSearchPath(contentDir);
    for (const auto& p : _saved) assets.addSearchPath(p);
    LevelData::destroyInstance();
}

TablesInUse::~TablesInUse() {
    engine::Assets& assets = engine::Assets::shared();
    assets.clearSearchPaths();
    for (const auto& p : _saved) assets.addSearchPath(p);
    LevelData::destroyInstance();
}

std::string whyGameRefuses(const LevelTables& tables, int level) {
    std::string error;
    auto staged = StagedTables::make(tables, &error);
    if (!staged) return error;
    // Declared after staged and so destroyed before it: the search paths are restored while the
    // folder still exists.
    TablesInUse use(staged->dir());
    return LevelData::SharedLevelData()->whyUnplayable(level);
}

}  // namespace editor
