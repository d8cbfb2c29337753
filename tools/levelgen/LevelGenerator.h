// Read first: designs all levels in order: the tutorial levels from their drawn
// boards, every other level from its plan, an outline and placed obstacles.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "TableWriter.h"

namespace levelgen {

// The seed the shipped tables were written with.
constexpr std::uint64_t kDefaultSeed = 20151222;

struct DesignedGame {
    std::vector<DesignedLevel> levels;  // levels 1..230 in order
    std::map<int, BoardLayout> tutorialBoards;
};

// Throws with a message naming the level when a level cannot be made playable.
DesignedGame designGame(std::uint64_t seed);

}  // namespace levelgen
