// Read first: turns the designed levels, map positions and rewards into the text
// of the five tables, in the layout the game reads (plain commas, "\n" line ends).
#pragma once
#include <string>
#include <vector>

#include "BoardLayout.h"
#include "LevelPlan.h"
#include "MapPath.h"
#include "RewardTable.h"

namespace levelgen {

struct DesignedLevel {
    std::string note;
    BoardLayout board;
    ProbabilityRow row;
};

// Blocks of nine rows per level: a label row, then the board's rows from the top.
std::string cellKindTable(const std::vector<DesignedLevel>& levels);
std::string pieceTable(const std::vector<DesignedLevel>& levels);
std::string probabilityTable(const std::vector<DesignedLevel>& levels);
std::string positionTable(const std::vector<MapPosition>& positions);
std::string rewardTable(const std::vector<RewardRow>& rows);

}  // namespace levelgen
