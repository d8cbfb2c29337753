// Read first: the level, map-position, parameter and reward tables: block
// addressing of board files, lookups, conversions and bad tables.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/core/Log.h"

namespace {

// A board file of n levels; the cell of level L, board row r (0 = top row of
// the block) and column c holds L*100 + r*10 + c. Label rows hold "L<n>".
std::string boardFile(int levels) {
    std::string text;
    for (int level = 1; level <= levels; ++level) {
        text += "L" + std::to_string(level) + ",,,,,,,\n";
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                text += std::to_string(level * 100 + r * 10 + c);
                text += c < 7 ? "," : "\n";
            }
        }
    }
    return text;
}

// Twenty columns: the level, seven fruit weights, bf, ten target counts and the moves. A row with
// fewer fields loses its end first, so the moves are the first value to go.
const char* kProbabilityHeader =
    "level,w0,w1,w2,w3,w4,w5,w6,bf,t100,t101,t102,t103,t104,t105,t106,t107,t108,t109,moves\n";

}  // namespace

TEST_F(DataTest, BoardBlocksAreNineRowsPerLevelWithTheTopRowFirst) {
    write("CSV/level.csv", boardFile(3));
    write("CSV/levelfruit.csv", boardFile(2));
    LevelData* data = LevelData::SharedLevelData();
    const auto& rows = data->GetLevelData();
    // Label rows are kept in the table, so three levels give 27 rows and two give 18.
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(data->GetLevelFruitData().size(), 18u);

    // Level 1 is rows 1..8 (row 0 is its label), level 2 rows 10..17.
    EXPECT_EQ(rows[0][0], 0);  // "L1" is not a number
    EXPECT_EQ(rows[1][0], 100);
    EXPECT_EQ(rows[8][7], 177);
    EXPECT_EQ(rows[10][0], 200);
    EXPECT_EQ(rows[17][7], 277);

    struct Case {
        int level, x, y, code;
    };
    // Here y counts from the bottom and table rows from the top, so a cell is found in row (level
    // - 1) * 9 + 8 - y. Level 3 with y = 0 gives 18 + 8 = 26, the last row of the table.
    const Case cases[] = {
        {1, 0, 7, 100},                                  // top-left: the block's first board row
        {1, 0, 0, 170},                                  // bottom-left: the block's last row
        {1, 7, 0, 177}, {2, 3, 7, 203}, {2, 5, 1, 265},  // y = 1 is row 9 + 8 - 1 = 16, board row 6
        {3, 7, 0, 377},
    };
    for (const auto& c : cases) {
        // Starting from -1, a value the call did not write cannot pass for a result.
        int code = -1;
        EXPECT_TRUE(LevelData::boardCell(rows, c.level, c.x, c.y, code));
        EXPECT_EQ(code, c.code) << "level " << c.level << " x " << c.x << " y " << c.y;
    }
    int code = -1;
    EXPECT_FALSE(LevelData::boardCell(rows, 4, 0, 0, code));  // past the end: no board
    // A failed lookup also writes the code, as 0, so the return value alone tells a missing cell
    // from an empty one.
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(LevelData::boardCell(rows, 0, 0, 0, code));
    EXPECT_FALSE(LevelData::boardCell(rows, 1, 8, 0, code));
    // The pieces file has the same layout: level 2, y = 0 is row 9 + 8 = 17, which is board row 7.
    EXPECT_TRUE(LevelData::boardCell(data->GetLevelFruitData(), 2, 0, 0, code));
    EXPECT_EQ(code, 270);
}

