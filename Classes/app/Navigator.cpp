// Navigator: the screens each way between them opens.
//
// Read first: every way out of a level opens a new level map in a new scene that takes
// the place of every scene on the stack. After a win's next button the map offers the
// current level's start dialog (LevelScene::onPlay: after the unlock animation for a
// newly unlocked level); after a lost level or a replay it offers the same level again
// 0.3 s later (LevelScene::endGameToContinue). The menu, the map and the start dialog's
// play button replace only the running scene. A detour (set by a tool) takes every way
// out of a level instead.
#include "ui/Navigator.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "meta/LevelScene.h"
#include "meta/MainScene.h"
#include "play/GameScene.h"

namespace Navigator {

namespace {

constexpr float kFade = 0.2f;

std::function<void()>& detour() {
    static std::function<void()> d;
    return d;
}

// True when a detour took the way out.
bool detoured() {
    if (!detour()) return false;
    // The detour may clear itself: it runs from a copy.
    std::function<void()> d = detour();
    d();
    return true;
}

LevelScene* toNewMap() {
    engine::Scene* scene = engine::Scene::create();
    LevelScene* map = LevelScene::create();
    scene->addChild(map);
    engine::Director::shared().replaceAllScenesWithFade(scene, kFade);
    return map;
}

}  // namespace

void toMainMenu() { engine::Director::shared().replaceSceneWithFade(MainScene::scene(0), kFade); }

void toLevelMapFromMenu() { engine::Director::shared().replaceSceneWithFade(LevelScene::scene(), kFade); }

bool toCurrentLevel() {
    engine::Scene* level = GameScene::scene();
    if (!level) return false;
    engine::Director::shared().replaceSceneWithFade(level, kFade);
    return true;
}

void toLevelMap() {
    if (!detoured()) toNewMap();
}

void toLevelMapOfferingCurrentLevel() {
    if (!detoured()) toNewMap()->onPlay();
}

void toLevelMapOfferingLevelAgain() {
    if (!detoured()) toNewMap()->endGameToContinue();
}

void setLevelExitDetour(std::function<void()> d) { detour() = std::move(d); }

}  // namespace Navigator
