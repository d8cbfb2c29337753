// Read first: frame animations (see Animate.h).
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->_delayPerUnit = delayPerUnit;
    a->_loops = loops;
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : _frames) f->release();
}

// A null frame is skipped. The retain here is paired with the release in the destructor.
void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    _frames.push_back(frame);
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

// The duration is read once, here. Frames added to the animation later are still played, but
// squeezed into the same time, because update() reads the list afresh.
Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), _animation(animation) {
    _animation->retain();
}

Animate::~Animate() {
    if (_original) _original->release();
    _animation->release();
}

// The cached cast counts only for the target the run started with. After stop() the target is
// null, so the cast gives null and update() does nothing.
Sprite* Animate::asSprite() const { return _target == _castTarget ? _castSprite : dynamic_cast<Sprite*>(_target); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _castTarget = target;
    _castSprite = dynamic_cast<Sprite*>(target);
    // No frame has index -1, so the first update of a run sets its frame even if the last run
    // ended on the same one.
    _shown = -1;
    if (_original) {
        _original->release();
        _original = nullptr;
    }
    if (_animation->getRestoreOriginalFrame())
        if (auto* sprite = dynamic_cast<Sprite*>(target)) {
            _original = sprite->getDisplayFrame();
            if (_original) _original->retain();
        }
}

void Animate::update(float t) {
    Sprite* sprite = asSprite();
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;
    // With 4 frames and 2 loops the total is 8: t = 0.5 gives k = 4, which is frame 0 of the
    // second loop. At t = 1, k would be 8 and is held at 7, the last frame.
    unsigned total = static_cast<unsigned>(frames.size()) * std::max(1u, _animation->getLoops());
    unsigned k = static_cast<unsigned>(std::floor(t * total + kTimeEpsilon));
    if (k >= total) k = total - 1;
    int index = static_cast<int>(k % frames.size());
    // The sprite is touched only when the index changes, not on every step.
    if (index == _shown) return;
    _shown = index;
    sprite->setDisplayFrame(frames[index]);
}

void Animate::stop() {
    // This has to come before ActionInterval::stop(), which clears _target.
    if (_animation->getRestoreOriginalFrame() && _original)
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setDisplayFrame(_original);
    if (_original) {
        _original->release();
        _original = nullptr;
    }
    ActionInterval::stop();
}

}  // namespace engine
