// The whole loop, headless and drawn: launch -> main menu -> map -> start dialog -> level
// -> win -> map (unlock animation, the next level's start dialog), and a lost level back
// to the map with a life spent. Every screen is drawn by the software renderer; with
// FF_SHOT_DIR set, each one is written there as a PNG to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/GameApp.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Renderer.h"
#include "game/meta/MetaFixture.h"
#include "meta/LevelSprite.h"
#include "meta/PlayLayer.h"
#include "play/GameScene.h"
#include "play/PlayOnLayer.h"
#include "play/TutorialLayer.h"
#include "play/WinLayer.h"
#include "support/BoardRest.h"
#include "support/Pictures.h"

using engine::Vec2;
using metatest::MetaTest;

namespace {

// Plays the game from outside, with taps, drags and stepped frames on a 480 x 800 screen. Two
// tests launch a real GameApp and walk from menu to map to level and back; the last one opens the
// map directly and leaves app empty. Each change of screen replaces the scene, so the tests step
// some frames and then fetch the map, dialog or level anew instead of keeping old pointers.
// playToTheEnd makes the moves of a level, and shot checks and keeps a picture at each stop.
class AppWholeLoop : public MetaTest {
protected:
    void SetUp() override { start(480, 800, true); }
    // The app is destroyed while the base fixture is still up, and only then is the fixture taken
    // down. reset() does nothing for a test that made no app.
    void TearDown() override {
        app.reset();
        MetaTest::TearDown();
    }

    // Draws the screen and checks that it is a picture, not an empty or flat frame.
    void shot(const std::string& name) {
        engine::Director::shared().drawScene();
        const engine::Image image = runner->capture();
        // A fatal failure in a helper ends only the helper: the calling test carries on with its
        // next line. The same holds for the assertions in playToTheEnd.
        ASSERT_FALSE(image.empty()) << name;
        std::set<uint32_t> colours;
        // Samples one pixel in 97 and stops early at 64 distinct colours. A 480 x 800 picture has
        // 384000 pixels and gives at most 3959 samples. Since 97 does not divide 480, the sampled
        // columns shift from one line to the next. The fourth byte of each pixel is left out, so
        // it cannot add a colour.
        for (size_t i = 0; i + 3 < image.pixels.size() && colours.size() < 64; i += 4 * 97)
            colours.insert(image.pixels[i] | image.pixels[i + 1] << 8 | image.pixels[i + 2] << 16);
        EXPECT_GE(colours.size(), 16u) << name << " looks flat";
        testpictures::keepPicture(*runner, name);
    }
    // A node's position is relative to its parent, so the parent does the conversion. Without a
    // parent the position is returned as it is.
    static Vec2 worldOf(const engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    // Null when the map is not the running scene or no dialog is up. The dialog is looked up on
    // each call, so test for null before passing it to playButtonOf, which dereferences it.
    PlayLayer* startDialog() {
        LevelScene* map = running<LevelScene>();
        return map ? dynamic_cast<PlayLayer*>(map->getChildByTag(LevelScene::kPlayLayerTag)) : nullptr;
    }
    engine::Node* playButtonOf(PlayLayer* dialog) { return dialog->getMenu()->getChildByTag(PlayLayer::kPlayTag); }

    // Taps the tutorial away, if one is up.
    void dismissTutorial(GameScene* scene) {
        // Looks before each tap, so a scene without a tutorial gets no stray tap. Ten taps is the
        // limit, which keeps a layer that will not close from hanging the test.
        for (int i = 0; i < 10; ++i) {
            bool up = false;
            for (engine::Node* c : scene->getChildren()) up |= dynamic_cast<TutorialLayer*>(c) != nullptr;
            if (!up) return;
            runner->tap(Vec2(240, 60));
            runner->step(5);
        }
    }

    // Swaps that line up three, through real drags, until the level ends.
    void playToTheEnd(GameScene* scene) {
        GameLayer* board = scene->getGameLayer();
        for (int swaps = 0; swaps < 80 && !scene->getGameOver() && !scene->getBonusPhase(); ++swaps) {
            // A drag is made only once the board has settled, no target is in flight and input is
            // open; 1800 frames without that state fail the helper.
            ASSERT_TRUE(runner->stepUntil(
                [&] { return boardrest::quiet(board) && !scene->hasFlyingTarget() && !scene->getInputBlocked(); },
                1800));
            runner->step();
            // The level may have ended during the wait, after the loop condition was tested, so it
            // is tested again before a drag is made.
            if (scene->getGameOver() || scene->getBonusPhase()) break;
            dismissTutorial(scene);
            // Listed afresh for each swap because the last one changed the board. Legal swaps may
            // include some that line up nothing, so the first with makesLine is taken.
            const std::vector<boardrest::Swap> all = boardrest::legalSwaps(board);
            auto pick = std::find_if(all.begin(), all.end(), [](const boardrest::Swap& s) { return s.makesLine; });
            ASSERT_NE(pick, all.end()) << "no swap lines up three";
            auto at = [&](int row, int col) { return board->convertToWorldSpace(board->positionOfItem(row, col)); };
            runner->drag(at(pick->row, pick->col), at(pick->row2, pick->col2), 3);
        }
    }

    std::unique_ptr<GameApp> app;
};

}  // namespace

TEST_F(AppWholeLoop, FromLaunchToAWonLevelAndBackToTheMapWithTheNextLevelsStartDialog) {
    user()->SetLastUseLifeTime(now());
    app = std::make_unique<GameApp>();
    ASSERT_TRUE(app->run());
    runner->step();
    MainScene* menu = running<MainScene>();
    ASSERT_NE(menu, nullptr) << "launch opens the main menu";
    shot("1-main-menu");

    // The centre of the 480 x 800 screen.
    runner->tap(Vec2(240, 400));  // play
    runner->step(30);
    LevelScene* map = running<LevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(UserData::currentLevel, 0);
    EXPECT_EQ(map->getMarker()->getPosition(), map->getMarkerPoint());
    shot("2-level-map");

    runner->tap(worldOf(map->getLevelNode(1)->getItem()));
    runner->step(60);
    PlayLayer* dialog = startDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLevel(), 1);
    shot("3-start-dialog");

