// Read first: the player's profile in the browser. The store's file lives in
// a folder that emscripten's IDBFS mirrors to IndexedDB: the page's script
// mounts it and loads it before main() (or says why it could not), and every
// commit of the store is followed, after the frame, by a write of the folder
// back to IndexedDB. A write that fails keeps everything in memory and is
// tried again; nothing already saved is ever dropped for it.
#pragma once
#include <string>

namespace web {

// The profile folder ("/profile/"), or "" when the browser's storage cannot
// be used (the page's script said why; progress then lives in memory only).
std::string profileDir();

// Writes the profile folder to IndexedDB when the store committed since the
// last write (one write at a time; one asked for during a write follows it).
void syncProfileIfCommitted();

// Commits the store and writes the folder now (the tab is being hidden or closed).
void syncProfileNow();

}  // namespace web
