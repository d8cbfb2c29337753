// Brush: what a click on a board cell paints.
//
// Read first: a cell brush sets the cell's kind (a hole or a gap also empties it, as
// the tables allow pieces only on normal and lawn cells); a piece brush sets the
// starting piece and turns a hole or a gap under it into a normal cell. Fruit and
// frosted fruit carry a colour (1 to 7).
#pragma once
#include <string>

#include "LevelDraft.h"

namespace editor {

enum class BrushKind { Normal, Hole, Gap, Lawn, Random, Fruit, Frosted, Plant, Sunflower, Egg, FrostedEgg };
constexpr int kBrushKinds = 11;

struct Brush {
    BrushKind kind = BrushKind::Normal;
    int colour = 1;  // fruit and frosted fruit: 1 to 7
};

// Paints one cell; true when the draft changed.
bool paint(LevelDraft& draft, const Brush& brush, int x, int y);
// A short name for the panel ("hole", "fruit 3" ...).
std::string brushName(const Brush& brush);

}  // namespace editor
