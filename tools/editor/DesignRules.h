// DesignRules: what the level tool's rules and the tables' notes say about a draft that
// the game itself would still play.
//
// Read first: the game refuses only a level it cannot play at all (whyGameRefuses
// decides saving); a designer also wants to hear what the level tool would refuse: a
// cell that can never be refilled, a starting line of fixed pieces, spawn weights that
// do not add up to 1000, a target nobody can meet. These are warnings: the editor
// saves anyway, and says them, so work in progress can be kept.
#pragma once
#include <string>
#include <vector>

#include "LevelDraft.h"

namespace editor {

// One line a broken rule; empty when the draft keeps them all.
std::vector<std::string> designWarnings(const LevelDraft& draft);

}  // namespace editor
