// Read first: the rules a board must keep to be playable. The generator runs them
// on every board it makes and refuses to write tables that break one.
#pragma once
#include <string>
#include <vector>

#include "BoardLayout.h"

namespace levelgen {

// Each rule adds a line to the list when it is broken; an empty list means playable.
std::vector<std::string> boardProblems(const BoardLayout& board);

// True when every resting cell without a fixed obstacle can be reached by a falling
// piece, straight down from the top or by a diagonal slide from a fed neighbour.
bool everyCellFed(const BoardLayout& board);

// The longest line of equal starting pieces that cannot be drawn again (fixed and
// frosted fruit, eggs) through the cell, in either direction.
int fixedLineThrough(const BoardLayout& board, int x, int y);

}  // namespace levelgen
