// PlayOutcome: what the bot reads from the game scene about the state of the level.
//
// Read first: the one place the bot asks the game scene whether the level goes on, runs
// its bonus, was won or was lost, and how many stars it has, so the bot follows the
// game's own end-of-level decision. TargetCounts is what the bot heard the board report
// toward each target (its greedy policy plays for what is still open).
#pragma once

#include <algorithm>

#include "Policy.h"

class GameScene;

namespace autoplay {

enum class LevelState { Playing, Bonus, Won, Lost };

struct TargetCounts {
    TargetNeed required{};   // kinds 100..109, from the level's table
    TargetNeed collected{};  // heard from the board's reports
    bool allMet() const {
        for (int i = 0; i < 10; ++i)
            if (required[i] > 0 && collected[i] < required[i]) return false;
        return true;
    }
    TargetNeed open() const {
        TargetNeed n{};
        for (int i = 0; i < 10; ++i) n[i] = required[i] > 0 ? std::max(0, required[i] - collected[i]) : 0;
        return n;
    }
};

// The state of the level as the scene sees it; `wonByScene`: the board has called the
// scene's gameWin (the coins are in and the win dialog opens).
LevelState levelState(GameScene& scene, bool wonByScene);
int levelStars(GameScene& scene);

}  // namespace autoplay
