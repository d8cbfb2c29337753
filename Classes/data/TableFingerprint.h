// Read first: fingerprints of the design tables, so that a report or a stored play can
// say which tables it was made with, and a stored play can tell that its level was edited.
//
// A fingerprint is 16 hex digits (64-bit FNV-1a) over the tables' text as the game reads
// it: the non-empty lines, each without a trailing carriage return. The tables' one is
// over the five files of LevelData in a fixed order, each with its name; a level's one
// is over its eight board rows in "CSV/level.csv" and in "CSV/levelfruit.csv" (not the
// label row that opens its block, which the game ignores) and its first row in
// "CSV/probability.csv". The files are read once, through the game's asset search paths
// (so --assets is honoured); a missing file counts as empty (the file access logs it).
#pragma once
#include <string>
#include <vector>

namespace tables {

class TableText {
public:
    // Reads the five tables now.
    static TableText read();

    // The fingerprint of all five tables.
    const std::string& fingerprint() const { return m_fingerprint; }
    // The fingerprint of one level's rows; "" when the tables hold no such level.
    std::string levelRows(int level) const;
    // Why the tables cannot start the level ("" when they can): its block in either board
    // file or its row of "CSV/probability.csv" is missing.
    std::string whyMissing(int level) const;
    // Levels with a block in both board files and a row of "CSV/probability.csv".
    int levelCount() const;

private:
    std::vector<std::string> m_level, m_fruit, m_probability;
    std::string m_fingerprint;
};

}  // namespace tables
