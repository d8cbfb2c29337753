// Read first: the director owns the frame. It keeps the scene stack, maps the
// window's pixels onto the design resolution, and steps the world in fixed
// steps of 1/60 s. One step, in order:
//   1. apply a pending scene change (run / replace / push / pop / fade start)
//   2. dispatch the queued touches, Back-key presses and mouse-wheel turns
//   3. scheduler: per-frame updates, then timers
//   4. actions (their callbacks run inside)
//   5. advance a running fade
//   6. draw the scene tree through the Renderer
//   7. drain the autorelease pool
//   8. the after-frame work the host installed (the settings store's commit):
//      it runs once the frame is drawn and before the host shows it
// getTotalFrames() counts steps; during and after step n it returns n.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;
class WheelDispatcher;

class Director {
public:
    enum class ResolutionPolicy { FixedWidth, FixedHeight };

    static Director& shared();
    static Director* sharedDirector() { return &shared(); }

    // ---- resolution -----------------------------------------------------------
    // The window's size in pixels. Once the screens are laid out, a new size
    // keeps the visible rectangle and fits it whole into the window, as large
    // as fits and centred (bars fill the rest; touches are mapped to it).
    void setFrameSize(float pixelWidth, float pixelHeight);
    Size getFrameSize() const { return _frameSize; }
    // FixedWidth: the design width fills the screen width and the visible
    // height follows the screen; FixedHeight the other way round.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The portrait rule: fixed width when the frame is at least as tall as the
    // design ((h*dw - w*dh) / (w*dw) >= 0), fixed height otherwise.
    static ResolutionPolicy portraitPolicyFor(Size frame, Size design);
    // A portrait design on a landscape frame would not fit either way: the
    // visible rectangle is then the design itself, letterboxed, whatever the policy.
    static bool isLetterboxed(Size frame, Size design);
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const { return _visibleSize; }
    Vec2 getVisibleOrigin() const { return _visibleOrigin; }
    Size getWinSize() const { return _winSize; }
    // Design units per pixel is 1 / getContentScale(); the visible rectangle
    // starts getPixelOffset() pixels from the window's left and bottom edges.
    float getContentScale() const { return _scale; }
    Vec2 getPixelOffset() const { return _pixelOffset; }
    // Window pixel (origin top-left, y down) to design point (y up).
    Vec2 convertToGL(Vec2 pixelPoint) const;
    Vec2 convertToUI(Vec2 designPoint) const;

    // ---- scenes -------------------------------------------------------------------
    // The first scene; it enters at once and animation starts.
    void runWithScene(Scene* scene);
    // Swaps the running scene at the start of the next step (the old one is cleaned up).
    void replaceScene(Scene* scene);
    // Fades to black over the first half and in from black over the second;
    // the new scene enters when the fade starts and becomes the running scene
    // when it ends. The old scene leaves then.
    void replaceSceneWithFade(Scene* scene, float seconds = 0.2f);
    // Pauses the running scene (it leaves the stage but is kept) and shows `scene`.
    void pushScene(Scene* scene);
    // The same through a fade: the running scene hears it is leaving when the fade
    // starts and leaves the stage (kept, not cleaned up) when it ends.
    void pushSceneWithFade(Scene* scene, float seconds = 0.2f);
    // Fades from the running scene to `scene`, which then takes the place of every
    // scene on the stack (the paused ones below are cleaned up too).
    void replaceAllScenesWithFade(Scene* scene, float seconds = 0.2f);
    // Drops the running scene and brings back the one below (ends the game
    // when there is none).
    void popScene();
    Scene* getRunningScene() const;
    bool isFading() const { return _fade.active; }
    int sceneStackSize() const { return static_cast<int>(_stack.size()); }

    // ---- main loop ----------------------------------------------------------------
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return _animating; }
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // Leaves the stage, cleans up every scene, timer and action and drains the
    // pool. The director can be given a new scene afterwards.
    void end();
    bool hasEnded() const { return _ended; }
    // One fixed step (does nothing while animation is stopped).
    void stepFrame();
    uint64_t getTotalFrames() const { return _totalFrames; }
    // Runs at the end of every step, also one that changed nothing on the stage.
    void setAfterFrame(std::function<void()> work) { _afterFrame = std::move(work); }
    float getDeltaTime() const { return static_cast<float>(_animationInterval); }

    Scheduler& getScheduler() { return *_scheduler; }
    ActionManager& getActionManager() { return *_actionManager; }
    TouchDispatcher& getTouchDispatcher() { return *_touchDispatcher; }
    KeypadDispatcher& getKeypadDispatcher() { return *_keypadDispatcher; }
    WheelDispatcher& getWheelDispatcher() { return *_wheelDispatcher; }

    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return _renderer; }
    void setClearColor(Color4B c) { _clearColor = c; }
    // Draws the current scene tree without stepping (screenshots).
    void drawScene();

private:
    Director();
    ~Director();
    void applyPendingScenes();
    void advanceFade();
    void finishFade();
    void updateViewport();
    void fitVisibleToFrame();
    void sceneEnter(Scene* s);
    void sceneExit(Scene* s, bool cleanup);

    struct PendingOp {
        enum Kind { Replace, Push, Pop, Fade, PushFade, ReplaceAllFade } kind;
        Ptr<Scene> scene;
        float seconds;
    };

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<TouchDispatcher> _touchDispatcher;
    std::unique_ptr<KeypadDispatcher> _keypadDispatcher;
    std::unique_ptr<WheelDispatcher> _wheelDispatcher;
    Renderer* _renderer = nullptr;
    bool _viewportDirty = true;

    Size _frameSize{480, 800};
    Size _designSize{480, 800};
    Size _winSize{480, 800};
    Size _visibleSize{480, 800};
    Vec2 _visibleOrigin;
    float _scale = 1;
    Vec2 _pixelOffset;
    ResolutionPolicy _policy = ResolutionPolicy::FixedWidth;

    std::vector<Ptr<Scene>> _stack;
    std::vector<PendingOp> _pending;
    struct Fade {
        enum class Mode { Replace, Push, ReplaceAll };
        bool active = false;
        Mode mode = Mode::Replace;
        Ptr<Scene> outgoing, incoming;
        int frame = 0, frames = 0;
    } _fade;

    bool _animating = false;
    bool _ended = false;
    double _animationInterval = 1.0 / 60.0;
    uint64_t _totalFrames = 0;
    std::function<void()> _afterFrame;
    Color4B _clearColor{0, 0, 0, 255};
};

}  // namespace engine