TEST_F(DataTest, ProbabilityRowsConvertWithTruncation) {
    write("CSV/probability.csv", std::string(kProbabilityHeader) +
                                     "1,12.9,1e2,-3.7,0,5,5,5,2.5,10,0,0,0,0,0,0,0,0,-1,30.7\n"
                                     "2,1,1,1,1,1,1,1,0,0,20,0,0,0,0,0,0,0,7,25\n"
                                     "2,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,99\n"
                                     "5,3,3,3,3,3,3,3,0,0,0,0,0,0,0,0,0,0,0,18\n");
    LevelData* data = LevelData::SharedLevelData();
    ProbabilityAndTarget p = data->GetProbabilityDataByLevel(1);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.fruitWeights[0], 12);
    EXPECT_EQ(p.fruitWeights[1], 100);
    EXPECT_EQ(p.fruitWeights[2], -3);  // toward zero
    EXPECT_EQ(p.butterflyWeight, 2);
    // Targets are asked for by codes 100 to 109, stored at code minus 100. A code outside that
    // range, such as 110 below, counts as 0.
    EXPECT_EQ(p.targetCount(100), 10);
    EXPECT_EQ(p.targetCount(109), -1);
    EXPECT_EQ(p.targetCount(110), 0);
    EXPECT_EQ(p.moves, 30);

    // Two rows for level 2: the first wins.
    p = data->GetProbabilityDataByLevel(2);
    EXPECT_EQ(p.moves, 25);
    // Index 1 is the column t101, so 20 also shows that the values sit in the right slots.
    EXPECT_EQ(p.targetCounts[1], 20);

    // A level past every row gives the last row, level number included.
    p = data->GetProbabilityDataByLevel(230);
    // A caller sees that it got another level's row only by comparing this number with the one it
    // asked for.
    EXPECT_EQ(p.level, 5);
    EXPECT_EQ(p.moves, 18);
}

TEST_F(DataTest, TruncatedRowsAndMissingColumnsReadAsZero) {
    write("CSV/probability.csv", "level,w0,w1\n1,4,4\n2,8\n");
    write("CSV/Point.csv", "id,x,y\n1,10.5\n");
    LevelData* data = LevelData::SharedLevelData();
    ProbabilityAndTarget p = data->GetProbabilityDataByLevel(2);
    // The row ends after w0, so all later fields read as 0 and the lookup still succeeds.
    EXPECT_EQ(p.fruitWeights[0], 8);
    EXPECT_EQ(p.fruitWeights[1], 0);
    EXPECT_EQ(p.moves, 0);  // the file has no moves column at all
    UserLevelData u = data->GetUserLevelDataByID(1);
    EXPECT_FLOAT_EQ(u.x, 10.5f);
    // The row has no third field, although the header names one.
    EXPECT_FLOAT_EQ(u.y, 0.0f);
}

TEST_F(DataTest, MapPositionsSkipTheHeaderAndLookUpById) {
    write("CSV/Point.csv", "id,x,y\n1,100.5,200.25\n2,-30,40\n2,1,1\n");
    LevelData* data = LevelData::SharedLevelData();
    // Four lines, but the header is dropped.
    EXPECT_EQ(data->GetUserLevelData().size(), 3u);
    UserLevelData u = data->GetUserLevelDataByID(2);
    EXPECT_EQ(u.id, 2);
    // Id 2 comes twice, and the first row wins over the 1,1 below it.
    EXPECT_FLOAT_EQ(u.x, -30.0f);
    EXPECT_FLOAT_EQ(u.y, 40.0f);
    u = data->GetUserLevelDataByID(48);  // none: the last row
    EXPECT_FLOAT_EQ(u.x, 1.0f);
    // initData again (the map calls it whenever it is built) adds nothing.
    data->initData();
    EXPECT_EQ(data->GetUserLevelData().size(), 3u);
}

TEST_F(DataTest, RewardRowsKeepTheirTextsExactly) {
    write("CSV/reward.csv", "time,amount,icon,type,picture\r\n"
                            "3600,500,UI/Reward/ gold.png ,0,UI/Reward/anim_gold.png\r\n"
                            "7200,2,UI/Reward/prop2.png,1,UI/Reward/anim_prop2.png\r\n");
    const auto& rewards = LevelData::SharedLevelData()->GetOnlineRewardsData();
    // The header row is not a reward.
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].time, 3600);
    EXPECT_EQ(rewards[0].amount, 500);
    // The blanks on both sides of the file name are kept, since texts are not trimmed.
    EXPECT_EQ(rewards[0].icon, "UI/Reward/ gold.png ");
    EXPECT_EQ(rewards[0].type, 0);
    // The lines end in carriage return and newline. Only the newline ends a row, so the carriage
    // return stays in the last field and becomes part of the path.
    EXPECT_EQ(rewards[0].picture, "UI/Reward/anim_gold.png\r");
    EXPECT_EQ(rewards[1].type, 1);
}

