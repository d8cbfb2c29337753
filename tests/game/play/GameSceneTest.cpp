// The game scene of a shipped level: how it is built and laid out, how it counts
// moves, and which touches it passes to the board.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "host/HostServices.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "support/BoardRest.h"
#include "support/GameReset.h"
#include "support/RecordingHostServices.h"
#include "ui/SoundController.h"

using engine::AudioEvent;
using engine::Director;
using engine::Vec2;

namespace {

// Counts the touches that reach it behind the scene's receiver.
class TouchProbe : public engine::TouchHandler {
public:
    // Claims each touch it is offered, so a count of zero can only mean that an earlier handler
    // took the touch first.
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Fixture that builds a fresh runner, profile and recording host in each open() call. A test may
// therefore call open() with its own level and window size, and a derived fixture can put its own
// values in place through beforeCreate().
class PlayGameScene : public ::testing::Test {
protected:
    void TearDown() override {
        // The runner goes first, while the singletons and the host services its scenes may use
        // still exist; only then are those reset and cleared.
        runner.reset();
        testsupport::resetGameSingletons();
        HostServices::setShared(nullptr);
    }

    // The game scene of `level` on a w x h window, after its first frame.
    GameScene* open(int level, int w = 480, int h = 800) {
        // The same order as in TearDown(), so a second open() in one test starts from nothing
        // instead of running beside the earlier scene.
        runner.reset();
        testsupport::resetGameSingletons();
        engine::HeadlessRunner::Options options;
        options.pixelWidth = w;
        options.pixelHeight = h;
        runner = std::make_unique<engine::HeadlessRunner>(options);
        host = std::make_shared<RecordingHostServices>();
        // The host has to be in place before the scene is built, because building it already sends
        // an event that a test below reads back.
        HostServices::setShared(host);
        UserData::sharedUserData();
        // GameScene::scene() takes no argument, so the level has to be set here before it is
        // called.
        UserData::currentLevel = level;
        // Runs after the reset and before the scene exists. Values written any earlier would be
        // lost, and values written later would miss what creation does with them.
        beforeCreate();
        Director::shared().runWithScene(GameScene::scene());
        runner->step();
        GameScene* scene = GameScene::runningGameScene();
        // An EXPECT does not end the function, so a caller can still get null here. Tests that
        // need a clear stop check the result again with an ASSERT.
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    virtual void beforeCreate() {}
    // The game scene once its opening banner has let go of input (2 s).
    GameScene* openPlaying(int level) {
        GameScene* scene = open(level);
        // Two seconds are about 120 frames at 60 a second, so the limit of 200 leaves room and
        // still ends the wait if input stays blocked.
        EXPECT_TRUE(runner->stepUntil([&] { return !scene->getInputBlocked(); }, 200));
        return scene;
    }

    float visibleHeight() const { return Director::shared().getVisibleSize().height; }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<RecordingHostServices> host;
};

TEST_F(PlayGameScene, SceneHoldsTheGameSceneUnderItsTag) {
    GameScene* scene = open(1);
    ASSERT_NE(scene, nullptr);
    // The literal pins the tag's value itself; a changed constant would fail here even if scene
    // and lookup still agreed with each other.
    EXPECT_EQ(scene->getTag(), 1233);
    EXPECT_EQ(Director::shared().getRunningScene()->getChildByTag(1233), scene);
    ASSERT_NE(scene->getGameLayer(), nullptr);
    EXPECT_EQ(scene->getGameLayer()->getParent(), scene);
    // The board holds its scene as a BoardScene. The cast turns the GameScene pointer into that
    // base type before the two addresses are compared.
    EXPECT_EQ(scene->getGameLayer()->snapshot().scene, static_cast<const BoardScene*>(scene));
}

TEST_F(PlayGameScene, EveryPictureAndTableTheSceneNeedsIsShipped) {
    // The capture has to stand before open(), since messages about files are expected while the
    // scene is being built and in its first frames.
    engine::LogCapture log;
    open(1);
    runner->step(5);
    // The words are looked for anywhere in a line, so any log message containing one of them fails
    // the test, whatever it is about. The line itself is printed to show which file was meant.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
        EXPECT_EQ(line.find("broken"), std::string::npos) << line;
        EXPECT_EQ(line.find("unreadable"), std::string::npos) << line;
    }
}

TEST_F(PlayGameScene, NoGameSceneIsFoundOnAnotherScreen) {
    open(1);
    // The lookup is made after one more frame, once the director has had a step in which to change
    // over to the empty scene.
    Director::shared().replaceScene(engine::Scene::create());
    runner->step();
    EXPECT_EQ(GameScene::runningGameScene(), nullptr);
}

// Leaves 9 level coins and a count of 5 behind before the scene is created. With both at other
// values than the expected ones, the test can tell a real reset from a value that was right
// already.
struct PlayCreationProbe : PlayGameScene {
    void beforeCreate() override {
        UserData::sharedUserData()->SetLevelGold(9);
        engine::SettingsStore::shared().setIntegerForKey("RE_TIMES", 5);
    }
};

TEST_F(PlayCreationProbe, CreationReportsTheLevelAndClearsTheLevelsCoins) {
    open(7);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelGold(), 0);
    // The stored 5 must become 1, not 6, so creation sets this key afresh instead of adding to it.
    // The default of 0 also makes a deleted key fail.
    EXPECT_EQ(engine::SettingsStore::shared().getIntegerForKey("RE_TIMES", 0), 1);
    // The whole list is compared, so a second event, or the same one sent twice, would fail as
    // well.
    EXPECT_EQ(host->events(), (std::vector<std::string>{"into_level/into_level/7"}));
}

TEST_F(PlayGameScene, EnteringTheStageStartsTheMusic) {
    open(1);
    EXPECT_EQ(runner->audio().count(AudioEvent::Kind::PreloadMusic, "sound/bg.mp3"), 1);
    EXPECT_EQ(runner->audio().count(AudioEvent::Kind::PlayMusic, "sound/bg.mp3"), 1);
    EXPECT_TRUE(runner->audio().isBackgroundMusicPlaying());
}

TEST_F(PlayGameScene, MovesStartFromTheLevelsTableWithTheProfilesExtraMoves) {
    GameScene* scene = open(1);
    const int moves = LevelData::SharedLevelData()->GetProbabilityDataByLevel(1).moves;
    // Guards the sum below: with a row of zero moves the comparison could pass without showing
    // that the table was read.
    ASSERT_GT(moves, 0);
    EXPECT_EQ(scene->getMovesLeft(), moves + UserData::sharedUserData()->getAddMoves());
    EXPECT_EQ(scene->snapshot().movesLabel->getString(), std::to_string(scene->getMovesLeft()));
    EXPECT_EQ(scene->snapshot().levelLabel->getString(), "1");
}

TEST_F(PlayGameScene, MoveCountsDownWithTheOldNumberSquashingAway) {
    GameScene* scene = open(1);
    scene->setMovesLeft(5);
    // Taken before Move(), so that the copy can be told from the bar's own children by the
    // difference of one.
    const int children = scene->snapshot().topBar->getChildrenCount();

    scene->Move();
    EXPECT_EQ(scene->getMovesLeft(), 4);
    EXPECT_EQ(scene->snapshot().movesLabel->getString(), "4");
    EXPECT_FLOAT_EQ(scene->snapshot().movesLabel->getScale(), 1.0f);
    // The copy of the old number lies over the label at twice its size.
    ASSERT_EQ(scene->snapshot().topBar->getChildrenCount(), children + 1);
    // The copy is the child added last, which is why it is looked for at the end of the list.
    // Another child added to the bar after it would break this lookup.
    auto* copy = dynamic_cast<engine::LabelAtlas*>(scene->snapshot().topBar->getChildren().back());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "5");
    EXPECT_FLOAT_EQ(copy->getScale(), 2.0f);
    EXPECT_EQ(copy->getPosition(), scene->snapshot().movesLabel->getPosition());

