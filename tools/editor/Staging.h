// Staging: the edited tables as a content folder of their own, and the game pointed at it.
//
// Read first: the game reads its tables once, through the asset search paths, into the
// LevelData instance. To check, play or measure an edit without saving it, the tables
// are written to a temporary folder (StagedTables) and, while a TablesInUse lives, that
// folder is searched before every other one and LevelData is read afresh from it; when
// it goes, the search paths are put back and LevelData is read afresh again. So the
// game's own loaders and checks see the edit exactly as they will see the saved files.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "LevelTables.h"

namespace editor {

class StagedTables {
public:
    // A temporary content folder holding these tables (null and why when it cannot be made).
    static std::unique_ptr<StagedTables> make(const LevelTables& tables, std::string* error);
    ~StagedTables();
    StagedTables(const StagedTables&) = delete;
    StagedTables& operator=(const StagedTables&) = delete;

    const std::string& dir() const { return _dir; }

private:
    explicit StagedTables(std::string dir) : _dir(std::move(dir)) {}
    std::string _dir;
};

class TablesInUse {
public:
    explicit TablesInUse(const std::string& contentDir);
    ~TablesInUse();
    TablesInUse(const TablesInUse&) = delete;
    TablesInUse& operator=(const TablesInUse&) = delete;

private:
    std::vector<std::string> _saved;
};

// Why the game would refuse to play the level of these tables ("" when it plays it):
// the game's own check, run on a staged copy.
std::string whyGameRefuses(const LevelTables& tables, int level);

}  // namespace editor