TEST_F(DataTest, MissingTablesLogOneLineEachAndLookUpAsZeros) {
    // The capture must exist before the first call to SharedLevelData, as the tables are read
    // then.
    engine::LogCapture log;
    LevelData* data = LevelData::SharedLevelData();
    EXPECT_EQ(log.lines().size(), 5u);
    for (const char* name :
         {"CSV/Point.csv", "CSV/level.csv", "CSV/levelfruit.csv", "CSV/probability.csv", "CSV/reward.csv"})
        EXPECT_EQ(log.count(std::string("missing file: ") + name), 1) << name;
    EXPECT_TRUE(data->GetLevelData().empty());
    EXPECT_TRUE(data->GetOnlineRewardsData().empty());
    ProbabilityAndTarget p = data->GetProbabilityDataByLevel(1);
    // With no rows there is no last row to fall back on, so all the fields are zero.
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.moves, 0);
    EXPECT_EQ(data->GetUserLevelDataByID(1).id, 0);
    int code = -1;
    // Not found, so the missing board is told apart from one whose cells are 0.
    EXPECT_FALSE(LevelData::boardCell(data->GetLevelData(), 1, 0, 0, code));
    data->initData();  // a second try does not log again
    EXPECT_EQ(log.lines().size(), 5u);
}

TEST_F(DataTest, GarbageCellsReadAsZeroWithOneLinePerTable) {
    // The odd cells are abc, 5x, zz and nan, of which the log counts three. The empty cell and the
    // 7 with blanks around it raise no complaint.
    write("CSV/probability.csv", std::string(kProbabilityHeader) + "1,abc,5x,,  7 ,1,1,1,0,0,0,0,0,0,0,0,0,0,0,20\r\n"
                                                                   "2,zz,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,nan\n");
    engine::LogCapture log;
    LevelData* data = LevelData::SharedLevelData();
    // However many cells are bad, the table gets a single line that carries the count.
    EXPECT_EQ(log.count("CSV/probability.csv"), 1);
    EXPECT_TRUE(log.contains("CSV/probability.csv: 3 cell(s) are not numbers"));
    ProbabilityAndTarget p = data->GetProbabilityDataByLevel(1);
    EXPECT_EQ(p.fruitWeights[0], 0);
    EXPECT_EQ(p.fruitWeights[1], 5);  // the number before the junk
    EXPECT_EQ(p.fruitWeights[2], 0);  // empty: 0, and no complaint
    EXPECT_EQ(p.fruitWeights[3], 7);  // blanks around a number are fine
    EXPECT_EQ(p.moves, 20);           // the carriage return is fine
    // The nan is turned into 0 as well.
    EXPECT_EQ(data->GetProbabilityDataByLevel(2).moves, 0);
}

TEST_F(DataTest, BoardLabelRowsAreNotReportedButBoardCellsAre) {
    std::string text = boardFile(2);
    // Only the two characters L2 are replaced, so the commas behind them stay and the label row
    // keeps its eight fields.
    text.replace(text.find("L2,"), 2, "level 2 - bowl + plants");
    write("CSV/level.csv", text);
    std::string broken = boardFile(1);
    // The first "100," is the top left cell of level 1. Its comma is left in place, so one cell
    // goes bad and no column moves.
    broken.replace(broken.find("100,"), 3, "x");
    write("CSV/levelfruit.csv", broken);
    engine::LogCapture log;
    LevelData* data = LevelData::SharedLevelData();
    EXPECT_FALSE(log.contains("CSV/level.csv"));
    // Row and column in this message count from 0, and the label is row 0. The messages of
    // checkPlayable, tested further down, count rows from 1.
    EXPECT_TRUE(log.contains("CSV/levelfruit.csv: 1 cell(s) are not numbers and read as 0 (first at row 1, column 0)"));
    EXPECT_EQ(data->GetLevelData().size(), 18u);
    EXPECT_EQ(data->GetLevelFruitData()[1][0], 0);
}

TEST_F(DataTest, HugeNumbersAreClampedNotOverflowed) {
    // These values do not fit a 32-bit int. Converting such a double directly is undefined in C++,
    // so the limits must be applied before the conversion.
    write("CSV/probability.csv",
          std::string(kProbabilityHeader) + "99999999999,1e300,-1e300,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,inf\n");
    // No row has level 0, so the lookup falls back to the last row, here the only one.
    ProbabilityAndTarget p = LevelData::SharedLevelData()->GetProbabilityDataByLevel(0);
    EXPECT_EQ(p.level, 2147483647);
    EXPECT_EQ(p.fruitWeights[0], 2147483647);
    // Written as a subtraction because 2147483648 is not an int literal that could be negated.
    EXPECT_EQ(p.fruitWeights[1], -2147483647 - 1);
    EXPECT_EQ(p.moves, 2147483647);
}

