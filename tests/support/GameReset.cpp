// GameReset: the singletons and the static state a fixture puts back, in one place.
#include "support/GameReset.h"

#include "data/LevelData.h"
#include "data/OnlineReward.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "meta/LevelScene.h"
#include "play/TargetFruit.h"
#include "store/BuyGoldData.h"
#include "ui/SoundController.h"

namespace testsupport {

void resetGameSingletons() {
    BuyGoldData::destroyInstance();
    OnlineReward::destroyInstance();
    OnlineReward::times = 0;
    UserData::destroyInstance();
    UserData::currentLevel = 1;
    TutorialData::destroyInstance();
    LevelData::destroyInstance();
    SoundController::resetState();
    LevelScene::rateBool = false;
    LevelScene::levelTimes = 0;
    TargetFruit::completionCount() = 0;
}

}  // namespace testsupport
