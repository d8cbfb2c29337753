// Read first: see CellConversion.h. Out-of-range numbers are clamped to the
// 32-bit range instead of overflowing.
#include "data/CellConversion.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// NaN is tested first because it compares false with both limits. The limits come before the cast
// because casting a double outside the int range is undefined; infinities end at a limit too.
int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);  // cuts toward zero
}

}  // namespace

// The end pointer is where the strto call stopped, and end == text means it converted nothing. "12
// \r" passes because only blanks follow the number, while "12abc" stops at the a and is counted.
void CellConversion::check(const char* text, const char* end, int row, int col) {
    const char* p = text;
    while (*p && isBlank(*p)) ++p;
    if (!*p) return;  // empty cells are simply 0
    bool bad = end == text;
    for (const char* q = end; !bad && *q; ++q) bad = !isBlank(*q);
    if (!bad) return;
    if (garbageCells++ == 0) {
        firstGarbageRow = row;
        firstGarbageCol = col;
    }
}

int CellConversion::integer(const char* text, int row, int col) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    check(text, end, row, col);
    // strtol itself saturates at the limits of long, so these tests matter where long is wider
    // than int.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int CellConversion::truncated(const char* text, int row, int col) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    check(text, end, row, col);
    return clampToInt(v);
}

float CellConversion::real(const char* text, int row, int col) {
    char* end = nullptr;
    float v = std::strtof(text, &end);
    check(text, end, row, col);
    // Text such as "1e50" overflows to infinity and gives 0, yet is not counted, since strtof
    // consumed all of it.
    return std::isfinite(v) ? v : 0.0f;
}

void CellConversion::report(const char* table) const {
    if (garbageCells == 0) return;
    engine::log("%s: %d cell(s) are not numbers and read as 0 (first at row %d, column %d)", table, garbageCells,
                firstGarbageRow, firstGarbageCol);
}
