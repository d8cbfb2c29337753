// NumberedText: a name or key with one number in it ("fruit_%d.png", "USE_LIVE_%d").
//
// Read first: the board and the profile build such texts thousands of times a play (a
// frame name per new piece, a badge text per piece after every move, a settings key per
// refill), and printf costs several hundred instructions each time. This puts the digits
// in place of the pattern's one "%d" and gives exactly what snprintf would; a pattern
// with any other conversion goes to snprintf itself.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace text {

inline std::string numbered(const char* pattern, int number) {
    const char* mark = std::strstr(pattern, "%d");
    if (!mark || std::strchr(mark + 2, '%') || std::memchr(pattern, '%', static_cast<size_t>(mark - pattern))) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, pattern, number);
        return buffer;
    }
    char digits[16];
    const size_t head = static_cast<size_t>(mark - pattern);
    const size_t count = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    const char* tail = mark + 2;
    std::string out;
    out.reserve(head + count + std::strlen(tail));
    out.append(pattern, head).append(digits, count).append(tail);
    return out;
}

}  // namespace text
