// Read first: the desktop main loops (see DesktopHost.h).
#include "DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/backends/Backends.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace desktop {

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60.0;
// After a long stall (debugger, dragged window) do not try to catch up for ever.
constexpr int kMaxStepsPerLoop = 5;

// A window of the design's 3:5 shape that fits the usable screen.
void defaultWindowSize(int* w, int* h) {
    SDL_Rect usable{0, 0, 480, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 480, 800};
    int height = static_cast<int>(usable.h * 0.92);
    int width = height * 3 / 5;
    if (width > usable.w * 0.92) {
        width = static_cast<int>(usable.w * 0.92);
        height = width * 5 / 3;
    }
    *w = std::max(width, 120);
    *h = std::max(height, 200);
}

void shutDown(std::unique_ptr<Renderer>& renderer) {
    Director::shared().end();
    Director::shared().setRenderer(nullptr);
    renderer.reset();
}

} // namespace

int runHeadless(Application& app, const DesktopOptions& options) {
    const int w = options.windowWidth > 0 ? options.windowWidth : 480;
    const int h = options.windowHeight > 0 ? options.windowHeight : 800;
    // A manual clock that moves exactly one step per frame keeps runs repeatable.
    auto clock = std::make_shared<ManualClock>(Clock::shared().now().sec);
    Clock::setShared(clock);
    Audio::setShared(std::make_shared<RecordingAudio>());
    std::unique_ptr<Renderer> renderer = createSoftwareRenderer(w, h);
    Director& director = Director::shared();
    director.setFrameSize(static_cast<float>(w), static_cast<float>(h));
    director.setRenderer(renderer.get());
    app.run();
    for (int i = 0; i < options.frames && !director.hasEnded(); ++i) {
        director.stepFrame();
        clock->advance(kStep);
    }
    int status = 0;
    if (!options.screenshot.empty()) {
        Image shot = renderer->readPixels();
        if (shot.empty() || !writePng(shot, options.screenshot)) {
            log("no screenshot written to %s", options.screenshot.c_str());
            status = 1;
        } else {
            log("screenshot %dx%d written to %s after %d frames", shot.width, shot.height, options.screenshot.c_str(),
                options.frames);
        }
    }
    shutDown(renderer);
    return status;
}

int runWindowed(Application& app, const DesktopOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("cannot start the window system: %s", SDL_GetError());
        return 1;
    }
    int w = options.windowWidth, h = options.windowHeight;
    if (w <= 0 || h <= 0) defaultWindowSize(&w, &h);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("Frostfruit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        log("cannot open a window: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        log("cannot draw into the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    Audio::setShared(createSdlMixerAudio());
    std::unique_ptr<Renderer> renderer = createSdlRenderer(sdl);

    int pixelW = w, pixelH = h;
    SDL_GetRendererOutputSize(sdl, &pixelW, &pixelH);
    Director& director = Director::shared();
    director.setFrameSize(static_cast<float>(pixelW), static_cast<float>(pixelH));
    director.setRenderer(renderer.get());
    app.run();

    // Mouse positions come in window points; the director wants output pixels.
    auto toDesign = [&](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        return director.convertToGL(Vec2(x * static_cast<float>(pixelW) / ww, y * static_cast<float>(pixelH) / wh));
    };
    bool running = true, mouseDown = false, inBackground = false;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double accumulated = 0;
    while (running && !director.hasEnded()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown = true;
                    director.getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Began, 0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown)
                    director.getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Moved, 0, toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    director.getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Ended, 0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                      e.key.keysym.sym == SDLK_AC_BACK))
                    director.getKeypadDispatcher().queueKey(KeypadDispatcher::Key::Back);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !inBackground) {
                    inBackground = true;
                    if (mouseDown) {
                        mouseDown = false;
                        director.getTouchDispatcher().cancelAllTouches();
                    }
                    app.applicationDidEnterBackground();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && inBackground) {
                    inBackground = false;
                    app.applicationWillEnterForeground();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GetRendererOutputSize(sdl, &pixelW, &pixelH);
                    director.setFrameSize(static_cast<float>(pixelW), static_cast<float>(pixelH));
                }
                break;
            default: break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        accumulated += (now - last) / frequency;
        last = now;
        int steps = 0;
        while (accumulated >= kStep && steps < kMaxStepsPerLoop) {
            director.stepFrame();
            accumulated -= kStep;
            ++steps;
        }
        if (steps == kMaxStepsPerLoop) accumulated = 0;
        if (steps == 0 || !director.isAnimating()) SDL_Delay(1);
    }
    shutDown(renderer);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace desktop
