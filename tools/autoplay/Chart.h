// Chart: the report as a picture, win rate by level with the designed curve over it.
//
// Read first: one PNG drawn with cairo. Each level is a dot at its win rate with its 95 %
// interval as a thin bar (red when the level is off the curve); the designed win rate is
// a line through every level, the 25/75 % band of the later levels and the 90 % floor of
// the first ten are shaded, and the legend names all of them. The x axis runs over the
// run's levels (a partial run's levels still to come stay empty); the footer carries the
// run's stamp and state, so a chart copied out of its folder still says what made it.
#pragma once

#include <string>
#include <vector>

#include "Report.h"

namespace autoplay {

struct ChartText {
    std::string title;
    std::string footer;                 // the stamp and state
    int firstLevel = 0, lastLevel = 0;  // the x axis; 0: the rows' own range
};

bool writeChart(const std::string& path, const std::vector<LevelReport>& rows, const ChartText& text,
                std::string* error);

}  // namespace autoplay
