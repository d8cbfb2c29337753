// Read first: file access to the game's content. Content is asked for by a
// relative path ("CSV/level.csv", "sound/bg.mp3") and looked up in the search
// paths in the order they were added: the generated assets first, then the
// designed content, both found next to the program (platform/boot/AssetRoot.h)
// and put in place by the bootstrap. A file that is nowhere logs one clear line.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Assets {
public:
    static Assets& shared();

    // Directories are searched in the order they were added; adding a
    // directory twice keeps its first place.
    void addSearchPath(const std::string& dir);
    void clearSearchPaths();
    const std::vector<std::string>& searchPaths() const { return _searchPaths; }

    // The full path of the first match, or "" when the file is nowhere.
    // An absolute path that exists is returned as it is.
    std::string fullPath(const std::string& rel) const;
    bool exists(const std::string& rel) const;

    // The file's bytes, read whole; nullopt (and one log line, "missing file: <rel>"
    // or "unreadable file: <path>") when it cannot be had.
    std::optional<std::string> readFile(const std::string& rel) const;

private:
    std::vector<std::string> _searchPaths;
};

// Reads a file at an exact path (no search); nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace engine
