// The bot's report: intervals, summaries, the curve check, the files, shards and merging.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Report.h"
#include "TableRun.h"
#include "support/TempDir.h"

using namespace autoplay;

namespace {

// k wins in n plays, with the expected ends of the 95 % interval. They are rounded to four
// decimals, which is why the test allows a difference of 5e-4.
struct WilsonCase {
    int k, n;
    double low, high;
};

class BotWilsonInterval : public ::testing::TestWithParam<WilsonCase> {};

TEST_P(BotWilsonInterval, MatchesTheTextbookValues) {
    double low = 0, high = 0;
    wilson(GetParam().k, GetParam().n, &low, &high);
    EXPECT_NEAR(low, GetParam().low, 5e-4);
    EXPECT_NEAR(high, GetParam().high, 5e-4);
}

// The edges matter most here. No plays at all must give the whole range 0 to 1 rather than a
// division by zero, and 0 of 10 mirrors 10 of 10: 0.2775 is 1 - 0.7225. More plays narrow the
// interval, from about 0.10 on each side at 100 plays to 0.05 at 384.
INSTANTIATE_TEST_SUITE_P(Cases, BotWilsonInterval,
                         ::testing::Values(WilsonCase{50, 100, 0.4038, 0.5962}, WilsonCase{0, 10, 0.0, 0.2775},
                                           WilsonCase{10, 10, 0.7225, 1.0}, WilsonCase{192, 384, 0.4501, 0.5499},
                                           WilsonCase{0, 0, 0.0, 1.0}));

// Builds a play that has ended. The moves given are the sum of used and left, so the three always
// agree: 10 used and 15 left make a level of 25 moves.
PlayRecord play(int level, int index, bool won, int used, int left = 0, int stars = 0) {
    PlayRecord p;
    p.level = level;
    p.index = index;
    p.ended = true;
    p.won = won;
    p.movesGiven = used + left;
    p.movesUsed = used;
    p.movesLeft = left;
    p.stars = stars;
    return p;
}

TEST(BotReport, SummaryOfALevel) {
    std::vector<PlayRecord> plays;
    // 40 plays: 30 won, using 10 + i % 10 moves of 25; one reshuffle in every fourth play.
    for (int i = 0; i < 40; ++i) {
        // Wins use 10 to 19 moves and keep 15 down to 6, so each adds up to 25, the same as the
        // losses, which use all 25. The 30 wins run through the cycle of ten moves three times and
        // the cycle of three stars ten times, which keeps the averages exact.
        PlayRecord p = i < 30 ? play(60, i, true, 10 + i % 10, 15 - i % 10, 1 + i % 3) : play(60, i, false, 25);
        p.reshuffles = i % 4 == 0;
        plays.push_back(p);
    }
    // The last argument is the time taken in seconds: 40 plays in 2.0 seconds give the 20 plays
    // per second checked below.
    const LevelReport r = summarise(60, plays, 2.0);
    EXPECT_EQ(r.plays, 40);
    EXPECT_EQ(r.wins, 30);
    EXPECT_DOUBLE_EQ(r.winRate, 0.75);
    EXPECT_LT(r.winLow, 0.75);
    EXPECT_GT(r.winHigh, 0.75);
    EXPECT_EQ(r.moves, 25);
    EXPECT_DOUBLE_EQ(r.movesLeftAtWin, (15 + 14 + 13 + 12 + 11 + 10 + 9 + 8 + 7 + 6) / 10.0);
    // The average is taken over the wins only. The ten losses carry 0 stars, and counting them
    // would pull it down to 60 / 40 = 1.5.
    EXPECT_DOUBLE_EQ(r.stars, 2.0);
    // The best 5 % of 40 plays are two plays: the wins with 10 moves (plays 0, 10, 20).
    EXPECT_EQ(r.best5Moves, 10);
    EXPECT_DOUBLE_EQ(r.reshuffles, 0.25);
    EXPECT_DOUBLE_EQ(r.playsPerSecond, 20.0);
    EXPECT_EQ(r.hung, 0);
}

TEST(BotReport, BestFivePercentNeedsThatManyWins) {
    std::vector<PlayRecord> plays;
    // 5 % of 100 plays is five plays, one more than the four wins, so there is no such move count
    // and -1 stands for that.
    for (int i = 0; i < 100; ++i) plays.push_back(play(70, i, i < 4, 20));
    EXPECT_EQ(summarise(70, plays, 1).best5Moves, -1) << "4 wins in 100 plays: fewer than 5 % won at all";
    // Turning play 50 into a win gives the fifth one. The result is the move count of the slowest
    // play in the best 5 %, so it is 33, not the 20 of the other four or an average of them.
    plays[50] = play(70, 50, true, 33);
    EXPECT_EQ(summarise(70, plays, 1).best5Moves, 33);
}

struct CurveCase {
    int level;
    int wins, plays;
    bool hung;
    // Part of the expected reason, not the whole text, so the wording around it may change without
    // breaking the test.
    const char* reasonHas;  // "" when on the curve
};

class BotCurveCheck : public ::testing::TestWithParam<CurveCase> {};

TEST_P(BotCurveCheck, SaysWhyALevelIsOffTheCurve) {
    const CurveCase& c = GetParam();
    std::vector<PlayRecord> plays;
    // The wins come first and the rest are losses, so only the win rate matters: 340 of 400 on
    // level 3 is 85 %, and the reason must then mention 90 %.
    for (int i = 0; i < c.plays; ++i) plays.push_back(play(c.level, i, i < c.wins, 10));
    // One play that did not end is enough to put the level off the curve. Its win is cleared as
    // well, since a play without an end cannot have been won.
    if (c.hung) plays[0].ended = plays[0].won = false;
    const LevelReport r = summarise(c.level, plays, 1);
    // The reason is worked out from the finished row, while summarise() has already set offCurve.
    // Both are checked so that the text and the flag cannot drift apart.
    const std::string reason = offCurveReason(r);
    if (std::string(c.reasonHas).empty()) {
        EXPECT_EQ(reason, "") << "level " << c.level;
        EXPECT_FALSE(r.offCurve);
    } else {
        EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << "level " << c.level << ": " << reason;
        EXPECT_TRUE(r.offCurve);
    }
}

// Designed: levels 1-10 95 %; level 13 (easy end of a tooth) 74 %; level 18 (hard end) about 50 %;
// level 14 brings in frost: 75 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotCurveCheck,
    ::testing::Values(CurveCase{3, 390, 400, false, ""}, CurveCase{3, 340, 400, false, "90 %"},
                      CurveCase{13, 290, 400, false, ""}, CurveCase{13, 320, 400, false, "25-75"},
                      CurveCase{18, 170, 400, false, ""}, CurveCase{18, 280, 400, false, "designed"},
                      CurveCase{14, 296, 400, false, ""}, CurveCase{14, 180, 400, false, "designed"},
                      CurveCase{120, 12, 400, false, "below 5 %"}, CurveCase{30, 200, 400, true, "never end"}));

