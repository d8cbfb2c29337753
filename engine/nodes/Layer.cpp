// Read first: touch- and key-enabled full-screen node (see Layer.h).
#include "engine/nodes/Layer.h"

#include "engine/core/Director.h"

namespace engine {

// Keeps the wanted input settings apart from the actual registration: the setters store a value at
// once and pass it to the dispatchers only while the layer is running or registered. onEnter()
// applies what was stored and onExit() takes it back. _touchRegistered records whether the touch
// handler is in place.
Layer* Layer::create() {
    auto* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

Layer::Layer() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _ignoreAnchorPointForPosition = true;
}

bool Layer::init() {
    setContentSize(Director::shared().getWinSize());
    return true;
}

// An override must set _touchRegistered as well, or unregisterFromTouchDispatcher() returns early
// and the handler stays registered.
void Layer::registerWithTouchDispatcher() {
    Director::shared().getTouchDispatcher().addTargetedHandler(this, _touchPriority, _swallowsTouches);
    _touchRegistered = true;
}

void Layer::unregisterFromTouchDispatcher() {
    if (!_touchRegistered) return;
    _touchRegistered = false;
    Director::shared().getTouchDispatcher().removeHandler(this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (!_running) return;
    if (enabled) registerWithTouchDispatcher();
    else unregisterFromTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
    if (_touchPriority == priority) return;
    _touchPriority = priority;
    if (_touchRegistered) Director::shared().getTouchDispatcher().setPriority(this, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (_swallowsTouches == swallows) return;
    _swallowsTouches = swallows;
    if (_touchRegistered) {
        // The swallow flag is handed over only on registration, so a live change means removing
        // the handler and adding it again.
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (_keypadEnabled == enabled) return;
    _keypadEnabled = enabled;
    if (!_running) return;
    if (enabled) Director::shared().getKeypadDispatcher().addHandler(this);
    else Director::shared().getKeypadDispatcher().removeHandler(this);
}

void Layer::onEnter() {
    // Register before the children so that, at equal priority, an outer layer
    // sees a touch first and an inner one is the topmost for the Back key.
    if (_touchEnabled && !_touchRegistered) registerWithTouchDispatcher();
    // The keypad side has no registered flag; _keypadEnabled alone decides both here and in
    // onExit().
    if (_keypadEnabled) Director::shared().getKeypadDispatcher().addHandler(this);
    Node::onEnter();
}

void Layer::onExit() {
    unregisterFromTouchDispatcher();
    if (_keypadEnabled) Director::shared().getKeypadDispatcher().removeHandler(this);
    Node::onExit();
}

}  // namespace engine
