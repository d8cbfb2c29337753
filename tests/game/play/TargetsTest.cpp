// The target panel and its icons: built from the level's row, counting what lands on them,
// finishing once, the completion sound once per run, the summary's two modes.
#include <fstream>
#include <sstream>

#include "PlayFixture.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "support/TempDir.h"

namespace {

TEST_F(PlayTest, ThePanelHoldsOneIconPerTargetKindInOrderEightyFiveApart) {
    open(3);
    const ProbabilityAndTarget row = LevelData::SharedLevelData()->GetProbabilityDataByLevel(3);
    std::vector<int> kinds;
    int total = 0;
    for (int i = 0; i < 10; ++i)
        if (row.targetCounts[i] > 0) {
            kinds.push_back(100 + i);
            total += row.targetCounts[i];
        }
    ASSERT_GE(kinds.size(), 2u);
    const std::vector<TargetFruit*>& icons = scene->getTargetList();
    ASSERT_EQ(icons.size(), kinds.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->getTag(), kinds[i]);
        EXPECT_EQ(icons[i]->getParent(), scene->snapshot().targetPanel);
        EXPECT_EQ(icons[i]->getCountLabel()->getString(), "0:" + std::to_string(row.targetCounts[kinds[i] - 100]));
        EXPECT_FALSE(icons[i]->getTick()->isVisible());
        if (i > 0) EXPECT_FLOAT_EQ(icons[i]->getPositionX() - icons[i - 1]->getPositionX(), 85);
    }
    const float mid = (icons.front()->getPositionX() + icons.back()->getPositionX()) / 2;
    EXPECT_NEAR(mid, scene->snapshot().targetPanel->getContentSize().width / 2, 0.5f);
    EXPECT_EQ(scene->snapshot().targetTotal, total);
    EXPECT_EQ(scene->getMovesLeft(), row.moves);
}

TEST_F(PlayTest, PiecesPastTheRequiredCountStillFlyAndCount) {
    open(1);
    pastBanner();
    TargetFruit* icon = scene->getTargetList().at(0);
    const int required = icon->getRequired();
    report(icon->getKind(), required + 3);
    EXPECT_TRUE(scene->hasFlyingTarget());
    EXPECT_EQ(icon->getCollected(), 0) << "counted on the icon when it lands";
    ASSERT_TRUE(settle());
    EXPECT_EQ(icon->getCollected(), required + 3);
    EXPECT_EQ(icon->getCountLabel()->getString(), std::to_string(required + 3) + ":" + std::to_string(required));
    EXPECT_TRUE(icon->getIsfinish());
    EXPECT_TRUE(icon->getTick()->isVisible());
    EXPECT_EQ(scene->snapshot().collected, required + 3);
}

TEST_F(PlayTest, TwoPiecesLandingTogetherPulseTheIconOnceAndBothCount) {
    open(1);
    pastBanner();
    TargetFruit* icon = scene->getTargetList().at(0);
    report(icon->getKind(), 1);
    report(icon->getKind(), 2);  // same start, same flight
    int pulses = 0;
    bool was = false;
    for (int frame = 0; frame < 120; ++frame) {
        runner->step();
        const bool now = icon->getActionByTag(GameScene::kPulseTag) != nullptr;
        if (now && !was) ++pulses;
        was = now;
    }
    EXPECT_EQ(pulses, 1);
    EXPECT_EQ(icon->getCollected(), 3);
}