TEST(BotReport, ReportRowsReadBackAsWritten) {
    std::vector<PlayRecord> plays;
    // Plays 0, 3, 6 and 9 are lost, which leaves the 6 wins expected after reading back.
    for (int i = 0; i < 10; ++i) plays.push_back(play(42, i, i % 3 != 0, 12, 8, 2));
    const LevelReport r = summarise(42, plays, 0.5);
    LevelReport back;
    ASSERT_TRUE(parseReportLine(reportLine(r), &back)) << reportLine(r);
    EXPECT_EQ(back.level, 42);
    EXPECT_EQ(back.plays, 10);
    EXPECT_EQ(back.wins, 6);
    // The row holds rounded decimals, so the bounds come back close to the originals but not bit
    // for bit.
    EXPECT_NEAR(back.winLow, r.winLow, 1e-4);
    EXPECT_EQ(back.best5Moves, r.best5Moves);
    EXPECT_EQ(back.offCurve, r.offCurve);
    // A good row has exactly 14 fields, and wins equal to plays is still allowed. The refused rows
    // each break one rule: more wins than plays, too few fields, a level that is not a number, and
    // 16 fields.
    EXPECT_TRUE(parseReportLine("42,10,10,0.5,0,1,0.5,0,20,1,1,1,0,0", &back));
    EXPECT_FALSE(parseReportLine("42,10,11,0.5,0,1,0.5,0,20,1,1,1,0,0", &back)) << "more wins than plays";
    EXPECT_FALSE(parseReportLine("42,10,5", &back));
    EXPECT_FALSE(parseReportLine("x,10,5,0.5,0,1,0.5,0,20,1,1,1,0,0", &back));
    EXPECT_FALSE(parseReportLine("42,10,5,0.5,0,1,0.5,0,20,1,1,1,0,0,1,1", &back))
        << "timings belong in their own file";
}