TEST_F(DataTest, AHeaderRowInABoardFileWouldShiftEveryBlock) {
    // Blocks are found by position: a stray first line moves level 1's top row down by one.
    write("CSV/level.csv", "a header\n" + boardFile(1));
    const auto& rows = LevelData::SharedLevelData()->GetLevelData();
    int code = -1;
    // The call succeeds: the shift cannot be seen from the return value, only from the wrong
    // content.
    ASSERT_TRUE(LevelData::boardCell(rows, 1, 0, 7, code));
    EXPECT_EQ(code, 0);  // the label row "L1" landed where the top row belongs
}

namespace {
// One level's block: a label row, then the eight rows given (top first).
std::string block(const char* label, const std::vector<std::string>& rows) {
    // The label gets seven commas, so it is as wide as the eight cells of a board row.
    std::string text = std::string(label) + ",,,,,,,\n";
    for (const auto& r : rows) text += r + "\n";
    return text;
}
// Parentheses choose the constructor that takes a count and a value, giving eight equal rows;
// braces would list the elements.
const std::vector<std::string> kFullRows(8, "1,1,1,1,1,1,1,1");
// Two cells side by side are one short of the smallest line.
const std::vector<std::string> kTwoCells = {"0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0", "0,0,0,1,1,0,0,0", "0,0,0,0,0,0,0,0",
                                            "0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0"};
// Cells everywhere, but gaps break every line of three.
const std::vector<std::string> kBrokenLines = {"1,1,2,1,1,2,1,1", "1,1,2,1,1,2,1,1", "2,2,2,2,2,2,2,2",
                                               "1,1,2,1,1,2,1,1", "1,1,2,1,1,2,1,1", "2,2,2,2,2,2,2,2",
                                               "3,3,2,3,3,2,3,3", "3,3,2,3,3,2,3,3"};
// The smallest board that passes: codes 3, 1 and 1 below each other in column 5. Both codes are
// cells where pieces rest, while 0 and 2 are not.
const std::vector<std::string> kOneColumn = {"0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0",
                                             "0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0", "0,0,0,0,0,3,0,0",
                                             "0,0,0,0,0,1,0,0", "0,0,0,0,0,1,0,0"};
}  // namespace

