// Read first: the frame loop, the scene stack and the design resolution (see Director.h).
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/WheelDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {

// Runs the game one fixed step at a time and owns the scene stack, the input dispatchers, the
// scheduler and the actions. Scene changes are queued and applied at the start of the next step,
// so a scene asking for its own replacement is not torn down inside its own callback. A fade keeps
// two scenes entered at once: the outgoing one stays on the stack until finishFade settles the
// stack. The resolution code fits a visible rectangle in design units into the window, and the
// same scale and offset convert touch points.
Director& Director::shared() {
    static Director* director = new Director();  // lives to the end of the process
    return *director;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()), _actionManager(std::make_unique<ActionManager>()),
      _touchDispatcher(std::make_unique<TouchDispatcher>()), _keypadDispatcher(std::make_unique<KeypadDispatcher>()),
      _wheelDispatcher(std::make_unique<WheelDispatcher>()) {}

// Defaulted here, where the included headers make the owned types complete for deletion.
Director::~Director() = default;

// ---- resolution ------------------------------------------------------------------

void Director::setFrameSize(float w, float h) {
    // The screens keep the visible rectangle they were laid out for; a new
    // window size only changes how that rectangle is fitted into the pixels.
    _frameSize = Size(w, h);
    fitVisibleToFrame();
}

Director::ResolutionPolicy Director::portraitPolicyFor(Size frame, Size design) {
    float w = frame.width, h = frame.height;
    if (w <= 0 || design.width <= 0) return ResolutionPolicy::FixedWidth;
    // This is h/w minus the design's h/w. For a 480x800 design, a 1080x1920 window gives 1.78 -
    // 1.67, so the width is fixed; 900x1200 gives 1.33 - 1.67, so the height is.
    float r = (h * design.width - w * design.height) / (w * design.width);
    return r >= 0 ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight;
}

bool Director::isLetterboxed(Size frame, Size design) {
    return frame.width > frame.height && design.height > design.width;
}

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    _designSize = Size(w, h);
    _policy = policy;
    // The frame size has to be set before this call: setFrameSize refits the visible rectangle but
    // does not work out _winSize.
    if (_frameSize.width <= 0 || _frameSize.height <= 0 || w <= 0 || h <= 0) return;
    if (isLetterboxed(_frameSize, _designSize)) {
        // A portrait game on a landscape window: the whole design, as large as
        // fits, centred between bars.
        _winSize = _designSize;
    } else if (policy == ResolutionPolicy::FixedWidth) {
        // The free side follows the window's shape: 1080x1920 with width 480 gives a height of
        // 853.3.
        _winSize = Size(w, _frameSize.height * w / _frameSize.width);
    } else {
        _winSize = Size(_frameSize.width * h / _frameSize.height, h);
    }
    _visibleSize = _winSize;
    _visibleOrigin = Vec2(0, 0);
    fitVisibleToFrame();
}

void Director::fitVisibleToFrame() {
    _viewportDirty = true;
    if (_frameSize.width <= 0 || _frameSize.height <= 0 || _visibleSize.width <= 0 || _visibleSize.height <= 0) return;
    // The smaller ratio makes both sides fit, and the rest is split into equal bars. A 480x800
    // rectangle in a 1280x720 window gets scale 0.9 and an x offset of 424.
    _scale = std::min(_frameSize.width / _visibleSize.width, _frameSize.height / _visibleSize.height);
    _pixelOffset = Vec2((_frameSize.width - _visibleSize.width * _scale) / 2,
                        (_frameSize.height - _visibleSize.height * _scale) / 2);
}

// Window y grows downwards and world y upwards, hence the subtraction from the frame height. In
// that 1280x720 window, (640, 360) becomes (240, 400), the middle of the design. convertToUI is
// the exact inverse, so change the two together.
Vec2 Director::convertToGL(Vec2 p) const {
    return Vec2((p.x - _pixelOffset.x) / _scale + _visibleOrigin.x,
                (_frameSize.height - _pixelOffset.y - p.y) / _scale + _visibleOrigin.y);
}

Vec2 Director::convertToUI(Vec2 p) const {
    return Vec2((p.x - _visibleOrigin.x) * _scale + _pixelOffset.x,
                _frameSize.height - _pixelOffset.y - (p.y - _visibleOrigin.y) * _scale);
}

void Director::setRenderer(Renderer* renderer) {
    _renderer = renderer;
    // A new renderer has not been told the viewport yet, even if the sizes did not change.
    _viewportDirty = true;
}

void Director::updateViewport() {
    if (!_renderer || !_viewportDirty) return;
    _renderer->setViewport(Rect(_visibleOrigin.x, _visibleOrigin.y, _visibleSize.width, _visibleSize.height),
                           static_cast<int>(std::lround(_frameSize.width)),
                           static_cast<int>(std::lround(_frameSize.height)));
    _viewportDirty = false;
}