    runner->step(14);  // 0.2 s squash, then the copy goes
    EXPECT_EQ(scene->snapshot().topBar->getChildrenCount(), children);
    runner->step(12);  // 0.2 s wait and 0.2 s back to size
    // The label comes to rest at 0.9, not at the 1.0 it has right after Move(). By now 14 + 12 =
    // 26 frames have passed, about 0.43 s, just beyond the 0.4 s the wait and the growth end at.
    EXPECT_NEAR(scene->snapshot().movesLabel->getScale(), 0.9f, 1e-4);
}

TEST_F(PlayGameScene, MovesNeverGoBelowZero) {
    GameScene* scene = open(1);
    scene->setMovesLeft(1);
    // Three calls on one remaining move: the first takes 1 to 0 and the other two must leave it
    // there.
    scene->Move();
    scene->Move();
    scene->Move();
    EXPECT_EQ(scene->getMovesLeft(), 0);
    EXPECT_EQ(scene->snapshot().movesLabel->getString(), "0");
    // Half a second lets the label's actions run out, so a late change of the text would show up
    // too.
    runner->step(30);
    EXPECT_EQ(scene->snapshot().movesLabel->getString(), "0");
}

TEST_F(PlayGameScene, StalemateChecksOnlyWhileTheLevelPlaysOn) {
    GameScene* scene = open(1);
    struct Case {
        bool over, bonus, allowed;
    };
    for (Case c :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}, Case{true, true, false}}) {
        // Both flags are set in every round, so nothing carries over from the case before. Either
        // one alone is enough to stop the check.
        scene->setGameOver(c.over);
        scene->setBonusPhase(c.bonus);
        EXPECT_EQ(scene->isCheckStalemate(), c.allowed) << "over " << c.over << " bonus " << c.bonus;
    }
}

