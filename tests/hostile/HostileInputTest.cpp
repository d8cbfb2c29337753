// Read first: hostile input is refused in bounded memory. Each case runs the
// real program headless on one hostile thing (a replay from /dev/zero, a
// 200 MB replay, a JPEG and a PNG whose headers claim 8192 x 8192, a table
// with a 10 MB line, the largest window allowed, bad --assets folders, an
// unreadable one run as an unprivileged user) and
// checks its exit status, the one line that tells what was refused, and its
// peak memory against a run of the same program on the shipped content: a
// refusal may cost no more than a small margin over what the game's own
// content costs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::runProgram;

namespace {

constexpr long kMarginKiB = 64 * 1024;  // what a refusal may cost above the shipped content

void linkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) fs::create_directories(target);
        else fs::create_symlink(fs::absolute(entry.path()), target);
    }
}

void replaceFile(const fs::path& file, const std::string& bytes) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
}

void be32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// A whole PNG (every checksum right) whose header claims w x h.
std::string pngClaiming(uint32_t w, uint32_t h) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&](const std::string& type, const std::string& data) {
        be32(png, static_cast<uint32_t>(data.size()));
        png += type + data;
        be32(png, crc32(type + data));
    };
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk("IHDR", ihdr);
    chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9));
    chunk("IEND", "");
    return png;
}

// An 809-byte JPEG whose frame header claims w x h.
std::string jpegClaiming(int w, int h) {
    std::string j("\xFF\xD8", 2);
    j += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    j += std::string("\xFF\xC0\x00\x11\x08", 5);
    j += static_cast<char>(h >> 8);
    j += static_cast<char>(h & 0xFF);
    j += static_cast<char>(w >> 8);
    j += static_cast<char>(w & 0xFF);
    j += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    j.resize(807, '\x11');
    j += std::string("\xFF\xD9", 2);
    return j;
}

struct Hostile {
    const char* name;
    // Prepares the thing in `root` (a linked copy of the content lives in root/game)
    // and returns the program's flags.
    std::function<std::vector<std::string>(const fs::path& root)> make;
    int status;
    const char* line;   // the one line that tells what was refused
    long extraKiB = 0;  // what the case may cost above the margin (a window's own pixels)
    // A picture refused costs what the same picture missing costs (its placeholder): the
    // run to compare with has this file deleted.
    const char* missingInBaseline = nullptr;
    // The case makes a folder unreadable, which root reads all the same: the program then
    // runs as an unprivileged user.
    bool unprivileged = false;
};

std::vector<std::string> headlessOn(const fs::path& root, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--headless",
                                     "--frames",
                                     "30",
                                     "--level",
                                     "1",
                                     "--assets",
                                     (root / "game").string(),
                                     "--data-dir",
                                     (root / "data").string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const Hostile kCases[] = {
    {"ReplayFromDevZero",
     [](const fs::path& root) {
         return headlessOn(root, {"--replay", "/dev/zero"});
     },
     1, "larger than 1048576 bytes"},
    {"Replay200MB",
     [](const fs::path& root) {
         const fs::path file = root / "huge.json";
         std::ofstream(file) << "{\"format\": 1, \"touches\": [";
         fs::resize_file(file, 200u << 20);
         return headlessOn(root, {"--replay", file.string()});
     },
     1, "larger than 1048576 bytes"},
    {"JpegClaiming8192Square",
     [](const fs::path& root) {
         replaceFile(root / "game/assets/UI/GameScene/game_bg_1.jpg", jpegClaiming(8192, 8192));
         return headlessOn(root);
     },
     0, "UI/GameScene/game_bg_1.jpg", 0, "game/assets/UI/GameScene/game_bg_1.jpg"},
    {"PngClaiming8192Square",
     [](const fs::path& root) {
         replaceFile(root / "game/assets/UI/GameScene/di.png", pngClaiming(8192, 8192));
         return headlessOn(root);
     },
     0, "UI/GameScene/di.png", 0, "game/assets/UI/GameScene/di.png"},
    {"PngJustPastTheLimit",
     [](const fs::path& root) {
         replaceFile(root / "game/assets/UI/GameScene/di.png", pngClaiming(2049, 16));
         return headlessOn(root);
     },
     0, "PNG of unsupported size", 0, "game/assets/UI/GameScene/di.png"},
    {"TableWithA10MBLine",
     [](const fs::path& root) {
         const fs::path file = root / "game/content/CSV/reward.csv";
         fs::remove(file);
         std::ofstream out(file, std::ios::binary);
         out << "time,amount,icon,type,picture\n" << std::string(10u << 20, ',') << "\n";
         return headlessOn(root);
     },
     0, "CSV/reward.csv is 10485791 bytes, more than any table may be"},
    {"TableWithA3MBLine",
     [](const fs::path& root) {
         const fs::path file = root / "game/content/CSV/reward.csv";
         fs::remove(file);
         std::ofstream out(file, std::ios::binary);
         out << "time,amount,icon,type,picture\n" << std::string(3u << 20, ',') << "\n";
         return headlessOn(root);
     },
     0, "CSV/reward.csv: row 1 is 3145728 bytes long"},
    {"LargestWindowAllowed",
     [](const fs::path& root) {
         return headlessOn(root, {"--window-size", "7680x4320"});
     },
     0, "7680.000000,4320.000000", 3L * 7680 * 4320 * 4 / 1024},
    {"WindowPastTheLimit",
     [](const fs::path& root) {
         return headlessOn(root, {"--window-size", "7680x4321"});
     },
     2, "larger than an 8K screen"},
    {"AssetsIsAFile",
     [](const fs::path& root) {
         std::ofstream(root / "plain") << "x";
         return std::vector<std::string>{"--headless", "--frames", "1", "--assets", (root / "plain").string()};
     },
     2, "not a folder"},
    {"AssetsMissing",
     [](const fs::path& root) {
         return std::vector<std::string>{"--headless", "--frames", "1", "--assets", (root / "nowhere").string()};
     },
     2, "no such folder"},
    {"AssetsEmpty",
     [](const fs::path& root) {
         fs::create_directories(root / "empty");
         return std::vector<std::string>{"--headless", "--frames", "1", "--assets", (root / "empty").string()};
     },
     2, "an empty folder"},
    {"AssetsUnreadable",
     [](const fs::path& root) {
         fs::create_directories(root / "locked/assets");
         fs::create_directories(root / "locked/content");
         fs::permissions(root / "locked", fs::perms::none);
         return std::vector<std::string>{"--headless", "--frames", "1", "--assets", (root / "locked").string()};
     },
     2, "locked: cannot be read (Permission denied)", 0, nullptr, true},
    {"AssetsWithUnreadableContent",
     [](const fs::path& root) {
         fs::permissions(root / "game/content", fs::perms::none);
         return headlessOn(root);
     },
     2, "content/ cannot be read (Permission denied)", 0, nullptr, true},
};

// Every folder under `root` open to its owner again (and to others for reading), so that
// the case's folder can be removed afterwards and an unprivileged user can walk to it.
void openUp(const fs::path& root) {
    using fs::perms;
    fs::permissions(root,
                    perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec))
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) openUp(entry.path());
}

