// Read first: the catalogue of board outlines the levels are cut from. Each
// outline is mirror-symmetric left to right and drawn top line first:
// '.' normal cell, '#' hole (blocks falling), '~' gap (pieces fall through).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "BoardLayout.h"

namespace levelgen {

struct Shape {
    std::string name;
    int firstLevel;  // the outline is not used before this level
    std::array<std::string, kBoardSize> lines;
};

const std::vector<Shape>& shapeCatalogue();
const Shape& shapeByName(const std::string& name);

}  // namespace levelgen
