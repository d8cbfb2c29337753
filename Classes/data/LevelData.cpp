// Read first: see LevelData.h. Each table has its own reader, kept as long as
// the table. A loader runs once per instance: calling it again (the level map
// calls initData whenever it is built) does nothing.
#include "data/LevelData.h"

#include "data/CellConversion.h"
#include "engine/core/Log.h"

namespace {

LevelData* g_instance = nullptr;

// Reads a table into a fresh reader; the first data row is 0 or 1 (after a header).
std::unique_ptr<HCSVFile> openTable(const char* name) {
    auto file = std::make_unique<HCSVFile>(",");
    // A file that could not be read has been named in its own line; an empty one is said here.
    if (file->openFile(name) && file->getRowCount() == 0) engine::log("%s holds no rows; its table is empty", name);
    return file;
}

// A record field whose column the file does not have at all reads as 0.
const char* cellOf(const HCSVFile& file, int row, int col) {
    return col < file.getColCount() ? file.getData(row, col) : "";
}

void readBoardRows(const char* name, std::unique_ptr<HCSVFile>& file, std::vector<Level>& rows) {
    if (file) return;
    file = openTable(name);
    CellConversion convert, labels;
    for (int r = 0; r < file->getRowCount(); ++r) {
        // The row that opens each block is a label for designers; it is kept
        // (blocks are found by position) but its text is nobody's business.
        CellConversion& use = r % LevelData::kRowsPerLevel == 0 ? labels : convert;
        Level row;
        for (int c = 0; c < 8; ++c) row.cells[c] = use.integer(cellOf(*file, r, c), r, c);
        rows.push_back(row);
    }
    convert.report(name);
}

}  // namespace

LevelData* LevelData::SharedLevelData() {
    if (!g_instance) {
        g_instance = new LevelData();
        g_instance->initData();
        g_instance->initLevelData();
        g_instance->initLevelBoxData();
        g_instance->initProbabilityData();
        g_instance->initOnlineData();
    }
    return g_instance;
}

void LevelData::destroyInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

void LevelData::initData() {
    if (m_pointFile) return;
    const char* name = "CSV/Point.csv";
    m_pointFile = openTable(name);
    CellConversion convert;
    const HCSVFile& f = *m_pointFile;
    for (int r = 1; r < f.getRowCount(); ++r) {
        UserLevelData row;
        row.id = convert.integer(cellOf(f, r, 0), r, 0);
        row.x = convert.real(cellOf(f, r, 1), r, 1);
        row.y = convert.real(cellOf(f, r, 2), r, 2);
        m_positions.push_back(row);
    }
    convert.report(name);
}

void LevelData::initLevelData() { readBoardRows("CSV/level.csv", m_levelFile, m_levelRows); }

void LevelData::initLevelBoxData() { readBoardRows("CSV/levelfruit.csv", m_fruitFile, m_fruitRows); }

void LevelData::initProbabilityData() {
    if (m_probabilityFile) return;
    const char* name = "CSV/probability.csv";
    m_probabilityFile = openTable(name);
    CellConversion convert;
    const HCSVFile& f = *m_probabilityFile;
    for (int r = 1; r < f.getRowCount(); ++r) {
        ProbabilityAndTarget row;
        row.level = convert.integer(cellOf(f, r, 0), r, 0);
        for (int k = 0; k < ProbabilityAndTarget::kFruitKinds; ++k)
            row.fruitWeights[k] = convert.truncated(cellOf(f, r, 1 + k), r, 1 + k);
        row.butterflyWeight = convert.truncated(cellOf(f, r, 8), r, 8);
        for (int k = 0; k < ProbabilityAndTarget::kTargetKinds; ++k)
            row.targetCounts[k] = convert.truncated(cellOf(f, r, 9 + k), r, 9 + k);
        row.moves = convert.truncated(cellOf(f, r, 19), r, 19);
        m_probabilities.push_back(row);
    }
    convert.report(name);
}

