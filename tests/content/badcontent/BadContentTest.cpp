// Read first: the game started on damaged content, end to end. Each case
// makes a private copy of the shipped assets and content (links to the
// originals, the damaged file a real copy), deletes, truncates or garbles one
// file of one kind, and runs the real program headless for a few seconds into
// level 1. The program must end normally with its screenshot written, write
// exactly one line naming the damaged file, show the checker placeholder where
// a picture is missing, and refuse a level whose board cannot be played with a
// line naming the level and the file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// RowOfLevelOne* change only the row of level 1 in a table with one row a level.
enum class Damage {
    Delete,
    Truncate,
    Garble,
    Empty,
    TooLarge,  // one byte more than any table may be
    RowOfLevelOneRemoved,
    RowOfLevelOneTargetsBlank,
    RowOfLevelOneMovesGarbled
};

struct Case {
    const char* name;
    const char* file;  // under assets/ or content/
    Damage damage;
    const char* line;                   // text of the one line that names the file
    bool placeholder;                   // the checker shows on the first screen
    bool refused;                       // level 1 is refused
    const char* refusal = "its board";  // what the refusal says after "cannot be played: "
};

const Case kCases[] = {
    {"level table deleted", "content/CSV/level.csv", Damage::Delete, "missing file: CSV/level.csv", false, true},
    {"level table empty", "content/CSV/level.csv", Damage::Empty, "CSV/level.csv holds no rows", false, true},
    {"level table cut", "content/CSV/level.csv", Damage::Truncate, "", false, true},
    {"level table too large", "content/CSV/level.csv", Damage::TooLarge,
     "CSV/level.csv is 4194305 bytes, more than any table may be", false, true},
    // Garbled cells read as 0 (holes), but enough of level 1 survives to be played.
    {"level table garbled", "content/CSV/level.csv", Damage::Garble, "CSV/level.csv: ", false, false},
    {"starting pieces garbled", "content/CSV/levelfruit.csv", Damage::Garble, "CSV/levelfruit.csv: ", false, false},
    // A level needs its row of parameters and targets: without it, it would take another
    // level's (or none, and be won before its first move).
    {"level parameters deleted", "content/CSV/probability.csv", Damage::Delete, "missing file: CSV/probability.csv",
     false, true, "it has no row in CSV/probability.csv"},
    {"level parameters empty", "content/CSV/probability.csv", Damage::Empty, "CSV/probability.csv holds no rows", false,
     true, "it has no row in CSV/probability.csv"},
    // A table too large to be read is named once, in the line that says so (not also as empty).
    {"level parameters too large", "content/CSV/probability.csv", Damage::TooLarge,
     "CSV/probability.csv is 4194305 bytes, more than any table may be", false, true,
     "it has no row in CSV/probability.csv"},
    {"level parameters garbled", "content/CSV/probability.csv", Damage::Garble, "CSV/probability.csv: ", false, true,
     "its row in CSV/probability.csv gives it no moves"},
    {"row of level 1 missing", "content/CSV/probability.csv", Damage::RowOfLevelOneRemoved, "", false, true,
     "it has no row in CSV/probability.csv"},
    {"targets of level 1 blank", "content/CSV/probability.csv", Damage::RowOfLevelOneTargetsBlank, "", false, true,
     "its row in CSV/probability.csv names no target"},
    {"moves of level 1 garbled", "content/CSV/probability.csv", Damage::RowOfLevelOneMovesGarbled,
     "CSV/probability.csv: ", false, true, "its row in CSV/probability.csv gives it no moves"},
    {"starting pieces deleted", "content/CSV/levelfruit.csv", Damage::Delete, "missing file: CSV/levelfruit.csv", false,
     true, "its pieces are not in CSV/levelfruit.csv"},
    {"starting pieces empty", "content/CSV/levelfruit.csv", Damage::Empty, "CSV/levelfruit.csv holds no rows", false,
     true, "its pieces are not in CSV/levelfruit.csv"},
    {"map positions garbled", "content/CSV/Point.csv", Damage::Garble, "CSV/Point.csv: ", false, false},
    {"rewards empty", "content/CSV/reward.csv", Damage::Empty, "CSV/reward.csv holds no rows", false, false},
    {"tutorial script cut", "content/Tutorial.xml", Damage::Truncate, "Tutorial.xml cannot be read", false, false},
    {"piece atlas cut", "assets/UI/GameUI/game_fruit.plist", Damage::Truncate,
     "broken sprite sheet UI/GameUI/game_fruit.plist", true, false},
    {"piece atlas picture garbled", "assets/UI/GameUI/game_fruit.png", Damage::Garble,
     "broken picture: UI/GameUI/game_fruit.png", true, false},
    {"booster lock picture deleted", "assets/UI/GameScene/game_props_lock.png", Damage::Delete,
     "missing picture: UI/GameScene/game_props_lock.png", true, false},
    {"background cut", "assets/UI/GameScene/game_bg_1.jpg", Damage::Truncate, "UI/GameScene/game_bg_1.jpg", true,
     false},
    {"booster stand garbled", "assets/UI/GameScene/di.png", Damage::Garble, "broken picture: UI/GameScene/di.png", true,
     false},
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A tree of links to `from` at `to`.
void linkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) fs::create_directories(target);
        else fs::create_symlink(fs::absolute(entry.path()), target);
    }
}

