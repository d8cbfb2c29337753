// Read first: drives the real engine with no window, for tests and the bot.
//
// The runner starts the engine through the one bootstrap (platform/boot/
// Bootstrap.h): the director (frame size, the design size with the portrait
// policy), the game's asset search paths, a settings store (in memory, or
// settings.db under dataDir), a recording audio backend and a manual clock
// that moves one fixed step per frame. Every touch or key call is dispatched
// in a step of its own, as a device would deliver it. Only one runner may
// exist at a time; its destructor tears the engine down and puts the shared
// clock, audio and settings back to their defaults.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Clock.h"
#include "engine/core/Constants.h"
#include "engine/core/Geometry.h"
#include "engine/render/Renderer.h"
#include "platform/boot/Bootstrap.h"

namespace engine {

class SettingsStore;

class HeadlessRunner {
public:
    struct Options {
        int pixelWidth = kDesignPixelWidth, pixelHeight = kDesignPixelHeight;
        bool software = false;                 // the software renderer (pictures); the null renderer otherwise
        std::string dataDir;                   // where the settings file goes; empty = in memory
        std::string assetsDir;                 // --assets DIR; empty = found next to the program
        std::vector<std::string> searchFirst;  // folders searched ahead of the assets (test fixtures)
    };

    HeadlessRunner();
    explicit HeadlessRunner(Options options);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    void step(int frames = 1);
    // Steps until pred() holds (checked before each step); false when maxFrames ran out.
    template <class P>
    bool stepUntil(P pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            step();
        }
        return pred();
    }

    void touchDown(Vec2 design, int id = 0);
    void touchMove(Vec2 design, int id = 0);
    void touchUp(Vec2 design, int id = 0);
    void touchCancel(Vec2 design, int id = 0);
    // Down and up on one point (two steps).
    void tap(Vec2 design);
    // Down at `from`, `frames` moves along the line, up at `to`.
    void drag(Vec2 from, Vec2 to, int frames = 6);
    void pressBack();
    // One turn of the mouse wheel over a point (dy > 0 away from the user), in a step of its own.
    void wheel(Vec2 design, float dy, float dx = 0);

    // The last drawn frame (empty with the null renderer).
    Image capture();
    // Writes the last frame as PNG; false (and a log line) when there is none.
    bool screenshot(const std::string& pngPath);

    RecordingAudio& audio() { return *_boot.recordingAudio(); }
    ManualClock& clock() { return *_boot.manualClock(); }
    SettingsStore& settings() { return _boot.settings(); }
    Renderer& renderer() { return *_boot.renderer(); }
    const Options& options() const { return _options; }

private:
    static BootOptions bootOptions(const Options& options);

    Options _options;
    Bootstrap _boot;
    int64_t _steps = 0, _stepMicros = 0;
};

}  // namespace engine
