// Read first: the root node of a screen (see Scene.h).
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* s = new Scene();
    s->init();
    s->autorelease();
    return s;
}

Scene::Scene() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _ignoreAnchorPointForPosition = true;
}

bool Scene::init() {
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace engine
