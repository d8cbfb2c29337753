// The game's channel to its host: OpJni and the analytics calls reach the installed
// host; the desktop host writes one JSON line per call to the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "host/HostServices.h"
#include "host/MobClickCpp.h"
#include "host/OpJni.h"
#include "platform/desktop/DesktopHostServices.h"
#include "support/RecordingHostServices.h"

namespace fs = std::filesystem;

namespace {

// Checks the route from the game's static calls to whichever host is installed, then the file the
// desktop host writes. The first tests install a recording host through the shared slot and
// compare what it received, while the later ones call a desktop host directly and parse its output
// back. The fixture gives each test an empty folder and clears the shared slot afterwards, so
// neither files nor hosts carry over. A missing file reads back as no lines, and a line that is
// not valid JSON throws and fails the test.
std::vector<nlohmann::json> readLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

class HostServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running at the same time out of each
        // other's folders.
        dir = (fs::temp_directory_path() / ("ff_host_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        // The desktop host appends, so a file left by an earlier run with the same id would upset
        // the line counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // File names are joined on by plain concatenation, so the folder has to end in a slash.
        dir += "/";
    }
    void TearDown() override {
        // The shared slot outlives the fixture, so without this the next test would start with
        // this test's host.
        HostServices::setShared(nullptr);
        fs::remove_all(dir);
    }
    std::string dir;
};

TEST_F(HostServicesTest, CallsReachTheInstalledHostInOrder) {
    auto host = std::make_shared<RecordingHostServices>();
    HostServices::setShared(host);
    MobClickCpp::doNotCallItFromYourCode("00112233445566778899aabb", "");
    OpJni::onEvent("into_level", "into_level", 12);
    MobClickCpp::startLevel("12");
    MobClickCpp::mainloop(0.016f);
    MobClickCpp::mainloop(0.017f);
    MobClickCpp::applicationDidEnterBackground();
    MobClickCpp::applicationWillEnterForeground();
    MobClickCpp::failLevel("12");
    MobClickCpp::finishLevel("13");
    MobClickCpp::end();
    EXPECT_EQ(host->names(), (std::vector<std::string>{"analyticsStart", "onEvent", "analyticsLevel", "analyticsFrame",
                                                       "analyticsBackground", "analyticsForeground", "analyticsLevel",
                                                       "analyticsLevel", "analyticsEnd"}));
    // Both mainloop calls share the entry at index 3 with a count of 2, which is why failLevel is
    // found at index 6 and not 7.
    EXPECT_EQ(host->calls()[3].count, 2);
    EXPECT_EQ(host->frames(), 2);
    EXPECT_EQ(host->calls()[2].args, (std::vector<std::string>{"startLevel", "12"}));
    EXPECT_EQ(host->calls()[6].args, (std::vector<std::string>{"failLevel", "12"}));
    EXPECT_EQ(host->calls()[7].args, (std::vector<std::string>{"finishLevel", "13"}));
    EXPECT_EQ(host->events(), (std::vector<std::string>{"into_level/into_level/12"}));
}

TEST_F(HostServicesTest, NullTextsAreSentEmpty) {
    auto host = std::make_shared<RecordingHostServices>();
    HostServices::setShared(host);
    OpJni::onEvent(nullptr, nullptr, 3);
    MobClickCpp::startLevel(nullptr);
    // Two empty texts and the value 3, joined by slashes, give "//3".
    EXPECT_EQ(host->events(), (std::vector<std::string>{"//3"}));
    EXPECT_EQ(host->calls()[1].args, (std::vector<std::string>{"startLevel", ""}));
}

TEST_F(HostServicesTest, WithoutAHostCallsAreTakenSilently) {
    HostServices::setShared(nullptr);
    OpJni::onEvent("game_start", "game_start", 1);
    MobClickCpp::mainloop(0.016f);
    MobClickCpp::end();
    // Installing a host after that starts from nothing.
    auto host = std::make_shared<RecordingHostServices>();
    HostServices::setShared(host);
    EXPECT_TRUE(host->calls().empty());
    // Comparing addresses shows that shared() hands out the installed object itself, not a copy.
    EXPECT_EQ(&HostServices::shared(), host.get());
}

TEST_F(HostServicesTest, DesktopHostAppendsOneJsonLinePerCall) {
    {
        // The inner scope destroys the first host before the second one opens the same folder, as
        // between two runs.
        DesktopHostServices host(dir);
        host.analyticsStart("00112233445566778899aabb", "");
        host.onEvent("into_level", "into_level", 7);
        host.analyticsFrame(0.016f);
        host.analyticsLevel("finishLevel", "7");
        host.analyticsBackground();
    }
    // A second run appends to the same file.
    DesktopHostServices again(dir);
    again.onEvent("game_start", "game_start", 1);
    EXPECT_EQ(again.path(), dir + "analytics.jsonl");

    // The second host is still alive here, so its line must reach the file by the time onEvent
    // returns, not on destruction.
    const std::vector<nlohmann::json> lines = readLines(dir + "analytics.jsonl");
    // Four lines from the first host and one from the second; the assertion stops the test before
    // the indexes below could run past the end.
    ASSERT_EQ(lines.size(), 5u);  // the per-frame hook writes nothing
    EXPECT_EQ(lines[0]["call"], "start");
    EXPECT_FALSE(lines[0].contains("key")) << "the application key stays out of the file";
    EXPECT_EQ(lines[1]["call"], "onEvent");
    EXPECT_EQ(lines[1]["id"], "into_level");
    EXPECT_EQ(lines[1]["label"], "into_level");
    EXPECT_EQ(lines[1]["value"], 7);
    EXPECT_EQ(lines[2]["event"], "finishLevel");
    EXPECT_EQ(lines[2]["level"], "7");
    EXPECT_EQ(lines[3]["call"], "background");
    EXPECT_EQ(lines[4]["id"], "game_start");
    for (const auto& line : lines) EXPECT_TRUE(line["time"].is_number_integer());
}

TEST_F(HostServicesTest, EventTextsAreWrittenAsJsonWhateverTheyHold) {
    DesktopHostServices host(dir);
    // An unescaped newline would split the record in two for readLines, and the bytes ff and fe
    // never occur in valid UTF-8. The space after \xfe also ends the escape, since the e of "end"
    // is a hex digit.
    host.onEvent("quote\"and\\slash\nnewline", "bad utf8 \xff\xfe end", -5);
    const std::vector<nlohmann::json> lines = readLines(dir + "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["id"], "quote\"and\\slash\nnewline");
    EXPECT_EQ(lines[0]["value"], -5);
    const std::string label = lines[0]["label"];
    // Only the text around the bad bytes is checked, so replacing them or dropping them both pass.
    EXPECT_EQ(label.rfind("bad utf8 ", 0), 0u);
    EXPECT_NE(label.find(" end"), std::string::npos);
}

TEST_F(HostServicesTest, AnUnwritableFolderGetsOneLogLineAndTheGameGoesOn) {
    // Capturing starts before the host is built, so a message logged by its constructor would be
    // counted too.
    engine::LogCapture log;
    DesktopHostServices host(dir + "no/such/folder/");
    host.onEvent("a", "a", 1);
    host.onEvent("b", "b", 2);
    host.analyticsEnd();
    EXPECT_EQ(log.count("analytics: cannot write"), 1);
    // "no" is the first missing part of the path, so its absence shows that no part of the folder
    // was created.
    EXPECT_FALSE(fs::exists(dir + "no"));
}

TEST_F(HostServicesTest, WithoutADataFolderNothingIsWritten) {
    engine::LogCapture log;
    DesktopHostServices host("");
    host.onEvent("a", "a", 1);
    EXPECT_EQ(host.path(), "");
    // The failure message in the test above contains this word, so a count of zero rules it out
    // here.
    EXPECT_EQ(log.count("analytics"), 0);
}

}  // namespace
