// The win dialog: its stars pop one after another, its buttons show when they are done,
// and the buttons lead on to the next level or back.
#include "DialogFixture.h"

#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "play/WinLayer.h"

using engine::Director;

namespace {

// Each test opens a level, marks the game as over and raises the win dialog directly with a chosen
// star count, so no level has to be played through. Game time is then stepped past the star pops
// and the showing of the buttons, with presses held back until the buttons are up. What a press
// leads to is read from the current level, the scene stack, the running map and the sounds heard.
class PlayWinLayer : public DialogTest {
protected:
    // The dialog is taken from a snapshot made right after it is raised, with no frame stepped in
    // between, so callers get it at the very start of its animation.
    WinLayer* win(int level, int stars) {
        scene = open(level);
        scene->setGameOver(true);
        scene->showWinLayer(stars);
        return scene->snapshot().winLayer;
    }
    GameScene* scene = nullptr;
};

class PlayWinStars : public PlayWinLayer, public ::testing::WithParamInterface<int> {};

TEST_P(PlayWinStars, StarsPopFromTheFirstAndTheButtonsFollowThem) {
    const int stars = GetParam();
    WinLayer* dialog = win(5, stars);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), GameScene::kWinLayerZ);
    EXPECT_EQ(dialog->getTouchPriority(), -400);
    EXPECT_EQ(dialog->getMenu()->getTouchPriority(), -410);
    EXPECT_FLOAT_EQ(dialog->getPositionY(), Director::shared().getVisibleSize().height);
    EXPECT_TRUE(sentEvent("win_level/win_level/5"));

    // The pop starts at 0.8 s; the buttons show 0.7 s per star + 0.2 s after that.
    const int buttonsAt = 48 + static_cast<int>((0.7f * stars + 0.2f) * 60 + 0.5f);
    // For 3 stars buttonsAt is 48 + 138 = 186 frames, for none 48 + 12 = 60. The checks fall two
    // frames before that moment and one frame after it, which leaves room for rounding in the
    // timers.
    runner->step(buttonsAt - 2);
    EXPECT_FALSE(dialog->getNextButton()->isVisible()) << stars << " stars";
    EXPECT_FALSE(dialog->getMainButton()->isEnabled());
    runner->step(3);
    EXPECT_TRUE(dialog->getNextButton()->isVisible()) << stars << " stars";
    EXPECT_TRUE(dialog->getMainButton()->isEnabled());
    EXPECT_FLOAT_EQ(dialog->getPositionY(), 0);

    for (int i = 0; i < 3; ++i) {
        engine::Sprite* star = dialog->getLitStar(i);
        ASSERT_NE(star, nullptr);
        if (i < stars) {
            EXPECT_EQ(star->getOpacity(), 255) << "star " << i;
            EXPECT_NEAR(star->getScale(), 1.0f, 1e-4) << "star " << i;
        } else {
            EXPECT_EQ(star->getOpacity(), 0) << "star " << i;
            EXPECT_FLOAT_EQ(star->getScale(), 2.0f) << "star " << i;
        }
    }
    EXPECT_EQ(heard("pop_star"), stars);
    EXPECT_EQ(heard("win"), 1);

    // One frame after the buttons show, no interstitial has been asked for yet; exactly one must
    // follow within the next 0.35 s.
    EXPECT_TRUE(host->interstitials().empty());
    seconds(0.35f);
    EXPECT_EQ(host->interstitials(), std::vector<std::string>{"win"});
}

INSTANTIATE_TEST_SUITE_P(Stars, PlayWinStars, ::testing::Values(0, 1, 2, 3));

TEST_F(PlayWinLayer, ThreeStarsShowTheButtonsTwoPointThreeSecondsAfterThePopStarts) {
    WinLayer* dialog = win(1, 3);
    // The buttons are due at 3.1 s in all, so the two checks at 3.05 s and 3.15 s stand on either
    // side of it.
    seconds(0.8f + 2.3f - 0.05f);
    EXPECT_FALSE(dialog->getNextButton()->isVisible());
    seconds(0.1f);
    EXPECT_TRUE(dialog->getNextButton()->isVisible());
}

struct NextCase {
    int played, next;
};

class PlayWinNext : public PlayWinLayer, public ::testing::WithParamInterface<NextCase> {};

TEST_P(PlayWinNext, NextLeadsToTheFollowingLevelAndAfterTheLastToTheFirst) {
    const NextCase c = GetParam();
    WinLayer* dialog = win(c.played, 2);
    seconds(3);
    press(dialog->getNextButton());
    EXPECT_EQ(heard("btn_click"), 1);
    EXPECT_EQ(UserData::currentLevel, c.played) << "the level moves on only once the dialog is up again";
    seconds(0.55f);
    EXPECT_EQ(UserData::currentLevel, c.next);
    seconds(0.3f);
    ASSERT_NE(runningMap(), nullptr);
    EXPECT_EQ(Director::shared().sceneStackSize(), 1);
    seconds(1.6f);  // the map offers the next level's start dialog
    ASSERT_NE(startDialogOnMap(), nullptr);
    EXPECT_EQ(startDialogOnMap()->getLevel(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayWinNext, ::testing::Values(NextCase{5, 6}, NextCase{229, 230}, NextCase{230, 1}));

TEST_F(PlayWinLayer, TheMapButtonLeavesTheLevelWithoutMovingOn) {
    WinLayer* dialog = win(7, 1);
    seconds(2);
    press(dialog->getMainButton());
    press(dialog->getNextButton());  // a second press while it leaves changes nothing
    seconds(1);
    EXPECT_EQ(UserData::currentLevel, 7);
    EXPECT_EQ(heard("btn_click"), 1);
    ASSERT_NE(runningMap(), nullptr);
    seconds(2);
    // By now 3 s have passed since the press, longer than the 2.45 s after which the next button's
    // route has its start dialog up, so a dialog that was merely late would be caught here.
    EXPECT_EQ(startDialogOnMap(), nullptr);
}

TEST_F(PlayWinLayer, TouchesOutsideTheButtonsDoNothing) {
    WinLayer* dialog = win(2, 3);
    seconds(3.5f);
    const engine::Size visible = Director::shared().getVisibleSize();
    for (engine::Vec2 at : {engine::Vec2(20, 20), engine::Vec2(visible.width / 2, visible.height / 2),
                            engine::Vec2(visible.width - 20, visible.height - 20)})
        runner->tap(at);
    seconds(1);
    EXPECT_EQ(scene->snapshot().winLayer, dialog);
    EXPECT_EQ(heard("btn_click"), 0);
    EXPECT_EQ(Director::shared().sceneStackSize(), 1);
}

}  // namespace
