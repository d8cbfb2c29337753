// Read first: where the desktop build keeps the player's progress:
// $XDG_DATA_HOME/frostfruit/ or ~/.local/share/frostfruit/, unless --data-dir
// names another folder. The folder is created when missing.
#pragma once
#include <string>

namespace desktop {

// The folder (with a trailing slash), or "" when none can be made.
std::string resolveDataDir(const std::string& override);

}  // namespace desktop
