// A run of the bot as a designer leaves it: killed or interrupted part-way it keeps its
// finished levels and says it is partial; an earlier run's files never pass for this
// run's; levels the tables do not hold and missing content are refused before any play.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Report.h"
#include "TableRun.h"
#include "support/TempDir.h"

using namespace autoplay;

namespace {

RunOptions quickRun(const std::string& out, std::vector<int> levels, int jobs) {
    RunOptions o;
    o.levels = std::move(levels);
    o.plays = 3;
    o.jobs = jobs;
    o.seed = 4;
    o.out = out;
    o.quiet = true;
    o.keepReplays = true;
    return o;
}

std::vector<int> range(int first, int last) {
    std::vector<int> levels;
    for (int l = first; l <= last; ++l) levels.push_back(l);
    return levels;
}

// Runs the options in a child process; the child's pid.
pid_t startRun(const RunOptions& o) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) _exit(runTable(o));
    return pid;
}

// Waits until the report in `dir` holds at least `levels` rows (false after a minute).
bool waitForLevels(const std::string& dir, size_t levels) {
    for (int i = 0; i < 1200; ++i) {
        ReportFile r;
        if (readReport(dir + "/report.csv", &r, nullptr) && r.rows.size() >= levels) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int exitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// Killed outright (as a crash or a lost machine ends it) or interrupted (Ctrl-C), on one
// job and on several: what was written stays, row for row, and the report is partial.
struct StopCase {
    int jobs;
    int signal;
    const char* stopped;  // what the report says about it
    int status;
};

class BotStoppedRun : public ::testing::TestWithParam<StopCase> {};

TEST_P(BotStoppedRun, KeepsItsFinishedLevelsAndSaysItIsPartial) {
    const StopCase& c = GetParam();
    testsupport::TempDir dir;
    const RunOptions o = quickRun(dir.path(), range(1, 60), c.jobs);
    const pid_t pid = startRun(o);
    ASSERT_TRUE(waitForLevels(dir.path(), 2)) << "the run wrote no level in a minute";
    kill(pid, c.signal);
    EXPECT_EQ(exitStatus(pid), c.status);

    ReportFile r;
    std::string error;
    ASSERT_TRUE(readReport(dir.path() + "/report.csv", &r, &error)) << error;
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.stopped, c.stopped);
    EXPECT_EQ(r.levelsAsked, 60);
    ASSERT_GE(r.rows.size(), 2u);
    ASSERT_LT(r.rows.size(), 60u) << "the run was stopped part-way";
    for (const LevelReport& row : r.rows) EXPECT_EQ(row.plays, 3) << "level " << row.level << " is whole";
    EXPECT_EQ(r.stamp.seed, 4);
    EXPECT_EQ(r.stamp.plays, 3);
    EXPECT_EQ(r.stamp.levels, "1-60");
    std::vector<LevelReport> timings;
    ASSERT_TRUE(readTimings(dir.path() + "/timings.csv", &timings, &error)) << error;
    EXPECT_GE(timings.size(), r.rows.size() - 1) << "timings follow the report";
    // A kill can land between writing a file's part and renaming it (the next run clears
    // such leftovers); a run that is asked to stop finishes its writes first.
    if (c.signal != SIGKILL) {
        for (const std::string& name : filesIn(dir.path())) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }
    if (c.signal == SIGINT) {
        for (const std::string& name : filesIn(dir.path() + "/replays"))
            EXPECT_EQ(name.rfind(".level-", 0), std::string::npos)
                << "a replay of an unfinished level stayed: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BotStoppedRun,
                         ::testing::Values(StopCase{1, SIGKILL, "running", 128 + SIGKILL},
                                           StopCase{2, SIGKILL, "running", 128 + SIGKILL},
                                           StopCase{1, SIGINT, "interrupted", kRunInterrupted},
                                           StopCase{2, SIGINT, "interrupted", kRunInterrupted},
                                           StopCase{2, SIGTERM, "interrupted", kRunInterrupted}));

TEST(BotRun, AnEarlierRunsFilesNeverPassForThisRuns) {
    testsupport::TempDir dir;
    dir.write("report.csv", "# frostfruit-autoplay report\n# state: complete, 1 levels\n" + reportHeader() +
                                "\n5,20,10,0.5,0.3,0.7,0.5,0,20,1,1,1,0,0\n");
    dir.write("needs.csv", "level,plays\n");
    dir.write("chart.png", "old");
    dir.write("timings.csv.part", "left by a killed run");
    dir.write("replays/level-005.json", "{}");
    dir.write("replays/never-ends-level-5-play-3.json", "{}");
    dir.write("notes.txt", "the designer's own");
    ASSERT_EQ(runTable(quickRun(dir.path(), {1}, 1)), kRunOk);
    ReportFile r;
    std::string error;
    ASSERT_TRUE(readReport(dir.path() + "/report.csv", &r, &error)) << error;
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].level, 1);
    EXPECT_TRUE(r.complete);
    EXPECT_FALSE(std::filesystem::exists(dir.file("needs.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("timings.csv.part")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("replays/level-005.json")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("replays/never-ends-level-5-play-3.json")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("replays/level-001.json")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("notes.txt"))) << "only the bot's own files go";
    EXPECT_GT(std::filesystem::file_size(dir.file("chart.png")), 1000u);
}

TEST(BotRun, TwoRunsOfOneCommandGiveTheSameReport) {
    testsupport::TempDir a, b;
    ASSERT_EQ(runTable(quickRun(a.path(), {1, 2}, 1)), kRunOk);
    ASSERT_EQ(runTable(quickRun(b.path(), {1, 2}, 2)), kRunOk);
    std::ifstream x(a.file("report.csv")), y(b.file("report.csv"));
    const std::string first((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
    const std::string second((std::istreambuf_iterator<char>(y)), std::istreambuf_iterator<char>());
    EXPECT_EQ(first, second) << "the same plays on one job and on two, timings apart";
}

// Nothing is played and nothing is written when a level or the content is not there.
struct RefusalCase {
    const char* what;
    std::vector<int> levels;
    const char* assets;
    const char* said;
};

class BotRefusedRun : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BotRefusedRun, BeforeAnyPlay) {
    const RefusalCase& c = GetParam();
    testsupport::TempDir dir;
    RunOptions o = quickRun(dir.path() + "/out", c.levels, 1);
    if (c.assets[0]) o.assetsDir = dir.path() + "/" + c.assets;
    std::filesystem::create_directories(dir.file("empty/content"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(runTable(o), kRunRefused) << c.what;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out"))) << c.what << ": nothing written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotRefusedRun,
    ::testing::Values(RefusalCase{"a level past the table", {231}, "", "level 231: its board is not in CSV/level.csv"},
                      RefusalCase{"one bad level of many", {1, 2, 400}, "", "1 level of the list cannot be played"},
                      RefusalCase{"no such assets folder", {1}, "nowhere", "missing CSV/Point.csv"},
                      RefusalCase{"content without tables", {1}, "empty", "missing CSV/Point.csv"}));

}  // namespace
