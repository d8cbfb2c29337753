// The table text keeps every byte it was not asked to change, and numbers its rows as
// the game's reader does.
#include <gtest/gtest.h>

#include "TableText.h"

using editor::TableText;

// Edits small tables held in memory and compares the whole resulting text, so a lost line end or a
// reformatted cell shows as well as a wrong value. Rows count from 0 with the heading included and
// empty lines passed over: in "a\n\n\n1,2\n\n3,4\n" row 2 is "3,4".
TEST(EditorTableText, RowsAreNumberedAsTheGameReadsThemAndOnlyTheEditedRowChanges) {
    struct Case {
        const char* name;
        const char* before;
        int row;
        std::vector<std::string> cells;
        const char* after;
    };
    const Case cases[] = {
        {"plain", "a,b\n1,2,3\n4,5,6\n", 1, {"1", "9", "3"}, "a,b\n1,9,3\n4,5,6\n"},
        {"empty lines are no rows and stay", "a\n\n\n1,2\n\n3,4\n", 2, {"7", "4"}, "a\n\n\n1,2\n\n7,4\n"},
        {"a carriage return stays the line end", "a\r\n1,2\r\n3,4\r\n", 1, {"1", "5"}, "a\r\n1,5\r\n3,4\r\n"},
        {"no last line feed", "a\n1,2", 1, {"3", "2"}, "a\n3,2"},
        {"a cell that reads as the same number keeps its text", "x\n012,+5,7\n", 1, {"12", "5", "8"}, "x\n012,+5,8\n"},
        {"the same values change nothing", "x\n1,2\n", 1, {"1", "2"}, "x\n1,2\n"},
        {"a row past the end changes nothing", "x\n1,2\n", 5, {"1"}, "x\n1,2\n"},
    };
    for (const Case& c : cases) {
        TableText t(c.before);
        t.setRow(c.row, c.cells);
        EXPECT_EQ(t.text(), c.after) << c.name;
    }
}

// The missing feed is added before the new row, or "1,2" and "3,4" would run together as "1,23,4".
// The feed that ends the new row starts no further one, so the count is 3 and the new row is
// number 2.
TEST(EditorTableText, AppendedRowsFollowTheLastRowEvenWithoutAFinalLineFeed) {
    TableText t("a\n1,2");
    t.appendRow({"3", "4"});
    EXPECT_EQ(t.text(), "a\n1,2\n3,4\n");
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.cells(2), (std::vector<std::string>{"3", "4"}));
}
