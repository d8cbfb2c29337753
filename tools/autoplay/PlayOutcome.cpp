// Read first: the bot's view of the end of a level (see PlayOutcome.h). The game scene
// decides: a win is over when the board has handed the scene its last coins (gameWin), a
// loss when the scene has set game over with a target still open (the out-of-moves
// dialog is up; the bot never buys more moves). Bonus time and the final coin
// collection are part of the play, so the stars are the game's own.
#include "PlayOutcome.h"

#include <algorithm>

#include "play/GameScene.h"
#include "play/TargetFruit.h"

namespace autoplay {

LevelState levelState(GameScene& scene, bool wonByScene) {
    if (wonByScene) return LevelState::Won;
    const std::vector<TargetFruit*>& icons = scene.getTargetList();
    const bool allMet = std::all_of(icons.begin(), icons.end(), [](TargetFruit* t) { return t->getIsfinish(); });
    if (scene.getGameOver() && !allMet) return LevelState::Lost;
    if (scene.getBonusPhase() || scene.getGameOver() || allMet) return LevelState::Bonus;
    return LevelState::Playing;
}

int levelStars(GameScene& scene) { return scene.getStars(); }

}  // namespace autoplay
