// Read first: the two ways the desktop build runs an application object.
// Windowed: an SDL window, the mouse as touch 0, Escape/Backspace as the Back
// key, focus changes as background/foreground, and real time accumulated
// into fixed 1/60 s director steps. Headless: no window and no display; the
// software renderer draws N steps on a manual clock and the last frame can be
// saved as PNG.
#pragma once
#include "DesktopOptions.h"
#include "engine/core/Application.h"

namespace desktop {

int runWindowed(engine::Application& app, const DesktopOptions& options);
int runHeadless(engine::Application& app, const DesktopOptions& options);

} // namespace desktop
