// LevelExits: the screens the level's dialogs lead to.
//
// Read first: there is no level map yet, so each way out starts the profile's current
// level afresh in a new game scene. Rewire each function to the map when it exists.
#include "play/LevelExits.h"

#include "engine/core/Director.h"
#include "play/GameScene.h"

namespace LevelExits {

namespace {

constexpr float kFade = 0.2f;

void toNewGameScene() { engine::Director::shared().replaceAllScenesWithFade(GameScene::scene(), kFade); }

}  // namespace

void toLevelMap() { toNewGameScene(); }

void toLevelMapOfferingCurrentLevel() { toNewGameScene(); }

void toLevelMapOfferingLevelAgain() { toNewGameScene(); }

}  // namespace LevelExits
