// Pausing: the pause button and the Back key cover the level with a pause screen in a
// scene of its own; resume brings the same level back, quit and replay leave it, and none
// of them gives back the life the level's first swap took. The help sheet lies over the
// running level. The Back key does nothing once the level has ended.
#include "DialogFixture.h"

#include "engine/audio/Audio.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "play/HelpLayer.h"
#include "play/PauseLayer.h"
#include "play/PlayOnLayer.h"
#include "play/PropsSprite.h"
#include "play/WinLayer.h"

using engine::AudioEvent;
using engine::Director;

namespace {

// Adds the pause screen to the dialog fixture: finding it and its buttons, and bringing a level
// into the paused state most tests start from.
class PlayPause : public DialogTest {
protected:
    // The pause dialog on the running pause screen, or null.
    static PauseLayer* pauseLayer() {
        // The pause dialog is looked up on the running scene, so a pause screen lying lower in the
        // stack does not count. Another node under the same tag gives null through the cast.
        engine::Scene* running = Director::shared().getRunningScene();
        return running ? dynamic_cast<PauseLayer*>(running->getChildByTag(PauseLayer::kLayerTag)) : nullptr;
    }
    engine::MenuItem* pauseButton(GameScene* scene) {
        // Takes the first child of the menu, so the pause button has to stay the first item in it.
        return dynamic_cast<engine::MenuItem*>(scene->snapshot().pauseMenu->getChildren().front());
    }
    // A point on the first booster button.
    engine::Vec2 boosterPoint(GameScene* scene) {
        // The button is found by asking the scene which booster lies under each point of a grid
        // with steps of 2, so no position is written down here.
        PropsSprite* button = scene->getPropsButton(1);
        for (float y = 0; y < 260; y += 2)
            for (float x = 0; x < 480; x += 2)
                if (button && scene->fruitOfPoint(engine::Vec2(x, y)) == button) return engine::Vec2(x, y);
        // Marks the test as failed without stopping it; the caller goes on with the point returned
        // below.
        ADD_FAILURE() << "no point reaches the first booster";
        return engine::Vec2();
    }
    engine::MenuItem* pauseItem(int tag) {
        // Uses the pause dialog without a null check, so it may only be called while the pause
        // screen is up.
        return dynamic_cast<engine::MenuItem*>(pauseLayer()->getMenu()->getChildByTag(tag));
    }
    // The level with its life spent by a first swap, then paused through its button.
    GameScene* playAndPause(int level) {
        GameScene* scene = open(level);
        UserData* user = UserData::sharedUserData();
        user->SetUnlockLevel(30);
        // The lives are set after the level has been opened and before the swap, so the drop from
        // 5 to 4 can only come from the swap.
        user->SetUserLives(5);
        spendTheLifeWithASwap(scene);
        EXPECT_EQ(user->GetUserLives(), 4);
        press(pauseButton(scene));
        // About 18 frames for the pause screen to take the stage before it is looked up.
        seconds(0.3f);
        EXPECT_NE(pauseLayer(), nullptr);
        return scene;
    }
};

TEST_F(PlayPause, ThePauseButtonCoversTheLevelWithAStillPicture) {
    GameScene* scene = playAndPause(9);
    // The pause screen is pushed over the level, not put in its place, and this is what lets
    // resume return to the same scene object.
    EXPECT_EQ(Director::shared().sceneStackSize(), 2);
    EXPECT_FALSE(scene->isRunning()) << "the level left the stage: its timers and actions wait";
    EXPECT_EQ(runner->audio().count(AudioEvent::Kind::PauseMusic), 1);
    EXPECT_FALSE(runner->audio().isBackgroundMusicPlaying());
    EXPECT_EQ(host->interstitials(), std::vector<std::string>{"pause"});

    engine::Scene* screen = Director::shared().getRunningScene();
    auto* still = dynamic_cast<engine::Sprite*>(screen->getChildByTag(PauseLayer::kSnapshotTag));
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->isFlipY());
    // 166 of 255 is about 0.65, so the picture is shown at some two thirds of its brightness.
    EXPECT_EQ(still->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(still->getPosition(), engine::Vec2(240, 400));
    EXPECT_EQ(pauseLayer()->getMenu()->getTouchPriority(), -410);

    const int moves = scene->getMovesLeft();
    // Ten seconds on the pause screen must leave the level's move count as it was.
    seconds(10);
    EXPECT_EQ(scene->getMovesLeft(), moves);
}

TEST_F(PlayPause, ResumeBringsTheSameLevelBackAndKeepsTheLifeSpent) {
    GameScene* scene = playAndPause(9);
    press(pauseItem(PauseLayer::kResumeTag));
    seconds(0.6f);
    EXPECT_EQ(GameScene::runningGameScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(Director::shared().sceneStackSize(), 1);
    EXPECT_TRUE(runner->audio().isBackgroundMusicPlaying());
    // Neither given back, which would make it 5, nor taken a second time, which would make it 3.
    EXPECT_EQ(UserData::sharedUserData()->GetUserLives(), 4);

    // Play goes on: the board still takes touches through the scene.
    FruitSprite* piece = scene->getGameLayer()->fruitAt(3, 3);
    // The piece has to exist before it can be pressed. A selection afterwards shows that the touch
    // went all the way through the scene to the board again.
    ASSERT_NE(piece, nullptr);
    press(piece);
    EXPECT_NE(scene->getGameLayer()->getSelected(), nullptr);
}

// The ways to leave the pause; the first two go to the map and the Back key returns to the level.
enum class Way { Quit, Replay, BackKey };

class PlayPauseWayOut : public PlayPause, public ::testing::WithParamInterface<Way> {};

TEST_P(PlayPauseWayOut, NoWayOutOfThePauseGivesTheLifeBackOrCountsALoss) {
    const Way way = GetParam();
    // Level 12 is the one that the loss counters, the event name and the start dialog are checked
    // against below.
    GameScene* scene = playAndPause(12);
    switch (way) {
    case Way::Quit: press(pauseItem(PauseLayer::kQuitTag)); break;
    case Way::Replay: press(pauseItem(PauseLayer::kReplayTag)); break;
    case Way::BackKey: runner->pressBack(); break;
    }
    seconds(1);
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(user->GetUserLives(), 4);
    // A loss would show in three places, two counters and an event, so all three are checked.
    EXPECT_EQ(user->GetLevelLoseCount(12), 0);
    EXPECT_EQ(user->getLevelLostTimes(12), 0);
    EXPECT_FALSE(sentEvent("fail_level/fail_level/12"));
    // Holds for every way out: quit and replay must also clear the paused level from under the
    // pause screen, or two scenes would remain.
    EXPECT_EQ(Director::shared().sceneStackSize(), 1);
    EXPECT_EQ(UserData::currentLevel, 12);
    if (way == Way::BackKey) {
        // The pointer is compared, so a newly built scene of the same level would not pass.
        EXPECT_EQ(GameScene::runningGameScene(), scene);
    } else {
        // Quit shows the map; replay shows it with the same level's start dialog.
        ASSERT_NE(runningMap(), nullptr);
        PlayLayer* offer = startDialogOnMap();
        // Both ways end on the map, and the start dialog is what sets them apart: replay must
        // bring it up and quit must not.
        EXPECT_EQ(offer != nullptr, way == Way::Replay);
        if (offer) EXPECT_EQ(offer->getLevel(), 12);
    }
    EXPECT_TRUE(runner->audio().isBackgroundMusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(Ways, PlayPauseWayOut, ::testing::Values(Way::Quit, Way::Replay, Way::BackKey));

TEST_F(PlayPause, TheBackKeyOnThePauseResumesAtOnce) {
    GameScene* scene = playAndPause(3);
    runner->pressBack();
    runner->pressBack();  // a second press before the pop changes nothing more
    // A single frame is enough after the Back key, while the tests that press the resume button
    // allow 0.6 s.
    runner->step();
    EXPECT_EQ(Director::shared().sceneStackSize(), 1);
    EXPECT_EQ(GameScene::runningGameScene(), scene);
    EXPECT_TRUE(scene->isRunning());
}

TEST_F(PlayPause, MusicSwitchedOffStaysPausedAfterResumeAndOnResumesIt) {
    // Each round opens and pauses a level again. The first leaves the music off, the second
    // switches it off and on again before resuming.
    for (bool musicOn : {false, true}) {
        playAndPause(2);
        engine::MenuItemToggle* music = pauseLayer()->getMusicToggle();
        // Index 0 is the "on" side of the switch, as the first press turns the stored flag to
        // false.
        ASSERT_EQ(music->getSelectedIndex(), 0u);
        press(music);
        EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn());
        if (musicOn) {
            press(music);
            EXPECT_TRUE(UserData::sharedUserData()->GetIsMusicOn());
        }
        press(pauseItem(PauseLayer::kResumeTag));
        seconds(0.6f);
        ASSERT_EQ(Director::shared().sceneStackSize(), 1);
        // Resuming follows the stored flag: the music must stay silent in the first round and play
        // in the second.
        EXPECT_EQ(runner->audio().isBackgroundMusicPlaying(), musicOn) << "music switched " << musicOn;
    }
}

TEST_F(PlayPause, TheSoundSwitchStoresItsFlag) {
    playAndPause(2);
    engine::MenuItemToggle* sound = pauseLayer()->getSoundToggle();
    press(sound);
    EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn());
    // The button's picture and the stored flag have to change together: index 1 goes with sound
    // off.
    EXPECT_EQ(sound->getSelectedIndex(), 1u);
    press(sound);
    EXPECT_TRUE(UserData::sharedUserData()->GetIsSoundOn());
}

TEST_F(PlayPause, TheBackKeyPausesWhilePlayingAndDoesNothingOnceTheLevelIsOver) {
    GameScene* scene = open(4);
    runner->pressBack();
    seconds(0.3f);
    ASSERT_NE(pauseLayer(), nullptr);
    // The first Back pauses and the second resumes, so the level is running again when it is
    // marked as over.
    runner->pressBack();
    runner->step();
    ASSERT_EQ(GameScene::runningGameScene(), scene);

    scene->setGameOver(true);
    runner->pressBack();
    seconds(0.5f);
    EXPECT_EQ(Director::shared().sceneStackSize(), 1);
    EXPECT_EQ(GameScene::runningGameScene(), scene);
    // Still the one pause from the start of the test. A pause that had opened and closed again
    // after the level's end would have raised this to 2.
    EXPECT_EQ(runner->audio().count(AudioEvent::Kind::PauseMusic), 1);
}

TEST_F(PlayPause, TheBackKeyNeverPausesOverTheWinOrOutOfMovesDialog) {
    for (int dialog = 0; dialog < 2; ++dialog) {
        GameScene* scene = open(4);
        // Round 0 raises the win dialog and round 1 the out-of-moves dialog, each on a newly
        // opened level.
        if (dialog == 0) scene->showWinLayer(2);
        else scene->showPlayOnLayer();
        // Pressed with no frame in between, so the key must be refused from the moment the dialog
        // is shown.
        runner->pressBack();
        seconds(0.5f);
        EXPECT_EQ(Director::shared().sceneStackSize(), 1) << "dialog " << dialog;
    }
}

TEST_F(PlayPause, ThePauseButtonStillWorksWhileTheLastCoinsFlyIn) {
    GameScene* scene = open(4);
    // The same flag that makes the Back key do nothing does not stop the button: only the key
    // looks at the level's end.
    scene->setGameOver(true);
    press(pauseButton(scene));
    seconds(0.3f);
    EXPECT_NE(pauseLayer(), nullptr);
}

TEST_F(PlayPause, TheHelpSheetLiesOverTheRunningLevelUntilClosed) {
    GameScene* scene = open(5);
    scene->doHelp(nullptr);
    HelpLayer* help = scene->snapshot().helpLayer;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getZOrder(), GameScene::kHelpLayerZ);
    // The sheet's menu comes before the sheet itself in touch order, -410 against -400. If the
    // sheet were served first it would claim the touches meant for its close button.
    EXPECT_EQ(help->getTouchPriority(), -400);
    EXPECT_EQ(help->getMenu()->getTouchPriority(), -410);
    runner->step();
    EXPECT_EQ(heard("level_play"), 1);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_TRUE(scene->getGameLayer()->isScheduled("tipsTimer")) << "the hints keep running under the sheet";

    press(help->getMenu()->getChildByTag(HelpLayer::kCloseTag));
    // At 0.4 s the sheet is still known to the scene, and at 0.7 s in all it must be gone. The two
    // waits bracket the end of its way out.
    seconds(0.4f);
    EXPECT_EQ(scene->snapshot().helpLayer, help) << "it leaves upwards first";
    seconds(0.3f);
    EXPECT_EQ(scene->snapshot().helpLayer, nullptr);
}

TEST_F(PlayPause, TheBackKeyClosesAnOpenHelpSheetInsteadOfPausingOverIt) {
    GameScene* scene = open(5);
    scene->doHelp(nullptr);
    ASSERT_NE(scene->snapshot().helpLayer, nullptr);
    runner->pressBack();
    // Longer than the 0.7 s the close button's test allows for the sheet to leave.
    seconds(0.8f);
    EXPECT_EQ(Director::shared().sceneStackSize(), 1) << "no pause screen over the sheet";
    EXPECT_EQ(scene->snapshot().helpLayer, nullptr) << "the sheet has closed";
    runner->pressBack();
    seconds(0.3f);
    EXPECT_NE(pauseLayer(), nullptr) << "with the sheet gone the Back key pauses again";
}

TEST_F(PlayPause, TheBackKeyClosesTheLevelsCoinShopInsteadOfPausingOverIt) {
    GameScene* scene = open(5);
    seconds(3);  // past the opening banner
    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    // Checked without a frame in between: the scene adds the shop while the notification is being
    // posted.
    ASSERT_NE(scene->getChildByTag(GameScene::kShopTag), nullptr);
    seconds(1);  // the shop has slid in
    runner->pressBack();
    seconds(1);
    EXPECT_EQ(Director::shared().sceneStackSize(), 1) << "no pause screen over the shop";
    // The shop and its dimming are separate children of the scene, so each has to be removed.
    EXPECT_EQ(scene->getChildByTag(GameScene::kShopTag), nullptr) << "the shop has closed";
    EXPECT_EQ(scene->getChildByTag(GameScene::kShopDimTag), nullptr) << "and its dimming with it";
    runner->pressBack();
    seconds(0.3f);
    EXPECT_NE(pauseLayer(), nullptr) << "with the shop gone the Back key pauses again";
}

TEST_F(PlayPause, TheBackKeyLeavesTheOutOfMovesDialogAloneAfterAHostRewardClearedGameOver) {
    GameScene* scene = open(4);
    scene->setGameOver(true);
    scene->showPlayOnLayer();
    seconds(1);
    scene->addmoves();  // the host's reward: three moves, the dialog stays
    // With the flag cleared, game over can no longer be what holds the Back key off. The open
    // dialog has to do that by itself, and this test covers just that state.
    ASSERT_FALSE(scene->getGameOver());
    ASSERT_NE(scene->snapshot().playOnLayer, nullptr);
    runner->pressBack();
    seconds(0.5f);
    EXPECT_EQ(Director::shared().sceneStackSize(), 1) << "its own buttons decide";
    EXPECT_NE(scene->snapshot().playOnLayer, nullptr);
}

// Each dialog claims the touches that would reach the board and the buttons under it.
enum class Dialog { Win, PlayOn, Help };

class PlayDialogSwallows : public PlayPause, public ::testing::WithParamInterface<Dialog> {};

TEST_P(PlayDialogSwallows, NoTouchReachesTheBoardTheBoostersOrThePauseButtonWhileADialogIsUp) {
    // The profile gets three each of items 2 to 5 so that a booster can be picked up; without
    // stock the later checks might pass for the wrong reason.
    GameScene* scene = open(6, false, [](UserData* user) {
        user->SetUnlockLevel(20);
        user->SetUserGold(5000);
        for (int item = 2; item <= 5; ++item) {
            user->SetPropCnt(item, 3);
            user->SetIsGivedTool(item, 2);
        }
    });
    // Past the 2 s opening banner, during which the board takes no touches.
    seconds(2.5f);
    GameLayer* board = scene->getGameLayer();
    FruitSprite* piece = board->fruitAt(4, 4);
    ASSERT_NE(piece, nullptr);
    // Without a dialog the same tap selects the piece and a touch on a booster picks it up.
    press(piece);
    ASSERT_NE(board->getSelected(), nullptr);
    // A second tap on the same piece drops the selection, so any selection found later must come
    // from a touch made under the dialog.
    press(piece);
    ASSERT_EQ(board->getSelected(), nullptr);
    const engine::Vec2 booster = boosterPoint(scene);
    runner->touchDown(booster);
    ASSERT_NE(scene->getSelectedProp(), nullptr);
    // Cancelling puts the booster back without using it, which leaves nothing picked up before the
    // dialog opens.
    runner->touchCancel(booster);
    ASSERT_EQ(scene->getSelectedProp(), nullptr);

    switch (GetParam()) {
    case Dialog::Win: scene->showWinLayer(1); break;
    case Dialog::PlayOn: scene->showPlayOnLayer(); break;
    case Dialog::Help: scene->doHelp(nullptr); break;
    }
    // Gives the dialog time to finish coming in before the same three touches are tried again.
    seconds(3);
    press(piece);
    EXPECT_EQ(board->getSelected(), nullptr);
    EXPECT_FALSE(scene->snapshot().forwardingToBoard);
    runner->touchDown(booster);
    EXPECT_EQ(scene->getSelectedProp(), nullptr);
    // A booster that was picked up would also have an icon under the finger, so both the choice
    // and the icon must be missing.
    EXPECT_EQ(scene->getDragIcon(), nullptr);
    runner->touchUp(booster);
    press(pauseButton(scene));
    seconds(0.3f);
    EXPECT_EQ(pauseLayer(), nullptr);
    // One scene on the stack confirms that the press on the pause button pushed nothing over the
    // level.
    EXPECT_EQ(Director::shared().sceneStackSize(), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PlayDialogSwallows, ::testing::Values(Dialog::Win, Dialog::PlayOn, Dialog::Help));

}  // namespace
