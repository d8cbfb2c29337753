// Read first: the content rules themselves, on small boards drawn as text, so a
// rule that stopped catching its fault would show here before it waves a broken
// level through.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentChecks.h"

using content::Board;
using content::boardFromText;

namespace {

// Looks for part of a message, so a case passes even when its board breaks other rules as well.
bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(ContentChecks, CellsUnderAWideHoleAtTheTopAreNeverRefilled) {
    const Board b =
        boardFromText({"##....##", "##....##", "........", "........", "........", "........", "........", "........"});
    // The inner hole column is slid into from its right; the outer one has no source.
    EXPECT_EQ(content::unfedCells(b), (std::vector<std::string>{"(0,5)", "(7,5)"}));
    // With holes only one column wide, (0,5) is reached by a slide from (1,6). The holes at the
    // bottom shut nothing off, as nothing has to pass through them.
    const Board narrow =
        boardFromText({"#......#", "#......#", "........", "........", "........", "........", "##....##", "##....##"});
    EXPECT_TRUE(content::unfedCells(narrow).empty());
}

TEST(ContentChecks, ARowOfPlantsShutsOffEverythingUnderIt) {
    const Board b =
        boardFromText({"........", "........", "........", "********", "........", "........", "........", "........"});
    // The plants stand in row y = 4, so the four rows below make 4 x 8 = 32 cells. The plants' own
    // cells are not listed because no piece falls into them.
    EXPECT_EQ(content::unfedCells(b).size(), 32u);
    // The opening is at (3,4). From there the fed part widens by one cell on each side per row: x
    // 2 to 4 at y = 3, then 1 to 5 at y = 2.
    const Board gapped =
        boardFromText({"........", "........", "........", "***.****", "........", "........", "........", "........"});
    // One open cell feeds the cell under it and, by slides, its two diagonal
    // neighbours; the cells beside those stay shut off.
    const auto unfed = content::unfedCells(gapped);
    auto has = [&](const char* cell) { return std::find(unfed.begin(), unfed.end(), cell) != unfed.end(); };
    EXPECT_FALSE(has("(3,3)"));
    EXPECT_FALSE(has("(2,3)"));
    EXPECT_FALSE(has("(4,3)"));
    EXPECT_TRUE(has("(1,3)"));
    EXPECT_TRUE(has("(5,3)"));
    EXPECT_FALSE(has("(1,2)")) << "fed by a slide from (2,3)";
}

TEST(ContentChecks, PiecesFallThroughGapsButNotThroughHoles) {
    // The gaps fill row y = 5, so a cell at y = 4 looks through them to y = 6. The same row made
    // of holes blocks both the fall and the slides, which leaves the five rows below unfed, 5 x 8
    // = 40.
    const Board gap =
        boardFromText({"........", "........", "~~~~~~~~", "........", "........", "........", "........", "........"});
    EXPECT_TRUE(content::unfedCells(gap).empty());
    EXPECT_TRUE(content::boardProblems(gap).empty());
    const Board hole =
        boardFromText({"........", "........", "########", "........", "........", "........", "........", "........"});
    EXPECT_EQ(content::unfedCells(hole).size(), 40u);
}

TEST(ContentChecks, BoardRulesNameWhatIsWrong) {
    struct Case {
        std::array<const char*, 8> lines;
        const char* problem;
    };
    // Two of the lines are mixed on purpose: frosted with plain fruit of one colour, and plain
    // with frosted eggs, which must share a key to be caught. The board for the cell count has 16
    // cells at the top and 8 at the bottom, 24 in all, under the limit of 30.
    const Case cases[] = {
        {{"~.......", "........", "........", "........", "........", "........", "........", "........"},
         "gap in the top row"},
        {{"........", "........", "...~....", "...#....", "........", "........", "........", "........"},
         "gap with no cell under it"},
        {{"........", "........", "........", "........", "..111...", "........", "........", "........"},
         "line of fixed pieces"},
        {{"........", "........", "........", "...A....", "...1....", "...A....", "........", "........"},
         "line of fixed pieces"},
        {{"........", "........", "........", "........", "...e0e..", "........", "........", "........"},
         "line of fixed pieces"},
        {{"##.#####", "########", "........", "........", "........", "........", "........", "........"},
         "never part of a line"},
        {{"........", "........", "########", "########", "########", "########", "##....##", "##....##"},
         "cells hold pieces"},
    };
    for (const Case& c : cases) {
        const auto problems = content::boardProblems(boardFromText(c.lines));
        EXPECT_TRUE(mentions(problems, c.problem)) << c.problem;
    }
    Board onHole =
        boardFromText({"........", "........", "........", "...#....", "........", "........", "........", "........"});
    onHole.piece[4][3] = 301;
    EXPECT_TRUE(mentions(content::boardProblems(onHole), "where no piece can stand"));
    Board unknown =
        boardFromText({"........", "........", "........", "........", "........", "........", "........", "........"});
    // 209 falls between the last frosted fruit, 208, and the frosted egg, 210.
    unknown.piece[0][0] = 209;
    EXPECT_TRUE(mentions(content::boardProblems(unknown), "unknown piece code 209"));
}

TEST(ContentChecks, ASwapCountsOnlyWhenItIsLegalAndMakesALine) {
    const Board b =
        boardFromText({"........", "........", "........", "...1....", ".1121...", "....A...", "...*....", "........"});
    // (3,4) down into (3,3) makes 1 1 1 1 in the row y = 3.
    EXPECT_EQ(content::lineMadeBySwap(b, 3, 4, 3, 3), 4);
    EXPECT_EQ(content::lineMadeBySwap(b, 3, 3, 3, 4), 4) << "either direction is the same swap";
    // Both cells hold pieces that may move, so only the distance, 1 + 1 = 2, refuses this one.
    EXPECT_EQ(content::lineMadeBySwap(b, 3, 4, 2, 3), 0) << "diagonal cells are no neighbours";
    EXPECT_EQ(content::lineMadeBySwap(b, 4, 2, 4, 3), 0) << "frosted fruit cannot be swapped";
    EXPECT_EQ(content::lineMadeBySwap(b, 3, 1, 3, 2), 0) << "plants cannot be swapped";
    // This swap is legal, but random pieces have key -1 and are skipped, so the result is 0 all
    // the same.
    EXPECT_EQ(content::lineMadeBySwap(b, 0, 0, 1, 0), 0) << "random fruit make no known line";
}

TEST(ContentChecks, ATutorialWindowMustShowTheBoardPieceForPiece) {
    Board b =
        boardFromText({"........", "........", "........", "........", "........", "........", "........", "........"});
    const char* colours = "12345";
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b.piece[y][x] = 301 + (colours[(x + 2 * y) % 5] - '1');
    b.piece[1][2] = 100;
    b.kind[2][1] = 3;
    std::vector<std::string> tokens;
    std::string boxes;
    for (int k = 0; k < 25; ++k) {
        // The same order windowShows() reads: left to right, bottom row first, with the window's
        // corner at (1,1).
        const int x = 1 + k % 5, y = 1 + k / 5;
        tokens.push_back(b.piece[y][x] == 100 ? "t1" : "f" + std::to_string(b.piece[y][x] - 300));
        boxes += b.kind[y][x] == 3 ? 'G' : '0';
    }
    EXPECT_TRUE(content::windowShows(b, 1, 1, tokens, boxes));
    EXPECT_FALSE(content::windowShows(b, 0, 1, tokens, boxes)) << "shifted one cell";
    std::string noLawn = boxes;
    // The lawn at (1,2) is the first cell of the window's second row, which is index 5.
    noLawn[5] = '0';
    EXPECT_FALSE(content::windowShows(b, 1, 1, tokens, noLawn)) << "the lawn must be shown where it is";
    // The board uses only the colours 1 to 5, so "f7" cannot match; the cell at (1,1) holds f4.
    tokens[0] = "f7";
    EXPECT_FALSE(content::windowShows(b, 1, 1, tokens, boxes));
}

TEST(ContentChecks, TutorialTextsSplitAsTheOverlaySplitsThem) {
    // The empty token keeps its place, so "N" stays fourth. A comma at the very end, as in the
    // next check, adds no token.
    EXPECT_EQ(content::gridTokens("f1,ff2,,N"), (std::vector<std::string>{"f1", "ff2", "", "N"}));
    EXPECT_EQ(content::gridTokens("f1,f2,"), (std::vector<std::string>{"f1", "f2"}));
    EXPECT_EQ(content::boxLetters("00G;0,H"), "00G0H");
}