// How to run the program as a user who is refused what its permissions refuse: as
// nobody when the tests run as root (who reads every folder), as it is otherwise.
// Empty with `why` set when that cannot be done here.
std::vector<std::string> unprivilegedWrapper(const fs::path& root, std::string* why) {
    if (geteuid() != 0) return {};
    const std::vector<std::vector<std::string>> ways = {
        {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"},
        {"runuser", "-u", "nobody", "--"},
    };
    std::ofstream(root / "probe") << "x";
    for (const auto& way : ways) {
        // The probe must reach the case's folder and be told what a plain file is.
        const ProgramRun probe =
            runProgram({"--headless", "--frames", "1", "--assets", (root / "probe").string()}, way);
        if (probe.status == 2 && probe.count("not a folder") == 1) return way;
        *why +=
            way[0] + ": " + (probe.lines.empty() ? "status " + std::to_string(probe.status) : probe.lines[0]) + "; ";
    }
    *why = "cannot run the program as an unprivileged user here (" + *why + "), and root reads every folder";
    return {};
}

// The peak of a plain run on the shipped content, or with one file missing.
long baselineKiB(const char* missing) {
    static std::map<std::string, long> peaks;
    const std::string key = missing ? missing : "";
    if (!peaks.count(key)) {
        testsupport::TempDir dir;
        linkTree(FF_ASSET_DIR, fs::path(dir.path()) / "game/assets");
        linkTree(FF_CONTENT_DIR, fs::path(dir.path()) / "game/content");
        if (missing) fs::remove(fs::path(dir.path()) / missing);
        peaks[key] = runProgram(headlessOn(dir.path())).peakKiB;
    }
    return peaks[key];
}

class HostileInput : public ::testing::TestWithParam<Hostile> {};

}  // namespace

TEST_P(HostileInput, IsRefusedWithOneLineInBoundedMemory) {
    const Hostile& c = GetParam();
    testsupport::TempDir dir;
    const fs::path root = dir.path();
    linkTree(FF_ASSET_DIR, root / "game/assets");
    linkTree(FF_CONTENT_DIR, root / "game/content");
    std::vector<std::string> wrapper;
    if (c.unprivileged) {
        openUp(root);
        std::string why;
        wrapper = unprivilegedWrapper(root, &why);
        if (wrapper.empty() && !why.empty()) GTEST_SKIP() << why;
    }
    const std::vector<std::string> args = c.make(root);
    const ProgramRun run = runProgram(args, wrapper);
    if (c.unprivileged) openUp(root);
    EXPECT_EQ(run.status, c.status) << run.all();
    EXPECT_GE(run.count(c.line), 1) << run.all();
    const long base = baselineKiB(c.missingInBaseline);
    ASSERT_GT(base, 0);
    EXPECT_LE(run.peakKiB, base + kMarginKiB + c.extraKiB)
        << "peak " << run.peakKiB / 1024 << " MiB; the shipped content takes " << base / 1024 << " MiB"
        << (c.missingInBaseline ? std::string(" with ") + c.missingInBaseline + " missing" : std::string());
    RecordProperty("peak_kib", std::to_string(run.peakKiB));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
