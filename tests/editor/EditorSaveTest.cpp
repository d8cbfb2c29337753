// Saving: the game's own check decides, a refused level changes no file, and a new
// level is appended where the game looks for it.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Staging.h"
#include <unistd.h>

#include "support/Pictures.h"
#include <functional>

using editor::EditorScene;
using editortest::EditorTest;

// Edits go in by taps and drags or straight through the session, and each save is then judged
// twice: by the session's message and by the tables in the test's private folder, compared with
// the shipped text. A save is refused with a reason, done plainly, or done with a warning behind
// the "saved" text. Refused saves leave the tables as shipped, so a loop over such cases just
// opens the level again. A loop whose saves succeed must put the tables back and load them before
// its next case.
TEST_F(EditorTest, EditorLevelTheGameWouldRefuseIsNotSavedAndTheReasonIsShown) {
    struct Case {
        const char* name;
        editor::BrushKind brush;
    };
    const Case cases[] = {{"every cell a hole", editor::BrushKind::Hole}, {"every cell a gap", editor::BrushKind::Gap}};
    for (const Case& c : cases) {
        open(30);
        session->brush() = editor::Brush{c.brush, 1};
        // Eight strokes of the mouse, one a row.
        for (int y = 0; y < 8; ++y) runner->drag(EditorScene::cellPoint(0, y), EditorScene::cellPoint(7, y), 14);
        runner->step();
        tap(EditorScene::buttonPoint(EditorScene::kSave));
        // Finding the text at position 0 means the message begins with it, so whatever follows the
        // cell count is left open.
        EXPECT_EQ(session->message().rfind(
                      "not saved: level 30 would be refused: its board in CSV/level.csv has 0 cell(s)", 0),
                  0u)
            << c.name << ": " << session->message();
        for (const char* name : editortest::kTables) EXPECT_EQ(file(name), original[name]) << c.name << " " << name;
        // The draft is kept for the designer to mend.
        EXPECT_TRUE(session->history().changedSinceSave()) << c.name;
    }
    testpictures::keepPicture(*runner, "editor-refused-save");
}

TEST_F(EditorTest, EditorNewLevelIsAppendedToEveryTableAndTheGamePlaysIt) {
    open(230);
    tap(EditorScene::newLevelPoint());
    ASSERT_EQ(session->level(), 231);
    ASSERT_TRUE(session->isNewLevel());
    tap(EditorScene::brushPoint(1));
    tap(EditorScene::cellPoint(0, 0));
    tap(EditorScene::buttonPoint(EditorScene::kSave));
    ASSERT_EQ(session->message(), "level 231 saved");

    // Split at line feeds, 231 blocks of nine rows give 2079 lines, and the final feed adds one
    // empty piece: 2080.
    const auto boards = editortest::linesOf(file("CSV/level.csv"));
    // 230 blocks of nine rows, then the new one, then the empty piece after the last feed.
    ASSERT_EQ(boards.size(), 231u * 9 + 1);
    EXPECT_EQ(boards[230 * 9], "level 231 - new,,,,,,,");
    EXPECT_EQ(boards[230 * 9 + 8], "0,1,1,1,1,1,1,1");
    EXPECT_EQ(file("CSV/level.csv").substr(0, original["CSV/level.csv"].size()), original["CSV/level.csv"]);
    const auto params = editortest::linesOf(file("CSV/probability.csv"));
    const auto before = editortest::linesOf(original["CSV/probability.csv"]);
    ASSERT_EQ(params.size(), before.size() + 1);
    // The new level starts from the values of the level before it.
    EXPECT_EQ(params[231], "231" + before[230].substr(before[230].find(',')));

    // The game, on the saved tables, plays it.
    editor::TablesInUse use(content.path());
    EXPECT_EQ(LevelData::SharedLevelData()->whyUnplayable(231), "");
    EXPECT_EQ(LevelData::SharedLevelData()->GetProbabilityDataByLevel(231).level, 231);
}

