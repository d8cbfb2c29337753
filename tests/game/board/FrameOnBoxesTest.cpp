// The board frame as the boxes of a built board carry it.
#include "SpecialsFixture.h"
#include "engine/render/TextureCache.h"

using namespace specials;

namespace {

// The children of the box that show the picture, in child order.
std::vector<engine::Node*> showing(FruitBox* box, const std::string& picture) {
    std::vector<engine::Node*> out;
    engine::Texture* tex = engine::TextureCache::shared().textureForKey(picture);
    // Without this return a picture that has no texture would match each sprite that has none
    // either.
    if (!tex) return out;
    for (engine::Node* child : box->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Compares texture pointers, so a sprite counts only when it uses the very texture the
        // cache holds for that picture.
        if (sprite && sprite->getTexture() == tex) out.push_back(child);
    }
    return out;
}

// Counts the children that show any picture of the list. Tests set it against the counts of single
// pictures to prove that nothing else is drawn. A frame picture missing from the list would go
// unnoticed.
int framePieces(FruitBox* box) {
    int n = 0;
    for (engine::Node* child : box->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || !sprite->getTexture()) continue;
        for (const char* name :
             {"Piece_1",        "Piece_2",        "Piece_3",       "Piece_4",     "Piece_C",     "Piece_C_1",
              "Piece_C_2",      "Piece_C_3",      "Piece_C_4",     "Piece_C_3_1", "Piece_C_3_2", "Piece_C_3_3",
              "Piece_C_3_4",    "Piece_C_4_1",    "Piece_C_4_2",   "Piece_C_4_3", "Piece_C_4_4", "Piece_Corner_1",
              "Piece_Corner_2", "Piece_Corner_3", "Piece_Corner_4"}) {
            const std::string path = std::string("UI/Piece/") + name + ".png";
            if (sprite->getTexture() == engine::TextureCache::shared().textureForKey(path)) ++n;
        }
    }
    return n;
}

}  // namespace

TEST(BoardFrameOnBoxes, BoardWithoutHolesHasOnlyEdgeStripsAndCornerPieces) {
    BoardHarness h;
    h.build(specOf([](int, int) { return std::string(); }));
    FruitBox* corner = h.board()->boxAt(0, 0);
    EXPECT_EQ(showing(corner, "UI/Piece/Piece_C_3_4.png").size(), 2u);
    EXPECT_EQ(showing(corner, "UI/Piece/Piece_C_3_2.png").size(), 2u);
    EXPECT_EQ(showing(corner, "UI/Piece/Piece_C_4_3.png").size(), 1u);
    // Two strips for each of the two outer edges and one corner piece: 2 + 2 + 1 = 5, so the box
    // carries no other frame picture.
    EXPECT_EQ(framePieces(corner), 5);
    EXPECT_EQ(framePieces(h.board()->boxAt(3, 3)), 0);
    // A box with one outer edge gets the two strips of that edge. The top is at col 7, since col
    // grows upwards.
    EXPECT_EQ(framePieces(h.board()->boxAt(3, 7)), 2);  // top edge only
}

TEST(BoardFrameOnBoxes, HoleInTheMiddleShowsFourRoundedQuartersInPlace) {
    BoardHarness h;
    h.build(specOf([](int row, int col) { return row == 3 && col == 4 ? "#" : ""; }));
    FruitBox* hole = h.board()->boxAt(3, 4);
    const engine::Size s = hole->getContentSize();
    struct Q {
        const char* picture;
        float x, y;
    };
    // Positions are shares of the box size with y pointing up, so 0.25 and 0.75 is the middle of
    // the upper left quarter.
    for (const Q& q : {Q{"UI/Piece/Piece_1.png", 0.25f, 0.75f}, Q{"UI/Piece/Piece_2.png", 0.75f, 0.75f},
                       Q{"UI/Piece/Piece_3.png", 0.25f, 0.25f}, Q{"UI/Piece/Piece_4.png", 0.75f, 0.25f}}) {
        const auto found = showing(hole, q.picture);
        ASSERT_EQ(found.size(), 1u) << q.picture;
        EXPECT_FLOAT_EQ(found[0]->getPositionX(), q.x * s.width) << q.picture;
        EXPECT_FLOAT_EQ(found[0]->getPositionY(), q.y * s.height) << q.picture;
    }
    EXPECT_EQ(framePieces(hole), 4);
}

TEST(BoardFrameOnBoxes, HoleInTheTopLeftCellClosesTheEdgeTowardsItsPlayableNeighbours) {
    BoardHarness h;
    h.build(specOf([](int row, int col) { return row == 0 && col == 7 ? "#" : ""; }));
    FruitBox* hole = h.board()->boxAt(0, 7);
    EXPECT_EQ(showing(hole, "UI/Piece/Piece_C.png").size(), 1u);
    EXPECT_EQ(showing(hole, "UI/Piece/Piece_C_4.png").size(), 1u);
    EXPECT_EQ(showing(hole, "UI/Piece/Piece_C_2.png").size(), 1u);
    EXPECT_EQ(showing(hole, "UI/Piece/Piece_4.png").size(), 1u);
    // The order of the two matters below, as showing() returns them in child order: first the
    // closer at the lower edge, then the one at the right edge.
    const auto closers = showing(hole, "UI/Piece/Piece_C_4_1.png");
    ASSERT_EQ(closers.size(), 2u);
    const engine::Size s = hole->getContentSize();
    const engine::Size own = closers[0]->getContentSize();
    // The first closer sits half its width left of the box and the second half its height above
    // it, so both extend the frame past the cell.
    EXPECT_FLOAT_EQ(closers[0]->getPositionX(), -own.width / 2);
    EXPECT_FLOAT_EQ(closers[0]->getPositionY(), own.height / 2);
    EXPECT_FLOAT_EQ(closers[1]->getPositionX(), s.width - own.width / 2);
    EXPECT_FLOAT_EQ(closers[1]->getPositionY(), s.height + own.height / 2);
    EXPECT_EQ(framePieces(hole), 6) << "four quarters and two closers, no outer corner";
}
