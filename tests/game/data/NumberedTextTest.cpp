// Read first: names and keys with one number come out exactly as snprintf makes them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "data/NumberedText.h"

namespace {

std::string printed(const char* pattern, int number) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, number);
    return buffer;
}

}  // namespace

// Patterns with one number at most: printf of a second "%d" with one number reads past
// its arguments, so there is nothing to compare with.
TEST(DataNumberedText, IsWhatSnprintfMakesOfTheSamePatternAndNumber) {
    const char* patterns[] = {":%d",  "fruit_%d.png", "EFF/plant/%d.png", "USE_LIVE_%d", "LV_%d_PLAY_TIMES", "%d",
                              "%d%%", "%5d|",         "a%%b%d",           "no number"};
    const int numbers[] = {0, 1, 7, 10, 230, -1, -42, INT_MAX, INT_MIN};
    for (const char* pattern : patterns)
        for (int n : numbers) EXPECT_EQ(text::numbered(pattern, n), printed(pattern, n)) << pattern << " " << n;
}