    runner->tap(worldOf(playButtonOf(dialog)));
    runner->step(60);
    GameScene* scene = GameScene::runningGameScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(UserData::currentLevel, 1);
    runner->step(150);  // the opening banner, and the tutorial of level 1 if the script has one
    shot("4-level");
    dismissTutorial(scene);

    playToTheEnd(scene);
    ASSERT_TRUE(runner->stepUntil([&] { return scene->snapshot().winLayer != nullptr; }, 60 * 60));
    runner->step(60 * 4);  // the stars pop and the buttons show
    shot("5-win-dialog");
    EXPECT_GE(user()->GetLevelStarNum(1), 1);
    EXPECT_EQ(user()->GetUnlockLevel(), 2);
    // The default given here is the opposite of the expected value, false now and true after the
    // return to the map. A missing key therefore fails both checks: the win must store true and
    // the map must store false.
    EXPECT_TRUE(store().getBoolForKey(UserData::kUnlockNewLevelKey, false));

    runner->tap(worldOf(scene->snapshot().winLayer->getNextButton()));
    runner->step(60);
    map = running<LevelScene>();
    ASSERT_NE(map, nullptr) << "next leads to the map";
    EXPECT_FALSE(store().getBoolForKey(UserData::kUnlockNewLevelKey, true)) << "the unlock animation played";
    EXPECT_EQ(UserData::currentLevel, 2);
    shot("6-map-unlock-animation");
    // The picture above is taken 60 frames after the tap; the dialog is looked for only after 90
    // more, when the marker must also have arrived at its point.
    runner->step(90);
    dialog = startDialog();
    ASSERT_NE(dialog, nullptr) << "the map offers the next level";
    EXPECT_EQ(dialog->getLevel(), 2);
    EXPECT_EQ(map->getMarker()->getPosition(), map->getMarkerPoint());
    EXPECT_TRUE(map->getLevelNode(2)->isUnlocked());
    EXPECT_NE(map->getLevelNode(1)->getStars(), nullptr);
    EXPECT_EQ(user()->GetUserLives(), 5);
    shot("7-next-start-dialog");
}

