// Read first: the level on windows of other shapes. Resizing the window while
// pieces fall must not stop the board (the screens keep the rectangle they
// were laid out for), and a landscape window shows the whole portrait game,
// centred, taking touches where its pieces are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "host/HostServices.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "support/BoardRest.h"
#include "support/GameReset.h"
#include "support/RecordingHostServices.h"
#include "ui/SoundController.h"

using engine::Director;
using engine::Vec2;

namespace {

class PlayWindowShape : public ::testing::Test {
protected:
    void TearDown() override {
        runner.reset();
        testsupport::resetGameSingletons();
        HostServices::setShared(nullptr);
    }

    // Level 1 on a w x h window, once the board is still and takes touches.
    GameLayer* openQuiet(int w, int h, bool software = false) {
        engine::HeadlessRunner::Options options;
        options.pixelWidth = w;
        options.pixelHeight = h;
        options.software = software;
        runner = std::make_unique<engine::HeadlessRunner>(options);
        HostServices::setShared(std::make_shared<RecordingHostServices>());
        UserData::sharedUserData();
        UserData::currentLevel = 1;
        Director::shared().runWithScene(GameScene::scene());
        runner->step();
        scene = GameScene::runningGameScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        GameLayer* board = scene->getGameLayer();
        EXPECT_TRUE(runner->stepUntil([&] { return !scene->getInputBlocked() && settled(board); }, 1800));
        return board;
    }
    static bool settled(GameLayer* board) { return boardrest::quiet(board) && !boardrest::lineStands(board); }
    Vec2 pointOf(GameLayer* board, int row, int col) {
        return board->convertToWorldSpace(board->positionOfItem(row, col));
    }
    // The first swap that lines up three.
    boardrest::Swap lineSwap(GameLayer* board) {
        for (const boardrest::Swap& s : boardrest::legalSwaps(board))
            if (s.makesLine) return s;
        ADD_FAILURE() << "no swap makes a line";
        return {};
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    GameScene* scene = nullptr;
};

}  // namespace

TEST_F(PlayWindowShape, ResizingTheWindowWhilePiecesFallLetsTheBoardComeToRest) {
    for (int delay : {12, 18, 24, 30}) {  // frames after the swap: pieces are being removed or falling
        SCOPED_TRACE("resized " + std::to_string(delay) + " frames after the swap");
        GameLayer* board = openQuiet(480, 800);
        ASSERT_NE(board, nullptr);
        const int moves = scene->getMovesLeft();
        const boardrest::Swap s = lineSwap(board);
        runner->drag(pointOf(board, s.row, s.col), pointOf(board, s.row2, s.col2), 3);
        runner->step(delay);
        Director::shared().setFrameSize(500, 980);
        runner->step(20);
        Director::shared().setFrameSize(480, 800);
        ASSERT_TRUE(runner->stepUntil([&] { return settled(board); }, 1800)) << boardrest::notQuietReason(board);
        for (const std::string& problem : boardrest::restProblems(board)) ADD_FAILURE() << problem;
        EXPECT_EQ(boardrest::emptyCells(board), "no empty cells");
        EXPECT_EQ(scene->getMovesLeft(), moves - 1);
        runner.reset();
        testsupport::resetGameSingletons();
    }
}

TEST_F(PlayWindowShape, ALandscapeWindowShowsTheWholeGameCentredAndTakesTouchesOnItsPieces) {
    // Laid out as on a 480 x 800 screen, then the reference picture of the board's cells.
    GameLayer* portrait = openQuiet(480, 800);
    ASSERT_NE(portrait, nullptr);
    const Vec2 portraitCell = pointOf(portrait, 3, 4);
    const float portraitTop = scene->snapshot().topBarUnscaledHeight;
    runner.reset();
    testsupport::resetGameSingletons();

    GameLayer* board = openQuiet(1024, 768, true);
    ASSERT_NE(board, nullptr);
    Director& d = Director::shared();
    EXPECT_EQ(d.getVisibleSize(), engine::Size(480, 800));
    EXPECT_EQ(scene->snapshot().topBarUnscaledHeight, portraitTop);
    // Within the 20 units a fixed-width screen gives its bars, the board sits where it does in portrait.
    EXPECT_NEAR(pointOf(board, 3, 4).x, portraitCell.x, 1);
    EXPECT_NEAR(pointOf(board, 3, 4).y, portraitCell.y, 20);

    // The picture: bars of the clear colour left and right, the game in between.
    runner->step();
    const engine::Image shot = runner->capture();
    ASSERT_EQ(shot.width, 1024);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    };
    const int barEnd = static_cast<int>(d.getPixelOffset().x);
    EXPECT_EQ(barEnd, 281);
    for (int y : {10, 384, 760}) {
        EXPECT_EQ(pixel(barEnd / 2, y), pixel(4, 4)) << "left bar at y " << y;
        EXPECT_EQ(pixel(1024 - barEnd / 2, y), pixel(4, 4)) << "right bar at y " << y;
    }
    int drawn = 0;  // the game area is not the bars' colour
    for (int x = barEnd + 5; x < 1024 - barEnd - 5; x += 7) drawn += !(pixel(x, 384) == pixel(4, 4));
    EXPECT_GT(drawn, 40);

    // A swap dragged in window pixels, mapped the way the desktop maps the mouse, stands.
    const int moves = scene->getMovesLeft();
    const boardrest::Swap s = lineSwap(board);
    const Vec2 fromPixel = d.convertToUI(pointOf(board, s.row, s.col));
    const Vec2 toPixel = d.convertToUI(pointOf(board, s.row2, s.col2));
    EXPECT_GT(fromPixel.x, barEnd);
    EXPECT_LT(fromPixel.x, 1024 - barEnd);
    runner->drag(d.convertToGL(fromPixel), d.convertToGL(toPixel), 3);
    ASSERT_TRUE(runner->stepUntil([&] { return settled(board); }, 1800));
    EXPECT_EQ(scene->getMovesLeft(), moves - 1);
}