void LevelData::initOnlineData() {
    if (m_rewardFile) return;
    const char* name = "CSV/reward.csv";
    m_rewardFile = openTable(name);
    CellConversion convert;
    const HCSVFile& f = *m_rewardFile;
    for (int r = 1; r < f.getRowCount(); ++r) {
        OnlineRewardsData row;
        row.time = convert.integer(cellOf(f, r, 0), r, 0);
        row.amount = convert.integer(cellOf(f, r, 1), r, 1);
        row.icon = cellOf(f, r, 2);  // paths stay exactly as written
        row.type = convert.integer(cellOf(f, r, 3), r, 3);
        row.picture = cellOf(f, r, 4);
        m_onlineRewards.push_back(row);
    }
    convert.report(name);
}

UserLevelData LevelData::GetUserLevelDataByID(int id) {
    m_lastPosition = UserLevelData();
    for (const auto& row : m_positions) {
        m_lastPosition = row;
        if (row.id == id) break;
    }
    return m_lastPosition;
}

ProbabilityAndTarget LevelData::GetProbabilityDataByLevel(int level) {
    // The level's row, else the last row; every refill piece asks, so only the answer is copied.
    const ProbabilityAndTarget* found = nullptr;
    for (const auto& row : m_probabilities) {
        found = &row;
        if (row.level == level) break;
    }
    m_lastProbability = found ? *found : ProbabilityAndTarget();
    return m_lastProbability;
}

bool LevelData::boardCell(const std::vector<Level>& rows, int level, int x, int y, int& code) {
    code = 0;
    if (level < 1 || x < 0 || x > 7 || y < 0 || y > 7) return false;
    long row = static_cast<long>(kRowsPerLevel) * (level - 1) + 8 - y;
    if (row >= static_cast<long>(rows.size())) return false;
    code = rows[row].cells[x];
    return true;
}

namespace {

// Why a level's row of "CSV/probability.csv" cannot start a play ("" when it can):
// no row of its own (the last row's values would be taken), no moves, no
// target or no fruit to drop.
std::string whyParametersUnusable(const std::vector<ProbabilityAndTarget>& rows, int level) {
    const ProbabilityAndTarget* own = nullptr;
    for (const auto& row : rows)
        if (row.level == level) {
            own = &row;
            break;
        }
    if (!own)
        return "it has no row in CSV/probability.csv (the table has " + std::to_string(rows.size()) + " level rows)";
    if (own->moves <= 0) return "its row in CSV/probability.csv gives it no moves";
    bool target = false, fruit = false;
    for (int count : own->targetCounts) target = target || count > 0;
    for (int weight : own->fruitWeights) fruit = fruit || weight > 0;
    if (!target) return "its row in CSV/probability.csv names no target";
    if (!fruit) return "its row in CSV/probability.csv gives every fruit a spawn weight of 0";
    return "";
}

}  // namespace

std::string LevelData::whyUnplayable(int level) const {
    const long first = static_cast<long>(kRowsPerLevel) * (level - 1) + 1, last = first + 7;
    if (level < 1 || last >= static_cast<long>(m_levelRows.size())) {
        return "its board is not in CSV/level.csv (the table has " + std::to_string(m_levelRows.size()) +
               " rows; the level needs rows " + std::to_string(first + 1) + " to " + std::to_string(last + 1) + ")";
    }
    auto rests = [&](int x, int y) {
        if (x < 0 || x > 7 || y < 0 || y > 7) return false;
        int code = 0;
        boardCell(m_levelRows, level, x, y, code);
        return code == 1 || code == 3;  // a normal or a lawn cell
    };
    int cells = 0;
    bool line = false;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            if (!rests(x, y)) continue;
            ++cells;
            line = line || (rests(x + 1, y) && rests(x + 2, y)) || (rests(x, y + 1) && rests(x, y + 2));
        }
    if (!line)
        return "its board in CSV/level.csv has " + std::to_string(cells) +
               " cell(s) where pieces rest and no three of them in a row or a column";
    if (last >= static_cast<long>(m_fruitRows.size())) {
        return "its pieces are not in CSV/levelfruit.csv (the table has " + std::to_string(m_fruitRows.size()) +
               " rows; the level needs rows " + std::to_string(first + 1) + " to " + std::to_string(last + 1) + ")";
    }
    return whyParametersUnusable(m_probabilities, level);
}

bool LevelData::checkPlayable(int level) {
    const std::string why = whyUnplayable(level);
    if (why.empty()) return true;
    if (m_refusedLevels.insert(level).second)
        engine::log("level %d cannot be played: %s; it is not started", level, why.c_str());
    return false;
}
