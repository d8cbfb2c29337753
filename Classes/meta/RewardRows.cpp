// Read first: see RewardRows.h. The formulas read the table as given; a row the group
// would need but the table lacks counts as time 0 (the table is meant to hold whole
// groups of four rows).
#include "meta/RewardRows.h"

#include <cstdio>

namespace rewardrows {

namespace {

// Both ends are checked because groupOf can give a negative first row: 6 rows with 6 collected
// give 4 - 6 = -2.
long rowTime(const std::vector<OnlineRewardsData>& rows, int i) {
    if (i < 0 || i >= static_cast<int>(rows.size())) return 0;
    return rows[i].time;
}

std::string twoDigits(long v) {
    char text[24];
    // Pads to two digits but never cuts, so 100 days shows as "100".
    std::snprintf(text, sizeof text, "%02ld", v);
    return text;
}

}  // namespace

int boosterOfType(int type) {
    // The enum values do not follow the booster numbers (value 2 is booster 4, value 4 is booster
    // 3), so each is mapped by hand.
    switch (type) {
    case Booster2: return 2;
    case Booster4: return 4;
    case Booster5: return 5;
    case Booster3: return 3;
    default: return 0;
    }
}

// Relies on Coins and Booster3 being the lowest and highest enum values.
bool knownType(int type) { return type >= Coins && type <= Booster3; }

long dueTime(const std::vector<OnlineRewardsData>& rows, int k) {
    const int n = static_cast<int>(rows.size());
    // Must come before the division by n below.
    if (n == 0 || k < 0) return -1;
    const long c = k / n;
    const int r = k % n;
    // With 4 rows, k = 5 gives one full cycle plus row 1.
    return c * rows[n - 1].time + rows[r].time;
}

Group groupOf(int rows, int collected) {
    Group g;
    g.q = collected / 4;
    g.first = 4 * g.q;
    // Wraps the row back into the table while q keeps counting: 8 rows and 13 collected give q 3,
    // first 12 - 8 = 4.
    if (rows > 0 && collected >= rows) g.first -= rows * (collected / rows);
    g.collected = collected % 4;
    return g;
}

int hourLabel(const std::vector<OnlineRewardsData>& rows, int collected, int slot) {
    const Group g = groupOf(static_cast<int>(rows.size()), collected);
    return static_cast<int>((g.q * rowTime(rows, 3) + rowTime(rows, g.first + slot)) / 3600);
}

float groupProgress(const std::vector<OnlineRewardsData>& rows, int collected, long t) {
    const int n = static_cast<int>(rows.size());
    const int q = collected / 4;
    const double time = static_cast<double>(t);
    double p = 0;
    if (4 * q < n) {
        const int e = 4 * q + 4;
        if (e < 6) {
            const double d = static_cast<double>(rowTime(rows, e - 1));
            p = d > 0 ? 100.0 * time / d : 0;
        } else {
            // The previous group's last row is where this group starts, so q = 1 measures from row
            // 3 to row 7.
            const double lo = static_cast<double>(rowTime(rows, e - 5));
            const double d = static_cast<double>(rowTime(rows, e - 1)) - lo;
            p = d > 0 ? 100.0 * (time - lo) / d : 0;
        }
    } else {
        const double row3 = static_cast<double>(rowTime(rows, 3));
        p = row3 > 0 ? 100.0 * (time - q * row3) / row3 : 0;
    }
    // Not clamped: a time outside the group's span gives less than 0 or more than 100.
    return static_cast<float>(p);
}

TimeLabels timeLabels(long t) {
    TimeLabels l;
    const long h = t / 3600;
    l.first = twoDigits(h % 24);
    l.second = twoDigits((t % 3600) / 60);
    l.days = h / 24 >= 1;
    // 93784 s is 26 h 3 min, shown as "02", "03" and "01" day.
    l.third = twoDigits(l.days ? h / 24 : t % 60);
    return l;
}

}  // namespace rewardrows
