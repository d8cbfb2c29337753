// Read first: the designed difficulty of every level and the win rate the level bot
// should measure on it. The level tool plans levels with the difficulty; the bot's
// report draws the win rate over its measurements and the tuning aims at it.
//
// Difficulty is a slow rise over the map with a saw-tooth on top: each run of six levels
// ends with a hard one and the next run starts easy again (relief after every hard level).
// The greedy bot should win the first ten levels at least 90 % of the time, later levels
// between 75 % (easy end of a tooth) and 25 % (hardest), and the level that brings in an
// obstacle sits at the easy end.
#pragma once
#include <algorithm>

namespace levelgen {

constexpr int kCurveLevels = 230;
constexpr int kGentleLevels = 10;  // won by the greedy bot in 90 % of plays or more
constexpr double kGentleWinRate = 0.95;
constexpr double kEasiestWinRate = 0.75;  // later levels: between these two
constexpr double kHardestWinRate = 0.25;
// Levels that bring in an obstacle (plants, frost, eggs, sunflowers, frosted eggs, lawn,
// rotten fruit).
constexpr int kIntroLevels[] = {8, 14, 20, 27, 34, 40, 46};

inline double levelDifficulty(int level) {
    const double progress = (level - 1) / double(kCurveLevels - 1);
    const double tooth = ((level - 1) % 6) / 5.0;  // 0, .2 .. 1: the sixth level of a run is the hard one
    double d = 0.55 * progress + 0.45 * tooth;
    if (level <= 12) d *= level / 12.0;  // the first dozen levels stay gentle
    return std::clamp(d, 0.0, 1.0);
}

inline bool isIntroLevel(int level) {
    for (int l : kIntroLevels)
        if (l == level) return true;
    return false;
}

inline double designedWinRate(int level) {
    if (level <= kGentleLevels) return kGentleWinRate;
    if (isIntroLevel(level)) return kEasiestWinRate;
    return kEasiestWinRate - (kEasiestWinRate - kHardestWinRate) * levelDifficulty(level);
}

}  // namespace levelgen