// ---- scenes --------------------------------------------------------------------------

Scene* Director::getRunningScene() const { return _stack.empty() ? nullptr : _stack.back().get(); }

void Director::sceneEnter(Scene* s) {
    s->onEnter();
    s->onEnterTransitionDidFinish();
}

void Director::sceneExit(Scene* s, bool cleanup) {
    s->onExitTransitionDidStart();
    s->onExit();
    if (cleanup) s->cleanup();
}

// The first scene enters at once, as there is nothing to tear down; with a scene already on the
// stack the change is queued like any other. Clearing _ended lets the director run again after
// end().
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    _ended = false;
    if (!_stack.empty()) {
        replaceScene(scene);
        return;
    }
    _stack.emplace_back(scene);
    sceneEnter(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (scene) _pending.push_back(PendingOp{PendingOp::Replace, scene, 0});
}

// `seconds` covers the whole fade, to black and back.
void Director::replaceSceneWithFade(Scene* scene, float seconds) {
    if (scene) _pending.push_back(PendingOp{PendingOp::Fade, scene, seconds});
}

void Director::pushScene(Scene* scene) {
    if (scene) _pending.push_back(PendingOp{PendingOp::Push, scene, 0});
}

void Director::pushSceneWithFade(Scene* scene, float seconds) {
    if (scene) _pending.push_back(PendingOp{PendingOp::PushFade, scene, seconds});
}

void Director::replaceAllScenesWithFade(Scene* scene, float seconds) {
    if (scene) _pending.push_back(PendingOp{PendingOp::ReplaceAllFade, scene, seconds});
}

void Director::popScene() { _pending.push_back(PendingOp{PendingOp::Pop, nullptr, 0}); }

void Director::finishFade() {
    if (!_fade.active) return;
    // The local pointers keep both scenes alive once _fade is cleared. It is cleared before the
    // callbacks, so a nested finishFade or end() does not handle the same fade twice.
    Ptr<Scene> out = _fade.outgoing, in = _fade.incoming;
    const Fade::Mode mode = _fade.mode;
    _fade = Fade();
    out->onExit();  // it heard onExitTransitionDidStart when the fade began
    if (mode == Fade::Mode::Push) {
        // Kept below the new scene, as it was, until a pop brings it back.
        _stack.push_back(in);
    } else {
        out->cleanup();
        // The stack's top was the outgoing scene until now.
        if (!_stack.empty()) _stack.back() = in;
        else _stack.push_back(in);
        if (mode == Fade::Mode::ReplaceAll) {
            // The paused scenes below left the stage when they were covered.
            std::vector<Ptr<Scene>> below(_stack.begin(), _stack.end() - 1);
            // The lower scenes leave the stack before their cleanup runs, so code called from
            // there sees just the new scene.
            _stack.erase(_stack.begin(), _stack.end() - 1);
            for (auto& s : below) s->cleanup();
        }
    }
    // The incoming scene had its onEnter when the fade began; this completes the pair.
    in->onEnterTransitionDidFinish();
    _touchDispatcher->setDispatchEvents(true);
}

void Director::applyPendingScenes() {
    if (_pending.empty()) return;
    std::vector<PendingOp> ops;
    // Swapping the queue out means changes requested by the callbacks below wait for the next step
    // instead of altering the list being walked.
    ops.swap(_pending);
    for (auto& op : ops) {
        // A callback may have called end(); the remaining changes are then dropped.
        if (_ended) break;
        if (op.kind != PendingOp::Pop) finishFade();
        switch (op.kind) {
        case PendingOp::Replace:
            if (!_stack.empty()) {
                // This pointer holds the old scene until its slot has been overwritten.
                Ptr<Scene> old = _stack.back();
                sceneExit(old, true);
                _stack.back() = op.scene;
            } else {
                _stack.push_back(op.scene);
            }
            sceneEnter(op.scene);
            break;
        case PendingOp::Push:
            // The covered scene exits without cleanup because a pop will enter it again.
            if (!_stack.empty()) sceneExit(_stack.back(), false);
            _stack.push_back(op.scene);
            sceneEnter(op.scene);
            break;
        case PendingOp::Pop:
            // Settling the fade first makes a pop during a fading push remove the scene that was
            // being pushed.
            finishFade();
            if (_stack.size() <= 1) {
                // Popping the last scene ends the run and drops the changes still waiting.
                end();
                return;
            } else {
                Ptr<Scene> old = _stack.back();
                _stack.pop_back();
                sceneExit(old, true);
                sceneEnter(_stack.back());
            }
            break;
        case PendingOp::Fade:
        case PendingOp::PushFade:
        case PendingOp::ReplaceAllFade: {
            if (_stack.empty()) {
                _stack.push_back(op.scene);
                sceneEnter(op.scene);
                break;
            }
            _fade.active = true;
            _fade.mode = op.kind == PendingOp::PushFade         ? Fade::Mode::Push
                         : op.kind == PendingOp::ReplaceAllFade ? Fade::Mode::ReplaceAll
                                                                : Fade::Mode::Replace;
            _fade.outgoing = _stack.back();
            _fade.incoming = op.scene;
            _fade.frame = 0;
            // Half a second gives 30 frames. The minimum of 2 leaves at least one frame for each
            // half in drawScene.
            _fade.frames = std::max(2, static_cast<int>(std::lround(op.seconds * 60.0)));
            // Touches in progress are cancelled before dispatch is switched off; finishFade or
            // end() switches it on again.
            _touchDispatcher->cancelAllTouches();
            _touchDispatcher->setDispatchEvents(false);
            _fade.outgoing->onExitTransitionDidStart();
            _fade.incoming->onEnter();
            break;
        }
        }
    }
}

