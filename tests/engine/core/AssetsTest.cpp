// Read first: content is found in the search paths in order (generated assets
// before designed content), read whole, and a missing file logs one line.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using engine::Assets;
using engine::LogCapture;
using testsupport::TempDir;

// Builds small content folders on disk, registers them as search paths and looks files up by
// relative name. The asset store is shared by the whole process, so each test starts with an empty
// path list and the old list is put back, in its old order, afterwards. The order matters because
// the first folder that holds a name wins.
class EngineAssets : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Assets::shared().searchPaths();
        Assets::shared().clearSearchPaths();
    }
    void TearDown() override {
        Assets::shared().clearSearchPaths();
        for (const auto& dir : saved) Assets::shared().addSearchPath(dir);
    }
    std::vector<std::string> saved;
};

TEST_F(EngineAssets, TheFirstSearchPathThatHoldsTheFileWins) {
    TempDir generated, content;
    generated.write("UI/bg.png", "generated");
    content.write("UI/bg.png", "designed");
    content.write("CSV/level.csv", "1,2,3\n");
    Assets::shared().addSearchPath(generated.path());
    Assets::shared().addSearchPath(content.path());

    EXPECT_EQ(Assets::shared().fullPath("UI/bg.png"), generated.file("UI/bg.png"));
    EXPECT_EQ(Assets::shared().readFile("UI/bg.png").value_or(""), "generated");
    // Only the second folder has this file, so the search goes on past the first.
    EXPECT_EQ(Assets::shared().fullPath("CSV/level.csv"), content.file("CSV/level.csv"));
    EXPECT_TRUE(Assets::shared().exists("CSV/level.csv"));
}

TEST_F(EngineAssets, AddingAPathTwiceKeepsItsFirstPlace) {
    TempDir a, b;
    a.write("x.txt", "a");
    b.write("x.txt", "b");
    Assets::shared().addSearchPath(a.path());
    Assets::shared().addSearchPath(b.path());
    // If the second call moved the folder to the end, "b" would be read below.
    Assets::shared().addSearchPath(a.path());
    EXPECT_EQ(Assets::shared().searchPaths().size(), 2u);
    EXPECT_EQ(Assets::shared().readFile("x.txt").value_or(""), "a");
}

TEST_F(EngineAssets, FilesAreReadWholeAndByteForByte) {
    TempDir dir;
    // The length is given because the text holds a zero byte, where a plain C string would end
    // after four characters. The line ending \r\n must also come back unchanged.
    std::string bytes("a\r\nb\0c\n", 7);
    bytes += std::string(200000, 'z');
    dir.write("big.bin", bytes);
    // The slash at the end checks that a folder may be given with or without one.
    Assets::shared().addSearchPath(dir.path() + "/");
    EXPECT_EQ(Assets::shared().readFile("big.bin").value_or(""), bytes);
}

TEST_F(EngineAssets, AMissingFileLogsOneClearLine) {
    TempDir dir;
    Assets::shared().addSearchPath(dir.path());
    LogCapture log;
    EXPECT_FALSE(Assets::shared().readFile("CSV/nothing.csv").has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "missing file: CSV/nothing.csv");
    // A failed lookup gives an empty string, and it adds no log line either.
    EXPECT_EQ(Assets::shared().fullPath("CSV/nothing.csv"), "");
    EXPECT_FALSE(Assets::shared().exists("CSV/nothing.csv"));
    EXPECT_EQ(log.lines().size(), 1u);  // asking whether it exists logs nothing
}

TEST_F(EngineAssets, AFolderIsNotAFile) {
    TempDir dir;
    // Writing the file also creates the CSV folder that is asked for below.
    dir.write("CSV/inner/x", "x");
    Assets::shared().addSearchPath(dir.path());
    EXPECT_FALSE(Assets::shared().exists("CSV"));
    // Joined to a search path, an empty name would lead to the folder itself.
    EXPECT_FALSE(Assets::shared().exists(""));
}

TEST_F(EngineAssets, AnAbsolutePathIsUsedAsItIs) {
    TempDir dir;
    dir.write("abs.txt", "here");
    // No search path is set here, so the file can only be found through its absolute name.
    EXPECT_EQ(Assets::shared().readFile(dir.file("abs.txt")).value_or(""), "here");
}