TEST_F(EditorTest, EditorSaveGoesThroughATemporaryFileAndLeavesNoneBehind) {
    open(7);
    tap(EditorScene::valuePoint(19, true));
    tap(EditorScene::buttonPoint(EditorScene::kSave));
    ASSERT_EQ(session->message(), "level 7 saved");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(content.file("CSV"))) {
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        ++files;
    }
    // The five CSV tables and nothing else; Tutorial.xml lies one folder up.
    EXPECT_EQ(files, 5);
    // A table that cannot be replaced (its folder is read-only) is reported, not lost.
    open(7);
    tap(EditorScene::valuePoint(19, true));
    // Creating or renaming a file needs write permission on its folder, not on the file. The
    // execute bit stays so that the tables inside can still be reached.
    std::filesystem::permissions(content.file("CSV"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root is not bound by permission bits, so the save may succeed there. This has to be asked
    // while the folder is still read-only.
    const bool rootCanWriteAnyway = ::access(content.file("CSV").c_str(), W_OK) == 0;
    tap(EditorScene::buttonPoint(EditorScene::kSave));
    // Write permission comes back before the checks, so a failed check cannot leave the folder
    // locked.
    std::filesystem::permissions(content.file("CSV"), std::filesystem::perms::owner_all);
    if (!rootCanWriteAnyway) {
        EXPECT_EQ(session->message().rfind("not saved: cannot write", 0), 0u) << session->message();
        EXPECT_TRUE(session->history().changedSinceSave());
    }
}

TEST_F(EditorTest, EditorSavesALevelTheToolWouldWarnAboutAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(editor::EditorSession&)> edit;
        const char* warning;
    };
    const Case cases[] = {
        {"weights", [](editor::EditorSession& s) { s.stepValue(1, 10); }, "spawn weights add up to 1010, not 1000"},
        {"plants", [](editor::EditorSession& s) { s.stepValue(17, 20); }, "more plants asked for than the board holds"},
        {"unfed cell",
         [](editor::EditorSession& s) {
             // A row of plants across the board shuts off every cell under it.
             s.brush() = editor::Brush{editor::BrushKind::Plant, 1};
             for (int x = 0; x < 8; ++x) s.paintAt(x, 6);
             // No mouse release ends this stroke, so the edit commits it itself.
             s.history().commit();
         },
         "a cell can never be filled"},
    };
    for (const Case& c : cases) {
        open(15);
        c.edit(*session);
        ASSERT_TRUE(session->save()) << c.name << ": " << session->message();
        EXPECT_EQ(session->message().rfind("level 15 saved; the level tool would warn: ", 0), 0u) << session->message();
        EXPECT_NE(session->message().find(c.warning), std::string::npos) << c.name << ": " << session->message();
        // These saves really change the files. Without the shipped text put back, the weights
        // adding up to 1010 would still be there in the plants case.
        for (const char* name : editortest::kTables) content.write(name, original[name]);
        ASSERT_TRUE(session->load(content.path()));
    }
}

TEST_F(EditorTest, EditorSavedTutorialBoardWarnsThatItsTutorialMayNoLongerMatch) {
    open(14);  // frost: a tutorial level
    tap(EditorScene::valuePoint(19, true));
    tap(EditorScene::buttonPoint(EditorScene::kSave));
    EXPECT_EQ(session->message().find("has a tutorial"), std::string::npos) << "only the moves changed";
    // The level is not reopened, so this corner cell is all that differs from the save before, and
    // the tutorial warning must come from the board change.
    tap(EditorScene::brushPoint(1));
    tap(EditorScene::cellPoint(0, 0));
    tap(EditorScene::buttonPoint(EditorScene::kSave));
    EXPECT_NE(session->message().find("saved; the level tool would warn"), std::string::npos) << session->message();
    EXPECT_NE(session->message().find("level 14 has a tutorial"), std::string::npos) << session->message();
}

TEST_F(EditorTest, EditorValuesTheGameWouldRefuseAreNotSavedWithTheGamesReason) {
    struct Case {
        int column;  // stepped down to 0
        const char* reason;
    };
    // Column 19 holds the moves. Fruit targets start at column 9 with fruit 1, so column 11 is
    // fruit 3, this level's single target.
    const Case cases[] = {{19, "its row in CSV/probability.csv gives it no moves"},
                          {11, "its row in CSV/probability.csv names no target"}};
    for (const Case& c : cases) {
        open(6);  // one target (fruit 3), 15 moves
        // A value already at 0 would skip the loop below and leave the case testing an unedited
        // level.
        ASSERT_GT(editor::paramColumn(session->draft().params, c.column), 0);
        while (editor::paramColumn(session->draft().params, c.column) > 0)
            tap(EditorScene::valuePoint(c.column, false));
        tap(EditorScene::buttonPoint(EditorScene::kSave));
        EXPECT_EQ(session->message(), std::string("not saved: level 6 would be refused: ") + c.reason);
        for (const char* name : editortest::kTables) EXPECT_EQ(file(name), original[name]) << name;
    }
}
