// Play in the window and come back; measure with the bot in the background.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "EditorFixture.h"
#include "board/GameLayer.h"
#include "play/GameScene.h"
#include "support/Pictures.h"
#include "ui/Navigator.h"

using editor::EditorScene;
using editortest::EditorTest;

TEST_F(EditorTest, EditorPlayRunsTheEditedLevelInTheGameAndReturnKeepsTheEdit) {
    open(12);
    tap(EditorScene::brushPoint(1));
    tap(EditorScene::cellPoint(3, 4));
    tap(EditorScene::valuePoint(19, true));
    tap(EditorScene::valuePoint(19, true));
    const editor::LevelDraft edit = session->draft();
    tap(EditorScene::buttonPoint(EditorScene::kPlay));
    runner->step(30);
    GameScene* game = GameScene::runningGameScene();
    ASSERT_NE(game, nullptr);
    // The game reads the edited tables for as long as the level runs.
    EXPECT_TRUE(session->isPlaying());
    EXPECT_EQ(LevelData::SharedLevelData()->GetProbabilityDataByLevel(12).moves, 29);
    EXPECT_EQ(game->getMovesLeft(), 29);                 // the edited moves, not the saved 27
    EXPECT_EQ(game->getGameLayer()->cellKind(3, 4), 0);  // the painted hole
    EXPECT_EQ(game->getGameLayer()->cellKind(4, 4), 1);
    testpictures::keepPicture(*runner, "editor-playing-level12");

    Navigator::toLevelMap();  // what the pause dialog's quit does
    runner->step(60);
    EXPECT_FALSE(session->isPlaying());
    EXPECT_EQ(GameScene::runningGameScene(), nullptr);
    engine::Scene* running = engine::Director::shared().getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<EditorScene*>(running->getChildren()[0]), nullptr);
    EXPECT_EQ(session->draft(), edit);
    EXPECT_TRUE(session->history().canUndo());
    // Nothing was saved, and the game reads the saved tables again.
    for (const char* name : editortest::kTables) EXPECT_EQ(file(name), original[name]) << name;
    EXPECT_EQ(LevelData::SharedLevelData()->GetProbabilityDataByLevel(12).moves, 27);
    // And the exits lead to the map again once the editor is not playing.
    tap(EditorScene::buttonPoint(EditorScene::kUndo));
    EXPECT_EQ(session->draft().params.moves, 28);
}

TEST_F(EditorTest, EditorPlayOfALevelTheGameWouldRefuseStaysInTheEditor) {
    open(12);
    session->brush() = editor::Brush{editor::BrushKind::Hole, 1};
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) session->paintAt(x, y);
    tap(EditorScene::buttonPoint(EditorScene::kPlay));
    runner->step(10);
    EXPECT_EQ(GameScene::runningGameScene(), nullptr);
    EXPECT_FALSE(session->isPlaying());
    EXPECT_EQ(session->message().rfind("cannot play: level 12 would be refused", 0), 0u) << session->message();
}

namespace {

// Steps the screen until the measure run is over (real time: the bot is another process).
editor::MeasureProgress waitForMeasure(editortest::EditorTest& t, engine::HeadlessRunner& runner,
                                       editor::EditorSession& session) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (session.measureRun().running() && std::chrono::steady_clock::now() < until) {
        runner.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    runner.step();
    return session.measureRun().progress();
}

}  // namespace

TEST_F(EditorTest, EditorMeasureReportsTheWinRateOfTheEditedLevelAgainstTheCurve) {
    session->setMeasureProgram(FF_EDITOR_PROGRAM);
    // Level 5 as shipped is won nearly always; with one move its target of 11 cannot be met.
    struct Case {
        int moves;
        bool wins;
    };
    for (const Case c : {Case{1, false}, Case{15, true}}) {
        open(5);
        while (session->draft().params.moves > c.moves) session->stepValue(19, -1);
        ASSERT_TRUE(session->measure(4)) << session->message();
        runner->step();
        EXPECT_TRUE(session->measureRun().running() || session->measureRun().progress().finished);
        const editor::MeasureProgress m = waitForMeasure(*this, *runner, *session);
        ASSERT_TRUE(m.finished) << m.failure;
        EXPECT_EQ(m.played, 4);
        if (c.wins) EXPECT_GT(m.won, 0) << c.moves;
        else EXPECT_EQ(m.won, 0) << c.moves;
        // The message names the rate, its interval and the designed rate of level 5 (95 %).
        EXPECT_NE(session->message().find("level 5 measured 4/4: won"), std::string::npos) << session->message();
        EXPECT_NE(session->message().find("designed 95 %"), std::string::npos) << session->message();
    }
    testpictures::keepPicture(*runner, "editor-measured");
    // The run is over, so the button starts a new one; while that runs, it stops it.
    tap(EditorScene::buttonPoint(EditorScene::kMeasure));
    EXPECT_TRUE(session->measureRun().running()) << session->message();
    tap(EditorScene::buttonPoint(EditorScene::kMeasure));
    EXPECT_FALSE(session->measureRun().running());
    runner->step(2);
    EXPECT_NE(session->message().find("measure stopped"), std::string::npos) << session->message();
    for (const char* name : editortest::kTables) EXPECT_EQ(file(name), original[name]) << name;
}

TEST_F(EditorTest, EditorMeasureThatCannotRunSaysSoAndChangesNothing) {
    open(5);
    // No such program: refused at once. A program that ends without a play: the run says so.
    session->setMeasureProgram("/nonexistent/frostfruit-editor");
    EXPECT_FALSE(session->measure(3));
    EXPECT_EQ(session->message().rfind("cannot measure: cannot start /nonexistent/frostfruit-editor", 0), 0u)
        << session->message();
    session->setMeasureProgram("/bin/false");
    ASSERT_TRUE(session->measure(3)) << session->message();
    const editor::MeasureProgress m = waitForMeasure(*this, *runner, *session);
    EXPECT_FALSE(m.finished);
    EXPECT_EQ(m.played, 0);
    EXPECT_EQ(session->message(), "level 5: measure stopped after 0 of 3 plays: the bot ended before its last play");
    for (const char* name : editortest::kTables) EXPECT_EQ(file(name), original[name]) << name;
}
