// Read first: see TableFingerprint.h.
#include "data/TableFingerprint.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "data/LevelData.h"
#include "engine/core/Assets.h"

namespace tables {

namespace {

// Turns the design tables' rows into hash texts and answers questions about single levels from the
// rows it keeps. TableText::read loads the files through rowsOf, feeds all of them to one running
// hash and keeps the rows of three; the per-level methods then work on those kept rows without
// reading a file again. hasBlock and addBlock share one layout, kRowsPerLevel rows a level counted
// from level 1, so addBlock may be called only for a level that hasBlock has accepted.
struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
        h = (h ^ 0xffu) * 0x100000001b3ull;  // ends the piece: "ab" + "c" differs from "a" + "bc"
    }
    std::string text() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016" PRIx64, h);
        return out;
    }
};

// The rows of a table as the game counts them: non-empty lines, no trailing CR.
std::vector<std::string> rowsOf(const char* name) {
    std::vector<std::string> rows;
    const std::optional<std::string> text = engine::Assets::shared().readFile(name);
    if (!text) return rows;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        // A last line without a newline still counts: end becomes the size, and start then passes
        // it and ends the loop.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back(std::move(line));
        start = end + 1;
    }
    return rows;
}

bool hasBlock(const std::vector<std::string>& rows, int level) {
    // The test for level 1 comes first because a negative level would turn into a huge size_t.
    return level >= 1 && static_cast<size_t>(LevelData::kRowsPerLevel) * static_cast<size_t>(level) <= rows.size();
}

// The board rows of a level's block, the label row left out.
void addBlock(Fnv& f, const std::vector<std::string>& rows, int level) {
    // With nine rows to a block (a label and eight board rows), level 2 starts at row 9 and hashes
    // rows 10 to 17.
    const size_t first = static_cast<size_t>(LevelData::kRowsPerLevel) * static_cast<size_t>(level - 1);
    for (size_t r = first + 1; r < first + LevelData::kRowsPerLevel; ++r) f.add(rows[r]);
}

// The first row of the probability table whose first field is the level, as the game
// takes it; nullptr when there is none.
const std::string* probabilityRow(const std::vector<std::string>& rows, int level) {
    // Row 0 is skipped, so a number there never matches a level.
    for (size_t r = 1; r < rows.size(); ++r) {
        const char* text = rows[r].c_str();
        char* end = nullptr;
        const long id = std::strtol(text, &end, 10);
        // For level 12, "12,30" and "12" match, while "12a" and an empty first field do not. The
        // pointer returned points into rows and lasts only while that vector is unchanged.
        if (end != text && (*end == ',' || *end == '\0') && id == level) return &rows[r];
    }
    return nullptr;
}

}  // namespace

TableText TableText::read() {
    TableText t;
    Fnv f;
    for (const char* name :
         {"CSV/Point.csv", "CSV/level.csv", "CSV/levelfruit.csv", "CSV/probability.csv", "CSV/reward.csv"}) {
        std::vector<std::string> rows = rowsOf(name);
        // The name goes in even when the file gave no rows, so a row moved from the end of one
        // file to the start of the next changes the result.
        f.add(name);
        // The rows must be hashed before they are moved into the members below.
        for (const std::string& row : rows) f.add(row);
        const std::string n = name;
        if (n == "CSV/level.csv") t.m_level = std::move(rows);
        else if (n == "CSV/levelfruit.csv") t.m_fruit = std::move(rows);
        else if (n == "CSV/probability.csv") t.m_probability = std::move(rows);
    }
    t.m_fingerprint = f.text();
    return t;
}

std::string TableText::levelRows(int level) const {
    const std::string* probability = probabilityRow(m_probability, level);
    if (!hasBlock(m_level, level) || !hasBlock(m_fruit, level) || !probability) return "";
    Fnv f;
    addBlock(f, m_level, level);
    addBlock(f, m_fruit, level);
    f.add(*probability);
    return f.text();
}

// Tests the same three conditions as levelRows, so it gives "" exactly when levelRows gives a
// fingerprint; a condition added to one belongs in the other.
std::string TableText::whyMissing(int level) const {
    if (!hasBlock(m_level, level))
        return "its board is not in CSV/level.csv (" + std::to_string(m_level.size() / LevelData::kRowsPerLevel) +
               " levels there)";
    if (!hasBlock(m_fruit, level))
        return "its pieces are not in CSV/levelfruit.csv (" +
               std::to_string(m_fruit.size() / LevelData::kRowsPerLevel) + " levels there)";
    if (!probabilityRow(m_probability, level)) return "it has no row in CSV/probability.csv";
    return "";
}

int TableText::levelCount() const {
    // Counting stops at the first gap: with levels 1 to 5 and 7 complete, the answer is 5.
    int n = 0;
    while (whyMissing(n + 1).empty()) ++n;
    return n;
}

}  // namespace tables
