// Read first: checks the shipped level tables and tutorial script in content/
// through the game's own readers: every level has a whole board, parameters, a
// target it can meet and moves; the map has its 48 places; the rewards come in
// groups of four; every tutorial's shown swap is really on its level's board.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ContentChecks.h"
#include "data/HCSVFile.h"
#include "data/LevelData.h"
#include "data/TutorialData.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "support/GameReset.h"

namespace {

// Levels are numbered from 1, so the loops run up to and including this value. A longer table is
// accepted, but its further levels are not looked at by those loops.
constexpr int kLevels = 230;

// Runs each test on the tables in content/ alone. The search paths are global to the process, so
// they are saved before each test and put back after it.
class ContentTables : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths = engine::Assets::shared().searchPaths();
        // The old paths have to go first, or a file of the same name found through one of them
        // could be read in place of the one in content/.
        engine::Assets::shared().clearSearchPaths();
        engine::Assets::shared().addSearchPath(FF_SOURCE_DIR "/content");
        testsupport::resetGameSingletons();
        // Fetched last, after the path is set and the singletons are reset, so that tables loaded
        // at this point come from content/.
        data = LevelData::SharedLevelData();
    }
    void TearDown() override {
        testsupport::resetGameSingletons();
        // Cleared before restoring, so the content path does not stay behind; the saved paths are
        // added in their old order, which is the order of searching.
        engine::Assets::shared().clearSearchPaths();
        for (const auto& p : savedPaths) engine::Assets::shared().addSearchPath(p);
    }

    // Copies one level out of the two tables into the form the content rules work on. boardCell()
    // takes x before y and fills its last argument, while the arrays are indexed [y][x].
    content::Board board(int level) const {
        content::Board b;
        for (int y = 0; y < content::kSize; ++y)
            for (int x = 0; x < content::kSize; ++x) {
                LevelData::boardCell(data->GetLevelData(), level, x, y, b.kind[y][x]);
                LevelData::boardCell(data->GetLevelFruitData(), level, x, y, b.piece[y][x]);
            }
        return b;
    }

    // Level ids of the tutorial script, in file order, read straight from the XML.
    std::vector<int> tutorialIds() const {
        std::vector<int> ids;
        const auto text = engine::Assets::shared().readFile("Tutorial.xml");
        // A file that is missing or does not parse gives an empty list. A loop over it would check
        // nothing, so the tests using it also demand at least one id or one scripted swap.
        if (!text) return ids;
        tinyxml2::XMLDocument doc;
        if (doc.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return ids;
        for (auto* level = doc.RootElement()->FirstChildElement("level"); level;
             level = level->NextSiblingElement("level"))
            ids.push_back(level->IntAttribute("id"));
        return ids;
    }

    std::vector<std::string> savedPaths;
    // Borrowed from LevelData and not freed here. It must not be used after destroyInstance().
    LevelData* data = nullptr;
};

bool wholeNumber(const char* text) {
    // Needed because strtol reads nothing from an empty text and leaves end on the terminator,
    // which would look like success.
    if (!*text) return false;
    char* end = nullptr;
    std::strtol(text, &end, 10);
    // The whole text must have been used: "12a" stops at 'a' and "1.5" at the point. A leading
    // minus sign passes.
    return *end == '\0';
}

}  // namespace

TEST_F(ContentTables, BothBoardFilesHoldAWholeBlockForEveryLevel) {
    for (const char* name : {"CSV/level.csv", "CSV/levelfruit.csv"}) {
        HCSVFile file(",");
        file.openFile(name);
        ASSERT_GE(file.getRowCount(), kLevels * LevelData::kRowsPerLevel) << name;
        // The check above lets a file be longer than needed; this one makes sure that whatever it
        // holds is made of complete blocks.
        EXPECT_EQ(file.getRowCount() % LevelData::kRowsPerLevel, 0) << name << " ends inside a block";
        for (int row = 0; row < file.getRowCount(); ++row) {
            if (row % LevelData::kRowsPerLevel == 0) continue;  // the label row of a block
            for (unsigned col = 0; col < 8; ++col)
                ASSERT_TRUE(wholeNumber(file.getData(row, col)))
                    << name << " row " << row << " column " << col << " holds '" << file.getData(row, col) << "'";
            // Column 8 is the ninth, so an extra cell or a stray comma followed by text shows up
            // here.
            EXPECT_STREQ(file.getData(row, 8), "") << name << " row " << row << " has more than eight cells";
        }
    }
}

