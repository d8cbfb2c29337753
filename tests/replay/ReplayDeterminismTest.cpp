// Determinism: stored plays replayed headless give the same board after every move.
//
// Each stored play (tests/scenarios/replays/*.json) holds its level, seed and touches
// and the hash of the board (cells, moves left and the random generator's state) before
// every move and at the end, as the bot recorded them. Replaying the touches at their
// frames must meet every hash. When this fails, a change of the rules or of the random
// draws altered how a level plays (a retuned level plays differently too): if that change
// is meant, record the play again with the command in the file's note, e.g.
//   frostfruit-autoplay --levels 30 --plays 5 --seed 7 --policy greedy --replays --out DIR
// and copy DIR/replays/level-030.json over the stored file.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameLayer.h"
#include "platform/headless/BoardHash.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/Replay.h"
#include "platform/headless/ReplayPlayer.h"
#include "play/GameScene.h"

namespace {

std::string replayFolder() { return std::string(FF_SOURCE_DIR) + "/tests/scenarios/replays"; }

std::vector<std::string> storedPlays() {
    std::vector<std::string> files;
    if (DIR* dir = opendir(replayFolder().c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) files.push_back(name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Replays a play headless; returns the player after its last frame.
replay::ReplayPlayer replayHeadless(const replay::Replay& play) {
    engine::HeadlessRunner runner;
    replay::ReplayPlayer player(play);
    player.start();
    for (int64_t f = 0; f <= play.endFrame + 1 && !player.finished(); ++f) {
        player.beforeStep();
        runner.step();
    }
    return player;
}

class ReplayDeterminism : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayDeterminism, TheBoardMatchesAfterEveryMove) {
    replay::Replay play;
    std::string error;
    ASSERT_TRUE(replay::load(replayFolder() + "/" + GetParam(), &play, &error)) << error;
    ASSERT_GE(play.checks.size(), 5u) << "a stored play should hold several moves";
    const replay::ReplayPlayer player = replayHeadless(play);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.mismatches(), 0) << GetParam() << ": first differs at frame " << player.firstMismatchFrame()
                                      << " (" << play.note << ")";
    EXPECT_EQ(player.checksPassed(), static_cast<int>(play.checks.size()));
}

INSTANTIATE_TEST_SUITE_P(StoredPlays, ReplayDeterminism, ::testing::ValuesIn(storedPlays()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 5);
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(ReplayDeterminismGuard, AStoredPlayExists) { EXPECT_FALSE(storedPlays().empty()) << replayFolder(); }

// The check can fail: one touch moved by a cell changes the play from that move on.
TEST(ReplayDeterminismGuard, AMovedTouchIsCaughtAtTheNextMove) {
    const std::vector<std::string> files = storedPlays();
    ASSERT_FALSE(files.empty());
    replay::Replay play;
    std::string error;
    ASSERT_TRUE(replay::load(replayFolder() + "/" + files.front(), &play, &error)) << error;
    ASSERT_GE(play.touches.size(), 6u);
    // The second swap starts on another piece: the drag's three touches move one cell.
    const float shift = 2 * (play.touches[1].y - play.touches[0].y) + 2 * (play.touches[1].x - play.touches[0].x);
    for (int k = 3; k < 6; ++k) play.touches[k].y += shift;
    const replay::ReplayPlayer player = replayHeadless(play);
    EXPECT_GT(player.mismatches(), 0);
    EXPECT_GT(player.firstMismatchFrame(), play.touches[3].frame);
}

// The same seed and touches give the same hashes twice in one process, whatever ran
// before (the bonus reseed counter is part of the play).
TEST(ReplayDeterminismGuard, ReplayingTwiceInOneProcessGivesTheSameBoards) {
    const std::vector<std::string> files = storedPlays();
    ASSERT_FALSE(files.empty());
    replay::Replay play;
    std::string error;
    ASSERT_TRUE(replay::load(replayFolder() + "/" + files.back(), &play, &error)) << error;
    GameLayer::reseedCounter() = 417;
    EXPECT_EQ(replayHeadless(play).mismatches(), 0);
    EXPECT_EQ(replayHeadless(play).mismatches(), 0);
}

}  // namespace
