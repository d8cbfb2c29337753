// Read first: how the CSV reader splits text into rows and cells.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/HCSVFile.h"
#include "engine/core/Log.h"

namespace {

// Each row is read up to the table's column count. A short row therefore comes out padded with
// empty strings, as the expected rows of SplitCase are written.
std::vector<std::vector<std::string>> rowsOf(const HCSVFile& f) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < f.getRowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < f.getColCount(); ++c) row.push_back(f.getData(r, c));
        rows.push_back(row);
    }
    return rows;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> rows;  // padded with "" to the column count
    // The column count is that of the widest row, not of the first.
    int cols;
};

}  // namespace

class DataCsvSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DataCsvSplit, GivesTheExpectedRowsAndCells) {
    HCSVFile f(",");
    // The text is given directly, so splitting is tested without any file.
    f.appendText(GetParam().text);
    EXPECT_EQ(f.getColCount(), GetParam().cols);
    EXPECT_EQ(rowsOf(f), GetParam().rows);
}

// The function at the end turns each name into part of the test's name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataCsvSplit,
    ::testing::Values(
        SplitCase{"EmptyLinesAreNoRows", "a,b\n\n\nc\n", {{"a", "b"}, {"c", ""}}, 2},
        SplitCase{"NoFinalNewline", "1,2\n3,4", {{"1", "2"}, {"3", "4"}}, 2},
        SplitCase{"OnlyNewlines", "\n\n\n", {}, 0}, SplitCase{"EmptyText", "", {}, 0},
        SplitCase{"TrailingSeparatorGivesAnEmptyField", "a,b,\n", {{"a", "b", ""}}, 3},
        SplitCase{"TwoSeparatorsGiveAnEmptyField", "a,,b\n,,\n", {{"a", "", "b"}, {"", "", ""}}, 3},
        SplitCase{"DoubledQuotesInsideQuotes", "\"say \"\"hi\"\"\",next\n", {{"say \"hi\"", "next"}}, 2},
        SplitCase{"SeparatorInsideQuotes", "\"a,b\",c\n", {{"a,b", "c"}}, 2},
        SplitCase{"TextAfterTheClosingQuoteIsKept", "\"ab\"cd,e\n", {{"abcd", "e"}}, 2},
        SplitCase{"UnclosedQuoteTakesTheRestOfTheLine", "\"open,quote,x\n1,2\n", {{"open,quote,x", ""}, {"1", "2"}}, 2},
        SplitCase{"QuotedEmptyField", "\"\",x\n", {{"", "x"}}, 2},
        SplitCase{"QuoteInsidePlainFieldIsText", "a\"b,c\n", {{"a\"b", "c"}}, 2},
        SplitCase{"CarriageReturnsStayInTheLastField", "a,b\r\nc\r\n", {{"a", "b\r"}, {"c\r", ""}}, 2},
        SplitCase{"ALineOfOnlyACarriageReturnIsARow", "a\r\n\r\nb\r\n", {{"a\r"}, {"\r"}, {"b\r"}}, 1},
        SplitCase{"RowsMayDifferInLength", "1\n1,2,3\n1,2\n", {{"1", "", ""}, {"1", "2", "3"}, {"1", "2", ""}}, 3}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(DataCsvReader, ARowHoldsExactlyTheFieldsOfItsLine) {
    HCSVFile f;
    f.appendText("a,b\nc\n");
    EXPECT_STREQ(f.getData(1, 0), "c");
    EXPECT_STREQ(f.getData(1, 1), "");  // the row has one field
    EXPECT_STREQ(f.getData(2, 0), "");
    EXPECT_STREQ(f.getData(0, 2), "");
    // As a signed 32-bit int this index would be -294967296, so a bounds check made after such a
    // conversion could miss it.
    EXPECT_STREQ(f.getData(4000000000u, 4000000000u), "");
}

TEST(DataCsvReader, FindColsDataFindsTheFirstMatchingRow) {
    HCSVFile empty;
    // With no rows there is nothing to match, not even for an empty key.
    EXPECT_EQ(empty.findColsData(0, ""), -1);
    EXPECT_EQ(empty.findColsData(0, "x"), -1);

    HCSVFile f;
    f.appendText("id,name\n7,seven\n8\n7,again\n");
    // The header is row 0, so the first 7 is at row 1; the second one at row 3 is not reached.
    EXPECT_EQ(f.findColsData(0, "7"), 1);
    EXPECT_EQ(f.findColsData(1, "again"), 3);
    EXPECT_EQ(f.findColsData(1, ""), 2);     // the short row compares as empty
    EXPECT_EQ(f.findColsData(0, "7 "), -1);  // character for character
    EXPECT_EQ(f.findColsData(9, "x"), -1);
    // A column that does not exist reads as empty in each row, so an empty key matches at row 0
    // while the "x" above finds nothing.
    EXPECT_EQ(f.findColsData(-1, ""), 0);
}

TEST_F(DataTest, OpeningASecondFileAppendsItsRows) {
    write("CSV/one.csv", "a,b\n");
    write("CSV/two.csv", "c,d,e\nf\n");
    HCSVFile f(",");
    EXPECT_TRUE(f.openFile("CSV/one.csv"));
    // The pointer is kept across the second open, which must not move or free texts already handed
    // out.
    const char* first = f.getData(0, 0);
    EXPECT_TRUE(f.openFile("CSV/two.csv"));
    // One row from the first file and two from the second. The wider second file also raises the
    // column count of the whole table from 2 to 3.
    EXPECT_EQ(f.getRowCount(), 3);
    EXPECT_EQ(f.getColCount(), 3);
    EXPECT_STREQ(f.getData(1, 2), "e");
    EXPECT_STREQ(f.getData(2, 0), "f");
    // Cell texts stay where they were.
    EXPECT_EQ(f.getData(0, 0), first);
    EXPECT_STREQ(first, "a");
}

TEST_F(DataTest, AMissingFileIsAnEmptyTableAndOneLogLine) {
    engine::LogCapture log;
    HCSVFile f(",");
    EXPECT_FALSE(f.openFile("CSV/none.csv")) << "not read";
    EXPECT_EQ(f.getRowCount(), 0);
    EXPECT_EQ(f.getColCount(), 0);
    EXPECT_STREQ(f.getData(0, 0), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "missing file: CSV/none.csv");
}

TEST_F(DataTest, AFileLargerThanAnyTableIsNotReadAndSaysSoOnce) {
    // One byte over the limit: kMaxFileBytes is 4194304, which gives the 4194305 in the message
    // below.
    write("CSV/huge.csv", std::string(HCSVFile::kMaxFileBytes + 1, ','));
    write("CSV/empty.csv", "");
    engine::LogCapture log;
    HCSVFile f(",");
    EXPECT_FALSE(f.openFile("CSV/huge.csv"));
    EXPECT_EQ(f.getRowCount(), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("CSV/huge.csv is 4194305 bytes, more than any table may be"), std::string::npos)
        << log.lines()[0];
    // True means that the file was read, not that it held rows.
    EXPECT_TRUE(f.openFile("CSV/empty.csv")) << "an empty file is read: it holds no rows";
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(DataTest, FileBytesAreTakenAsTheyAre) {
    // The length of 6 is given because a plain literal would end at the zero byte.
    write("CSV/bytes.csv", std::string("a\0b,c\n", 6));
    HCSVFile f;
    f.openFile("CSV/bytes.csv");
    ASSERT_EQ(f.getRowCount(), 1);
    // The search compares the whole cell, zero byte included; getData returns a C string, on which
    // a comparison would stop after the a.
    EXPECT_EQ(f.findColsData(0, std::string("a\0b", 3)), 0);
    EXPECT_STREQ(f.getData(0, 1), "c");
}

TEST(DataCsvReader, OtherSeparatorSets) {
    // Each character of the argument is a separator by itself. The comma is not among them, so
    // "c,d" stays one cell.
    HCSVFile f(";|");
    f.appendText("a;b|c,d\n");
    EXPECT_EQ(f.getColCount(), 3);
    EXPECT_STREQ(f.getData(0, 2), "c,d");
}