TEST_F(ContentTables, TheTablesLoadWithoutComplaint) {
    // A cell that is not a number (a typo in a hand edit) is reported when the
    // tables load; the shipped tables have none.
    LevelData::destroyInstance();
    // SetUp has already fetched the tables once, so the old instance is dropped and the capture
    // started before they are loaded again; messages from the first load would be missed.
    engine::LogCapture log;
    LevelData::SharedLevelData();
    for (const std::string& line : log.lines()) ADD_FAILURE() << line;
}

TEST_F(ContentTables, EveryLevelHasWeightsATargetAndMoves) {
    std::set<int> seen;
    // insert() reports false for a level already seen. The lookup by level returns a single row,
    // so a second one would otherwise go unnoticed.
    for (const ProbabilityAndTarget& row : data->GetProbabilityData())
        EXPECT_TRUE(seen.insert(row.level).second) << "level " << row.level << " has two parameter rows";
    for (int level = 1; level <= kLevels; ++level) {
        const ProbabilityAndTarget p = data->GetProbabilityDataByLevel(level);
        // Stops the test here, because the checks below would otherwise judge a row that does not
        // belong to this level.
        ASSERT_EQ(p.level, level) << "no parameter row for level " << level;
        // The sum starts with the butterfly weight, as it shares the same 1000 with the fruits:
        // fruit weights adding up to 950 need a butterfly weight of 50.
        int weights = p.butterflyWeight, targets = 0;
        for (int w : p.fruitWeights) {
            EXPECT_GE(w, 0) << "level " << level;
            weights += w;
        }
        // Refills draw a number below 1000 against the running sum of the weights.
        EXPECT_EQ(weights, 1000) << "level " << level << ": spawn weights should add up to 1000";
        for (int kind = 0; kind < ProbabilityAndTarget::kTargetKinds; ++kind) {
            if (p.targetCounts[kind] <= 0) continue;
            ++targets;
            // Only the first kFruitKinds targets are fruits and have an entry in fruitWeights; the
            // other kinds must not be used as an index into it.
            if (kind < ProbabilityAndTarget::kFruitKinds) {
                EXPECT_GT(p.fruitWeights[kind], 0) << "level " << level << " asks for a fruit that never drops";
            }
        }
        EXPECT_GE(targets, 1) << "level " << level << " has no target";
        EXPECT_LE(targets, 5) << "level " << level << ": the target bar holds five icons at most";
        EXPECT_GT(p.moves, 0) << "level " << level;
    }
}

TEST_F(ContentTables, EveryBoardIsPlayableAndItsTargetsCanBeMet) {
    for (int level = 1; level <= kLevels; ++level) {
        const content::Board b = board(level);
        for (const std::string& problem : content::boardProblems(b))
            ADD_FAILURE() << "level " << level << ": " << problem;
        const ProbabilityAndTarget p = data->GetProbabilityDataByLevel(level);
        int eggs = 0, plants = 0, sunflowers = 0;
        for (int y = 0; y < content::kSize; ++y)
            for (int x = 0; x < content::kSize; ++x) {
                const int code = b.piece[y][x];
                // Plain and frosted eggs count alike. Each comparison adds 1 when it holds and 0
                // when it does not.
                eggs += code == 310 || code == 210;
                plants += code == 100;
                sunflowers += code == 101;
                // Frosted fruit needs fruit of its own colour to line up with, so that colour must
                // drop. The code less 201 is the index of the weight: 203 reads fruitWeights[2].
                // The eighth colour is left to the check below.
                if (code >= 201 && code <= 207) {
                    EXPECT_GT(p.fruitWeights[code - 201], 0) << "level " << level << ": frost that no fruit can break";
                }
                if (code == 208 || code == 308) ADD_FAILURE() << "level " << level << ": the eighth colour never drops";
            }
        // Plants and sunflowers are counted on the opening board, so a level with 6 plants may ask
        // for 6 but not for 7.
        EXPECT_LE(p.targetCount(108), plants) << "level " << level << " asks for more plants than it has";
        EXPECT_LE(p.targetCount(109), sunflowers) << "level " << level << " asks for more sunflowers than it has";
        if (p.targetCount(107) > 0) {
            // The demand can be met by eggs that drop during play or by at least nine that stand
            // on the board from the start.
            EXPECT_TRUE(p.butterflyWeight > 0 || eggs >= 9)
                << "level " << level << " asks for butterflies without eggs";
        }
        if (eggs > 0) {
            EXPECT_GT(p.butterflyWeight, 0) << "level " << level << ": its eggs have nothing to match with";
        }
    }
}

