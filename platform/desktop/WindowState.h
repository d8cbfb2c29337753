// Read first: the window a desktop player left, kept for the next start in
// "window.ini" in the player's data folder: the windowed size (what the window
// was before it went full screen, if it did) and whether it was full screen.
// A missing or unreadable file, or a size outside 64..16384, reads as nothing
// kept (the default window), with one log line for a bad file.
#pragma once
#include <string>

namespace desktop {

struct WindowState {
    int width = 0, height = 0;  // 0: none kept
    bool fullscreen = false;
};

// dataDir ends with a separator, or is "" (nothing is kept).
WindowState loadWindowState(const std::string& dataDir);
// False (and one log line) when the file cannot be written.
bool saveWindowState(const std::string& dataDir, const WindowState& state);

constexpr const char* kWindowStateFile = "window.ini";

}  // namespace desktop
