// Chart: the report as a picture, win rate by level with the designed curve over it.
//
// Read first: one PNG drawn with cairo. Each level is a dot at its win rate with its 95 %
// interval as a thin bar (red when the level is off the curve); the designed win rate is
// a line through every level, the 25/75 % band of the later levels and the 90 % floor of
// the first ten are shaded. Levels that were not played leave a gap.
#pragma once

#include <string>
#include <vector>

#include "Report.h"

namespace autoplay {

bool writeChart(const std::string& path, const std::vector<LevelReport>& rows, const std::string& title,
                std::string* error);

}  // namespace autoplay