TEST_F(ContentTables, TheMapHasFortyEightPlacesOnItsPages) {
    std::set<int> ids;
    for (const UserLevelData& p : data->GetUserLevelData()) {
        // Catches an id used twice, while the loop further down catches one left out. Ids above 48
        // are not refused.
        EXPECT_TRUE(ids.insert(p.id).second) << "position " << p.id << " twice";
        EXPECT_TRUE(p.x > 30 && p.x < 450) << "position " << p.id << " x " << p.x;
        EXPECT_TRUE(p.y > 60 && p.y < 760) << "position " << p.id << " y " << p.y;
    }
    for (int id = 1; id <= 48; ++id) EXPECT_TRUE(ids.count(id)) << "position " << id << " is missing";
    // Neighbouring buttons on one page keep clear of each other. Pages hold the
    // ids 1-8, 9-21, 22-31, 32-40 and 41-48.
    auto page = [](int id) { return id <= 8 ? 0 : id <= 21 ? 1 : id <= 31 ? 2 : id <= 40 ? 3 : 4; };
    // Stops at 47 because each round also looks up id + 1.
    for (int id = 1; id < 48; ++id) {
        // Positions 8 and 9, for example, lie on different pages, so the distance between them
        // does not matter.
        if (page(id) != page(id + 1)) continue;
        const UserLevelData a = data->GetUserLevelDataByID(id), b = data->GetUserLevelDataByID(id + 1);
        // Measured in a straight line: 30 across and 30 up is about 42.4 and passes, while 24
        // across and 32 up is exactly 40 and fails. Only buttons with consecutive ids are
        // compared.
        EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 40.0f) << "positions " << id << " and " << id + 1;
    }
}

TEST_F(ContentTables, OnlineRewardsComeInWholeGroupsOfFour) {
    const auto& rows = data->GetOnlineRewardsData();
    // An empty table would pass the next check, since 0 is a multiple of four.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.size() % 4, 0u);
    int last = 0;
    for (const OnlineRewardsData& r : rows) {
        // The times must rise over the whole table, not just within a group of four. As last
        // starts at 0, the first time must be above 0, and two equal times fail.
        EXPECT_GT(r.time, last) << "reward times must rise";
        last = r.time;
        EXPECT_GT(r.amount, 0);
        EXPECT_TRUE(r.type >= 0 && r.type <= 4) << "type " << r.type;
        EXPECT_FALSE(r.icon.empty());
        EXPECT_FALSE(r.picture.empty());
        EXPECT_EQ(r.picture.find('\r'), std::string::npos) << "a carriage return would stay in the path";
    }
}

