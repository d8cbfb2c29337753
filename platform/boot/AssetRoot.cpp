// Read first: finding the asset root (see AssetRoot.h). The program's folder
// comes from /proc/self/exe; at most four folders up are tried, which covers
// bin/ of an install and every program folder of the build tree.
#include "AssetRoot.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// A folder laid out as an asset root: assets/ and content/ side by side.
bool isRoot(const fs::path& p) { return isDir(p / "assets") && isDir(p / "content"); }

// "" when the folder can be listed and its files opened, else why not.
std::string whyUnreadable(const std::string& dir) {
    if (access(dir.c_str(), R_OK | X_OK) != 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    return "";
}

}  // namespace

std::string programDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    return exe.parent_path().string();
}

std::vector<std::string> assetSearchPaths(const std::string& root) {
    std::vector<std::string> paths;
    const fs::path r(root);
    if (isDir(r / "assets")) paths.push_back((r / "assets").string());
    if (isDir(r / "content")) paths.push_back((r / "content").string());
    if (paths.empty() && isDir(r)) paths.push_back(r.string());
    return paths;
}

std::string whyNotAssetRoot(const std::string& dir) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (ec || !fs::exists(status)) return "no such folder";
    if (!fs::is_directory(status)) return "not a folder";
    if (const std::string why = whyUnreadable(dir); !why.empty()) return why;
    if (fs::directory_iterator(dir, ec) == fs::directory_iterator())
        return "an empty folder: it holds neither assets/ nor content/";
    // Its assets/ and content/ are where every file is looked for: one that cannot be
    // read would start a game of placeholders and refused levels.
    for (const char* part : {"assets", "content"})
        if (isDir(fs::path(dir) / part))
            if (const std::string why = whyUnreadable((fs::path(dir) / part).string()); !why.empty())
                return std::string(part) + "/ " + why;
    return "";
}

std::string findAssetRoot(const std::string& override) {
    if (!override.empty()) {
        if (!isDir(override)) log("assets: %s is not a folder", override.c_str());
        return override;
    }
    const std::string start = programDir();
    fs::path dir(start);
    for (int up = 0; up < 5 && !dir.empty(); ++up) {
        // Debian's games layout first, then the plain one.
        for (const fs::path& share : {dir / "share" / "games" / "frostfruit", dir / "share" / "frostfruit"})
            if (isRoot(share)) return share.string();
        if (isRoot(dir)) return dir.string();
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    log("assets: no assets/ and content/ found near %s; pass --assets DIR",
        start.empty() ? "the program" : start.c_str());
    return "";
}

}  // namespace engine
