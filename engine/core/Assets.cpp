// Read first: see Assets.h. Lookups are plain stat() calls; the search paths
// are few (two in the game), so nothing is cached.
#include "engine/core/Assets.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Resolves relative content names to real files by trying the search paths in order, and reads
// files whole. Existence checks and reads both rest on fullPath, so they agree on which file a
// name means, and an earlier directory hides the same name in a later one.
bool isRegularFile(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a file counts, while a directory does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& dir, const std::string& rel) {
    if (dir.empty()) return rel;
    if (dir.back() == '/') return dir + rel;
    return dir + "/" + rel;
}

}  // namespace

Assets& Assets::shared() {
    static Assets instance;
    return instance;
}

void Assets::addSearchPath(const std::string& dir) {
    if (std::find(_searchPaths.begin(), _searchPaths.end(), dir) == _searchPaths.end()) _searchPaths.push_back(dir);
}

void Assets::clearSearchPaths() { _searchPaths.clear(); }

std::string Assets::fullPath(const std::string& rel) const {
    if (rel.empty()) return "";
    // An absolute path bypasses the search paths: it is either there or nowhere.
    if (rel.front() == '/') return isRegularFile(rel) ? rel : "";
    for (const auto& dir : _searchPaths) {
        std::string candidate = joinPath(dir, rel);
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool Assets::exists(const std::string& rel) const { return !fullPath(rel).empty(); }

std::optional<std::string> Assets::readFile(const std::string& rel) const {
    std::string path = fullPath(rel);
    if (path.empty()) {
        log("missing file: %s", rel.c_str());
        return std::nullopt;
    }
    auto bytes = readWholeFile(path);
    if (!bytes) log("unreadable file: %s (%s)", path.c_str(), std::strerror(errno));
    return bytes;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    // fread returns 0 both at the end and on an error, so the stream is asked which it was before
    // it is closed. A partial read is thrown away; an empty file gives an empty string.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace engine
