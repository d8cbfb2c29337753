// A stored play keeps the fingerprint of its level's rows: played on tables where that
// level was edited it is refused before its first frame, with a line naming the level,
// while an edit of another level, or a play made before plays kept the fingerprint,
// plays as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/TableFingerprint.h"
#include "engine/core/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/Replay.h"
#include "platform/headless/ReplayPlayer.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Uses EXPECT because a fatal assertion cannot leave a function that returns a value. After a
// failed load the test is marked as failed and the caller still gets a play.
replay::Replay storedPlay(const char* name) {
    replay::Replay play;
    std::string error;
    EXPECT_TRUE(replay::load(std::string(FF_SOURCE_DIR) + "/tests/scenarios/replays/" + name, &play, &error)) << error;
    return play;
}

// An asset root with the game's pictures and a copy of its tables where one level's
// moves are one more.
void copyWithLevelEdited(const testsupport::TempDir& root, int level) {
    // The pictures are only linked, but the tables are really copied, because one of them is
    // rewritten below and a write through a link would change the source table.
    fs::create_directory_symlink(FF_ASSET_DIR, root.file("assets"));
    fs::copy(FF_CONTENT_DIR, root.file("content"), fs::copy_options::recursive);
    const std::string path = root.file("content/CSV/probability.csv");
    std::ifstream in(path);
    std::ostringstream out;
    std::string line;
    // The comma belongs to the prefix: "3," does not match the row that starts with "30,".
    const std::string prefix = std::to_string(level) + ",";
    bool edited = false;
    while (std::getline(in, line)) {
        // rfind with position 0 matches only at the start of the line. The number after the last
        // comma then goes up by one, so a row ending in ",25" ends in ",26", and the other columns
        // stay as they were.
        if (line.rfind(prefix, 0) == 0) {
            const size_t comma = line.rfind(',');
            line = line.substr(0, comma + 1) + std::to_string(std::stoi(line.substr(comma + 1)) + 1);
            edited = true;
        }
        out << line << "\n";
    }
    in.close();
    // Without a matching row the copy would equal the shipped table, and the tests would be
    // judging an edit that never happened.
    ASSERT_TRUE(edited) << "level " << level << " has a row";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a runner can open the file.
    std::ofstream(path, std::ios::trunc) << out.str();
}

TEST(HeadlessReplayRefusal, APlayOfAnEditedLevelIsRefusedByName) {
    replay::Replay play = storedPlay("level-030.json");
    {
        // The block ends this runner before the second one starts, as both set the shared clock,
        // settings and search paths.
        engine::HeadlessRunner runner;
        play.levelRows = tables::TableText::read().levelRows(30);
        ASSERT_EQ(play.levelRows.size(), 16u);
        replay::ReplayPlayer player(play);
        EXPECT_EQ(player.whyRefused(), "") << "the shipped tables are the ones it was made on";
        ASSERT_TRUE(player.start());
        // The bound ends the loop even if the player never finishes: an endFrame of 400 allows at
        // most 402 steps.
        for (int64_t f = 0; f <= play.endFrame + 1 && !player.finished(); ++f) {
            player.beforeStep();
            runner.step();
        }
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(player.mismatches(), 0);
    }
    testsupport::TempDir root;
    copyWithLevelEdited(root, 30);
    engine::HeadlessRunner::Options options;
    options.assetsDir = root.path();
    engine::HeadlessRunner runner(options);
    // The same play, with the fingerprint taken from the shipped tables above, now meets the
    // edited ones.
    replay::ReplayPlayer player(play);
    EXPECT_NE(player.whyRefused().find("level 30 was edited"), std::string::npos) << player.whyRefused();
    std::vector<std::string> lines;
    const int sink = engine::addLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(player.start());
    // The sink holds a reference to the local lines, so it is removed before the first fatal
    // check, which could leave the test early. It also limits the count to what start() logs.
    engine::removeLogSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("replay: refused: level 30 was edited"), std::string::npos) << lines[0];
    EXPECT_EQ(player.frame(), 0);
}

TEST(HeadlessReplayRefusal, AnEditOfAnotherLevelOrAPlayWithoutFingerprintStillPlays) {
    replay::Replay kept = storedPlay("level-059.json");
    replay::Replay old = storedPlay("level-030.json");
    ASSERT_EQ(old.levelRows, "") << "the stored plays were made before plays kept the fingerprint";
    {
        engine::HeadlessRunner runner;
        kept.levelRows = tables::TableText::read().levelRows(59);
    }
    // Level 30 is the edited one. The play of level 59 has a fingerprint that still matches, and
    // the play of level 30 has none to compare.
    testsupport::TempDir root;
    copyWithLevelEdited(root, 30);
    engine::HeadlessRunner::Options options;
    options.assetsDir = root.path();
    engine::HeadlessRunner runner(options);
    EXPECT_EQ(replay::ReplayPlayer(kept).whyRefused(), "");
    EXPECT_EQ(replay::ReplayPlayer(old).whyRefused(), "") << "no fingerprint: the hashes alone check it";
}

TEST(HeadlessReplayRefusal, ThePlaysFingerprintSurvivesTheFile) {
    replay::Replay play = storedPlay("level-066.json");
    play.levelRows = "0123456789abcdef";
    play.stamp = {{"policy", "greedy"}, {"seed", "7"}};
    replay::Replay back;
    std::string error;
    ASSERT_TRUE(replay::fromJson(replay::toJson(play), &back, &error)) << error;
    EXPECT_EQ(back.levelRows, play.levelRows);
    EXPECT_EQ(back.stamp, play.stamp);
    std::string text = replay::toJson(play);
    // Swaps the 16 characters for words, so the loader must check the form of a fingerprint and
    // not just copy the text.
    text.replace(text.find("0123456789abcdef"), 16, "not a fingerprint");
    EXPECT_FALSE(replay::fromJson(text, &back, &error));
}

}  // namespace