TEST_F(PlayGameScene, TopBarSpansTheScreenTopAndBottomBarIsAClearStrip) {
    GameScene* scene = open(1);
    const engine::Size visible = Director::shared().getVisibleSize();
    const engine::Sprite* top = scene->snapshot().topBar;
    // The bar's scale is the visible width over 480: a width of 480 gives 1, and 720 would give
    // 1.5.
    EXPECT_FLOAT_EQ(top->getScale(), visible.width / 480);
    const engine::Rect topBox = top->getBoundingBox();
    EXPECT_NEAR(topBox.maxY(), visible.height, 1e-3);
    EXPECT_NEAR(topBox.size.width, visible.width, 1e-3);
    // Both heights are the picture's own, without the scale. The touch band's upper limit is
    // worked out from this number, so mixing in the scaled height would move that limit.
    EXPECT_FLOAT_EQ(scene->getTopBarHeight(), top->getContentSize().height);
    EXPECT_FLOAT_EQ(scene->snapshot().topBarUnscaledHeight, top->getContentSize().height);

    const engine::LayerColor* bottom = scene->snapshot().bottomBar;
    EXPECT_EQ(bottom->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(bottom->getContentSize().width, visible.width);
    EXPECT_FLOAT_EQ(bottom->getContentSize().height, 100);
    // The strip is fully transparent and serves as the parent of the booster bar, which sits a
    // third of the way up: 100 / 3, about 33.3.
    EXPECT_EQ(bottom->getOpacity(), 0);
    EXPECT_FLOAT_EQ(scene->getBottomBarHeight(), 100);
    EXPECT_EQ(scene->snapshot().boosterBar->getParent(), bottom);
    EXPECT_NEAR(scene->snapshot().boosterBar->getPositionY(), 100.0f / 3, 1e-4);
}

TEST_F(PlayGameScene, ScoreBarAndStarMarksSitInTheTopBar) {
    GameScene* scene = open(1);
    const engine::Sprite* top = scene->snapshot().topBar;
    const engine::Sprite* bg = scene->snapshot().scoreBarBackground;
    EXPECT_EQ(bg->getParent(), top);
    // Positions here are in the parent's own space, so they hold at any scale of the top bar.
    EXPECT_EQ(bg->getPosition(), Vec2(top->getContentSize().width / 2 + 85, 30));
    EXPECT_FLOAT_EQ(scene->getScoreBarHeight(), bg->getContentSize().height);
    EXPECT_FLOAT_EQ(scene->snapshot().scoreBar->getPercentage(), 0);
    EXPECT_EQ(scene->snapshot().scoreBar->getType(), engine::ProgressTimer::Type::Bar);
    const float w = bg->getContentSize().width;
    // The first two marks divide the bar in thirds: a background 300 wide would put them at 100
    // and 200. The third stands half its own width short of the right end.
    EXPECT_FLOAT_EQ(scene->snapshot().starMarks[0]->getPositionX(), w / 3);
    EXPECT_FLOAT_EQ(scene->snapshot().starMarks[1]->getPositionX(), 2 * w / 3);
    EXPECT_FLOAT_EQ(scene->snapshot().starMarks[2]->getPositionX(),
                    w - scene->snapshot().starMarks[2]->getContentSize().width / 2);
    EXPECT_EQ(scene->snapshot().movesLabel->getPosition(), Vec2(35, top->getContentSize().height / 2));
    EXPECT_EQ(scene->snapshot().levelLabel->getPosition(), Vec2(top->getContentSize().width / 3 + 1, 30));
    // The pause menu has a priority of its own while the help menu keeps the menus' default. The
    // dialogs use still lower numbers, -400 and -410, to get touches before it.
    EXPECT_EQ(scene->snapshot().pauseMenu->getTouchPriority(), -210);
    EXPECT_EQ(scene->snapshot().helpMenu->getTouchPriority(), engine::kMenuHandlerPriority);
}

// One window size with the results expected for it; backgroundByHeight says which side of the
// picture is matched to the screen.
struct ScreenCase {
    int w, h;
    float panelScale;
    bool backgroundByHeight;
};

class PlayGameSceneScreen : public PlayGameScene, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PlayGameSceneScreen, BackgroundFillsAndPanelsScaleWithTheScreenShape) {
    const ScreenCase c = GetParam();
    GameScene* scene = open(1, c.w, c.h);
    const engine::Size visible = Director::shared().getVisibleSize();
    const engine::Sprite* bg = scene->snapshot().background;
    const engine::Size picture = bg->getContentSize();
    // Only one side decides the scale, so the picture keeps its proportions. The other side may
    // reach past the screen, which is why it is centred.
    EXPECT_FLOAT_EQ(bg->getScale(),
                    c.backgroundByHeight ? visible.height / picture.height : visible.width / picture.width);
    EXPECT_EQ(bg->getPosition(), Vec2(visible.width / 2, visible.height / 2));
    EXPECT_FLOAT_EQ(scene->snapshot().panelScale, c.panelScale);
    EXPECT_FLOAT_EQ(scene->snapshot().coinPanel->getScale(), c.panelScale);
    EXPECT_FLOAT_EQ(scene->snapshot().coinPanel->getPositionX(),
                    scene->snapshot().coinPanel->getContentSize().width / 2);
}

