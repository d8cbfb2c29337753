// Read first: where the game's pictures, sounds and tables are found. The
// program never carries a build-tree path: it looks next to itself.
//   - an install: <prefix>/games/frostfruit finds <prefix>/share/games/frostfruit/
//     (Debian's layout for games; <prefix>/share/frostfruit/ is found too)
//   - the build tree: build/<kind>/platform/desktop/frostfruit (and the tests
//     and benchmarks in build/<kind>/) find build/<kind>/, which holds the
//     generated assets/ and a link to the source tree's content/
// `--assets DIR` names such a folder (holding assets/ and content/) instead;
// a DIR with neither is searched as it is.
#pragma once
#include <string>
#include <vector>

namespace engine {

// The search paths for a root folder: root/assets then root/content (those that exist).
std::vector<std::string> assetSearchPaths(const std::string& root);
// The asset root: `override` when given, else the first folder, going up from
// the program's own folder, that holds share/games/frostfruit/, share/frostfruit/
// or assets/ and content/.
// "" (and one log line) when there is none.
std::string findAssetRoot(const std::string& override = "");
// Why `dir` cannot be an asset root given on the command line ("" when it
// can): it is missing, not a folder, unreadable or empty, or its assets/ or
// content/ cannot be read.
std::string whyNotAssetRoot(const std::string& dir);
// The folder the running program lives in ("" when unknown).
std::string programDir();

}  // namespace engine
