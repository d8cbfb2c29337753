// Read first: the reader every game table goes through. It splits one
// comma-separated file into rows of text cells and hands cells out by row and
// column; it knows nothing about what the columns mean. Empty lines are no
// rows, a carriage return stays in the last cell of its line, and a quoted
// cell may hold separators and doubled quotes. The text of a cell stays valid
// for the life of the reader, even when more files are appended.
//
// Hostile files are refused in bounded memory: a file larger than
// kMaxFileBytes is not read, and a line longer than kMaxLineBytes becomes a
// row without fields (it keeps its place, so the blocks of a board file stay
// where they are); each says so in one line.
#pragma once
#include <deque>
#include <istream>
#include <string>
#include <vector>

class HCSVFile {
public:
    // The stream is not read (files are named with openFile); it is kept for
    // callers that hand one in.
    explicit HCSVFile(std::string sep = ",");
    HCSVFile(std::istream& unused, std::string sep);

    // Appends the rows of the named content file ("CSV/level.csv"). False when the
    // file could not be read (missing, unreadable or larger than kMaxFileBytes): it
    // adds no rows, and that has been said in one line already.
    bool openFile(const char* name);
    // Appends the rows of text already in memory (what openFile does after reading).
    // `name` only names the file in a log line.
    void appendText(const std::string& text, const char* name = "table");

    // Far above any table the game ships (the largest is some 40 KB, its
    // longest line under 200 bytes).
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr size_t kMaxLineBytes = 4096;

    // The cell's text, or "" when the row or column is past the end.
    const char* getData(unsigned row, unsigned col) const;
    // The first row whose cell in column col equals value exactly; -1 when none.
    int findColsData(int col, const std::string& value) const;

    int getRowCount() const { return static_cast<int>(m_data.size()); }
    // The largest number of fields found on any line read so far.
    int getColCount() const { return m_cols; }

    // Splits text into the non-empty pieces between separator characters.
    int StringSplit(const std::string& text, std::vector<std::string>& parts, char separator) const;
    // Splits one line into its fields.
    int split(std::vector<std::string>& fields, const std::string& line) const;

private:
    size_t advplain(const std::string& line, std::string& field, size_t start) const;
    size_t advquoted(const std::string& line, std::string& field, size_t start) const;

    // A deque keeps every row (and so every cell's text) in place as rows are added.
    std::deque<std::vector<std::string>> m_data;
    std::string m_fieldsep;
    int m_cols = 0;
};
