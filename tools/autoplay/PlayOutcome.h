// PlayOutcome: what the bot reads from the game scene about the state of the level.
//
// Read first: the one place the bot asks the game scene whether the level goes on, was
// won or was lost, how many stars it has and how many pieces each target still needs,
// so the bot follows the game's own end-of-level decision.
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

// The state of the level as the scene sees it; `atRest` says the board is still.
LevelState levelState(GameScene& scene, const TargetCounts& targets, bool atRest);
int levelStars(GameScene& scene);

}  // namespace autoplay