TEST_F(DataTest, ALevelWhoseBoardCannotBePlayedIsRefusedWithOneLineNamingItAndTheFile) {
    struct Case {
        const char* name;
        bool present;
        std::string text;
        int level;
        bool playable;
        const char* why;
    };
    // Each reason is part of the expected log line. In kBrokenLines, six rows have six cells of
    // code 1 or 3, which makes the 36. The cut at 60 characters keeps the label (10), three full
    // rows (48) and the start of a fourth. Level 2 needs table rows 10 to 17, which the message
    // gives as 11 to 18.
    const Case cases[] = {
        {"missing file", false, "", 1, false, "is not in CSV/level.csv (the table has 0 rows"},
        {"empty file", true, "", 1, false, "is not in CSV/level.csv (the table has 0 rows"},
        {"garbled file", true, "\x01\x02 nonsense\nmore, junk;;\n\"unterminated\n", 1, false,
         "is not in CSV/level.csv (the table has 3 rows"},
        {"garbled board", true, block("L1", std::vector<std::string>(8, "x,y,z,?,!,#,$,%")), 1, false,
         "has 0 cell(s) where pieces rest"},
        {"two cells", true, block("L1", kTwoCells), 1, false, "has 2 cell(s) where pieces rest"},
        {"lines broken by gaps", true, block("L1", kBrokenLines), 1, false, "has 36 cell(s) where pieces rest"},
        {"cut in the block", true, block("L1", kFullRows).substr(0, 60), 1, false, "the level needs rows 2 to 9"},
        {"past the end", true, block("L1", kFullRows), 2, false, "the table has 9 rows; the level needs rows 11 to 18"},
        {"full board", true, block("L1", kFullRows), 1, true, ""},
        {"a column of three", true, block("L1", kOneColumn), 1, true, ""},
        {"second level", true, block("L1", kTwoCells) + block("L2", kFullRows), 2, true, ""},
    };
    // Every other table the two levels need is there: only the board differs.
    std::string pieces, parameters = kProbabilityHeader;
    // Both levels get empty piece cells and a parameter row with weights, a target of 10 and 20
    // moves, so these tables give no reason to refuse.
    for (int level = 1; level <= 2; ++level) {
        pieces += block("L", std::vector<std::string>(8, "0,0,0,0,0,0,0,0"));
        parameters += std::to_string(level) + ",1,1,1,1,1,0,0,0,10,0,0,0,0,0,0,0,0,0,20\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared data keeps the tables it has read, so without a reset the next case would be
        // judged by the files of the one before.
        testsupport::resetGameSingletons();
        // The folder lasts for the whole test, so the previous case's board must go or "missing
        // file" would not be missing. Removing a file that is not there is no error.
        std::filesystem::remove(std::filesystem::path(dir) / "CSV/level.csv");
        if (c.present) write("CSV/level.csv", c.text);
        write("CSV/levelfruit.csv", pieces);
        write("CSV/probability.csv", parameters);
        LevelData* data = LevelData::SharedLevelData();
        // Created after the tables are loaded, so lines about missing files or bad cells stay out
        // and only those of checkPlayable are counted.
        engine::LogCapture log;
        EXPECT_EQ(data->checkPlayable(c.level), c.playable);
        EXPECT_EQ(data->checkPlayable(c.level), c.playable);
        if (c.playable) {
            // A playable level is answered without a word in the log.
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u);  // asked twice, told once
        const std::string& line = log.lines()[0];
        EXPECT_NE(line.find("level " + std::to_string(c.level) + " cannot be played"), std::string::npos) << line;
        EXPECT_NE(line.find("CSV/level.csv"), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
    }
}

// A level is refused unless it has its pieces and its own row of parameters with moves,
// a target and a fruit weight: the lookup would otherwise take the last row's values,
// or a level without targets would be won before its first move.
TEST_F(DataTest, ALevelWithoutItsPiecesOrItsOwnParametersIsRefusedNamingTheTable) {
    // An empty reason marks the case that must be playable.
    struct Case {
        const char* name;
        int pieceBlocks;
        std::string parameterRows;  // after the header
        const char* why;
    };
    // The values follow kProbabilityHeader: level 1, five weights of 1, a count of 10 in t100 and
    // 20 moves. The cases below each spoil one part of it.
    const std::string good = "1,1,1,1,1,1,0,0,0,10,0,0,0,0,0,0,0,0,0,20\n";
    // The row cut before its targets lacks both moves and targets and is reported for its moves,
    // so moves are checked first. The word lots reads as 0 and ends in the same message as a plain
    // 0. For parameters the message counts level rows without the header.
    const Case cases[] = {
        {"all there", 1, good, ""},
        {"no pieces", 0, good, "its pieces are not in CSV/levelfruit.csv (the table has 0 rows"},
        {"no parameter rows", 1, "", "it has no row in CSV/probability.csv (the table has 0 level rows)"},
        {"only another level's row", 1, "2,1,1,1,1,1,0,0,0,10,0,0,0,0,0,0,0,0,0,20\n",
         "it has no row in CSV/probability.csv (the table has 1 level rows)"},
        {"no moves", 1, "1,1,1,1,1,1,0,0,0,10,0,0,0,0,0,0,0,0,0,0\n", "gives it no moves"},
        {"moves unreadable", 1, "1,1,1,1,1,1,0,0,0,10,0,0,0,0,0,0,0,0,0,lots\n", "gives it no moves"},
        {"no target", 1, "1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,20\n", "names no target"},
        {"row cut before its targets", 1, "1,1,1,1,1,1\n", "gives it no moves"},
        {"no fruit weight", 1, "1,0,0,0,0,0,0,0,0,10,0,0,0,0,0,0,0,0,0,20\n", "every fruit a spawn weight of 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetGameSingletons();
        write("CSV/level.csv", block("L1", kFullRows));
        std::string pieces;
        // With no blocks the pieces file is written empty, so it exists but has 0 rows.
        for (int b = 0; b < c.pieceBlocks; ++b) pieces += block("L", std::vector<std::string>(8, "0,0,0,0,0,0,0,0"));
        write("CSV/levelfruit.csv", pieces);
        write("CSV/probability.csv", std::string(kProbabilityHeader) + c.parameterRows);
        LevelData* data = LevelData::SharedLevelData();
        engine::LogCapture log;
        const bool playable = *c.why == '\0';
        EXPECT_EQ(data->checkPlayable(1), playable);
        EXPECT_EQ(data->checkPlayable(1), playable);
        if (playable) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        // The second call repeats the refusal but not the line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("level 1 cannot be played: "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.why), std::string::npos) << log.lines()[0];
    }
}
