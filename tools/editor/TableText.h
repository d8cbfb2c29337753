// TableText: one table file held as its exact bytes, edited row by row.
//
// Read first: the game's reader (HCSVFile) counts a row for every non-empty piece
// between line feeds, so this class numbers rows the same way and keeps everything
// else it does not touch (empty lines, carriage returns, a missing last line feed)
// exactly as it was. Only the rows handed to setRow change; text() is the whole file
// again, byte-identical outside them.
#pragma once
#include <string>
#include <vector>

namespace editor {

class TableText {
public:
    TableText() = default;
    explicit TableText(const std::string& bytes);

    int rowCount() const { return static_cast<int>(_rowLine.size()); }
    // The cells of a row as the game splits them (empty when past the end).
    std::vector<std::string> cells(int row) const;
    // The row's text, without its line end.
    std::string rowText(int row) const;

    // Replaces a row's cells. A cell whose text still reads as the same number keeps
    // its text; a carriage return that ended the row stays.
    void setRow(int row, const std::vector<std::string>& cells);
    // Adds a row at the end (after a line feed, added when the file lacked one).
    void appendRow(const std::vector<std::string>& cells);

    const std::string& text() const { return _text; }

private:
    void index();

    std::string _text;
    // Start offset and length (line end excluded) of each row in _text.
    std::vector<size_t> _rowLine, _rowLength;
};

// True when text is a whole decimal number equal to value ("12", "+12", " 12" are not
// all the same text, but "12" and "012" both read as 12).
bool readsAs(const std::string& text, int value);

}  // namespace editor
