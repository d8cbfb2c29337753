// Read first: what one level is about before its board is drawn: how hard it is,
// which outline it uses, which fruits drop and which obstacles it holds. The
// difficulty curve and the order in which obstacles arrive live here.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "BoardLayout.h"
#include "Rng.h"

namespace levelgen {

constexpr int kLevelCount = 230;
constexpr int kFruitColours = 7;

enum class Mechanic { Plants, Frost, Eggs, Sunflowers, FrostedEggs, Lawn };
constexpr int kMechanicCount = 6;

// The level that brings each obstacle in (with a tutorial), in order of arrival.
int introLevel(Mechanic m);
const char* mechanicName(Mechanic m);
// Rotten fruit starts to drop on its own above this level.
constexpr int kRotFirstLevel = 46;

struct LevelPlan {
    int level = 0;
    double difficulty = 0;     // 0 easy .. 1 hard
    std::string shape;         // outline name from the catalogue
    std::vector<int> colours;  // fruit colours that drop, ascending
    std::array<bool, kMechanicCount> mechanics{};
    bool has(Mechanic m) const { return mechanics[static_cast<int>(m)]; }
};

// The row of the spawn-weight and target table for one level.
struct ProbabilityRow {
    int level = 0;
    std::array<int, kFruitColours> fruitWeight{};
    int butterflyWeight = 0;
    std::array<int, 10> target{};  // kinds 100..109: seven fruits, butterfly, plant, sunflower
    int moves = 0;
};

// Difficulty of a level: levelDifficulty in DifficultyCurve.h.
// The short description written in the label row of the level's board block.
std::string levelNote(const LevelPlan& plan);

LevelPlan planLevel(int level, Rng& rng);

// Spawn weights, targets and moves for a planned level on its finished board.
ProbabilityRow makeProbabilityRow(const LevelPlan& plan, const BoardLayout& board, Rng& rng);

}  // namespace levelgen