// metWithin[m - 1] counts the plays that met the targets in at most m moves, so the counts only
// grow along the row. With wins at 3, 5 and 5 moves, index 2 holds 1 and index 4 holds 3. The lost
// play is in no column but still counts in plays, so the last column stays at 3 of 4.
TEST(BotReport, NeedsCountPlaysThatMetTheTargetsWithinEachMoveCount) {
    std::vector<PlayRecord> plays = {play(9, 0, true, 3), play(9, 1, true, 5), play(9, 2, false, 80),
                                     play(9, 3, true, 5)};
    const NeedRow row = needRow(9, plays);
    ASSERT_EQ(row.metWithin.size(), static_cast<size_t>(kNeedColumns));
    EXPECT_EQ(row.metWithin[1], 0);  // within 2 moves
    EXPECT_EQ(row.metWithin[2], 1);  // within 3
    EXPECT_EQ(row.metWithin[3], 1);
    EXPECT_EQ(row.metWithin[4], 3);  // within 5
    EXPECT_EQ(row.metWithin.back(), 3);

    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(writeNeeds(dir.path() + "/needs.csv", {row}, &error)) << error;
    std::vector<NeedRow> back;
    ASSERT_TRUE(readNeeds(dir.path() + "/needs.csv", &back, &error)) << error;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].metWithin, row.metWithin);
    EXPECT_EQ(back[0].plays, 4);
}

struct LevelsCase {
    const char* text;
    std::vector<int> levels;  // empty: refused
};

class BotLevelList : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(BotLevelList, Parses) {
    std::vector<int> got;
    const bool ok = parseLevels(GetParam().text, &got);
    EXPECT_EQ(ok, !GetParam().levels.empty()) << GetParam().text;
    // The list is compared only after a success; on a refusal the test asks nothing of what was
    // left in it.
    if (ok) { EXPECT_EQ(got, GetParam().levels) << GetParam().text; }
}

// Accepted lists come back sorted and without duplicates: "8-9,2,3-4,9" names 9 twice and yields
// it once. A trailing comma is tolerated, but level 0, a range that runs backwards, an empty text
// and a negative number are refused.
INSTANTIATE_TEST_SUITE_P(Cases, BotLevelList,
                         ::testing::Values(LevelsCase{"5", {5}}, LevelsCase{"1-4", {1, 2, 3, 4}},
                                           LevelsCase{"8-9,2,3-4,9", {2, 3, 4, 8, 9}}, LevelsCase{"0-3", {}},
                                           LevelsCase{"4-2", {}}, LevelsCase{"", {}}, LevelsCase{"1-x", {}},
                                           LevelsCase{"3,", {3}}, LevelsCase{"-3", {}}));

TEST(BotShards, EveryLevelIsInExactlyOneShard) {
    std::vector<int> levels;
    ASSERT_TRUE(parseLevels("1-230", &levels));
    // One slot more than there are levels, so that a level number is its own index; slot 0 stays
    // unused.
    std::vector<int> seen(231, 0);
    for (int i = 1; i <= 7; ++i)
        for (int level : shardLevels(levels, i, 7)) ++seen[level];
    for (int level = 1; level <= 230; ++level) EXPECT_EQ(seen[level], 1) << level;
    // Shards deal the levels out in turn instead of cutting the list into blocks: shard 2 of 3
    // starts at the second level and takes every third one.
    EXPECT_EQ(shardLevels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 3), (std::vector<int>{2, 5, 8}));
}

// The shard number runs from 1 to the shard count, both ends included, so 0/4 and 5/4 are refused,
// as are a count of zero and a separator other than the slash.
TEST(BotShards, ShardTextIsOneBasedIOverN) {
    int i = 0, n = 0;
    EXPECT_TRUE(parseShard("3/4", &i, &n));
    EXPECT_EQ(i, 3);
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(parseShard("1/1", &i, &n));
    EXPECT_FALSE(parseShard("0/4", &i, &n));
    EXPECT_FALSE(parseShard("5/4", &i, &n));
    EXPECT_FALSE(parseShard("2-4", &i, &n));
    EXPECT_FALSE(parseShard("2/0", &i, &n));
}

