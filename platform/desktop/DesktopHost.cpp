// Read first: the desktop main loops (see DesktopHost.h).
#include "DesktopHost.h"

#include "DesktopReplay.h"
#include "WindowState.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/HostCallbacks.h"
#include "engine/backends/image/SdlImageIO.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/WheelDispatcher.h"

namespace desktop {

using namespace engine;

namespace {

// When the program started, near enough: the first frame's log line counts from here.
const std::chrono::steady_clock::time_point kStarted = std::chrono::steady_clock::now();

constexpr const char* kWindowIcon = "icons/hicolor/64x64/apps/frostfruit.png";

// A window of the design's 3:5 shape that fits the usable screen.
void defaultWindowSize(int* w, int* h) {
    SDL_Rect usable{0, 0, kDesignPixelWidth, kDesignPixelHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kDesignPixelWidth, kDesignPixelHeight};
    int height = static_cast<int>(usable.h * 0.92);
    int width = height * 3 / 5;
    if (width > usable.w * 0.92) {
        width = static_cast<int>(usable.w * 0.92);
        height = width * 5 / 3;
    }
    *w = std::max(width, 120);
    *h = std::max(height, 200);
}

// True when the OpenGL SDL would use is drawn by the CPU (no GPU render node,
// or Mesa told to draw in software): SDL's own software renderer then starts
// sooner and needs far less memory than a software OpenGL stack.
bool openGlIsSoftware() {
    if (const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE"); v && *v && std::string(v) != "0") return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
}

// The SDL renderer for the window, as --renderer asks; GL falls back to software.
SDL_Renderer* makeWindowRenderer(SDL_Window* window, const std::string& choice) {
    const bool gl = choice == "gl" || (choice == "auto" && !openGlIsSoftware());
    if (gl) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
            log("window renderer: OpenGL");
            return r;
        }
        log("window renderer: no OpenGL (%s); using SDL's software renderer", SDL_GetError());
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Present through the window system's own framebuffer (X11 shared memory),
    // not through an OpenGL texture SDL would otherwise put behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (r) log("window renderer: software%s", choice == "auto" ? " (the only OpenGL here draws in software)" : "");
    return r;
}

// The size a window opens at: --window-size, else the last run's window when it
// still fits the screen, else a 3:5 window that fits.
void openingWindowSize(const DesktopOptions& options, const WindowState& kept, int* w, int* h) {
    *w = options.windowWidth;
    *h = options.windowHeight;
    if (*w > 0 && *h > 0) return;
    SDL_Rect usable{0, 0, 0, 0};
    if (kept.width > 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0 && kept.width <= usable.w &&
        kept.height <= usable.h) {
        *w = kept.width;
        *h = kept.height;
        return;
    }
    defaultWindowSize(w, h);
}

// The game's icon on the window (the 64 px one of the menu entry's icons).
void setWindowIcon(SDL_Window* window) {
    const std::optional<std::string> bytes = Assets::shared().readFile(kWindowIcon);
    Image icon = bytes ? decodeImage(*bytes, kWindowIcon) : Image();
    if (icon.empty()) {
        log("window: no icon (%s); the window system's default is shown", kWindowIcon);
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

bool isFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

// F11 and Alt+Enter, as desktop games and video players have them.
bool isFullscreenKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    if (key.keysym.sym == SDLK_F11) return true;
    return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
}

replay::ReplayPlayer* g_replay = nullptr;

// The play's frames are the director's steps: none is fed while the game is in the
// background (the director does not step then).
void beforeStep() {
    if (g_replay && Director::shared().isAnimating()) replayBeforeStep(*g_replay);
}

}  // namespace

void setReplayPlayer(replay::ReplayPlayer* player) { g_replay = player; }

int runHeadless(Application& app, const DesktopOptions& options, Bootstrap& boot) {
    ManualClock* clock = boot.manualClock();
    Director& director = Director::shared();
    app.run();
    const int64_t frames = options.frames + (g_replay ? g_replay->play().endFrame + 1 : 0);
    for (int64_t i = 0; i < frames && !director.hasEnded(); ++i) {
        beforeStep();
        director.stepFrame();
        if (clock) clock->advance(kFixedStep);
    }
    int status = g_replay && (g_replay->mismatches() > 0 || !g_replay->finished()) ? 1 : 0;
    if (!options.screenshot.empty()) {
        Image shot = boot.renderer() ? boot.renderer()->readPixels() : Image();
        if (shot.empty() || !writePng(shot, options.screenshot)) {
            log("no screenshot written to %s", options.screenshot.c_str());
            status = 1;
        } else {
            log("screenshot %dx%d written to %s after %d frames", shot.width, shot.height, options.screenshot.c_str(),
                options.frames);
        }
    }
    director.end();
    return status;
}

int runWindowed(Application& app, const DesktopOptions& options, Bootstrap& boot) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("cannot start the window system: %s", SDL_GetError());
        return 1;
    }
    // The last run's window comes back unless the command line names another.
    WindowState kept = loadWindowState(options.dataDir);
    int w = 0, h = 0;
    openingWindowSize(options, kept, &w, &h);
    const bool fullscreen = options.fullscreen || (kept.fullscreen && options.windowWidth <= 0);
    // Full screen asks for a window of the screen's size too: without a window manager
    // the request to fill the screen is never honoured, and the window would keep its
    // windowed size while SDL (and so the layout) took it for the whole screen.
    const int windowedW = w, windowedH = h;
    SDL_DisplayMode desktop;
    if (fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        w = desktop.w;
        h = desktop.h;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window =
        SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        log("cannot open a window: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // Leaving full screen (F11) comes back to the windowed size, not the screen's.
    if (fullscreen && (w != windowedW || h != windowedH)) SDL_SetWindowSize(window, windowedW, windowedH);
    setWindowIcon(window);
    // The window system's own arrow, whatever the desktop's theme makes of it.
    SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow) SDL_SetCursor(arrow);
    SDL_ShowCursor(SDL_ENABLE);
    WindowState state{windowedW, windowedH, fullscreen};  // the windowed size, kept while full screen
    SDL_Renderer* sdl = makeWindowRenderer(window, options.renderer);
    if (!sdl) {
        log("cannot draw into the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    int pixelW = w, pixelH = h;
    SDL_GetRendererOutputSize(sdl, &pixelW, &pixelH);
    boot.useRenderer(createSdlRenderer(sdl), pixelW, pixelH);
    Director& director = Director::shared();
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
    uint64_t framesShown = 0;
    while (running && !director.hasEnded()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                // Closing the window is quitting: the same path as the host's exit call
                // (analytics end, then the director), then the teardown below saves.
                log("window closed: quitting");
                running = false;
                HostCallbacks::exitApp();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !g_replay) {
                    mouseDown = true;
                    director.getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Began, 0,
                                                             toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown)
                    director.getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Moved, 0,
                                                             toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    director.getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Ended, 0,
                                                             toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEWHEEL: {
                // Over the pointer; a "flipped" (natural) wheel reports the other sign.
                const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                director.getWheelDispatcher().queueWheel(toDesign(mx, my), sign * e.wheel.preciseX,
                                                         sign * e.wheel.preciseY);
                break;
            }
            case SDL_KEYDOWN:
                if (isFullscreenKey(e.key)) {
                    const bool toFull = !isFullscreen(window);
                    const WindowState windowed = state;  // a size change while leaving must not overwrite it
                    if (SDL_SetWindowFullscreen(window, toFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
                        log("window: cannot switch to %s: %s", toFull ? "full screen" : "a window", SDL_GetError());
                    } else {
                        // A window opened full screen was made at the screen's size: back to the kept size.
                        if (!toFull && windowed.width > 0 && windowed.height > 0)
                            SDL_SetWindowSize(window, windowed.width, windowed.height);
                        log("window: %s", toFull ? "full screen" : "windowed");
                    }
                    break;
                }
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
                    if (!isFullscreen(window)) SDL_GetWindowSize(window, &state.width, &state.height);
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
        // The first frame is drawn at once; later ones follow the fixed step.
        if (framesShown == 0) accumulated = std::max(accumulated, kFixedStep);
        while (running && accumulated >= kFixedStep && steps < kMaxStepsPerLoop) {
            beforeStep();
            director.stepFrame();
            accumulated -= kFixedStep;
            ++steps;
            if (++framesShown == 1) {
                const auto ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStarted);
                log("first frame shown %lld ms after start", static_cast<long long>(ms.count()));
            }
            if (options.framesGiven && framesShown >= static_cast<uint64_t>(options.frames)) running = false;
        }
        if (steps == kMaxStepsPerLoop) accumulated = 0;
        if (steps == 0 || !director.isAnimating()) SDL_Delay(1);
    }
    state.fullscreen = isFullscreen(window);
    saveWindowState(options.dataDir, state);
    director.end();
    boot.useRenderer(nullptr, pixelW, pixelH);  // its textures go before the SDL renderer
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    if (arrow) SDL_FreeCursor(arrow);
    SDL_Quit();
    return 0;
}

}  // namespace desktop
