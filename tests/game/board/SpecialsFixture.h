// SpecialsFixture: small helpers for the scenario tests of specials, obstacles and hints.
//
// Read first: boards are written as text through the board harness. The base board
// uses colours 1..5 (orange to violet) in pairs along each row: no line of three, but
// plenty of moves, so the board never reshuffles on its own. Refills
// draw only those colours, so red (0) and white (6) appear only where a test puts them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "support/BoardHarness.h"

namespace specials {

// A token for every cell: `cell(row, col)` returns the token, or "" for the base colour.
inline std::vector<std::string> rowsOf(const std::function<std::string(int, int)>& cell) {
    static const char kBase[] = "OYGBV";  // colours 1..5
    std::vector<std::string> rows;
    for (int col = 7; col >= 0; --col) {
        std::string line;
        for (int row = 0; row < 8; ++row) {
            std::string t = cell(row, col);
            if (t.empty()) t = std::string(1, kBase[(row / 2 + col) % 5]);
            if (!line.empty()) line += ' ';
            line += t;
        }
        rows.push_back(line);
    }
    return rows;
}

inline BoardSpec specOf(const std::function<std::string(int, int)>& cell) {
    BoardSpec setup;
    setup.rows = rowsOf(cell);
    setup.fruitWeights = {{0, 200, 200, 200, 200, 200, 0}};
    setup.seed = 7;
    return setup;
}

// Gives the piece in the cell a new colour (after the build, so the opening checks
// never see the line a test is about to make).
inline void paint(BoardHarness& h, int row, int col, int colour) {
    FruitSprite* p = h.at(row, col);
    ASSERT_NE(p, nullptr) << row << "," << col;
    p->setImgIndex(colour);
    p->showKindFrame();
}

// Keeps a piece alive so a test can ask afterwards whether it left the board.
using Held = engine::Ptr<FruitSprite>;
inline bool leftBoard(const Held& p) { return p && p->getParent() == nullptr; }

// Marks the fruit in the cell and runs a removal pass, as a match would.
inline void removeByMatch(BoardHarness& h, int row, int col) {
    FruitSprite* p = h.at(row, col);
    ASSERT_NE(p, nullptr);
    p->setIsNeedRemove(true);
    p->setIsRemove(true);
    h.board()->removeFruit();
}

inline void arm(BoardHarness& h, int row, int col, FruitBoxType marker) {
    FruitBox* box = h.board()->boxAt(row, col);
    ASSERT_NE(box, nullptr);
    box->changeBoxType(marker);
    box->setState(2);
}

}  // namespace specials