// Everything but the level list and the shard is fixed, so two stamps made here count as parts of
// one run until a test changes a field. Add a field to both sides or the merge tests will see two
// different runs.
RunStamp stampOf(const std::string& levels, const std::string& shard) {
    RunStamp s;
    s.version = "1.0.0";
    s.build = "00112233445566ff";
    s.policy = "greedy";
    s.seed = 1;
    s.plays = 20;
    s.tables = "0123456789abcdef";
    s.levels = levels;
    s.shard = shard;
    return s;
}

// A shard's folder: its stamped report (complete unless told), and its timings.
void writeShard(const std::string& dir, const std::vector<int>& levels, RunStamp stamp, bool complete = true) {
    ReportFile report;
    report.stamp = std::move(stamp);
    for (int level : levels) {
        std::vector<PlayRecord> plays;
        // A level wins as many of its 20 plays as its number modulo 20, so a row can be traced to
        // its level after a merge: level 3 has 3 wins.
        for (int i = 0; i < 20; ++i) plays.push_back(play(level, i, i < level % 20, 10));
        report.rows.push_back(summarise(level, plays, 1));
    }
    // A partial shard claims one level more than it has rows for; with levels 3 and 7 it was asked
    // for 3 and holds 2.
    report.levelsAsked = static_cast<int>(levels.size()) + (complete ? 0 : 1);
    report.complete = complete;
    if (!complete) report.stopped = "interrupted";
    std::string error;
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
    // calling test is marked failed but runs on.
    ASSERT_TRUE(writeReport(dir + "/report.csv", report, &error)) << error;
    ASSERT_TRUE(writeTimings(dir + "/timings.csv", report.rows, &error)) << error;
}

TEST(BotReport, StampAndStateReadBackAsWritten) {
    testsupport::TempDir dir;
    RunStamp stamp = stampOf("1-230", "3/4");
    stamp.measureMoves = 40;
    writeShard(dir.path(), {3, 7}, stamp, false);
    ReportFile back;
    std::string error;
    ASSERT_TRUE(readReport(dir.path() + "/report.csv", &back, &error)) << error;
    // The stamp is compared by the same function that tells runs apart; the shard and measureMoves
    // are then checked by value.
    EXPECT_TRUE(stampDifferences(back.stamp, stamp).empty());
    EXPECT_EQ(back.stamp.shard, "3/4");
    EXPECT_EQ(back.stamp.measureMoves, 40);
    EXPECT_FALSE(back.complete);
    EXPECT_EQ(back.levelsAsked, 3);
    EXPECT_EQ(back.stopped, "interrupted");
    EXPECT_EQ(stateText(back), "partial, 2 of 3 levels (interrupted)");
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[1].level, 7);
    // The results file holds no timing: two runs of one command give the same bytes.
    std::ifstream in(dir.path() + "/report.csv");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of reading the file.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("seconds"), std::string::npos);
    std::vector<LevelReport> timings;
    ASSERT_TRUE(readTimings(dir.path() + "/timings.csv", &timings, &error)) << error;
    ASSERT_EQ(timings.size(), 2u);
    EXPECT_NEAR(timings[0].seconds, 1.0, 1e-9);
}

TEST(BotReport, AReportWithoutStampOrWithABadOneIsRefused) {
    testsupport::TempDir dir;
    ReportFile back;
    std::string error;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before readReport() opens it. The columns are there but no stamp lines, and the error must
    // call the file older.
    std::ofstream(dir.file("old.csv"))
        << "level,plays,wins,win_rate,win_low,win_high,designed,off_curve,moves,"
           "moves_left_at_win,stars,best5_moves,reshuffles,hung,plays_per_second,seconds\n";
    EXPECT_FALSE(readReport(dir.file("old.csv"), &back, &error));
    EXPECT_NE(error.find("older"), std::string::npos) << error;
    // The seed is a word where a number belongs, and a stamp that cannot be read refuses the whole
    // file.
    std::ofstream(dir.file("bad.csv")) << "# frostfruit-autoplay report\n# seed: many\n# state: complete, 0 levels\n"
                                       << reportHeader() << "\n";
    EXPECT_FALSE(readReport(dir.file("bad.csv"), &back, &error));
    // The state promises 5 complete levels while no rows follow, so the count has to be checked
    // against the rows.
    std::ofstream(dir.file("lies.csv")) << "# frostfruit-autoplay report\n# state: complete, 5 levels\n"
                                        << reportHeader() << "\n";
    EXPECT_FALSE(readReport(dir.file("lies.csv"), &back, &error)) << "complete with rows missing";
}

