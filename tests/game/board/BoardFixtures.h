// Boards the board tests share, written as text.
//
// Read first: baseRows() is a full board without any line: the colour of cell
// (row, col) is (row + 2 * col) mod 5 (R O Y G B), so neighbours across differ by one
// and neighbours up and down by two. That pattern alone leaves no move at all, so two
// reds are added: (1, 0) and (2, 1), and moving (2, 1) down lines up R R R along the
// bottom. Tests change a few cells of it with setCell.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/BoardHarness.h"

namespace boardtest {

inline std::string baseToken(int row, int col) {
    return std::string(1, BoardHarness::letterOfColour((row + 2 * col) % 5));
}

// Replaces the token of cell (row, col) in rows written top first.
inline void setCell(std::vector<std::string>& rows, int row, int col, const std::string& token) {
    std::istringstream in(rows[7 - col]);
    std::vector<std::string> tokens;
    std::string t;
    while (in >> t) tokens.push_back(t);
    tokens.at(row) = token;
    std::string line;
    for (size_t i = 0; i < tokens.size(); ++i) line += (i ? " " : "") + tokens[i];
    rows[7 - col] = line;
}

inline std::vector<std::string> baseRows() {
    std::vector<std::string> rows;
    for (int col = 7; col >= 0; --col) {
        std::string line;
        for (int row = 0; row < 8; ++row) line += (row ? " " : "") + baseToken(row, col);
        rows.push_back(line);
    }
    setCell(rows, 1, 0, "R");
    setCell(rows, 2, 1, "R");
    return rows;
}

inline BoardSpec setupOf(const std::vector<std::string>& rows) {
    BoardSpec setup;
    setup.rows = rows;
    return setup;
}

// The board as built, in the harness's notation without padding, top row first.
inline std::vector<std::string> rowsOf(const BoardHarness& h) {
    std::vector<std::string> rows;
    for (int col = 7; col >= 0; --col) {
        std::string line;
        for (int row = 0; row < 8; ++row) line += (row ? " " : "") + h.token(row, col);
        rows.push_back(line);
    }
    return rows;
}

}  // namespace boardtest
