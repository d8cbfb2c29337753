// LevelExits: the screens the level's dialogs lead to.
//
// Read first: every way out opens a new level map in a new scene that takes the place of
// every scene on the stack. After a win's next button the map offers the current level's
// start dialog (LevelScene::onPlay: after the unlock animation for a newly unlocked
// level); after a lost level or a replay it offers the same level again 0.3 s later
// (LevelScene::endGameToContinue). A detour (set by a tool) takes every exit instead.
#include "play/LevelExits.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "meta/LevelScene.h"

namespace LevelExits {

namespace {

constexpr float kFade = 0.2f;

std::function<void()>& detour() {
    static std::function<void()> d;
    return d;
}

// True when a detour took the exit.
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

void toLevelMap() {
    if (!detoured()) toNewMap();
}

void toLevelMapOfferingCurrentLevel() {
    if (!detoured()) toNewMap()->onPlay();
}

void toLevelMapOfferingLevelAgain() {
    if (!detoured()) toNewMap()->endGameToContinue();
}

void setDetour(std::function<void()> d) { detour() = std::move(d); }

}  // namespace LevelExits