// Neighbouring levels fold into ranges, even a pair such as 9-10, and a lone level stays a plain
// number. parseLevels() must turn the text back into the same list.
TEST(BotStamp, LevelListsReadBackAsText) {
    EXPECT_EQ(levelsText({1, 2, 3, 7, 9, 10}), "1-3,7,9-10");
    EXPECT_EQ(levelsText({230}), "230");
    std::vector<int> back;
    ASSERT_TRUE(parseLevels(levelsText({1, 2, 3, 7, 9, 10}), &back));
    EXPECT_EQ(back, (std::vector<int>{1, 2, 3, 7, 9, 10}));
}

TEST(BotMerge, JoinsShardsInLevelOrderWithAChart) {
    testsupport::TempDir a, b, out;
    writeShard(a.path(), {1, 3, 5}, stampOf("1-5", "1/2"));
    writeShard(b.path(), {2, 4}, stampOf("1-5", "2/2"));
    // The target folder does not exist yet, so the merge has to create it. The shards interleave,
    // which means the rows must be sorted by level and not just appended.
    ASSERT_EQ(mergeReports({a.path(), b.path()}, out.path() + "/joined"), 0);
    ReportFile joined;
    std::string error;
    ASSERT_TRUE(readReport(out.path() + "/joined/report.csv", &joined, &error)) << error;
    ASSERT_EQ(joined.rows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(joined.rows[i].level, i + 1);
        EXPECT_EQ(joined.rows[i].wins, (i + 1) % 20);
    }
    EXPECT_TRUE(joined.complete);
    // The joined report covers the whole run, so it names no shard; mixed stays empty because the
    // two stamps differ only in their shard.
    EXPECT_EQ(joined.stamp.shard, "");
    EXPECT_EQ(joined.stamp.policy, "greedy");
    EXPECT_EQ(joined.stamp.mixed, "");
    std::vector<LevelReport> timings;
    ASSERT_TRUE(readTimings(out.path() + "/joined/timings.csv", &timings, &error)) << error;
    EXPECT_EQ(timings.size(), 5u);
    std::ifstream png(out.path() + "/joined/chart.png", std::ios::binary);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the comparison
    // from the second byte. The zeroed buffer makes a missing or short file fail the comparison.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(BotMerge, RefusesALevelInTwoShardsAndABrokenReport) {
    testsupport::TempDir a, b, out;
    writeShard(a.path(), {1, 2}, stampOf("1-3", "1/2"));
    writeShard(b.path(), {2, 3}, stampOf("1-3", "2/2"));
    // Level 2 is in both folders, and the merge must refuse rather than pick one of the two rows.
    EXPECT_NE(mergeReports({a.path(), b.path()}, out.path() + "/joined"), 0);
    // Opening the file again empties it, so this replaces the second shard's good report with one
    // whose row is cut short.
    std::ofstream(b.path() + "/report.csv") << reportHeader() << "\n3,20,oops\n";
    EXPECT_NE(mergeReports({a.path(), b.path()}, out.path() + "/joined"), 0);
    EXPECT_NE(mergeReports({a.path(), out.path() + "/missing"}, out.path() + "/joined"), 0);
    EXPECT_FALSE(std::ifstream(out.path() + "/joined/report.csv")) << "nothing written on a refusal";
}

// Two shards of levels 1-4, the second changed by `edit`: is the merge refused, and does
// the flag let it through?
struct MergeCase {
    const char* what;
    // Changes the second shard in place before it is written. A plain function pointer is enough
    // because the lambdas below capture nothing.
    void (*edit)(RunStamp&, std::vector<int>&, bool& complete);
    // The one option that lets the case through; each case sets exactly one of the two, and the
    // test relies on that when it swaps them.
    bool mixed, missing;
};

class BotMergeRefusal : public ::testing::TestWithParam<MergeCase> {};

