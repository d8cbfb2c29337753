// The level drawn by the software renderer: the opening target banner over the dimmed
// level, and target pieces in the air on their way to the icons. With FF_SHOT_DIR set the
// pictures are written there to be looked at.
#include <cstdlib>

#include "PlayFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "support/Pictures.h"

namespace {

using testpictures::Rgb;

class PlayPicture : public PlayTest {
protected:
    Rgb pixel(const engine::Image& img, engine::Vec2 at) const { return testpictures::pixelAt(img, at); }
    engine::Image shot(const std::string& name) { return testpictures::takePicture(*runner, name); }
    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
};

TEST_F(PlayPicture, TheOpeningBannerShowsTheTargetsOverTheDimmedLevel) {
    open(3, PlayerRecord{}, 7, true);  // two targets
    seconds(1.0f);                     // the panel has landed in the middle, the dim is on
    const engine::Node* panel = scene->getChildByTag(GameScene::kOpeningBannerTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(worldOf(panel).y, 400, 1);
    const engine::Image banner = shot("opening-banner");
    ASSERT_FALSE(banner.empty());
    seconds(2.5f);
    EXPECT_EQ(scene->getChildByTag(GameScene::kOpeningBannerTag), nullptr);
    const engine::Image level = shot("level-at-rest");
    // Outside the panel the level shows through, darker.
    for (engine::Vec2 at : {engine::Vec2(20, 150), engine::Vec2(460, 620)})
        EXPECT_LT(pixel(banner, at).sum(), pixel(level, at).sum() * 0.8) << at.x << "," << at.y;
    // The panel's light face covers the middle of the board, undimmed.
    EXPECT_GT(pixel(banner, engine::Vec2(100, 330)).sum(), 600);
    EXPECT_GT(pixel(banner, engine::Vec2(380, 520)).sum(), 600);
}

TEST_F(PlayPicture, TargetPiecesFlyToTheirIconsAboveTheBoard) {
    open(3, PlayerRecord{}, 7, true);
    pastBanner();
    const engine::Image before = runner->capture();
    // Three pieces of each target kind leave the board from the bottom rows.
    std::vector<engine::Node*> flights;
    for (TargetFruit* icon : scene->getTargetList())
        for (int i = 0; i < 3; ++i) {
            FruitSprite* piece = board->fruitAt(2 + 2 * i, 1 + i);
            ASSERT_NE(piece, nullptr);
            piece->setDelayIndex(i * 2);
            scene->AddNum(icon->getKind(), piece, 1);
        }
    for (engine::Node* child : scene->getChildren())
        if (child->getActionByTag(board::kTagFlyToTarget)) flights.push_back(child);
    ASSERT_EQ(flights.size(), 2u * 3u);
    seconds(0.15f);
    const engine::Image air = shot("targets-in-flight");
    ASSERT_FALSE(air.empty());
    int inTheAir = 0;
    for (engine::Node* f : flights) {
        const engine::Vec2 at = worldOf(f);
        if (at.y < 0 || at.y >= 800 || at.x < 0 || at.x >= 480) continue;
        const Rgb now = pixel(air, at);
        const Rgb was = pixel(before, at);
        if (std::abs(now.sum() - was.sum()) > 20) ++inTheAir;
    }
    EXPECT_GE(inTheAir, 4) << "the flying copies are drawn over the level";
    ASSERT_TRUE(settle());
    for (TargetFruit* icon : scene->getTargetList()) EXPECT_EQ(icon->getCollected(), 3);
    shot("targets-landed");
}

TEST_F(PlayPicture, MidLevelASwapSendsItsRedFruitsToTheIcon) {
    open(1, PlayerRecord{}, 7, true);
    pastBanner();
    const boardrest::Swap* pick = nullptr;
    const std::vector<boardrest::Swap> all = boardrest::legalSwaps(board);
    for (const boardrest::Swap& s : all) {
        if (!s.makesLine) continue;
        const std::vector<int> keys = lineKeysOf(board, s);
        if (std::find(keys.begin(), keys.end(), 0) != keys.end()) {
            pick = &s;
            break;
        }
    }
    ASSERT_NE(pick, nullptr) << "no swap lines up red fruit";
    swapByTaps(pick->row, pick->col, pick->row2, pick->col2);
    ASSERT_TRUE(runner->stepUntil([&] { return scene->hasFlyingTarget(); }, 120));
    runner->step(6);
    ASSERT_TRUE(scene->hasFlyingTarget());
    ASSERT_FALSE(shot("mid-level-flights").empty());
    ASSERT_TRUE(settle());
    EXPECT_GE(scene->getTargetList().at(0)->getCollected(), 3);
}

TEST_F(PlayPicture, TheTargetCompleteBannerCrossesTheBoard) {
    open(1, PlayerRecord{}, 7, true);
    pastBanner();
    scene->setMovesLeft(5);
    fillTargets();
    ASSERT_TRUE(runner->stepUntil([&] { return scene->snapshot().targetCompleteShown; }, 600));
    seconds(0.6f);  // landed in the middle
    const engine::Node* panel = scene->getChildByTag(GameScene::kCompleteBannerTag);
    ASSERT_NE(panel, nullptr);
    const engine::Image img = shot("target-complete-banner");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(pixel(img, worldOf(panel) + engine::Vec2(-180, -90)).sum(), 600) << "the panel's light face";
}

// The final collection hides the coins it flies to the counter, which leaves holes: the
// board dims under the bars at once, so it never rests looking broken before the win
// dialog (whose own dim then takes over). The coin counter above the dim stays bright.
TEST_F(PlayPicture, TheBoardDimsWhileTheLastCoinsFlyToTheCounter) {
    open(1, PlayerRecord{}, 7, true);
    pastBanner();
    for (int skip : {3, 17, 30, 52, 60}) makeCoin(anyPiece(skip));
    const engine::Image before = shot("final-collection-before");
    scene->setMovesLeft(0);
    fillTargets();
    ASSERT_TRUE(runner->stepUntil([&] { return scene->getGameOver(); }, 1800));
    EXPECT_NE(scene->getChildByTag(GameScene::kWinDimTag), nullptr);
    seconds(0.5f);  // the dim is up; the win comes 0.2 s a coin after the collection began
    ASSERT_EQ(scene->snapshot().winLayer, nullptr);
    const engine::Image collecting = shot("final-collection-dimmed");
    const engine::Vec2 cell = board->convertToWorldSpace(board->positionOfItem(4, 4));
    EXPECT_LT(pixel(collecting, cell).sum(), pixel(before, cell).sum() * 0.7) << "the board is dimmed";
    const engine::Vec2 counter = worldOf(scene->snapshot().coinLabel);
    EXPECT_GT(pixel(collecting, counter + engine::Vec2(-40, 0)).sum(),
              0.85 * pixel(before, counter + engine::Vec2(-40, 0)).sum())
        << "the coin counter stays bright";
    ASSERT_TRUE(runner->stepUntil([&] { return scene->snapshot().winLayer != nullptr; }, 600));
    seconds(1.5f);
    EXPECT_EQ(scene->getChildByTag(GameScene::kWinDimTag), nullptr) << "the win dialog's dim took over";
    int dims = 0;
    for (engine::Node* child : scene->getChildren()) dims += child->getZOrder() == GameScene::kWinDimZ;
    EXPECT_EQ(dims, 0) << "and the board's dim has gone";
    shot("final-collection-win");
}

// A piece falling into the top row shows from the board's top edge down: above the edge
// the top bar, its icicle notches and the background stay as they were, and below it the
// piece is drawn. Checked at every frame of the fall, on three window shapes with one
// pixel per design unit (a board scale of 1 and one above 1, and a tall screen).
TEST_F(PlayPicture, APieceFallingInShowsOnlyBelowTheBoardsTopEdge) {
    struct Window {
        int w, h;
    };
    for (const Window win : {Window{480, 800}, Window{600, 800}, Window{480, 1040}}) {
        const std::string name = "falling-in-" + std::to_string(win.w) + "x" + std::to_string(win.h);
        SCOPED_TRACE(name);
        pixelWidth = win.w;
        pixelHeight = win.h;
        open(1, PlayerRecord{}, 7, true);
        pastBanner();
        const int x = 3, top = board::kHeight - 1;
        FruitSprite* old = board->fruitAt(x, top);
        ASSERT_NE(old, nullptr);
        // The same screen with the top cell empty.
        old->setVisible(false);
        runner->step();
        const engine::Image empty = shot(name + "-empty-cell");
        ASSERT_EQ(empty.height, win.h);
        old->setVisible(true);
        board->removeThis(old);

        const float edge = board->convertToWorldSpace(engine::Vec2(0, board->getTopEdge())).y;
        const float half = board->getCellSize() * board->getBoardScale() / 2;
        const float cx = cellPoint(x, top).x;
        int framesAbove = 0, framesDrawnInside = 0;
        for (int frame = 0; frame < 30; ++frame) {
            runner->step();
            FruitSprite* piece = board->fruitAt(x, top);
            ASSERT_NE(piece, nullptr);
            const float cy = board->convertToWorldSpace(piece->getPosition()).y;
            if (cy <= cellPoint(x, top).y + 0.5f) break;  // landed
            const engine::Image now = shot(name + "-" + std::to_string(frame));
            int changedAbove = 0, changedInside = 0;
            for (int px = static_cast<int>(cx - half + 4); px < cx + half - 4; ++px)
                for (int py = static_cast<int>(cy - half + 2); py < cy + half - 2; ++py) {
                    if (py < 1 || py > win.h - 2 || std::abs(py - edge) < 1.5f) continue;
                    const engine::Vec2 at(px + 0.5f, py + 0.5f);
                    const bool changed = std::abs(pixel(now, at).sum() - pixel(empty, at).sum()) > 30;
                    (py > edge ? changedAbove : changedInside) += changed;
                }
            EXPECT_EQ(changedAbove, 0) << "frame " << frame << ": the piece shows above the board's top edge";
            framesAbove += cy + half > edge + 3;
            framesDrawnInside += changedInside > 40;
        }
        EXPECT_GE(framesAbove, 3) << "the piece starts above the board";
        EXPECT_GE(framesDrawnInside, 3) << "inside the board the piece is drawn";
        ASSERT_TRUE(settle());
    }
}

}  // namespace