TEST_F(ContentTables, TheTutorialScriptParsesAndNamesRealLevels) {
    const auto text = engine::Assets::shared().readFile("Tutorial.xml");
    ASSERT_TRUE(text.has_value());
    TutorialData* tutorials = TutorialData::shareTutorialData();
    ASSERT_TRUE(tutorials->loadTutorialText(text->data(), text->size()));
    const std::vector<int> ids = tutorialIds();
    ASSERT_FALSE(ids.empty());
    // The tokens that carry no colour. Those with one are recognised by their form in the loop
    // below.
    static const std::set<std::string> known = {"N", "0", "fe", "e1", "e2", "e3", "t1", "t2", "t3", "T1", "T2", "T3"};
    for (int id : ids) {
        EXPECT_TRUE(id >= 1 && id <= kLevels) << "tutorial for level " << id;
        ASSERT_TRUE(tutorials->isTutorial(id)) << "level " << id << " has no steps";
        for (const _TD& step : tutorials->getTutorialData(id)) {
            // A step needs a text or a board; one with neither would leave the player with an
            // empty step.
            EXPECT_FALSE(step.panelText.empty() && !step.showGrid)
                << "level " << id << " step " << step.index << " shows nothing";
            if (!step.showGrid) continue;
            const auto tokens = content::gridTokens(step.gridText);
            EXPECT_EQ(tokens.size(), 25u) << "level " << id << " step " << step.index;
            for (const std::string& t : tokens) {
                // Tests only the form, such as "f3", "ff3", "if3" or four characters starting with
                // '+'; rfind(..., 0) == 0 asks whether the token starts with that text. An empty
                // token from a doubled comma is neither a fruit nor known, so it is reported.
                const bool fruit = (t.size() == 2 && t[0] == 'f') ||
                                   (t.size() == 3 && (t.rfind("ff", 0) == 0 || t.rfind("if", 0) == 0)) ||
                                   (t.size() == 4 && t[0] == '+');
                EXPECT_TRUE(fruit || known.count(t)) << "level " << id << ": unknown token '" << t << "'";
            }
        }
    }
}

TEST_F(ContentTables, EveryScriptedSwapIsOnItsLevelsBoardAndMakesALine) {
    const auto text = engine::Assets::shared().readFile("Tutorial.xml");
    ASSERT_TRUE(text.has_value());
    TutorialData* tutorials = TutorialData::shareTutorialData();
    ASSERT_TRUE(tutorials->loadTutorialText(text->data(), text->size()));
    int scripted = 0;
    for (int id : tutorialIds()) {
        for (const _TD& step : tutorials->getTutorialData(id)) {
            // Only a finger that moves from one cell to another shows a swap. Equal positions
            // leave nothing to test.
            if (!step.showGrid || !step.showFinger || step.fingerPos == step.fingerTargetPos) continue;
            ++scripted;
            const content::Board b = board(id);
            const auto tokens = content::gridTokens(step.gridText);
            const std::string boxes = content::boxLetters(step.boxText);
            int left = -1, bottom = -1;
            // The script does not say which part of the board it shows, so every place is tried. A
            // window of five cells fits in eight at the offsets 0 to 3. The test on left ends both
            // loops at the first match.
            for (int x = 0; x <= 3 && left < 0; ++x)
                for (int y = 0; y <= 3 && left < 0; ++y)
                    if (content::windowShows(b, x, y, tokens, boxes)) {
                        left = x;
                        bottom = y;
                    }
            ASSERT_GE(left, 0) << "level " << id << ": the tutorial board is nowhere on the level's board";
            // Cell centres sit at 56 n - 16 on the tutorial board.
            auto cell = [](float v) { return static_cast<int>(std::lround((v + 16) / 56)); };
            // The window's corner is counted from 0 and the cell from 1, hence the - 1: with left
            // = 2, a finger at 96 points to x = 2 + 2 - 1 = 3.
            const int fx = left + cell(step.fingerPos.x) - 1, fy = bottom + cell(step.fingerPos.y) - 1;
            const int tx = left + cell(step.fingerTargetPos.x) - 1, ty = bottom + cell(step.fingerTargetPos.y) - 1;
            EXPECT_GE(content::lineMadeBySwap(b, fx, fy, tx, ty), 3)
                << "level " << id << ": the swap the finger shows makes no line";
            // Random pieces could line up with the fixed ones and make the opening reshuffle them.
            for (int y = 0; y < content::kSize; ++y)
                for (int x = 0; x < content::kSize; ++x)
                    if (b.resting(x, y)) {
                        // The whole board is checked, not just the window, because a line anywhere
                        // could start the reshuffle. Holes and gaps are left out, as they properly
                        // hold 0.
                        EXPECT_NE(b.piece[y][x], 0)
                            << "level " << id << ": a random piece at (" << x << "," << y << ")";
                    }
            break;  // the first scripted swap is the one on the board at the start
        }
    }
    // Without this the test would pass when no step shows a swap, having compared nothing.
    EXPECT_GE(scripted, 1);
}
