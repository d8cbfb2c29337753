// The outline drawn round the playable area: quarters, inner corners, grid edge.
#include <gtest/gtest.h>

#include <string>

#include "board/BoardFrame.h"

namespace {

PlayableGrid allPlayable() {
    PlayableGrid p;
    p.fill(true);
    return p;
}

int idx(int row, int col) { return col + row * 8; }

std::vector<std::string> frames(const std::vector<FramePlacement>& v) {
    std::vector<std::string> out;
    for (const auto& f : v) out.emplace_back(f.frame);
    return out;
}

}  // namespace

TEST(BoardFrame, BoardWithoutHolesGetsOnlyEdgeStripsAndFourOuterCorners) {
    const PlayableGrid p = allPlayable();
    int strips = 0, outer = 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            for (const FramePlacement& f : frameCorners(p, r, c)) {
                const std::string name = f.frame;
                if (name.rfind("UI/Piece/Piece_C_3_", 0) == 0) ++strips;
                else if (name.rfind("UI/Piece/Piece_C_4_", 0) == 0) ++outer;
                else ADD_FAILURE() << "unexpected " << name << " at " << r << "," << c;
            }
        }
    }
    EXPECT_EQ(strips, 8 * 4 * 2);  // two strips per edge cell and edge
    EXPECT_EQ(outer, 4);
    // The bottom-left cell: two left strips, two bottom strips, its corner piece.
    const auto bl = frameCorners(p, 0, 0);
    EXPECT_EQ(frames(bl), (std::vector<std::string>{"UI/Piece/Piece_C_3_4.png", "UI/Piece/Piece_C_3_4.png",
                                                    "UI/Piece/Piece_C_3_2.png", "UI/Piece/Piece_C_3_2.png",
                                                    "UI/Piece/Piece_C_4_3.png"}));
    const FramePlacement& corner = bl.back();
    EXPECT_FLOAT_EQ(corner.px, -0.5f);
    EXPECT_FLOAT_EQ(corner.py, -0.5f);
}

TEST(BoardFrame, SingleHoleInTheMiddleShowsTheFourRoundedQuarters) {
    PlayableGrid p = allPlayable();
    p[idx(3, 4)] = false;
    const auto q = frameQuarters(p, 3, 4);
    EXPECT_EQ(frames(q), (std::vector<std::string>{"UI/Piece/Piece_1.png", "UI/Piece/Piece_2.png",
                                                   "UI/Piece/Piece_3.png", "UI/Piece/Piece_4.png"}));
    // Quarter positions: top-left, top-right, bottom-left, bottom-right.
    EXPECT_FLOAT_EQ(q[0].wx, 0.25f);
    EXPECT_FLOAT_EQ(q[0].hy, 0.75f);
    EXPECT_FLOAT_EQ(q[3].wx, 0.75f);
    EXPECT_FLOAT_EQ(q[3].hy, 0.25f);
    EXPECT_TRUE(frameCorners(p, 3, 4).empty());  // no inner corner: its sides are open
}

TEST(BoardFrame, HoleInTheTopLeftCell) {
    PlayableGrid p = allPlayable();
    p[idx(0, 7)] = false;
    EXPECT_EQ(frames(frameQuarters(p, 0, 7)),
              (std::vector<std::string>{"UI/Piece/Piece_C.png", "UI/Piece/Piece_C_4.png", "UI/Piece/Piece_C_2.png",
                                        "UI/Piece/Piece_4.png"}));
    const auto corners = frameCorners(p, 0, 7);
    ASSERT_EQ(corners.size(), 2u);
    for (const auto& f : corners) EXPECT_STREQ(f.frame, "UI/Piece/Piece_C_4_1.png");
    // (-w'/2, h'/2) on the left edge, (w - w'/2, h + h'/2) on the top edge.
    EXPECT_FLOAT_EQ(corners[0].wx, 0.f);
    EXPECT_FLOAT_EQ(corners[0].px, -0.5f);
    EXPECT_FLOAT_EQ(corners[0].hy, 0.f);
    EXPECT_FLOAT_EQ(corners[0].py, 0.5f);
    EXPECT_FLOAT_EQ(corners[1].wx, 1.f);
    EXPECT_FLOAT_EQ(corners[1].px, -0.5f);
    EXPECT_FLOAT_EQ(corners[1].hy, 1.f);
    EXPECT_FLOAT_EQ(corners[1].py, 0.5f);
}

TEST(BoardFrame, QuarterTableCoversEachNeighbourCombination) {
    // Barrier above and below, playable sides: the side pieces. Then playable above and
    // below, barrier sides: the top and bottom pieces.
    PlayableGrid p = allPlayable();
    p[idx(3, 4)] = false;
    p[idx(3, 5)] = false;  // above is a barrier
    p[idx(3, 3)] = false;  // below is a barrier
    EXPECT_EQ(frames(frameQuarters(p, 3, 4)),
              (std::vector<std::string>{"UI/Piece/Piece_C_3.png", "UI/Piece/Piece_C_4.png", "UI/Piece/Piece_C_3.png",
                                        "UI/Piece/Piece_C_4.png"}));
    PlayableGrid q = allPlayable();
    q[idx(3, 4)] = false;
    q[idx(2, 4)] = false;
    q[idx(4, 4)] = false;
    EXPECT_EQ(frames(frameQuarters(q, 3, 4)),
              (std::vector<std::string>{"UI/Piece/Piece_C_1.png", "UI/Piece/Piece_C_1.png", "UI/Piece/Piece_C_2.png",
                                        "UI/Piece/Piece_C_2.png"}));
}

TEST(BoardFrame, InnerCornerRoundsADiagonalOpening) {
    // A 2x2 block of holes: the top-left hole's diagonal cell (2,5) is playable, but so
    // are the cells flanking that diagonal, so the opening is not a corner.
    PlayableGrid p = allPlayable();
    for (int r = 3; r <= 4; ++r)
        for (int c = 3; c <= 4; ++c) p[idx(r, c)] = false;
    EXPECT_TRUE(frameCorners(p, 3, 4).empty());

    // A lone playable cell up and to the right of the hole (3,4), with holes on both
    // flanks: the hole rounds off its top-right corner.
    PlayableGrid q;
    q.fill(false);
    q[idx(4, 5)] = true;
    const auto corners = frameCorners(q, 3, 4);
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_STREQ(corners[0].frame, "UI/Piece/Piece_Corner_3.png");
    EXPECT_FLOAT_EQ(corners[0].wx, 0.75f);
    EXPECT_FLOAT_EQ(corners[0].hy, 0.75f);
    EXPECT_EQ(corners[0].z, 100);
}
