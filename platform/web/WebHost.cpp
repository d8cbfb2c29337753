// Read first: the browser's main loop (see WebHost.h).
#include "WebHost.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <map>

#include "WebProfile.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/WheelDispatcher.h"
#include "platform/boot/Bootstrap.h"

namespace web {

using namespace engine;

namespace {

struct Loop {
    Application* app = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    int pixelW = 0, pixelH = 0;
    bool mouseDown = false, inBackground = false;
    int mouseId = 0;  // the mouse's touch id while its button is down
    double last = 0, accumulated = 0;
    uint64_t framesShown = 0;
    uint64_t frameLimit = 0;              // ?frames=N: the game stops after N steps (launch measurements); 0 = none
    std::map<SDL_FingerID, int> fingers;  // a finger's touch id while it is down
};

Loop* g_loop = nullptr;

// The page's own measure of time, in seconds.
double now() { return emscripten_get_now() / 1000.0; }

Vec2 fromWindowPoint(const Loop& loop, int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(loop.window, &ww, &wh);
    return Director::shared().convertToGL(Vec2(x * static_cast<float>(loop.pixelW) / std::max(ww, 1),
                                               y * static_cast<float>(loop.pixelH) / std::max(wh, 1)));
}

// Finger positions come as fractions of the canvas.
Vec2 fromFinger(const Loop& loop, float fx, float fy) {
    return Director::shared().convertToGL(Vec2(fx * loop.pixelW, fy * loop.pixelH));
}

// As on a phone, the first finger down is touch 0 (the one the board plays
// with) and each further one takes the lowest id free; the mouse is a finger too.
int lowestFreeId(const Loop& loop) {
    for (int id = 0;; ++id) {
        bool taken = loop.mouseDown && loop.mouseId == id;
        for (const auto& f : loop.fingers) taken |= f.second == id;
        if (!taken) return id;
    }
}

int touchIdFor(Loop& loop, SDL_FingerID finger) {
    auto it = loop.fingers.find(finger);
    if (it != loop.fingers.end()) return it->second;
    const int id = lowestFreeId(loop);
    loop.fingers[finger] = id;
    return id;
}

void enterBackground(Loop& loop) {
    if (loop.inBackground) return;
    loop.inBackground = true;
    Director& director = Director::shared();
    if (loop.mouseDown || !loop.fingers.empty()) director.getTouchDispatcher().cancelAllTouches();
    loop.mouseDown = false;
    loop.fingers.clear();
    loop.app->applicationDidEnterBackground();
    // A hidden tab may be discarded without another word: what the game holds goes now.
    syncProfileNow();
}

void enterForeground(Loop& loop) {
    if (!loop.inBackground) return;
    loop.inBackground = false;
    loop.app->applicationWillEnterForeground();
    loop.last = now();  // the hidden time is not played through
    loop.accumulated = 0;
}

void handle(Loop& loop, const SDL_Event& e) {
    Director& director = Director::shared();
    TouchDispatcher& touches = director.getTouchDispatcher();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            loop.mouseId = lowestFreeId(loop);
            loop.mouseDown = true;
            touches.queueTouch(TouchDispatcher::Phase::Began, loop.mouseId,
                               fromWindowPoint(loop, e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && loop.mouseDown)
            touches.queueTouch(TouchDispatcher::Phase::Moved, loop.mouseId,
                               fromWindowPoint(loop, e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && loop.mouseDown) {
            loop.mouseDown = false;
            touches.queueTouch(TouchDispatcher::Phase::Ended, loop.mouseId,
                               fromWindowPoint(loop, e.button.x, e.button.y));
        }
        break;
    case SDL_FINGERDOWN:
        touches.queueTouch(TouchDispatcher::Phase::Began, touchIdFor(loop, e.tfinger.fingerId),
                           fromFinger(loop, e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (loop.fingers.count(e.tfinger.fingerId))
            touches.queueTouch(TouchDispatcher::Phase::Moved, loop.fingers[e.tfinger.fingerId],
                               fromFinger(loop, e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (auto it = loop.fingers.find(e.tfinger.fingerId); it != loop.fingers.end()) {
            touches.queueTouch(TouchDispatcher::Phase::Ended, it->second, fromFinger(loop, e.tfinger.x, e.tfinger.y));
            loop.fingers.erase(it);
        }
        break;
    case SDL_MOUSEWHEEL: {
        const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        director.getWheelDispatcher().queueWheel(fromWindowPoint(loop, mx, my), sign * e.wheel.preciseX,
                                                 sign * e.wheel.preciseY);
        break;
    }
    case SDL_KEYDOWN:
        if (!e.key.repeat &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK))
            director.getKeypadDispatcher().queueKey(KeypadDispatcher::Key::Back);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
            enterBackground(loop);
        } else if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
            enterForeground(loop);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            SDL_GetRendererOutputSize(loop.sdl, &loop.pixelW, &loop.pixelH);
            director.setFrameSize(static_cast<float>(loop.pixelW), static_cast<float>(loop.pixelH));
        }
        break;
    default: break;
    }
}

void frame() {
    Loop& loop = *g_loop;
    Director& director = Director::shared();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(loop, e);
    if (director.hasEnded()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double t = now();
    loop.accumulated += t - loop.last;
    loop.last = t;
    if (loop.framesShown == 0) loop.accumulated = std::max(loop.accumulated, kFixedStep);
    int steps = 0;
    if (loop.frameLimit && loop.framesShown >= loop.frameLimit) return;
    while (loop.accumulated >= kFixedStep && steps < kMaxStepsPerLoop &&
           !(loop.frameLimit && loop.framesShown >= loop.frameLimit)) {
        director.stepFrame();
        loop.accumulated -= kFixedStep;
        ++steps;
        if (++loop.framesShown == 1) {
            log("first frame shown %.0f ms after the page started", t * 1000.0);
            // JavaScript inside: kept as written.
            // clang-format off
            EM_ASM({ if (Module.ffFirstFrame) Module.ffFirstFrame($0); }, t * 1000.0);
            // clang-format on
        }
    }
    if (steps == kMaxStepsPerLoop) loop.accumulated = 0;
    // Committed during the frame: written to IndexedDB now that the frame is done.
    syncProfileIfCommitted();
}

}  // namespace

bool startLoop(Application& app, Bootstrap& boot) {
    // Touches arrive as fingers; no mouse is made up from them, nor touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The page, not SDL, decides which keys stay with the browser.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("cannot start the canvas: %s", SDL_GetError());
        return false;
    }
    auto* loop = new Loop;  // lives as long as the page
    loop->app = &app;
    // JavaScript inside: kept as written.
    // clang-format off
    const int cssW = EM_ASM_INT({ return Module.canvas.clientWidth || window.innerWidth; });
    // clang-format on
    // JavaScript inside: kept as written.
    // clang-format off
    const int cssH = EM_ASM_INT({ return Module.canvas.clientHeight || window.innerHeight; });
    // clang-format on
    loop->window = SDL_CreateWindow("Frostfruit", 0, 0, std::max(cssW, 64), std::max(cssH, 64),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!loop->window) {
        log("cannot open the canvas: %s", SDL_GetError());
        return false;
    }
    // WebGL when the browser has it; SDL's software renderer (a 2D canvas) when it does not.
    // JavaScript inside: kept as written.
    // clang-format off
    const bool software = EM_ASM_INT({ return Module.ffRenderer === 'software' ? 1 : 0; });
    // clang-format on
    if (!software) loop->sdl = SDL_CreateRenderer(loop->window, -1, SDL_RENDERER_ACCELERATED);
    if (loop->sdl) {
        log("canvas renderer: WebGL");
    } else {
        if (!software) log("canvas renderer: no WebGL (%s); using SDL's software renderer", SDL_GetError());
        loop->sdl = SDL_CreateRenderer(loop->window, -1, SDL_RENDERER_SOFTWARE);
        if (!loop->sdl) {
            log("cannot draw into the canvas: %s", SDL_GetError());
            return false;
        }
        log("canvas renderer: software");
    }
    SDL_GetRendererOutputSize(loop->sdl, &loop->pixelW, &loop->pixelH);
    boot.useRenderer(createSdlRenderer(loop->sdl), loop->pixelW, loop->pixelH);
    app.run();
    // JavaScript inside: kept as written.
    // clang-format off
    loop->frameLimit = static_cast<uint64_t>(EM_ASM_INT({ return Module.ffFrames | 0; }));
    // clang-format on
    loop->last = now();
    g_loop = loop;
    emscripten_set_main_loop(frame, 0, 0);  // 0 frames per second: the animation frame
    return true;
}

}  // namespace web
