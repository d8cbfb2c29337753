// Board set-up: the opening layout, its checks and the layout geometry.
#include <gtest/gtest.h>

#include "data/UserData.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/BoardHarness.h"

namespace {

// Builds boards from text layouts and reads back their cells, fruits, boxes, positions and scales.
// Each test takes this plain layout, changes a few fields of the BoardSpec and hands it to a
// BoardHarness, whose build returns the GameLayer to inspect. Rows are written top first, so
// rows[0] is col 7 and rows[7] is col 0, while the tokens in a line run along row from left to
// right. Most checks read the board right after building; the tests of boards without fruit also
// step frames.
BoardSpec plainBoard() {
    BoardSpec setup;
    setup.rows = {
        "* * * * * * * *", "* * * * * * * *", "* * * * * * * *", "* * * * * * * *",
        "* * * * * * * *", "* * * * * * * *", "* * * * * * * *", "* * * * * * * *",
    };
    return setup;
}

}  // namespace

TEST(BoardSetup, OpeningHasNoLine) {
    BoardHarness h;
    h.build(plainBoard());
    // Checked before any frame is stepped, so it judges the opening itself. A failure prints the
    // board, since the layout names no fruits.
    EXPECT_TRUE(h.isStill()) << h.text();
}

namespace {

struct ScreenCase {
    int frameWidth, frameHeight;
    float hud;    // bar heights of a bare board are 0; 20 more on screens at least 5:3 tall
    float scale;  // the board scale for that aspect
};

// Adds nothing of its own: it ties the parameter type to the suite name that TEST_P and the
// instantiation share.
class BoardScreen : public ::testing::TestWithParam<ScreenCase> {};

}  // namespace

TEST_P(BoardScreen, ScaleFollowsTheAspectAndTheBars) {
    const ScreenCase c = GetParam();
    BoardHarness h;
    BoardSpec setup = plainBoard();
    setup.frameWidth = c.frameWidth;
    setup.frameHeight = c.frameHeight;
    GameLayer* b = h.build(setup);
    EXPECT_FLOAT_EQ(b->snapshot().hudHeight, c.hud);
    EXPECT_NEAR(b->getBoardScale(), c.scale, 1e-5);
    // Fruit and box carry their own scale values, so each is compared with the board's; if one
    // fell out of step, it would no longer fit its cell.
    EXPECT_FLOAT_EQ(h.at(3, 3)->getFruitScale(), b->getBoardScale());
    EXPECT_FLOAT_EQ(h.at(3, 3)->getScale(), b->getBoardScale());
    EXPECT_FLOAT_EQ(b->boxAt(3, 3)->getScale(), b->getBoardScale());
}

// The bars depend on height over width: 800 / 480 is 1.667, just 5:3, and gets 20, while 800 / 600
// is 1.333 and gets 0. The scales come to 1, about 0.974, about 1.026 and 0.925.
INSTANTIATE_TEST_SUITE_P(Screens, BoardScreen,
                         ::testing::Values(ScreenCase{480, 854, 20, 1.0f},              // taller than 5:3
                                           ScreenCase{480, 800, 20, 760.0f / 780.0f},   // exactly 5:3
                                           ScreenCase{600, 800, 0, 800.0f / 780.0f},    // 4:3, fixed height
                                           ScreenCase{800, 800, 0, 740.0f / 800.0f}));  // square

