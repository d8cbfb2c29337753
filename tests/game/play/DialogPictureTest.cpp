// The level's dialogs drawn by the software renderer: each covers the level with its
// panel, the pause screen shows the greyed level under its dialog, and the win dialog's
// lit stars show. With FF_SHOT_DIR set the pictures are written there to be looked at.
#include "DialogFixture.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "play/PauseLayer.h"
#include "play/WinLayer.h"
#include "support/Pictures.h"

using engine::Director;

namespace {

using testpictures::Rgb;

class PlayDialogPicture : public DialogTest {
protected:
    // The pixel under a design point (480 x 800 window, one pixel per unit).
    Rgb pixel(const engine::Image& img, engine::Vec2 at) const { return testpictures::pixelAt(img, at); }
    engine::Image shot(const std::string& name) { return testpictures::takePicture(*runner, name); }
};

TEST_F(PlayDialogPicture, WinDialogWithThreeStarsShowsThemLit) {
    GameScene* scene = open(1, true);
    UserData::sharedUserData()->SetLevelGold(35);
    scene->setGameOver(true);
    scene->showWinLayer(3);
    seconds(4);
    const engine::Image img = shot("win-3-stars");
    ASSERT_FALSE(img.empty());
    WinLayer* win = scene->snapshot().winLayer;
    for (int i = 0; i < 3; ++i) {
        const Rgb c = pixel(img, worldOf(win->getLitStar(i)));
        EXPECT_GT(c.r, 200) << "star " << i;
        EXPECT_GT(c.g, 150) << "star " << i;
        EXPECT_LT(c.b, 140) << "star " << i << " is gold, not the slot's blue";
    }
}

TEST_F(PlayDialogPicture, OutOfMovesDialog) {
    GameScene* scene = open(1, true);
    scene->setMovesLeft(0);
    scene->setGameOver(true);
    scene->showPlayOnLayer();
    seconds(1);
    const engine::Image img = shot("out-of-moves");
    ASSERT_FALSE(img.empty());
}

TEST_F(PlayDialogPicture, PauseScreenShowsTheGreyedLevelUnderTheDialog) {
    GameScene* scene = open(1, true);
    seconds(3);
    const engine::Image level = runner->capture();
    scene->onPause(nullptr);
    seconds(1);
    const engine::Image img = shot("pause");
    ASSERT_FALSE(img.empty());
    // A corner outside the panel: the level's own picture, greyed and dimmed, the right way up.
    for (engine::Vec2 at : {engine::Vec2(8, 8), engine::Vec2(8, 792), engine::Vec2(470, 150)}) {
        const Rgb before = pixel(level, at);
        const Rgb after = pixel(img, at);
        EXPECT_LT(after.r, before.r + 1) << at.x << "," << at.y;
        EXPECT_NEAR(after.r, before.r * 166 / 255 * 105 / 255, 12) << at.x << "," << at.y;
        EXPECT_NEAR(after.b, before.b * 166 / 255 * 105 / 255, 12) << at.x << "," << at.y;
    }
}

TEST_F(PlayDialogPicture, HelpSheet) {
    GameScene* scene = open(1, true);
    seconds(3);
    scene->doHelp(nullptr);
    seconds(0.5f);
    const engine::Image img = shot("help");
    ASSERT_FALSE(img.empty());
}

TEST_F(PlayDialogPicture, EveryPictureTheDialogsNameIsShipped) {
    engine::LogCapture log;
    GameScene* scene = open(1, true);
    scene->showWinLayer(3);
    seconds(4);
    scene->showPlayOnLayer();
    scene->doHelp(nullptr);
    seconds(1);
    scene->onPause(nullptr);
    seconds(1);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
        EXPECT_EQ(line.find("unknown sprite frame"), std::string::npos) << line;
        EXPECT_EQ(line.find("broken"), std::string::npos) << line;
    }
}

}  // namespace
