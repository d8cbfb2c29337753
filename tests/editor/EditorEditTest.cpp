// A designer's edit through the editor's screen, tap by tap, and the rows it writes.
#include <gtest/gtest.h>

#include <map>

#include "EditorFixture.h"
#include "support/Pictures.h"

using editor::EditorScene;
using editortest::EditorTest;

namespace {

constexpr int kHole = 1, kLawn = 3, kPlant = 7;  // palette places

}  // namespace

TEST_F(EditorTest, EditorScriptedEditWritesExactlyTheLevelsRowsAndLeavesEveryOtherByte) {
    open(12);
    tap(EditorScene::brushPoint(kHole));
    tap(EditorScene::cellPoint(0, 7));
    // One stroke over two cells: a single undo step.
    tap(EditorScene::brushPoint(kLawn));
    runner->drag(EditorScene::cellPoint(3, 4), EditorScene::cellPoint(4, 4), 6);
    runner->step();
    tap(EditorScene::brushPoint(kPlant));
    tap(EditorScene::cellPoint(7, 7));
    tap(EditorScene::buttonPoint(EditorScene::kUndo));                   // takes the plant back, keeps the lawn
    for (int i = 0; i < 2; ++i) tap(EditorScene::valuePoint(19, true));  // moves 27 -> 29
    for (int i = 0; i < 3; ++i) tap(EditorScene::valuePoint(9, true));   // fruit 1 target 0 -> 3
    testpictures::keepPicture(*runner, "editor-level12-edited");
    tap(EditorScene::buttonPoint(EditorScene::kSave));
    ASSERT_EQ(session->message(), "level 12 saved");

    // Level 12's block starts at line 99 (0-based); its top row is line 100, y = 4 is line 103.
    EXPECT_EQ(changedLines("CSV/level.csv"),
              (std::map<int, std::string>{{100, "0,1,1,1,1,1,1,1"}, {103, "1,1,1,3,3,1,1,1"}}));
    EXPECT_EQ(changedLines("CSV/levelfruit.csv"), (std::map<int, std::string>{}));
    EXPECT_EQ(changedLines("CSV/probability.csv"),
              (std::map<int, std::string>{{12, "12,165,165,165,165,165,175,0,0,3,0,0,0,0,10,0,0,4,0,29"}}));
    for (const char* untouched : {"CSV/Point.csv", "CSV/reward.csv", "Tutorial.xml"})
        EXPECT_EQ(file(untouched), original[untouched]) << untouched;
    // Byte for byte, not only line by line: the file is the shipped one but for those rows.
    EXPECT_EQ(file("CSV/levelfruit.csv"), original["CSV/levelfruit.csv"]);
    auto lines = editortest::linesOf(original["CSV/level.csv"]);
    lines[100] = "0,1,1,1,1,1,1,1";
    lines[103] = "1,1,1,3,3,1,1,1";
    std::string expected;
    for (size_t i = 0; i < lines.size(); ++i) expected += (i ? "\n" : "") + lines[i];
    EXPECT_EQ(file("CSV/level.csv"), expected);
}

TEST_F(EditorTest, EditorUndoAndRedoWalkTheHistoryAndANewChangeDropsTheRedo) {
    open(12);
    const editor::LevelDraft start = session->draft();
    tap(EditorScene::brushPoint(kHole));
    tap(EditorScene::cellPoint(2, 2));
    tap(EditorScene::valuePoint(19, false));  // moves 27 -> 26
    EXPECT_EQ(session->draft().params.moves, 26);
    tap(EditorScene::buttonPoint(EditorScene::kUndo));
    EXPECT_EQ(session->draft().params.moves, 27);
    EXPECT_EQ(session->draft().kind(2, 2), editor::cell::kHole);
    tap(EditorScene::buttonPoint(EditorScene::kUndo));
    EXPECT_EQ(session->draft(), start);
    tap(EditorScene::buttonPoint(EditorScene::kRedo));
    EXPECT_EQ(session->draft().kind(2, 2), editor::cell::kHole);
    EXPECT_EQ(session->draft().params.moves, 27);
    tap(EditorScene::cellPoint(5, 5));  // a new change: the moves step cannot come back
    EXPECT_FALSE(session->history().canRedo());
    tap(EditorScene::buttonPoint(EditorScene::kRedo));
    EXPECT_EQ(session->draft().params.moves, 27);
}

TEST_F(EditorTest, EditorPaintRulesKeepPiecesOnlyWhereTheTablesAllowThem) {
    // A piece painted on a hole makes the cell normal; a hole or a gap painted over a
    // piece empties it; lawn keeps the piece on it.
    struct Case {
        editor::BrushKind first, second;
        int kind, piece;
    };
    using editor::BrushKind;
    const Case cases[] = {
        {BrushKind::Hole, BrushKind::Plant, editor::cell::kNormal, editor::piece::kPlant},
        {BrushKind::Egg, BrushKind::Gap, editor::cell::kGap, editor::piece::kRandom},
        {BrushKind::Sunflower, BrushKind::Lawn, editor::cell::kLawn, editor::piece::kSunflower},
        {BrushKind::Gap, BrushKind::Frosted, editor::cell::kNormal, 203},
    };
    for (const Case& c : cases) {
        editor::LevelDraft d;
        d.kinds.fill(editor::cell::kNormal);
        editor::paint(d, editor::Brush{c.first, 3}, 4, 4);
        editor::paint(d, editor::Brush{c.second, 3}, 4, 4);
        EXPECT_EQ(d.kind(4, 4), c.kind) << static_cast<int>(c.second);
        EXPECT_EQ(d.pieceAt(4, 4), c.piece) << static_cast<int>(c.second);
    }
}

TEST_F(EditorTest, EditorFruitBrushTappedAgainMovesToTheNextColour) {
    open(12);
    tap(EditorScene::brushPoint(5));
    tap(EditorScene::brushPoint(5));
    tap(EditorScene::cellPoint(1, 1));
    EXPECT_EQ(session->draft().pieceAt(1, 1), 302);
    for (int i = 0; i < 6; ++i) tap(EditorScene::brushPoint(5));  // 7 colours, then round to 1
    tap(EditorScene::cellPoint(1, 2));
    EXPECT_EQ(session->draft().pieceAt(1, 2), 301);
}

TEST_F(EditorTest, EditorLeavingALevelWithUnsavedChangesAsksFirst) {
    open(12);
    tap(EditorScene::valuePoint(19, true));
    tap(EditorScene::nextLevelPoint());
    EXPECT_EQ(session->level(), 12);
    EXPECT_NE(session->message().find("unsaved changes"), std::string::npos) << session->message();
    // Another change in between: the leave asks again.
    tap(EditorScene::valuePoint(19, true));
    tap(EditorScene::nextLevelPoint());
    EXPECT_EQ(session->level(), 12);
    tap(EditorScene::nextLevelPoint());
    EXPECT_EQ(session->level(), 13);
    EXPECT_FALSE(session->history().changedSinceSave());
    // Nothing unsaved: one tap goes.
    tap(EditorScene::previousLevelPoint());
    EXPECT_EQ(session->level(), 12);
    EXPECT_EQ(session->draft().params.moves, 27);
}
