// Read first: how the table loaders turn cell text into numbers. Integers
// stop at the first character that is not part of the number; "truncated"
// cells are read as decimal floating-point numbers and cut toward zero (12.9
// gives 12, 1e2 gives 100). Empty or unreadable cells give 0. A cell that
// holds something other than a number (apart from surrounding blanks and a
// carriage return) is counted so the loader can report the table once.
#pragma once
#include <string>

struct CellConversion {
    int garbageCells = 0;
    int firstGarbageRow = -1;
    int firstGarbageCol = -1;

    int integer(const char* text, int row, int col);
    int truncated(const char* text, int row, int col);
    float real(const char* text, int row, int col);

    // Logs one line for the table when any of its cells was not a number.
    void report(const char* table) const;

private:
    void check(const char* text, const char* end, int row, int col);
};
