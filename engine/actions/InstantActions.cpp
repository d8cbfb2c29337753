// Read first: instant actions (see InstantActions.h).
#include "engine/actions/InstantActions.h"

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"

namespace engine {

namespace {
// Carries out one-shot actions: each update makes a single change to the target or calls a
// function, ignoring the progress argument. The create functions return autoreleased objects.
// Actions that change the node do nothing without a target, and the flips also need that target to
// be a Sprite.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
void ToggleVisibility::update(float) {
    // Depends on the current state, so a second update in the same run would undo the first.
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& p) { return autoreleased(new Place(p)); }
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

FlipX* FlipX::create(bool f) { return autoreleased(new FlipX(f)); }
void FlipX::update(float) {
    // The cast gives null for a missing target as well as for a node that is not a Sprite, so one
    // test covers both.
    if (auto* s = dynamic_cast<Sprite*>(_target)) s->setFlipX(_flip);
}

FlipY* FlipY::create(bool f) { return autoreleased(new FlipY(f)); }
void FlipY::update(float) {
    if (auto* s = dynamic_cast<Sprite*>(_target)) s->setFlipY(_flip);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallFunc(std::move(fn))); }
void CallFunc::update(float) {
    // The runner keeps this action retained while the callback runs, so the
    // function object stays valid even if the callback stops the action.
    if (_fn) _fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return autoreleased(new CallFuncN(std::move(fn))); }
void CallFuncN::update(float) {
    // The target is passed on unchecked, so the callback sees null if there is none. The test of
    // _fn matters because calling an empty std::function throws.
    if (_fn) _fn(_target);
}

}  // namespace engine
