// Read first: the online reward's row arithmetic, with no nodes. The rows of
// "CSV/reward.csv" fall due in order at their online times and repeat in cycles: the
// reward number k (from 0, over all cycles) falls due at (k / n) times the last row's
// time plus row (k mod n)'s time. The dialog shows the rewards four at a time (a
// group); H rewards collected so far put the player in group H / 4.
#pragma once
#include <string>
#include <vector>

#include "data/LevelRecords.h"

namespace rewardrows {

// Reward types of the table's type column.
enum RewardType { Coins = 0, Booster2 = 1, Booster4 = 2, Booster5 = 3, Booster3 = 4 };
// The booster number a type gives (0 for coins or an unknown type).
int boosterOfType(int type);
// Whether the type gives anything.
bool knownType(int type);

// Online seconds at which reward number k falls due (-1 when the table is empty).
long dueTime(const std::vector<OnlineRewardsData>& rows, int k);

// The current group for H collected rewards.
struct Group {
    int q = 0;          // group number H / 4
    int first = 0;      // its first row
    int collected = 0;  // rewards of the group already collected (H mod 4)
};
Group groupOf(int rows, int collected);
// Whole hours shown over slot i (0 to 3) of the group; 0 when the row is missing.
int hourLabel(const std::vector<OnlineRewardsData>& rows, int collected, int slot);
// Progress through the group in percent for t online seconds.
float groupProgress(const std::vector<OnlineRewardsData>& rows, int collected, long t);

// The dialog's three online-time values and whether the third one is days.
struct TimeLabels {
    std::string first;   // hours of the day
    std::string second;  // minutes
    std::string third;   // days from one day on, else seconds
    bool days = false;
};
TimeLabels timeLabels(long t);

}  // namespace rewardrows