// Width over height is 0.6 and 0.5625 for the first two windows, which fit the background by
// height and keep the panels at full size. At 0.75 the third is wide enough to fit by width, with
// panels at 0.7.
INSTANTIATE_TEST_SUITE_P(Screens, PlayGameSceneScreen,
                         ::testing::Values(ScreenCase{480, 800, 1.0f, true}, ScreenCase{720, 1280, 1.0f, true},
                                           ScreenCase{768, 1024, 0.7f, false}));

// ---- touches ------------------------------------------------------------------------

TEST_F(PlayGameScene, TouchesBetweenTheCoinPanelAndTheTopBarGoToTheBoard) {
    GameScene* scene = openPlaying(1);
    const float floor = scene->snapshot().boardTouchFloor;
    // The band ends at the visible height less the top bar's unscaled height, the same figure the
    // tests below use to find its middle.
    const float ceiling = visibleHeight() - scene->snapshot().topBarUnscaledHeight;
    ASSERT_LT(floor, ceiling);
    struct Case {
        float y;
        bool forwarded;
    };
    // Both limits lie outside the band: a touch exactly on the floor or the ceiling is refused,
    // while half a unit inside either of them is passed on.
    const Case cases[] = {{floor - 1, false},     {floor, false},   {floor + 0.5f, true}, {(floor + ceiling) / 2, true},
                          {ceiling - 0.5f, true}, {ceiling, false}, {ceiling + 1, false}, {2, false}};
    for (const Case& c : cases) {
        runner->touchDown(Vec2(240, c.y));
        EXPECT_EQ(scene->snapshot().forwardingToBoard, c.forwarded)
            << "y " << c.y << " (floor " << floor << ", ceiling " << ceiling << ")";
        runner->touchUp(Vec2(240, c.y));
        // Checked for the refused touches as well: after a lift the scene must not be forwarding,
        // or the next case would start from a stale state.
        EXPECT_FALSE(scene->snapshot().forwardingToBoard);
        runner->step(40);  // let any tap selection settle
    }
}

TEST_F(PlayGameScene, AForwardedTouchOnAPieceSelectsIt) {
    GameScene* scene = openPlaying(1);
    runner->step(60);
    GameLayer* board = scene->getGameLayer();
    // The first cell that holds a piece inside the board's touch band.
    FruitSprite* piece = nullptr;
    for (int row = 0; row < 8 && !piece; ++row)
        for (int col = 0; col < 8 && !piece; ++col) {
            // A cell can be empty, so the piece is tested before use. Only the floor is compared,
            // since the search starts at row 0 and stops at the first piece above it.
            FruitSprite* p = board->fruitAt(row, col);
            const Vec2 at = board->convertToWorldSpace(board->positionOfItem(row, col));
            if (p && at.y > scene->snapshot().boardTouchFloor) piece = p;
        }
    ASSERT_NE(piece, nullptr);
    const Vec2 at = board->convertToWorldSpace(piece->getPosition());
    runner->touchDown(at);
    EXPECT_TRUE(scene->snapshot().forwardingToBoard);
    EXPECT_EQ(board->getSelected(), piece);
    runner->touchUp(at);
}

