// Read first: the game's static design data, read once from five tables in
// content/CSV: map positions, board layouts, starting pieces, per-level
// parameters and online rewards. Nothing is written back.
//
// Board files are blocks of nine rows per level: a label row, then the
// board's rows from the top down. The cell at horizontal index x (0 at the
// left) and vertical index y (0 at the bottom) of level n is column x of row
// 9(n-1) + 8 - y; LevelData::boardCell does that arithmetic.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/HCSVFile.h"
#include "data/LevelRecords.h"
#include "engine/core/Ref.h"

class LevelData : public engine::Ref {
public:
    // The single instance; the first call loads all five tables.
    static LevelData* SharedLevelData();
    // Frees the instance (at teardown, and in tests to reload the tables).
    static void destroyInstance();

    void initData();             // "CSV/Point.csv"
    void initLevelData();        // "CSV/level.csv"
    void initLevelBoxData();     // "CSV/levelfruit.csv"
    void initProbabilityData();  // "CSV/probability.csv"
    void initOnlineData();       // "CSV/reward.csv"

    const std::vector<Level>& GetLevelData() const { return m_levelRows; }
    const std::vector<Level>& GetLevelFruitData() const { return m_fruitRows; }
    const std::vector<OnlineRewardsData>& GetOnlineRewardsData() const { return m_onlineRewards; }
    const std::vector<UserLevelData>& GetUserLevelData() const { return m_positions; }
    const std::vector<ProbabilityAndTarget>& GetProbabilityData() const { return m_probabilities; }

    // The first row with that id; the last row when none matches; zeros when the table is empty.
    UserLevelData GetUserLevelDataByID(int id);
    // The first row for that level; the last row when none matches; zeros when the table is empty.
    ProbabilityAndTarget GetProbabilityDataByLevel(int level);

    // The code of a board cell of a level, from rows (GetLevelData() or
    // GetLevelFruitData()); false when the level's block lies past the table's end.
    static bool boardCell(const std::vector<Level>& rows, int level, int x, int y, int& code);

    // Why a level cannot be played ("" when it can): its block is not in
    // "CSV/level.csv" or "CSV/levelfruit.csv"; its row of "CSV/probability.csv"
    // is missing (a lookup would take the last row's) or gives no moves, no
    // target or no fruit weight; or no three cells where pieces rest (normal or
    // lawn) lie in a row or a column, so no line can ever be made.
    std::string whyUnplayable(int level) const;
    // True when the level can be played; otherwise one line (once per level)
    // naming the level, the file and the reason, and the level is not started.
    bool checkPlayable(int level);
    static constexpr int kRowsPerLevel = 9;

private:
    LevelData() = default;

    std::vector<UserLevelData> m_positions;
    std::vector<Level> m_levelRows;
    std::vector<Level> m_fruitRows;
    std::vector<ProbabilityAndTarget> m_probabilities;
    std::vector<OnlineRewardsData> m_onlineRewards;
    std::set<int> m_refusedLevels;
    UserLevelData m_lastPosition;
    ProbabilityAndTarget m_lastProbability;

    std::unique_ptr<HCSVFile> m_pointFile;
    std::unique_ptr<HCSVFile> m_levelFile;
    std::unique_ptr<HCSVFile> m_fruitFile;
    std::unique_ptr<HCSVFile> m_probabilityFile;
    std::unique_ptr<HCSVFile> m_rewardFile;
};