TEST_F(AppWholeLoop, ALostLevelGoesBackToTheMapWithALifeSpent) {
    user()->SetUnlockLevel(25);  // lives are counted past level 20
    user()->SetLastUseLifeTime(now());
    app = std::make_unique<GameApp>();
    ASSERT_TRUE(app->run());
    runner->step();
    runner->tap(Vec2(240, 400));
    runner->step(30);
    LevelScene* map = running<LevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLivesLabel()->getString(), "5");
    runner->tap(worldOf(map->getLevelNode(25)->getItem()));
    runner->step(60);
    ASSERT_NE(startDialog(), nullptr);
    runner->tap(worldOf(playButtonOf(startDialog())));
    runner->step(60);
    GameScene* scene = GameScene::runningGameScene();
    ASSERT_NE(scene, nullptr);
    runner->step(150);
    dismissTutorial(scene);
    // With one move left, the first swap uses up the level's moves.
    scene->setMovesLeft(1);
    playToTheEnd(scene);
    // Waits for either outcome, so an unexpected win ends the wait at once and is reported by the
    // next assertion instead of as a timeout.
    ASSERT_TRUE(
        runner->stepUntil([&] { return scene->snapshot().playOnLayer != nullptr || scene->snapshot().winLayer; }, 600));
    ASSERT_NE(scene->snapshot().playOnLayer, nullptr) << "one move does not win level 25";
    runner->step(60);
    runner->tap(worldOf(scene->snapshot().playOnLayer->getEndGameButton()));
    runner->step(60);
    map = running<LevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(user()->GetUserLives(), 4);
    EXPECT_EQ(map->getLivesLabel()->getString(), "4");
    // The countdown is expected as soon as a life is gone, here at 4 of the 5 seen before the
    // level.
    EXPECT_TRUE(map->getLivesCountdown()->isVisible());
    ASSERT_NE(startDialog(), nullptr);
    EXPECT_EQ(startDialog()->getLevel(), 25) << "the same level is offered again";
    shot("8-map-after-a-loss");
}

TEST_F(AppWholeLoop, TheMapsPromptsAndDialogsAreDrawn) {
    // Right after winning level 11 with an hour and a half online: the unlock animation,
    // the rating prompt, and the online reward waiting.
    user()->SetUnlockLevel(11);
    user()->SetUserLives(2);
    user()->SetLastUseLifeTime(now() - 500);
    // Sets by hand the key that a won level leaves behind. This and the values around it are in
    // place before openMap, so the map finds them when it opens.
    store().setBoolForKey(UserData::kUnlockNewLevelKey, true);
    OnlineReward::times = 3600 + 1800 + 25;
    UserData::currentLevel = 10;
    LevelScene* map = openMap();
    runner->step(120);
    ASSERT_NE(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
    shot("9-map-rating-prompt");
    map->closeFiveStar(nullptr);
    runner->step(60);
    // The start dialog may or may not have followed the prompt. The unchecked cast relies on
    // kPlayLayerTag being used for a PlayLayer alone.
    if (auto* dialog = map->getChildByTag(LevelScene::kPlayLayerTag)) static_cast<PlayLayer*>(dialog)->onClose(nullptr);
    runner->step(60);
    EXPECT_TRUE(map->getRewardGlowTop()->isVisible());
    shot("10-map-reward-waiting");
    // The handlers are called directly with no sender, so this part does not depend on where the
    // buttons lie.
    map->GetOnlineReward(nullptr);
    runner->step(90);
    shot("11-online-reward-dialog");
    map->GetReward(nullptr);
    runner->step(10);
    shot("12-online-reward-collected");
}
