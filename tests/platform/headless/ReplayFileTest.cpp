// Replay files: what is written reads back the same, and malformed files are refused
// with a reason instead of playing something else.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/Replay.h"

namespace {

using Phase = engine::TouchDispatcher::Phase;

// The frames of the touches and of the checks both rise, since the loader refuses lists that go
// back. The coordinates 100.5, 300.25 and 154 are exact in binary, so the round trip can compare
// them with plain equality.
replay::Replay samplePlay() {
    replay::Replay p;
    p.level = 12;
    p.seed = 987654321;
    p.reseedCounter = 3;
    p.moves = 40;
    p.touches = {
        {51, Phase::Began, 100.5f, 300.25f}, {52, Phase::Moved, 154.f, 300.25f}, {53, Phase::Ended, 154.f, 300.25f}};
    p.checks = {{51, "00112233445566aa"}, {400, "ffeeddccbbaa9988"}};
    p.endFrame = 400;
    p.result = "won";
    // The inner quotes must be escaped by the writer. Left bare, they would end the JSON string
    // early.
    p.note = "a \"quoted\" note";
    return p;
}

TEST(HeadlessReplayFile, WhatIsWrittenReadsBackTheSame) {
    const replay::Replay p = samplePlay();
    replay::Replay back;
    std::string error;
    ASSERT_TRUE(replay::fromJson(replay::toJson(p), &back, &error)) << error;
    EXPECT_EQ(back.level, p.level);
    EXPECT_EQ(back.seed, p.seed);
    EXPECT_EQ(back.reseedCounter, p.reseedCounter);
    EXPECT_EQ(back.moves, p.moves);
    EXPECT_EQ(back.endFrame, p.endFrame);
    EXPECT_EQ(back.result, p.result);
    EXPECT_EQ(back.note, p.note);
    // This has to be fatal: the loop below indexes back.touches by the size of p.touches and would
    // read past the end of a shorter list.
    ASSERT_EQ(back.touches.size(), p.touches.size());
    for (size_t i = 0; i < p.touches.size(); ++i) {
        EXPECT_EQ(back.touches[i].frame, p.touches[i].frame);
        EXPECT_EQ(back.touches[i].phase, p.touches[i].phase);
        EXPECT_EQ(back.touches[i].x, p.touches[i].x);  // float coordinates survive exactly
        EXPECT_EQ(back.touches[i].y, p.touches[i].y);
    }
    ASSERT_EQ(back.checks.size(), 2u);
    EXPECT_EQ(back.checks[1].hash, "ffeeddccbbaa9988");
}

// One refused input. The description is printed on failure and also becomes the test's name, so no
// two cases may end up with the same one.
struct BadFile {
    const char* what;
    const char* text;
};

class HeadlessReplayFileRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(HeadlessReplayFileRefuses, WithAReason) {
    // The target starts as a filled play of level 12, not an empty one. No case below holds level
    // 12, so a loader that stored the level before refusing the file would be caught by the last
    // check.
    replay::Replay p = samplePlay();
    const replay::Replay before = p;
    std::string error;
    EXPECT_FALSE(replay::fromJson(GetParam().text, &p, &error)) << GetParam().what;
    EXPECT_FALSE(error.empty()) << GetParam().what;
    EXPECT_EQ(p.level, before.level) << "a refused file leaves the play as it was";
}

// Several numbers are picked for how they would convert. 4294967299 is 2^32 + 3 and would wrap to
// a believable level 3 in a 32-bit int; -3e9 fits in a float, so a check for infinity alone would
// let it through; 1e30 and 1e300 are valid JSON numbers that no 64-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessReplayFileRefuses,
    ::testing::Values(
        BadFile{"not JSON", "{\"format\": 1, \"level\": "}, BadFile{"an array", "[1, 2]"},
        BadFile{"another format", R"({"format": 2, "level": 1, "seed": 1})"},
        BadFile{"no level", R"({"format": 1, "seed": 1})"},
        BadFile{"level 0", R"({"format": 1, "level": 0, "seed": 1})"},
        BadFile{"level as text", R"({"format": 1, "level": "3", "seed": 1})"},
        BadFile{"negative moves", R"({"format": 1, "level": 3, "seed": 1, "moves": -4})"},
        BadFile{"unknown phase",
                R"({"format": 1, "level": 3, "seed": 1, "touches": [{"frame": 5, "phase": "tap", "x": 1, "y": 2}]})"},
        BadFile{"touch without x",
                R"({"format": 1, "level": 3, "seed": 1, "touches": [{"frame": 5, "phase": "began", "y": 2}]})"},
        BadFile{"frames going back",
                R"({"format": 1, "level": 3, "seed": 1, "touches": [{"frame": 9, "phase": "began", "x": 1, "y": 2},
                   {"frame": 4, "phase": "ended", "x": 1, "y": 2}]})"},
        // Found by fuzzing: a coordinate past float range read as an infinite touch.
        BadFile{
            "a coordinate past float range",
            R"({"format": 1, "level": 3, "seed": 1, "touches": [{"frame": 5, "phase": "began", "x": 8e87, "y": 2}]})"},
        BadFile{
            "a coordinate far off the screen",
            R"({"format": 1, "level": 3, "seed": 1, "touches": [{"frame": 5, "phase": "began", "x": 1, "y": -3e9}]})"},
        BadFile{"a seed past 64 bits", R"({"format": 1, "level": 3, "seed": 1281848405285644531244})"},
        BadFile{"a level past int range", R"({"format": 1, "level": 4294967299, "seed": 1})"},
        BadFile{"a format past 64 bits", R"({"format": 1e30, "level": 3, "seed": 1})"},
        BadFile{"moves as a fraction", R"({"format": 1, "level": 3, "seed": 1, "moves": 2.5})"},
        BadFile{
            "a touch frame past 64 bits",
            R"({"format": 1, "level": 3, "seed": 1, "touches": [{"frame": 1e300, "phase": "began", "x": 1, "y": 2}]})"},
        BadFile{"a touch that is not an object", R"({"format": 1, "level": 3, "seed": 1, "touches": [7]})"},
        BadFile{
            "checks going back",
            R"({"format": 1, "level": 3, "seed": 1, "checks": [{"frame": 9, "hash": "a"}, {"frame": 2, "hash": "b"}]})"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // Test names may hold only letters, digits and underscores, so "level 0" becomes
        // "level_0". The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(HeadlessReplayFile, AMissingFileIsRefused) {
    replay::Replay p;
    std::string error;
    EXPECT_FALSE(replay::load("/nonexistent/play.json", &p, &error));
    // The text is checked as well as the result, because a parse failure would also return false.
    // The reason has to speak of reading.
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
