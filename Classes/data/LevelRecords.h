// Read first: the records of the game's static tables, one per table row.
// Level holds one row of a board layout (eight cells, left to right);
// UserLevelData a level button's place on the map; ProbabilityAndTarget a
// level's spawn weights, target counts and moves; OnlineRewardsData one
// online-time reward.
#pragma once
#include <array>
#include <string>

// One row of "CSV/level.csv" (cell kinds) or "CSV/levelfruit.csv" (starting pieces).
struct Level {
    std::array<int, 8> cells{};
    int operator[](int column) const { return column >= 0 && column < 8 ? cells[column] : 0; }
};

// One row of "CSV/Point.csv".
struct UserLevelData {
    int id = 0;
    float x = 0;
    float y = 0;
};

// One row of "CSV/probability.csv".
struct ProbabilityAndTarget {
    static constexpr int kFruitKinds = 7;
    static constexpr int kTargetKinds = 10;  // target kinds 100 to 109
    static constexpr int kFirstTargetKind = 100;

    int level = 0;
    std::array<int, kFruitKinds> fruitWeights{};  // fruit kinds 0 to 6
    int butterflyWeight = 0;
    std::array<int, kTargetKinds> targetCounts{};  // 0 or less: not a target
    int moves = 0;

    // The count asked for a target kind 100..109 (0 for any other kind).
    int targetCount(int targetKind) const {
        int i = targetKind - kFirstTargetKind;
        return i >= 0 && i < kTargetKinds ? targetCounts[i] : 0;
    }
};

// One row of "CSV/reward.csv".
struct OnlineRewardsData {
    int time = 0;         // seconds of online time at which it falls due
    int amount = 0;       // coins or boosters given
    std::string icon;     // picture in the reward panel
    int type = 0;         // 0 coins, 1 booster 2, 2 booster 4, 3 booster 5, 4 booster 3
    std::string picture;  // picture of the reward animation
};
