// Read first: puts a planned level's obstacles on its outline, in mirror pairs so
// the board stays symmetric, and keeps only placements that stay playable.
#pragma once
#include "BoardLayout.h"
#include "LevelPlan.h"
#include "Rng.h"

namespace levelgen {

// Returns the outline with the level's obstacles and lawn on it. Throws when no
// playable placement is found (a rule in the catalogue or the plan is wrong).
BoardLayout placeObstacles(const LevelPlan& plan, const BoardLayout& outline, Rng& rng);

}  // namespace levelgen
