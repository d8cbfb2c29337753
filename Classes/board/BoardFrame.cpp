// BoardFrame: the rules of the board outline (quarters, inner corners, grid edge).
#include "board/BoardFrame.h"

namespace {

// The bounds test comes first, so callers may ask for neighbours at -1 or 8 and get false without
// touching the array. Row 2, column 5 reads index 5 + 2 * 8 = 21.
bool playableAt(const PlayableGrid& p, int row, int col) {
    if (row < 0 || row > 7 || col < 0 || col > 7) return false;
    return p[col + row * 8];
}

}  // namespace

// Each quarter looks only at the two neighbours it touches, one vertical and one sideways. Columns
// count upward and rows to the right, so above is col + 1 and left is row - 1. With only above and
// left playable, the top-left quarter gets Piece_1, top-right Piece_C_1, bottom-left Piece_C_3 and
// bottom-right the plain Piece_C.
std::vector<FramePlacement> frameQuarters(const PlayableGrid& p, int row, int col) {
    const bool above = playableAt(p, row, col + 1);
    const bool below = playableAt(p, row, col - 1);
    const bool left = playableAt(p, row - 1, col);
    const bool right = playableAt(p, row + 1, col);

    // x and y become wx and hy, fractions of the box; the picture's own size adds no shift here.
    struct Quarter {
        float x, y;
        bool top, leftSide;
        const char* open;  // both neighbours playable: the rounded end piece
    };
    static const Quarter kQuarters[4] = {
        {0.25f, 0.75f, true, true, "UI/Piece/Piece_1.png"},
        {0.75f, 0.75f, true, false, "UI/Piece/Piece_2.png"},
        {0.25f, 0.25f, false, true, "UI/Piece/Piece_3.png"},
        {0.75f, 0.25f, false, false, "UI/Piece/Piece_4.png"},
    };

    std::vector<FramePlacement> out;
    out.reserve(4);
    for (const Quarter& q : kQuarters) {
        const bool v = q.top ? above : below;
        const bool s = q.leftSide ? left : right;
        const char* frame = "UI/Piece/Piece_C.png";
        if (v && s) {
            frame = q.open;
        } else if (v) {
            frame = q.top ? "UI/Piece/Piece_C_1.png" : "UI/Piece/Piece_C_2.png";
        } else if (s) {
            frame = q.leftSide ? "UI/Piece/Piece_C_3.png" : "UI/Piece/Piece_C_4.png";
        }
        out.push_back({frame, q.x, 0.f, q.y, 0.f, 0});
    }
    return out;
}

