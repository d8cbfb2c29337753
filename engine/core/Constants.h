// Read first: the numbers the engine, the hosts and the test fixtures share,
// each with the reason it has its value. Change one here and every host, the
// headless runner and the fixtures follow; nothing else spells these out.
#pragma once

namespace engine {

// The design resolution every screen is laid out in: a 3:5 portrait phone
// screen. Windows of other shapes keep it with the portrait policy (fixed width
// when the window is at least as tall as 3:5, fixed height otherwise).
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;
// The same in pixels: the headless screen and the software canvas when no size is given.
constexpr int kDesignPixelWidth = 480;
constexpr int kDesignPixelHeight = 800;

// The logical frame rate. The director always advances the world by one fixed
// step; frame-counted rules (the board's idle frames, action durations in whole
// frames) count these steps, so a run is the same on any machine.
constexpr int kStepsPerSecond = 60;
constexpr double kFixedStep = 1.0 / kStepsPerSecond;

// After a stall (a debugger, a dragged window) the desktop loop runs at most
// this many steps at once instead of racing to catch up.
constexpr int kMaxStepsPerLoop = 5;

// The player's settings file inside the data folder (every host uses this name,
// so a profile written by the desktop build is found by the headless runner).
constexpr const char* kSettingsFileName = "settings.db";

// The wall time a manual clock starts at in headless runs and fixtures
// (2025-12-22 10:40 UTC): a fixed time keeps lives and rewards repeatable.
constexpr long long kManualClockStart = 1766400000;

}  // namespace engine
