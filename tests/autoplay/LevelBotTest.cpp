// The level bot plays shipped levels through the game scene to their end, and its plays
// replay to the same boards.
#include <gtest/gtest.h>

#include "LevelBot.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/ReplayPlayer.h"

using namespace autoplay;

namespace {

// The bot sits in an inner scope so that it is gone before the HeadlessRunner below is built, and
// only the copied replay crosses over. The replay must therefore hold all that is needed to bring
// back the same boards.
TEST(BotLevelBot, GreedyWinsTheFirstLevelAndItsPlayReplays) {
    replay::Replay recorded;
    {
        LevelBot bot;
        PlaySpec request;
        request.level = 1;
        request.seed = 11;
        request.record = true;
        const PlayResult r = bot.play(request);
        ASSERT_TRUE(r.ended) << r.hungReason;
        EXPECT_TRUE(r.won);
        EXPECT_GT(r.movesUsed, 0);
        EXPECT_EQ(r.movesUsed + r.movesLeft, r.movesGiven);
        EXPECT_GE(r.replay.touches.size(), 3u * r.movesUsed) << "three touches a swap at least";
        EXPECT_GE(r.replay.checks.size(), static_cast<size_t>(r.movesUsed) + 1)
            << "one check before every swap and one at the end";
        recorded = r.replay;
    }
    engine::HeadlessRunner runner;
    replay::ReplayPlayer player(recorded);
    player.start();
    // The bound lets the replay run just past its recorded last frame, so a player that never
    // finishes fails the check below instead of looping for ever. beforeStep() has to come ahead
    // of the runner's step() for the same frame.
    for (int64_t f = 0; f <= recorded.endFrame + 1 && !player.finished(); ++f) {
        player.beforeStep();
        runner.step();
    }
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.mismatches(), 0);
}

// The same request is played twice through one bot, with another level and seed between them.
// State left behind by the middle play would show up as a different result or board hash.
TEST(BotLevelBot, PlaysOfOneProcessDoNotDependOnEachOther) {
    LevelBot bot;
    PlaySpec request;
    request.level = 33;
    request.seed = 5;
    request.record = true;
    const PlayResult first = bot.play(request);
    PlaySpec other = request;
    other.level = 12;
    other.seed = 99;
    bot.play(other);
    const PlayResult again = bot.play(request);
    ASSERT_TRUE(first.ended);
    EXPECT_EQ(again.won, first.won);
    EXPECT_EQ(again.movesUsed, first.movesUsed);
    // The sizes must match before the loop, because it indexes both lists by the length of the
    // first.
    ASSERT_EQ(again.replay.checks.size(), first.replay.checks.size());
    for (size_t i = 0; i < first.replay.checks.size(); ++i)
        EXPECT_EQ(again.replay.checks[i].hash, first.replay.checks[i].hash) << "check " << i;
}

TEST(BotLevelBot, AMeasurePlayStopsWhenTheTargetsAreMet) {
    LevelBot bot;
    PlaySpec request;
    request.level = 25;
    request.seed = 3;
    // The override replaces the level's own move count, so movesGiven reads 70 and the moves left
    // are counted from 70.
    request.movesOverride = 70;
    request.stopAtTargets = true;
    const PlayResult r = bot.play(request);
    ASSERT_TRUE(r.ended) << r.hungReason;
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.movesGiven, 70);
    EXPECT_EQ(r.movesLeft, 70 - r.movesUsed);
}

TEST(BotLevelBot, TheRandomPolicyPlaysALevelToItsEnd) {
    LevelBot bot;
    PlaySpec request;
    request.level = 18;
    request.seed = 2;
    request.policy = PolicyKind::Random;
    const PlayResult r = bot.play(request);
    ASSERT_TRUE(r.ended) << r.hungReason;
    // A random play may win or lose, so the outcome is not fixed; a lost play must have used up
    // its moves.
    if (!r.won) { EXPECT_EQ(r.movesUsed, r.movesGiven); }
}

// A play that once never ended: its one swap that makes a line was turned back the first
// time, and the board (which sees that line) never reshuffles. The bot tries it again.
TEST(BotLevelBot, ASwapTurnedBackOnceIsTriedAgainRatherThanWaitingForEver) {
    LevelBot bot;
    PlaySpec request;
    request.level = 156;
    request.seed = 1633179692;  // play 69 of the run with seed 1
    const PlayResult r = bot.play(request);
    ASSERT_TRUE(r.ended) << r.hungReason;
    EXPECT_GT(r.movesUsed, 0);
}

// Equal inputs must repeat the seed, and a change in the run seed, the level or the play index
// alone must alter it. The last check uses large inputs, where the result still may not turn
// negative.
TEST(BotLevelBot, PlaySeedsDependOnRunLevelAndPlayOnly) {
    EXPECT_EQ(playSeed(1, 10, 3), playSeed(1, 10, 3));
    EXPECT_NE(playSeed(1, 10, 3), playSeed(1, 10, 4));
    EXPECT_NE(playSeed(1, 10, 3), playSeed(1, 11, 3));
    EXPECT_NE(playSeed(1, 10, 3), playSeed(2, 10, 3));
    EXPECT_GE(playSeed(123456789, 230, 100000), 0);
}

}  // namespace