TEST(BoardLayout, CellCentresOnTheDesignScreen) {
    BoardHarness h;
    GameLayer* b = h.build(plainBoard());
    // 480 x 800: s = 760 / 780, pitch = 446 s / 8, cell 56; u = -23.5 with no bars.
    const float s = 760.0f / 780.0f;
    // About 54.32, a little less than the cell size of 56, which is not scaled. The first column
    // is centred at x = 50 and the last at 50 + 7 * 54.32, about 430.24.
    const float pitch = 446 * s / 8;
    EXPECT_FLOAT_EQ(b->getCellSize(), 56);
    EXPECT_NEAR(b->positionOfItem(0, 0).x, 50.0f, 1e-3);
    EXPECT_NEAR(b->positionOfItem(7, 0).x, 50.0f + 7 * pitch, 1e-3);
    // 11.75 is half of 23.5 and 28 is half a cell. The sum is about 400 - 217.28 + 89.75 = 272.47,
    // and the top row lies 380.24 higher, at about 652.71.
    EXPECT_NEAR(b->positionOfItem(0, 0).y, 400 - 4 * pitch + 11.75f + 28 + 50, 1e-3);
    EXPECT_NEAR(b->positionOfItem(0, 7).y - b->positionOfItem(0, 0).y, 7 * pitch, 1e-3);
    EXPECT_EQ(h.at(5, 2)->getPosition(), b->positionOfItem(5, 2));
    EXPECT_EQ(b->boxAt(5, 2)->getPosition(), b->positionOfItem(5, 2));
}

// Two boards that differ only in adFree are compared, so the test fixes the shift of 40 and not
// the absolute height. The positions are copied out as values.
TEST(BoardLayout, WithoutTheBannerTheBoardSitsLower) {
    BoardHarness withAds;
    const engine::Vec2 a = withAds.build(plainBoard())->positionOfItem(2, 3);
    BoardHarness adFree;
    BoardSpec setup = plainBoard();
    setup.adFree = true;
    const engine::Vec2 b = adFree.build(setup)->positionOfItem(2, 3);
    EXPECT_FLOAT_EQ(b.x, a.x);
    EXPECT_FLOAT_EQ(b.y, a.y - 40);
}

TEST(BoardLayout, LevelTwoReadsItsOwnBlock) {
    BoardHarness h;
    BoardSpec setup = plainBoard();
    setup.level = 2;
    setup.rows[0] = "# # # # # # # R";  // top row: only the top-right cell exists
    GameLayer* b = h.build(setup);
    // The block still holds eight entries. In the top line the first token is cell (0, 7), a hole,
    // and the last is (7, 7), the red fruit.
    EXPECT_EQ(b->snapshot().cellKinds.size(), 8u);
    EXPECT_EQ(b->cellKind(0, 7), board::kCellHole);
    EXPECT_EQ(b->cellKind(7, 7), board::kCellNormal);
    EXPECT_EQ(h.token(7, 7), "R");
    EXPECT_EQ(h.at(7, 7)->getLayoutCode(), 301);
}

TEST(BoardLayout, TargetFruitOnALawnOpensWithACounterOfTwo) {
    BoardHarness h;
    BoardSpec setup = plainBoard();
    setup.rows[7] = "~R ~O * * * * * *";
    // Only red is made a target, while both fruits lie on a lawn. Orange keeping a counter of 1
    // shows that the lawn alone does not raise it.
    setup.targets[0] = 5;  // red only
    h.build(setup);
    FruitSprite* red = h.at(0, 0);
    FruitSprite* orange = h.at(1, 0);
    ASSERT_EQ(red->getImgIndex(), 0);
    EXPECT_EQ(red->getNum(), 2);
    EXPECT_EQ(red->getRecordNum(), 2);
    EXPECT_TRUE(red->getNumBox()->isVisible());
    EXPECT_EQ(red->getNumLabel()->getString(), ":2");
    EXPECT_EQ(orange->getNum(), 1);
    EXPECT_EQ(orange->getRecordNum(), 1);
    EXPECT_FALSE(orange->getNumBox()->isVisible());
}

// These cells have neither box nor fruit, unlike holes, which do have a box. Stepping 120 frames
// makes the loop run over a board of null entries, where it must find no chain and start no move.
TEST(BoardLayout, CellsOfUnknownKindGetNothingAndTheLoopRunsOnAnEmptyBoard) {
    BoardHarness h;
    BoardSpec setup;
    setup.rows.assign(8, "- - - - - - - -");
    GameLayer* b = h.build(setup);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            EXPECT_EQ(b->boxAt(row, col), nullptr);
            EXPECT_EQ(h.at(row, col), nullptr);
        }
    h.step(120);
    EXPECT_FALSE(b->isMoveOn());
    EXPECT_EQ(h.chainsFound(), 0);
}

