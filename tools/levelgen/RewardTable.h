// Read first: the online-time rewards, one group of four rows: what the player
// gets after one, two, three and four hours in the game (the group then repeats).
#pragma once
#include <string>
#include <vector>

namespace levelgen {

struct RewardRow {
    int seconds;
    int amount;
    std::string icon;     // shown in the reward panel's slot
    int type;             // 0 coins, 1 booster 2, 2 booster 4, 3 booster 5, 4 booster 3
    std::string picture;  // shown when the reward is collected
};

std::vector<RewardRow> rewardRows();

}  // namespace levelgen
