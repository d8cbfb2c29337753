// Read first: the reward rows; see RewardTable.h. The table holds exactly one
// group of four: the reward panel shows a group's four hour marks, and with one
// group its marks, due times and progress bar all agree cycle after cycle.
#include "RewardTable.h"

namespace levelgen {

std::vector<RewardRow> rewardRows() {
    return {
        {3600, 50, "UI/OnlineReward/reward_icon_gold.png", 0, "UI/OnlineReward/reward_gold.png"},
        {7200, 1, "UI/OnlineReward/reward_icon_prop2.png", 1, "UI/OnlineReward/reward_prop2.png"},
        {10800, 1, "UI/OnlineReward/reward_icon_prop4.png", 2, "UI/OnlineReward/reward_prop4.png"},
        {14400, 150, "UI/OnlineReward/reward_icon_gold.png", 0, "UI/OnlineReward/reward_gold.png"},
    };
}

}  // namespace levelgen