TEST(BoardLayout, LevelPastTheEndOfTheTablesIsAllHoles) {
    BoardHarness h;
    h.build(plainBoard());
    // Changed only after the harness has built its own board, so just the second layer is created
    // under level 7. It joins the harness's scene so that the steps below reach it.
    UserData::currentLevel = 7;  // the tables hold level 1 only
    GameLayer* b = GameLayer::create(nullptr);
    h.scene()->addChild(b);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            ASSERT_NE(b->boxAt(row, col), nullptr);
            EXPECT_EQ(b->boxAt(row, col)->gettype(), board::kBoxHole);
            EXPECT_EQ(b->fruitAt(row, col), nullptr);
        }
    h.step(80);
    EXPECT_FALSE(b->isMoveOn());
}

TEST(BoardLayout, MarkerOverlayShowsTheMarkerAndKeepsItForUnknownValues) {
    BoardHarness h;
    GameLayer* b = h.build(plainBoard());
    FruitBox* box = b->boxAt(2, 2);
    engine::Sprite* overlay = box->getOverlay();
    EXPECT_EQ(box->getFruitBoxType(), BOX_SKILL_NONE);
    EXPECT_FALSE(overlay->isVisible()) << "the empty overlay is not drawn";
    const struct {
        FruitBoxType type;
        const char* frame;
    } cases[] = {{BOX_SKILL_H, "game_box_h.png"},
                 {BOX_SKILL_V, "game_box_v.png"},
                 {BOX_SKILL_HV, "game_box_h_v.png"},
                 {BOX_SKILL_COLOR, "game_box_color.png"}};
    // The order matters to the check after the loop: BOX_SKILL_COLOR comes last, so its picture is
    // the one still up when the value 5 is set.
    for (const auto& c : cases) {
        box->changeBoxType(c.type);
        EXPECT_EQ(box->getFruitBoxType(), c.type);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_TRUE(overlay->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(c.frame)))
            << c.frame;
    }
    // A value without a picture is stored and leaves the colour picture up.
    box->changeBoxType(static_cast<FruitBoxType>(5));
    EXPECT_EQ(box->getFruitBoxType(), 5);
    EXPECT_TRUE(
        overlay->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName("game_box_color.png")));
    box->changeBoxType(BOX_SKILL_NONE);
    EXPECT_FALSE(overlay->isVisible());
}

TEST(BoardLayout, BoxesAlternateTilesAndLawnsCarryGrass) {
    BoardHarness h;
    BoardSpec setup = plainBoard();
    setup.rows[7] = "~* * * * * * * *";
    GameLayer* b = h.build(setup);
    auto frame = [](const char* name) { return engine::SpriteFrameCache::shared().getSpriteFrameByName(name); };
    // In these three cells the tile follows row + col: sums 0 and 2 show the first tile, sum 1 the
    // second. The lawn at (0, 0) keeps its tile, with the grass as a child on top.
    EXPECT_TRUE(b->boxAt(0, 0)->isFrameDisplayed(frame("game_box_1.png")));
    EXPECT_TRUE(b->boxAt(1, 0)->isFrameDisplayed(frame("game_box_2.png")));
    EXPECT_TRUE(b->boxAt(1, 1)->isFrameDisplayed(frame("game_box_1.png")));
    EXPECT_EQ(b->boxAt(0, 0)->gettype(), board::kBoxLawn);
    // Without this flag the test would pass when no child shows the grass, because the position
    // check inside the loop would never run.
    bool grass = false;
    for (engine::Node* child : b->boxAt(0, 0)->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->isFrameDisplayed(frame("game_lawn.png"))) {
            grass = true;
            const engine::Size size = b->boxAt(0, 0)->getContentSize();
            EXPECT_EQ(sprite->getPosition(), engine::Vec2(size.width / 2 - 4, size.height / 2 + 4));
        }
    }
    EXPECT_TRUE(grass);
}