TEST_P(BotMergeRefusal, RefusesUnlessTold) {
    const MergeCase& c = GetParam();
    testsupport::TempDir a, b, out;
    writeShard(a.path(), {1, 3}, stampOf("1-4", "1/2"));
    RunStamp second = stampOf("1-4", "2/2");
    std::vector<int> levels = {2, 4};
    bool complete = true;
    c.edit(second, levels, complete);
    writeShard(b.path(), levels, second, complete);
    const std::string joined = out.path() + "/joined";
    EXPECT_NE(mergeReports({a.path(), b.path()}, joined), 0) << c.what;
    // The two values are swapped on purpose: MergeOptions takes mixed first and missing second, so
    // this switches on only the option that does not fit the case.
    EXPECT_NE(mergeReports({a.path(), b.path()}, joined, MergeOptions{c.missing, c.mixed}), 0)
        << c.what << ": the other flag does not let it through";
    ASSERT_EQ(mergeReports({a.path(), b.path()}, joined, MergeOptions{c.mixed, c.missing}), 0) << c.what;
    ReportFile merged;
    std::string error;
    ASSERT_TRUE(readReport(joined + "/report.csv", &merged, &error)) << error;
    // Letting a merge through does not hide what was overridden: mixed runs leave a note in the
    // stamp, and missing levels leave the report incomplete.
    EXPECT_EQ(merged.stamp.mixed.empty(), !c.mixed) << c.what << ": " << merged.stamp.mixed;
    EXPECT_EQ(merged.complete, !c.missing) << c.what;
}

// In the last case the levels 1 to 4 are all there, but shard 2/3 does not belong with 1/2, so the
// set of shards is not whole. It needs the missing option, and the merged report still counts as
// incomplete.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotMergeRefusal,
    ::testing::Values(
        MergeCase{"another policy", [](RunStamp& s, std::vector<int>&, bool&) { s.policy = "random"; }, true, false},
        MergeCase{"another seed", [](RunStamp& s, std::vector<int>&, bool&) { s.seed = 2; }, true, false},
        MergeCase{"other plays", [](RunStamp& s, std::vector<int>&, bool&) { s.plays = 50; }, true, false},
        MergeCase{"another build", [](RunStamp& s, std::vector<int>&, bool&) { s.build = "ffeeddccbbaa9988"; }, true,
                  false},
        MergeCase{"other tables", [](RunStamp& s, std::vector<int>&, bool&) { s.tables = "fedcba9876543210"; }, true,
                  false},
        MergeCase{"a measure run", [](RunStamp& s, std::vector<int>&, bool&) { s.measureMoves = 40; }, true, false},
        MergeCase{"a partial shard",
                  [](RunStamp&, std::vector<int>& l, bool& complete) {
                      // Level 4 is dropped to match the partial state: one row written and two
                      // levels asked.
                      l = {2};
                      complete = false;
                  },
                  false, true},
        MergeCase{"a shard of another split", [](RunStamp& s, std::vector<int>& l, bool&) { s.shard = "2/3"; }, false,
                  true}));

TEST(BotMerge, AMissingShardIsNamed) {
    testsupport::TempDir a, b, c, out;
    writeShard(a.path(), {1, 5}, stampOf("1-8", "1/4"));
    writeShard(b.path(), {2, 6}, stampOf("1-8", "2/4"));
    writeShard(c.path(), {4, 8}, stampOf("1-8", "4/4"));
    // The message goes to stderr, so the capture has to start before the merge. Reading it back
    // ends the capture, and the second merge prints as usual.
    testing::internal::CaptureStderr();
    EXPECT_NE(mergeReports({a.path(), b.path(), c.path()}, out.path() + "/joined"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("shard 3/4 is not among the reports"), std::string::npos) << said;
    // With eight levels dealt over four shards, the absent shard 3/4 would have held 3 and 7, and
    // the message must list them too.
    EXPECT_NE(said.find("3, 7"), std::string::npos) << said;
    ASSERT_EQ(mergeReports({a.path(), b.path(), c.path()}, out.path() + "/joined", MergeOptions{false, true}), 0);
    ReportFile merged;
    std::string error;
    ASSERT_TRUE(readReport(out.path() + "/joined/report.csv", &merged, &error)) << error;
    EXPECT_FALSE(merged.complete);
    // The total of 8 comes from the levels the run asked for, not from the six rows that were
    // found.
    EXPECT_EQ(stateText(merged), "partial, 6 of 8 levels (merged with levels missing)");
}

}  // namespace
