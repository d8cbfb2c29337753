// Read first: the two ways the desktop build runs an application object, on
// an engine main() has started through the bootstrap.
// Windowed: an SDL window drawn by OpenGL or SDL's software renderer
// (--renderer), handed to the bootstrap; the mouse as touch 0,
// Escape/Backspace as the Back key, focus changes as background/foreground,
// and real time accumulated into fixed director steps. F11 and Alt+Enter switch
// between a window and the full screen; the window's size and that choice are
// kept in the data folder for the next start (WindowState.h); the window shows
// the game's icon and the system's arrow pointer; closing it quits as the
// host's exit call does, and the teardown saves. Headless: no window and
// no display; the bootstrap's software renderer draws N steps on its manual
// clock and the last frame can be saved as PNG. Either can play a stored
// play back (setReplayPlayer). `--frames N` ends a windowed run after N frames
// too (launch measurements).
#pragma once
#include "DesktopOptions.h"
#include "engine/core/Application.h"
#include "platform/boot/Bootstrap.h"

namespace replay {
class ReplayPlayer;
}

namespace desktop {

// A stored play to feed before every step (the mouse is then ignored); null for none.
// Headless, the run lasts until the play's end and then --frames steps more.
void setReplayPlayer(replay::ReplayPlayer* player);

int runWindowed(engine::Application& app, const DesktopOptions& options, engine::Bootstrap& boot);
int runHeadless(engine::Application& app, const DesktopOptions& options, engine::Bootstrap& boot);

}  // namespace desktop