TEST_F(PlayGameScene, ASwapThatStandsCountsOneMoveAndOneTheBoardTurnsBackNone) {
    GameScene* scene = openPlaying(1);
    GameLayer* board = scene->getGameLayer();
    // Waits for a still board with no finished line left on it, for at most 1800 frames or 30 s. A
    // swap list read while pieces still fall would be out of date by the time of the drag.
    ASSERT_TRUE(runner->stepUntil([&] { return boardrest::quiet(board) && !boardrest::lineStands(board); }, 1800));
    const int moves = scene->getMovesLeft();
    auto point = [&](int row, int col) { return board->convertToWorldSpace(board->positionOfItem(row, col)); };
    // The swap that is turned back comes first, so both rounds can be compared with the count
    // taken above. The other way round, the second round would already start one move lower.
    for (bool makesLine : {false, true}) {
        // Read anew in each round because the board may have changed. The chosen pointer refers
        // into this vector, which therefore has to live until the drag is made.
        const std::vector<boardrest::Swap> swaps = boardrest::legalSwaps(board);
        const boardrest::Swap* pick = nullptr;
        for (const boardrest::Swap& s : swaps)
            if (s.makesLine == makesLine) {
                pick = &s;
                break;
            }
        // Needs a board that offers both kinds of swap; the message tells such a board apart from
        // a wrong count.
        ASSERT_NE(pick, nullptr) << "no swap with makesLine " << makesLine;
        runner->drag(point(pick->row, pick->col), point(pick->row2, pick->col2), 3);
        ASSERT_TRUE(runner->stepUntil([&] { return boardrest::quiet(board) && !boardrest::lineStands(board); }, 1800));
        EXPECT_EQ(scene->getMovesLeft(), makesLine ? moves - 1 : moves) << "makesLine " << makesLine;
    }
}

TEST_F(PlayGameScene, ASecondFingerNeitherReachesTheBoardNorEndsTheFirstOnesTouch) {
    GameScene* scene = openPlaying(1);
    runner->step(60);
    const float floor = scene->snapshot().boardTouchFloor;
    // Halfway between the band's floor and ceiling, so the first finger is well inside it.
    const Vec2 onBoard(240, (floor + visibleHeight() - scene->snapshot().topBarUnscaledHeight) / 2);
    runner->touchDown(onBoard, 0);
    ASSERT_TRUE(scene->snapshot().forwardingToBoard);
    // One point lies below the band and one on the board beside the first finger. Neither may
    // start a touch of its own or end the one under way.
    for (Vec2 second : {Vec2(240, floor - 20), onBoard + Vec2(60, 0)}) {
        runner->touchDown(second, 1);
        EXPECT_TRUE(scene->snapshot().forwardingToBoard);
        runner->touchUp(second, 1);
        EXPECT_TRUE(scene->snapshot().forwardingToBoard) << "the second finger's lift ended the first one's touch";
    }
    runner->touchUp(onBoard, 0);
    EXPECT_FALSE(scene->snapshot().forwardingToBoard);
}

TEST_F(PlayGameScene, TheSceneClaimsEveryTouchEvenWhenItPassesNothingOn) {
    // No wait for the banner is needed, as each case sets the blocked flag itself.
    GameScene* scene = open(1);
    TouchProbe probe;
    // Registered behind the scene's receiver, so it hears of a touch only if the scene lets one
    // through.
    Director::shared().getTouchDispatcher().addTargetedHandler(&probe, 1, true);
    const Vec2 middle(
        240, (scene->snapshot().boardTouchFloor + visibleHeight() - scene->snapshot().topBarUnscaledHeight) / 2);
    struct Case {
        const char* name;
        bool blocked, bonus, over;
    };
    const Case cases[] = {{"playing", false, false, false},
                          {"input blocked", true, false, false},
                          {"bonus phase", false, true, false},
                          {"game over", false, false, true}};
    for (const Case& c : cases) {
        scene->setInputBlocked(c.blocked);
        scene->setBonusPhase(c.bonus);
        scene->setGameOver(c.over);
        runner->touchDown(middle);
        // Any one of the three flags stops forwarding, even for a touch in the middle of the band.
        const bool playing = !c.blocked && !c.bonus && !c.over;
        EXPECT_EQ(scene->snapshot().forwardingToBoard, playing) << c.name;
        runner->touchUp(middle);
        runner->touchDown(Vec2(240, 5));  // below the board
        EXPECT_FALSE(scene->snapshot().forwardingToBoard) << c.name;
        runner->touchUp(Vec2(240, 5));
        runner->step(40);
    }
    // Four cases with two touches each make eight, and the scene must have claimed them all,
    // passed on or not.
    EXPECT_EQ(probe.began, 0);
    // The dispatcher was given the address of a local object, so it has to be taken out before the
    // test returns.
    Director::shared().getTouchDispatcher().removeHandler(&probe);
}

}  // namespace
