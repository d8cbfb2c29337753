// Read first: the browser as a host. The page's script (shell/frostfruit-pre.js)
// has already taken the profile lock and loaded the profile folder from
// IndexedDB before main() runs; this loop then owns the rest:
//   - the main loop is the browser's animation frame: each frame steps the
//     director by the fixed steps the elapsed time holds, as the desktop does
//     (the first frame at once, at most kMaxStepsPerLoop per frame);
//   - the mouse and each finger of a touch screen are touches; as on a phone
//     the first one down is touch 0; Escape and Backspace are the Back key;
//   - the canvas fills the page (its size comes from the page's CSS, times
//     the device pixel ratio) and the director letterboxes the portrait game
//     in it, as in a landscape window;
//   - a hidden tab is a phone's background: the game pauses, and the profile
//     is committed and written to IndexedDB before the page may be dropped;
//   - ?frames=N (the page's query) stops stepping after N frames, as the
//     desktop's --frames does, so the first frame can be looked at;
//   - after every frame in which the store committed, the profile folder is
//     written to IndexedDB (WebProfile.h).
// The loop never returns to the browser with work pending and never blocks.
#pragma once

namespace engine {
class Application;
class Bootstrap;
}  // namespace engine

namespace web {

// Opens the canvas, makes its renderer and starts the animation-frame loop;
// returns at once (the browser calls the loop from then on). False when no
// renderer could be made.
bool startLoop(engine::Application& app, engine::Bootstrap& boot);

}  // namespace web
