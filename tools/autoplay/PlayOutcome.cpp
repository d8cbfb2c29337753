// Read first: the bot's view of the end of a level (see PlayOutcome.h).
#include "PlayOutcome.h"

#include "play/GameScene.h"

namespace autoplay {

LevelState levelState(GameScene& scene, const TargetCounts& targets, bool atRest) {
    // The scene does not decide the end of a level yet: judge as it will, from the
    // targets and the moves once the board is still.
    if (targets.allMet()) return LevelState::Won;
    if (atRest && scene.getMovesLeft() <= 0) return LevelState::Lost;
    return LevelState::Playing;
}

int levelStars(GameScene&) { return 0; }

}  // namespace autoplay
