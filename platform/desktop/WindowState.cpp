// Read first: "window.ini" is three key=value lines (see WindowState.h); unknown
// keys are skipped so a later version can add some.
#include "WindowState.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace desktop {

namespace {
// These limits apply only to a size read back from the file; saveWindowState writes what it is
// given.
constexpr int kMinSide = 64, kMaxSide = 16384;
}

WindowState loadWindowState(const std::string& dataDir) {
    WindowState state;
    if (dataDir.empty()) return state;
    std::ifstream in(dataDir + kWindowStateFile);
    if (!in) return state;
    std::string line;
    bool bad = false;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        std::istringstream value(line.substr(eq + 1));
        int n = 0;
        // Only a leading number is needed: "800px" reads as 800, while "abc" or a number too large
        // for int fails. A failure spoils the file only for the three known keys.
        if (!(value >> n)) {
            bad = bad || key == "width" || key == "height" || key == "fullscreen";
            continue;
        }
        if (key == "width") state.width = n;
        else if (key == "height") state.height = n;
        else if (key == "fullscreen") state.fullscreen = n != 0;
    }
    // Two zeros mean that no size was kept, and the fullscreen choice still counts. A single side
    // is refused: "width=800" alone leaves height 0, below the minimum.
    const bool sizeKept = state.width != 0 || state.height != 0;
    if (sizeKept &&
        (state.width < kMinSide || state.height < kMinSide || state.width > kMaxSide || state.height > kMaxSide))
        bad = true;
    if (bad) {
        engine::log("window: %s%s is not a window size; the default window opens", dataDir.c_str(), kWindowStateFile);
        // A fresh state also drops a fullscreen value that was read correctly, so nothing from a
        // bad file is used.
        return WindowState{};
    }
    return state;
}

bool saveWindowState(const std::string& dataDir, const WindowState& state) {
    if (dataDir.empty()) return false;
    const std::string path = dataDir + kWindowStateFile;
    std::ofstream out(path, std::ios::trunc);
    out << "width=" << state.width << "\nheight=" << state.height << "\nfullscreen=" << (state.fullscreen ? 1 : 0)
        << "\n";
    // Closing first flushes the buffer, so a write that fails only then, as on a full disk, shows
    // in the test below.
    out.close();
    if (!out) {
        engine::log("window: cannot write %s; the window's size is not kept", path.c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
