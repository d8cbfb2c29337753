// Read first: the 48 positions of the level buttons on the four map pictures.
// Each picture is a page 480 wide and 800 high (y upward from the bottom) and
// carries a winding path from its bottom edge to its top edge; the path leaves
// every page at the point where the next page's path comes in.
#pragma once
#include <vector>

namespace levelgen {

struct MapPosition {
    int id;
    int x;
    int y;
};

// Ids 1..8 lie on picture 1 (the first page), 9..21 on picture 2, 22..31 on
// picture 3, 32..40 on picture 4, and 41..48 on picture 1 again, where they take
// the places of 1..8 (the same picture, the same path).
std::vector<MapPosition> mapPositions();

}  // namespace levelgen
