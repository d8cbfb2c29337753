// Read first: see EditorScene.h. The frame loop does two things: it follows a measure
// run (the bar and the message change as plays come back), and once the screen is back
// alone on the stage after a play it hands the game's tables back (EditorSession::endPlay).
#include "EditorScene.h"

#include "EditorSession.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "play/GameScene.h"

#include <algorithm>

namespace editor {

engine::Scene* EditorScene::scene(EditorSession& session) {
    engine::Scene* s = engine::Scene::create();
    s->addChild(create(session));
    return s;
}

EditorScene* EditorScene::create(EditorSession& session) {
    auto* layer = new EditorScene(session);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool EditorScene::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    _bornAfterPlays = _session.playsStarted();
    // The game's own sky behind everything.
    if (auto* sky = engine::Sprite::create(GameScene::kBackgroundPicture)) {
        const engine::Size s = sky->getContentSize();
        if (s.width > 0 && s.height > 0) sky->setScale(std::max(480 / s.width, 800 / s.height));
        sky->setPosition(240, 400);
        addChild(sky, -10);
    }
    refresh();
    scheduleUpdate();
    return true;
}

void EditorScene::refresh() {
    _spots.clear();
    buildBoard();
    buildPanel();
}

void EditorScene::update(float) {
    engine::Director& director = engine::Director::shared();
    // Only the screen the level's exit made hands the tables back (the one that started the
    // play still runs the frame in which it did).
    if (_session.isPlaying() && _bornAfterPlays == _session.playsStarted() && !director.isFading() &&
        director.sceneStackSize() == 1 && director.getRunningScene() == getParent()) {
        _session.endPlay();
        _session.say("back from level " + std::to_string(_session.level()));
        refresh();
    }
    const bool running = _session.measureRun().running();
    if (running) {
        showMeasure();
        _measureShown = true;
    } else if (_measureShown) {
        // The run is over: its last word, then the buttons as they are without it.
        showMeasure();
        _measureShown = false;
        refresh();
    }
}

bool EditorScene::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 p = touch->getLocation();
    // A leave asked for is confirmed only by the very next tap.
    _askedLeave = _leaveFor;
    _leaveFor = 0;
    int x = 0, y = 0;
    if (cellUnder(p, &x, &y)) {
        _stroke = true;
        if (_session.paintAt(x, y)) refresh();
        return true;
    }
    for (const HotSpot& spot : _spots)
        if (spot.area.containsPoint(p)) {
            // The tap may rebuild the hot spots: it runs from a copy.
            auto tap = spot.tap;
            tap();
            return true;
        }
    return true;
}

void EditorScene::onTouchMoved(engine::Touch* touch) {
    int x = 0, y = 0;
    if (_stroke && cellUnder(touch->getLocation(), &x, &y) && _session.paintAt(x, y)) refresh();
}

void EditorScene::onTouchEnded(engine::Touch*) {
    if (!_stroke) return;
    _stroke = false;
    _session.history().commit();
    refresh();
}

void EditorScene::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

}  // namespace editor
