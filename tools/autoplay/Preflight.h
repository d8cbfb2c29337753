// Preflight: what a run checks before it plays anything.
//
// Read first: the bot's plays go through the game, which copes with a missing table or a
// level past the table's end by playing something else (the last row of a table, an
// empty board). A measurement of that is worse than none, so a run first finds the game's
// content (--assets DIR, or next to the program) and refuses, naming the reason, when a
// table is missing or a level of the list is not in the tables or is one the game would
// not start. It runs in the parent before any worker or engine exists, through the same
// file access and the same checks the game applies, and puts the file access back.
#pragma once

#include <string>
#include <vector>

namespace autoplay {

// "" when every level can be played; otherwise the refusal. *tables gets the tables'
// fingerprint.
std::string checkContent(const std::string& assetsDir, const std::vector<int>& levels, std::string* tables);

}  // namespace autoplay
