// Read first: the desktop data folder (see DataDir.h).
#include "DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace desktop {

// Takes the first of three places that applies (the override, the XDG folder, the home folder),
// makes it and returns it ready for a file name to be appended. A failure is logged and gives "",
// with no second try at the next place.
std::string resolveDataDir(const std::string& override) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!override.empty()) {
        dir = override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / "frostfruit";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "frostfruit";
    } else {
        engine::log("no HOME and no --data-dir: progress is kept in memory only and will not be saved");
        return "";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // This test decides, not the result of create_directories, so a folder that already exists
    // passes. A plain file at the path leaves ec clear, hence the not_a_directory fallback in the
    // message.
    if (!fs::is_directory(dir, ec)) {
        engine::log("cannot use data folder %s: %s; progress is kept in memory only and will not be saved",
                    dir.string().c_str(),
                    (ec ? ec : std::make_error_code(std::errc::not_a_directory)).message().c_str());
        return "";
    }
    std::string s = dir.string();
    if (s.back() != '/') s += '/';
    return s;
}

}  // namespace desktop
