// Read first: see Brush.h.
#include "Brush.h"

namespace editor {

namespace {

// Applies a brush to one cell of a draft and names brushes for the panel. paint() asks isCellBrush
// which half of the cell to set, the kind or the starting piece, and adjusts the other half where
// the two would clash; piece brushes get their table code from pieceCode.
bool isCellBrush(BrushKind k) {
    return k == BrushKind::Normal || k == BrushKind::Hole || k == BrushKind::Gap || k == BrushKind::Lawn;
}

// A colour is added to its base code, so fruit 3 is piece::kFruit + 3. The colour is not checked
// here. Random falls to the default.
int pieceCode(const Brush& b) {
    switch (b.kind) {
    case BrushKind::Fruit: return piece::kFruit + b.colour;
    case BrushKind::Frosted: return piece::kFrosted + b.colour;
    case BrushKind::Plant: return piece::kPlant;
    case BrushKind::Sunflower: return piece::kSunflower;
    case BrushKind::Egg: return piece::kEgg;
    case BrushKind::FrostedEgg: return piece::kFrostedEgg;
    default: return piece::kRandom;
    }
}

}  // namespace

bool paint(LevelDraft& d, const Brush& b, int x, int y) {
    if (x < 0 || x >= kBoardSize || y < 0 || y >= kBoardSize) return false;
    const LevelDraft before = d;
    if (isCellBrush(b.kind)) {
        // Indexed by the enum's value, so the first four BrushKinds must stay in this order.
        const int kinds[] = {cell::kNormal, cell::kHole, cell::kGap, cell::kLawn};
        d.kind(x, y) = kinds[static_cast<int>(b.kind)];
        if (b.kind == BrushKind::Hole || b.kind == BrushKind::Gap) d.pieceAt(x, y) = piece::kRandom;
    } else {
        // Lawn is left alone: an egg painted on lawn keeps the lawn under it.
        if (d.kind(x, y) == cell::kHole || d.kind(x, y) == cell::kGap) d.kind(x, y) = cell::kNormal;
        d.pieceAt(x, y) = pieceCode(b);
    }
    return d != before;
}

std::string brushName(const Brush& b) {
    switch (b.kind) {
    case BrushKind::Normal: return "normal cell";
    case BrushKind::Hole: return "hole";
    case BrushKind::Gap: return "gap";
    case BrushKind::Lawn: return "lawn";
    case BrushKind::Random: return "random fruit";
    case BrushKind::Fruit: return "fruit " + std::to_string(b.colour);
    case BrushKind::Frosted: return "frosted fruit " + std::to_string(b.colour);
    case BrushKind::Plant: return "plant";
    case BrushKind::Sunflower: return "sunflower";
    case BrushKind::Egg: return "butterfly egg";
    case BrushKind::FrostedEgg: return "frosted egg";
    }
    return "";
}

}  // namespace editor
