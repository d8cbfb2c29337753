// Read first: see LevelDraft.h. Columns of the per-level table: 1-7 fruit weights, 8 the
// butterfly weight, 9-18 the ten targets, 19 the moves.
#include "LevelDraft.h"

namespace editor {

// Compares two drafts, and ties each column number of the parameter table to a field of the
// parameter record and to a header name. Reader, writer and name list share one numbering from 0
// to 19, so a new column has to go into all three and kParamColumns has to grow with them.
// Equality walks the same numbering through the reader.
bool LevelDraft::operator==(const LevelDraft& o) const {
    if (level != o.level || label != o.label || kinds != o.kinds || pieces != o.pieces) return false;
    // Starts at 1: column 0 is params.level, and a difference there alone does not make two drafts
    // unequal.
    for (int c = 1; c < kParamColumns; ++c)
        if (paramColumn(params, c) != paramColumn(o.params, c)) return false;
    return true;
}

int paramColumn(const ProbabilityAndTarget& p, int column) {
    if (column == 0) return p.level;
    if (column >= 1 && column <= 7) return p.fruitWeights[column - 1];
    if (column == 8) return p.butterflyWeight;
    // Column 9 is targetCounts[0] and column 18 is targetCounts[9].
    if (column >= 9 && column <= 18) return p.targetCounts[column - 9];
    if (column == 19) return p.moves;
    return 0;
}

void setParamColumn(ProbabilityAndTarget& p, int column, int value) {
    if (column == 0) p.level = value;
    else if (column >= 1 && column <= 7) p.fruitWeights[column - 1] = value;
    else if (column == 8) p.butterflyWeight = value;
    else if (column >= 9 && column <= 18) p.targetCounts[column - 9] = value;
    else if (column == 19) p.moves = value;
}

const char* paramName(int column) {
    static const char* const names[kParamColumns] = {
        "level",         "weight_fruit1",    "weight_fruit2", "weight_fruit3",    "weight_fruit4",
        "weight_fruit5", "weight_fruit6",    "weight_fruit7", "weight_butterfly", "target_fruit1",
        "target_fruit2", "target_fruit3",    "target_fruit4", "target_fruit5",    "target_fruit6",
        "target_fruit7", "target_butterfly", "target_plant",  "target_sunflower", "moves"};
    return column >= 0 && column < kParamColumns ? names[column] : "";
}

}  // namespace editor