void Director::advanceFade() {
    if (!_fade.active) return;
    // A fade is advanced in the step that starts it, so the first frame drawn is number 1.
    if (++_fade.frame >= _fade.frames) finishFade();
}

// ---- main loop ----------------------------------------------------------------------------

void Director::startAnimation() { _animating = true; }
void Director::stopAnimation() { _animating = false; }

void Director::end() {
    _pending.clear();
    if (_fade.active) {
        Ptr<Scene> in = _fade.incoming, out = _fade.outgoing;
        _fade = Fade();
        // The incoming scene has entered but is not on the stack, so the loop below would miss it.
        in->onExit();
        in->cleanup();
        // The outgoing scene is popped here so that the loop does not make it exit a second time.
        if (!_stack.empty() && _stack.back() == out) _stack.pop_back();
        out->onExit();  // already told it was leaving
        out->cleanup();
        _touchDispatcher->setDispatchEvents(true);
    }
    while (!_stack.empty()) {
        Ptr<Scene> s = _stack.back();
        _stack.pop_back();
        // Scenes covered by a push have already exited and need just their cleanup.
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
        s->cleanup();
    }
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _touchDispatcher->removeAllHandlers();
    _keypadDispatcher->removeAllHandlers();
    _wheelDispatcher->removeAllHandlers();
    AutoreleasePool::shared().drain();
    _animating = false;
    _ended = true;
    _totalFrames = 0;
}

// The order matters: scene changes come first so input reaches the new scene, updates precede
// drawing so the picture shows this step's state, and the pool is drained last so objects created
// during the step survive until drawn.
void Director::stepFrame() {
    if (!_animating) return;
    float dt = static_cast<float>(_animationInterval);
    ++_totalFrames;
    applyPendingScenes();
    // When the last scene was popped there is nothing to update or draw, but the after-frame hook
    // still runs.
    if (_ended) {
        if (_afterFrame) _afterFrame();
        return;
    }
    _touchDispatcher->dispatchQueued();
    _keypadDispatcher->dispatchQueued();
    _wheelDispatcher->dispatchQueued();
    _scheduler->update(dt);
    _actionManager->update(dt);
    advanceFade();
    drawScene();
    AutoreleasePool::shared().drain();
    if (_afterFrame) _afterFrame();
}

void Director::drawScene() {
    if (!_renderer) return;
    updateViewport();
    _renderer->beginFrame(_clearColor);
    Affine identity;
    if (_fade.active) {
        int half = std::max(1, _fade.frames / 2);
        bool firstHalf = _fade.frame < half;
        Scene* shown = firstHalf ? _fade.outgoing.get() : _fade.incoming.get();
        shown->visit(*_renderer, identity, 255);
        // The black cover rises to full in the first half and falls in the second. With 30 frames,
        // frame 5 gives alpha 85, frame 15 gives 255 and frame 29 gives 17; the scenes swap at 15,
        // hidden by the black.
        float k = firstHalf ? float(_fade.frame) / half : float(_fade.frames - _fade.frame) / (_fade.frames - half);
        uint8_t alpha = static_cast<uint8_t>(std::lround(255 * std::clamp(k, 0.0f, 1.0f)));
        Vec2 o = _visibleOrigin;
        Vec2 corners[4] = {o, o + Vec2(_visibleSize.width, 0), o + Vec2(0, _visibleSize.height),
                           o + Vec2(_visibleSize.width, _visibleSize.height)};
        _renderer->fillQuad(corners, Color4B(0, 0, 0, alpha));
    } else if (Scene* s = getRunningScene()) {
        s->visit(*_renderer, identity, 255);
    }
    _renderer->endFrame();
}

}  // namespace engine
