// BoardFrame: which frame pictures a cell box carries, and where.
//
// Read first: the outline of the playable area is drawn once, on the boxes, from the
// playable status of each box's neighbours (playable = a box exists and it is neither
// a hole nor a gap; cells outside the grid are not playable). These functions only
// decide; FruitBox places the sprites. A position is given as factors of the box size
// w x h and of the frame picture's own size w' x h':
//   x = wx * w + px * w',   y = hy * h + py * h'.
#pragma once

#include <array>
#include <vector>

struct FramePlacement {
    const char* frame;
    float wx, px;  // x = wx * w + px * w'
    float hy, py;  // y = hy * h + py * h'
    int z;
};

// Playable status of the 64 cells, indexed col + row * 8.
using PlayableGrid = std::array<bool, 64>;

// The four quarter pictures of a barrier box (top-left, top-right, bottom-left, bottom-right).
std::vector<FramePlacement> frameQuarters(const PlayableGrid& playable, int row, int col);

// Inner corners of a barrier box, then the grid-edge strips and outer corner pieces of
// a box on the outer edge. The box's own status is read from the grid too.
std::vector<FramePlacement> frameCorners(const PlayableGrid& playable, int row, int col);
