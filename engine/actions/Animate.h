// Read first: frame-by-frame animation of a sprite.
// An Animation is a list of sprite frames shown `delayPerUnit` seconds each,
// `loops` times; Animate plays it on a Sprite target (other nodes are left
// alone) and, when asked, puts the original frame back when it ends.
#pragma once
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace engine {

class Sprite;
class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }
    void setDelayPerUnit(float d) { _delayPerUnit = d; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    void setRestoreOriginalFrame(bool on) { _restoreOriginalFrame = on; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    float getDuration() const { return _delayPerUnit * _frames.size() * _loops; }

private:
    Animation() = default;
    std::vector<SpriteFrame*> _frames;  // retained
    float _delayPerUnit = 0.1f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return _animation; }

private:
    explicit Animate(Animation* animation);
    Animation* _animation;
    SpriteFrame* _original = nullptr;  // retained while running
    int _shown = -1;
    // The target as a sprite, cast once when the run starts (null: not a sprite).
    Sprite* asSprite() const;
    Node* _castTarget = nullptr;
    Sprite* _castSprite = nullptr;
};

}  // namespace engine