TEST_F(PlayTest, OnlyTheFirstCompletionOfTheRunIsHeard) {
    open(3);
    pastBanner();
    ASSERT_EQ(TargetFruit::completionCount(), 0);
    const std::vector<TargetFruit*>& icons = scene->getTargetList();
    ASSERT_GE(icons.size(), 2u);
    report(icons[0]->getKind(), icons[0]->getRequired());
    ASSERT_TRUE(settle());
    EXPECT_EQ(heard("collect_complete"), 1);
    seconds(1);
    report(icons[1]->getKind(), icons[1]->getRequired());
    ASSERT_TRUE(settle());
    seconds(1);
    EXPECT_EQ(heard("collect_complete"), 1) << "the second completion is silent";
    EXPECT_EQ(TargetFruit::completionCount(), 2);
    // A piece past the required count counts one completion more, silently.
    report(icons[1]->getKind(), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(TargetFruit::completionCount(), 3);
    EXPECT_EQ(heard("collect_complete"), 1);
}

TEST_F(PlayTest, TheSummaryShowsRequiredCountsUntilSomethingIsCollected) {
    open(3);
    pastBanner();
    engine::Node* before = engine::Node::create();
    before->setContentSize(engine::Size(480, 145));
    scene->initTargetPanel(before);
    ASSERT_EQ(before->getChildrenCount(), static_cast<int>(scene->getTargetList().size()));
    for (engine::Node* entry : before->getChildren()) {
        EXPECT_EQ(entry->getChildrenCount(), 1) << "mode B: the required count alone";
        EXPECT_NEAR(entry->getPositionY(), 0.35f * 145, 0.01);
    }
    TargetFruit* first = scene->getTargetList().at(0);
    report(first->getKind(), first->getRequired());
    ASSERT_TRUE(settle());
    engine::Node* after = engine::Node::create();
    after->setContentSize(engine::Size(480, 145));
    scene->initTargetPanel(after);
    // The first entry now shows its count and a mark; the last built decides the height.
    EXPECT_EQ(after->getChildren().at(0)->getChildrenCount(), 2);
    const bool lastCollected = scene->getTargetList().back()->getCollected() > 0;
    for (engine::Node* entry : after->getChildren())
        EXPECT_NEAR(entry->getPositionY(), (lastCollected ? 0.65f : 0.35f) * 145, 0.01);
    // With game over set every entry shows "collected:required" and a mark.
    scene->setGameOver(true);
    engine::Node* over = engine::Node::create();
    over->setContentSize(engine::Size(480, 145));
    scene->initTargetPanel(over);
    for (engine::Node* entry : over->getChildren()) {
        EXPECT_EQ(entry->getChildrenCount(), 2);
        EXPECT_NEAR(entry->getPositionY(), 0.65f * 145, 0.01);
    }
}

struct ScreenCase {
    int w, h;
};

class PlayFlightGoal : public PlayTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PlayFlightGoal, AFlyingPieceLandsOnItsIconOnEveryScreenShape) {
    pixelWidth = GetParam().w;
    pixelHeight = GetParam().h;
    open(1);
    pastBanner();
    TargetFruit* icon = scene->getTargetList().at(0);
    report(icon->getKind(), 1);
    engine::Ptr<engine::Node> copy;
    for (engine::Node* child : scene->getChildren())
        if (child->getActionByTag(board::kTagFlyToTarget)) copy = child;
    ASSERT_TRUE(copy);
    ASSERT_TRUE(runner->stepUntil([&] { return copy->getParent() == nullptr; }, 300));
    const engine::Vec2 onScreen = scene->snapshot().targetPanel->convertToWorldSpace(icon->getPosition());
    EXPECT_NEAR(copy->getPositionX(), onScreen.x, 0.5f);
    EXPECT_NEAR(copy->getPositionY(), onScreen.y, 0.5f);
    EXPECT_EQ(icon->getCollected(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayFlightGoal,
                         ::testing::Values(ScreenCase{480, 800}, ScreenCase{720, 1280}, ScreenCase{768, 1024}));

// A level whose row asks for no target at all: the shipped tables have none, so the test
// writes one (level 1 with its target columns at 0) ahead of them.
class PlayEmptyPanel : public PlayTest {
protected:
    void SetUp() override {
        std::ifstream in(std::string(FF_CONTENT_DIR) + "/CSV/probability.csv");
        std::string line, table;
        while (std::getline(in, line)) {
            if (line.rfind("1,", 0) == 0) {
                // level, 8 weights, 10 target counts, moves
                std::vector<std::string> cells;
                std::stringstream row(line);
                for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
                ASSERT_GE(cells.size(), 20u);
                for (int i = 9; i <= 18; ++i) cells[i] = "0";
                line.clear();
                for (const std::string& cell : cells) line += (line.empty() ? "" : ",") + cell;
            }
            table += line + "\n";
        }
        dir.write("CSV/probability.csv", table);
        contentFirst = dir.path();
        LevelData::destroyInstance();
    }
    testsupport::TempDir dir;
};

// The scene's own rule for such a row (the scene factory refuses to start one, so the
// fixture builds the scene itself): an empty panel, and a level that is never won by it,
// not even at its first check before any move.
TEST_F(PlayEmptyPanel, ALevelWithoutTargetsHasAnEmptyPanelAndIsNotWonByIt) {
    skipContentCheck = true;
    open(1);
    ASSERT_EQ(LevelData::SharedLevelData()->GetProbabilityDataByLevel(1).targetCounts[0], 0) << "the fixture's row";
    EXPECT_TRUE(scene->getTargetList().empty());
    EXPECT_TRUE(scene->snapshot().targetPanel->getChildren().empty());
    EXPECT_EQ(scene->snapshot().targetTotal, 0);
    const int moves = scene->getMovesLeft();
    ASSERT_GT(moves, 0);
    pastBanner();
    seconds(4);
    EXPECT_FALSE(scene->snapshot().targetCompleteShown) << "no banner for targets that are not there";
    EXPECT_FALSE(scene->getBonusPhase());
    EXPECT_FALSE(scene->getGameOver());
    EXPECT_EQ(scene->snapshot().winLayer, nullptr);
    EXPECT_EQ(scene->getMovesLeft(), moves) << "no move was spent";
    EXPECT_FLOAT_EQ(scene->snapshot().scoreBar->getPercentage(), 0);
}

// Such a level would count as all met at its first check and be won before its first
// move: it is refused like an unplayable board, with one line naming the table.
TEST_F(PlayEmptyPanel, ALevelWithoutTargetsIsRefusedAndNeverWon) {
    engine::HeadlessRunner::Options options;
    options.searchFirst.push_back(contentFirst);
    runner = std::make_unique<engine::HeadlessRunner>(options);
    ASSERT_EQ(LevelData::SharedLevelData()->GetProbabilityDataByLevel(1).targetCounts[0], 0) << "the fixture's row";
    UserData::currentLevel = 1;
    engine::LogCapture log;
    EXPECT_EQ(GameScene::scene(), nullptr);
    EXPECT_EQ(log.count("level 1 cannot be played: its row in CSV/probability.csv names no target"), 1)
        << (log.lines().empty() ? "no line" : log.lines()[0]);
    EXPECT_EQ(GameScene::runningGameScene(), nullptr);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(1), 0);
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 1);
}

}  // namespace