void damage(const fs::path& file, Damage how) {
    const std::string original = readAll(file);  // through the link
    fs::remove(file);
    switch (how) {
    case Damage::Delete: return;
    case Damage::Empty: std::ofstream(file, std::ios::binary); return;
    case Damage::TooLarge: {
        std::ofstream out(file, std::ios::binary);
        out << original;
        out << std::string((4u << 20) + 1 - std::min<size_t>(original.size(), 4u << 20), '\n');
        return;
    }
    case Damage::Truncate:
        std::ofstream(file, std::ios::binary) << original.substr(0, std::min<size_t>(100, original.size() / 3));
        return;
    case Damage::RowOfLevelOneRemoved:
    case Damage::RowOfLevelOneTargetsBlank:
    case Damage::RowOfLevelOneMovesGarbled: {
        std::istringstream in(original);
        std::ofstream out(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("1,", 0) == 0) {
                if (how == Damage::RowOfLevelOneRemoved) continue;
                std::vector<std::string> cells;
                std::istringstream fields(line);
                for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
                if (how == Damage::RowOfLevelOneTargetsBlank)
                    for (size_t k = 9; k <= 18 && k < cells.size(); ++k) cells[k] = "";
                if (how == Damage::RowOfLevelOneMovesGarbled && cells.size() > 19) cells[19] = "x!";
                line.clear();
                for (size_t k = 0; k < cells.size(); ++k) line += (k ? "," : "") + cells[k];
            }
            out << line << "\n";
        }
        return;
    }
    case Damage::Garble: {
        std::string bytes = original;
        uint32_t x = 2463534242u;
        for (size_t i = 0; i < bytes.size(); i += 1 + (x % 7)) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            bytes[i] = static_cast<char>(x & 0xFF);
        }
        std::ofstream(file, std::ios::binary) << bytes;
        return;
    }
    }
}

struct GameRun {
    int status = -1;
    std::vector<std::string> lines;
    int count(const std::string& s) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(s) != std::string::npos;
        return n;
    }
    std::string all() const {
        std::string t;
        for (const auto& l : lines) t += "  " + l + "\n";
        return t;
    }
};

GameRun runGame(const fs::path& root, const fs::path& shot) {
    const fs::path program = fs::path(FF_ASSET_DIR).parent_path() / "platform/desktop/frostfruit";
    const std::string command = "'" + program.string() + "' --headless --frames 240 --level 1 --assets '" +
                                root.string() + "' --data-dir '" + (root / "data").string() + "' --screenshot '" +
                                shot.string() + "' 2>&1";
    GameRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    std::string text;
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    const int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) run.lines.push_back(l);
    return run;
}

int checkerPixels(const fs::path& shot) {
    const std::string bytes = readAll(shot);
    auto renderer = engine::createNullRenderer();  // installs the picture decoder
    const engine::Image img = engine::decodeImage(bytes, shot.string());
    int n = 0;
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        // The checker's magenta, also under a dimming layer: red and blue alike, no green.
        const int r = img.pixels[i], g = img.pixels[i + 1], b = img.pixels[i + 2];
        n += r > 60 && b > 60 && g * 8 < r && g * 8 < b && std::abs(r - b) < 12;
    }
    return n;
}

class ContentBad : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ContentBad, TheGameStartsWithOneClearLineAndAPlaceholderOrARefusal) {
    const Case& c = GetParam();
    testsupport::TempDir dir;
    const fs::path root = dir.path();
    linkTree(FF_ASSET_DIR, root / "assets");
    linkTree(FF_CONTENT_DIR, root / "content");
    damage(root / c.file, c.damage);

    const GameRun run = runGame(root, root / "shot.png");
    ASSERT_EQ(run.status, 0) << run.all();
    EXPECT_EQ(run.count("screenshot 480x800 written"), 1) << run.all();
    const std::string name = fs::path(c.file).filename().string();
    if (*c.line) { EXPECT_EQ(run.count(c.line), 1) << run.all(); }
    // One line about the file (a table cut short still reads as a table: none), plus
    // the refusal of the level, naming the level and the file, when there is one.
    EXPECT_EQ(run.count(name), (*c.line ? 1 : 0) + (c.refused ? 1 : 0)) << run.all();
    EXPECT_EQ(run.count("level 1 cannot be played"), c.refused ? 1 : 0) << run.all();
    if (c.refused) { EXPECT_EQ(run.count(std::string("level 1 cannot be played: ") + c.refusal), 1) << run.all(); }
    const int checker = checkerPixels(root / "shot.png");
    if (c.placeholder) {
        EXPECT_GT(checker, 100) << "no placeholder on the screen";
    } else {
        EXPECT_EQ(checker, 0) << "a placeholder on the screen";
    }
}

TEST(ContentBadBaseline, TheShippedContentStartsWithoutAComplaint) {
    testsupport::TempDir dir;
    const fs::path root = dir.path();
    linkTree(FF_ASSET_DIR, root / "assets");
    linkTree(FF_CONTENT_DIR, root / "content");
    const GameRun run = runGame(root, root / "shot.png");
    ASSERT_EQ(run.status, 0) << run.all();
    EXPECT_EQ(run.lines.size(), 2u) << run.all();  // the window size and the screenshot
    EXPECT_EQ(checkerPixels(root / "shot.png"), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ContentBad, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});