std::vector<FramePlacement> frameCorners(const PlayableGrid& p, int row, int col) {
    std::vector<FramePlacement> out;
    const bool self = playableAt(p, row, col);
    const bool above = playableAt(p, row, col + 1);
    const bool below = playableAt(p, row, col - 1);
    const bool left = playableAt(p, row - 1, col);
    const bool right = playableAt(p, row + 1, col);

    // Inner corners round off a diagonal opening next to a barrier box.
    if (!self) {
        // A corner needs both neighbours beside the diagonal closed; if one were open,
        // frameQuarters would already give that quarter an edge picture. The z is 100, against 0
        // for every other placement.
        if (playableAt(p, row - 1, col + 1) && !left && !above)
            out.push_back({"UI/Piece/Piece_Corner_4.png", 0.25f, 0.f, 0.75f, 0.f, 100});
        if (playableAt(p, row + 1, col + 1) && !right && !above)
            out.push_back({"UI/Piece/Piece_Corner_3.png", 0.75f, 0.f, 0.75f, 0.f, 100});
        if (playableAt(p, row - 1, col - 1) && !left && !below)
            out.push_back({"UI/Piece/Piece_Corner_2.png", 0.25f, 0.f, 0.25f, 0.f, 100});
        if (playableAt(p, row + 1, col - 1) && !right && !below)
            out.push_back({"UI/Piece/Piece_Corner_1.png", 0.75f, 0.f, 0.25f, 0.f, 100});
    }

    // Edge strips outside the grid.
    if (row == 0) {
        // Two strips share the height of the side, moved outward by half the picture's width: a
        // picture 20 wide has x = 0 - 10 = -10.
        if (self) {
            out.push_back({"UI/Piece/Piece_C_3_4.png", 0.f, -0.5f, 0.75f, 0.f, 0});
            out.push_back({"UI/Piece/Piece_C_3_4.png", 0.f, -0.5f, 0.25f, 0.f, 0});
        } else {
            // A closed edge box gets a piece only towards an open neighbour along the edge. For
            // above, y = h - h'/2: a box 60 high and a picture 20 high give 50.
            if (above) out.push_back({"UI/Piece/Piece_C_4_3.png", 0.f, -0.5f, 1.f, -0.5f, 0});
            if (below) out.push_back({"UI/Piece/Piece_C_4_1.png", 0.f, -0.5f, 0.f, 0.5f, 0});
        }
    }
    if (row == 7) {
        if (self) {
            out.push_back({"UI/Piece/Piece_C_3_3.png", 1.f, 0.5f, 0.75f, 0.f, 0});
            out.push_back({"UI/Piece/Piece_C_3_3.png", 1.f, 0.5f, 0.25f, 0.f, 0});
        } else {
            if (above) out.push_back({"UI/Piece/Piece_C_4_4.png", 1.f, 0.5f, 1.f, -0.5f, 0});
            if (below) out.push_back({"UI/Piece/Piece_C_4_2.png", 1.f, 0.5f, 0.f, 0.5f, 0});
        }
    }
    // On the top and bottom edges the axes swap: strips spread over the width and shift outward in
    // y.
    if (col == 7) {
        if (self) {
            out.push_back({"UI/Piece/Piece_C_3_1.png", 0.25f, 0.f, 1.f, 0.5f, 0});
            out.push_back({"UI/Piece/Piece_C_3_1.png", 0.75f, 0.f, 1.f, 0.5f, 0});
        } else {
            if (left) out.push_back({"UI/Piece/Piece_C_4_2.png", 0.f, 0.5f, 1.f, 0.5f, 0});
            if (right) out.push_back({"UI/Piece/Piece_C_4_1.png", 1.f, -0.5f, 1.f, 0.5f, 0});
        }
    }
    if (col == 0) {
        if (self) {
            out.push_back({"UI/Piece/Piece_C_3_2.png", 0.25f, 0.f, 0.f, -0.5f, 0});
            out.push_back({"UI/Piece/Piece_C_3_2.png", 0.75f, 0.f, 0.f, -0.5f, 0});
        } else {
            if (left) out.push_back({"UI/Piece/Piece_C_4_4.png", 0.f, 0.5f, 0.f, -0.5f, 0});
            if (right) out.push_back({"UI/Piece/Piece_C_4_3.png", 1.f, -0.5f, 0.f, -0.5f, 0});
        }
    }

    // Outer corner pieces of the four corner cells of the grid.
    if (self) {
        // A playable corner cell already has four strips, two from its row test and two from its
        // column test; this piece goes diagonally outside them. At row 0, column 7 it has x =
        // -w'/2 and y = h + h'/2.
        if (row == 0 && col == 7) out.push_back({"UI/Piece/Piece_C_4_1.png", 0.f, -0.5f, 1.f, 0.5f, 0});
        if (row == 7 && col == 7) out.push_back({"UI/Piece/Piece_C_4_2.png", 1.f, 0.5f, 1.f, 0.5f, 0});
        if (row == 0 && col == 0) out.push_back({"UI/Piece/Piece_C_4_3.png", 0.f, -0.5f, 0.f, -0.5f, 0});
        if (row == 7 && col == 0) out.push_back({"UI/Piece/Piece_C_4_4.png", 1.f, 0.5f, 0.f, -0.5f, 0});
    }
    return out;
}
