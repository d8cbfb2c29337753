// LevelTables: the three tables a level lives in, read from a content folder, edited
// level by level and written back in place.
//
// Read first: "CSV/level.csv" and "CSV/levelfruit.csv" hold a nine-row block per level
// (a label row, then the board top row first); "CSV/probability.csv" a header and one
// row per level, found by its level column as the game finds it (the first row that
// names the level). put() changes only the rows of that level, so every other byte of
// each file stays as it was; a level one past the last is appended to all three. The
// other tables ("CSV/Point.csv", "CSV/reward.csv", "Tutorial.xml") are never changed;
// copyTo() carries them along so a copy is a whole content folder the game can run on.
#pragma once
#include <string>

#include "LevelDraft.h"
#include "TableText.h"

namespace editor {

class LevelTables {
public:
    static constexpr const char* kBoardFile = "CSV/level.csv";
    static constexpr const char* kPieceFile = "CSV/levelfruit.csv";
    static constexpr const char* kParamFile = "CSV/probability.csv";
    static constexpr int kRowsPerLevel = 9;

    // Reads the three tables from contentDir; false (and why) when one cannot be read.
    bool load(const std::string& contentDir, std::string* error);
    const std::string& contentDir() const { return _dir; }

    // Levels whose blocks are whole in both board tables.
    int levelCount() const;
    // The level as the tables hold it. The level one past the last is a new level: every
    // cell normal, random pieces, the values of the level before it.
    LevelDraft draft(int level) const;
    // Writes the draft's rows into the tables' text (appending a new level); false and why
    // when the level is neither in the tables nor the next one.
    bool put(const LevelDraft& draft, std::string* error);

    const TableText& boards() const { return _boards; }
    const TableText& pieces() const { return _pieces; }
    const TableText& params() const { return _params; }
    // The row of "CSV/probability.csv" that holds a level (-1 when none does).
    int paramRow(int level) const;

    // Writes the three tables into contentDir/CSV, each through a temporary file renamed
    // over the old one (so a crash leaves the old file or the new one, never half of one);
    // files whose text did not change are left alone.
    bool writeTo(const std::string& contentDir, std::string* error) const;
    // A whole content folder at dir: these tables plus the unchanged ones.
    bool copyTo(const std::string& dir, std::string* error) const;

private:
    std::string _dir;
    TableText _boards, _pieces, _params;
};

// Writes bytes to path through a temporary file in the same folder, synced, then renamed.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace editor
