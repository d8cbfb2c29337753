// The map's page, position and level arithmetic, and the rating prompt's cadence.
#include <gtest/gtest.h>

#include <set>

#include "meta/LevelMapLayout.h"

using namespace levelmap;

TEST(MetaLevelMapLayout, EveryLevelFrom1To230HasExactlyOneNodeAndNoOtherLevelHasOne) {
    std::set<int> seen;
    int previous = 0;
    for (int page = 0; page < kPages; ++page)
        for (const PageNode& n : nodesOfPage(page)) {
            EXPECT_GT(n.level, previous) << "nodes are made in increasing level order";
            previous = n.level;
            EXPECT_TRUE(seen.insert(n.level).second) << n.level;
            EXPECT_GE(n.positionId, 1);
            EXPECT_LE(n.positionId, 48);
        }
    EXPECT_EQ(seen.size(), 230u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 230);
}

TEST(MetaLevelMapLayout, PagesAtTheEdges) {
    struct Case {
        int page, picture, firstLevel, lastLevel, firstPos, lastPos;
    };
    const Case cases[] = {
        {0, 1, 1, 8, 1, 8},  // the first page
        {1, 2, 9, 21, 9, 21},      {3, 4, 32, 40, 32, 40},
        {4, 1, 41, 48, 41, 48},  // the first picture again, on the rows 41 to 48
        {5, 2, 49, 61, 9, 21},   // the second cycle counts from 40
        {8, 1, 81, 88, 41, 48},    {20, 1, 201, 208, 41, 48},
        {22, 3, 222, 230, 22, 30},  // the last page with nodes ends at 230
    };
    for (const Case& c : cases) {
        const std::vector<PageNode> nodes = nodesOfPage(c.page);
        ASSERT_FALSE(nodes.empty()) << c.page;
        EXPECT_EQ(pictureOfPage(c.page), c.picture) << c.page;
        EXPECT_EQ(nodes.front().level, c.firstLevel) << c.page;
        EXPECT_EQ(nodes.back().level, c.lastLevel) << c.page;
        EXPECT_EQ(nodes.front().positionId, c.firstPos) << c.page;
        EXPECT_EQ(nodes.back().positionId, c.lastPos) << c.page;
    }
    EXPECT_TRUE(nodesOfPage(23).empty()) << "the last page only shows the more-levels sign";
    EXPECT_TRUE(nodesOfPage(24).empty());
    EXPECT_TRUE(nodesOfPage(-1).empty());
}

TEST(MetaLevelMapLayout, LevelsWhosePositionsRepeat) {
    // Levels 41-48, 81-88, ..., 201-208 take the rows 41-48; the scroll target uses 1-8.
    for (int first : {41, 81, 121, 161, 201})
        for (int i = 0; i < 8; ++i) {
            const int level = first + i;
            EXPECT_EQ(positionIdOfLevel(level), 41 + i) << level;
            EXPECT_EQ(scrollPositionIdOfLevel(level), 1 + i) << level;
            EXPECT_EQ(pageOfLevel(level), (first - 1) / 10) << level;
        }
    // Other levels of a later cycle reuse the rows 9 to 40 of the first cycle.
    EXPECT_EQ(positionIdOfLevel(49), 9);
    EXPECT_EQ(positionIdOfLevel(80), 40);
    EXPECT_EQ(positionIdOfLevel(230), 30);
    EXPECT_EQ(pageOfLevel(1), 0);
    EXPECT_EQ(pageOfLevel(230), 22);
    EXPECT_EQ(pageOfLevel(231), -1);
    EXPECT_EQ(pageOfLevel(0), -1);
    EXPECT_EQ(positionIdOfLevel(231), 0);
    EXPECT_EQ(scrollPositionIdOfLevel(1), 1);
    EXPECT_EQ(scrollPositionIdOfLevel(40), 40);
    EXPECT_EQ(scrollPositionIdOfLevel(230), 30);
}

TEST(MetaLevelMapLayout, ScrollOffsetStandsTheTargetLowOnTheScreenAndNeverAboveZero) {
    EXPECT_FLOAT_EQ(scrollOffsetFor(132, 0, 1), 0);    // 800 - 132 - 180 > 0
    EXPECT_FLOAT_EQ(scrollOffsetFor(700, 0, 1), -80);  // 800 - 700 - 180
    EXPECT_FLOAT_EQ(scrollOffsetFor(300, 5, 1), 800 - 300 - 4000 - 180);
    EXPECT_FLOAT_EQ(scrollOffsetFor(300, 5, 1.5f), 800 - 300 - 6000 - 180);
}

TEST(MetaLevelMapLayout, RatingPromptComesAtTheStoredLevelAndMovesOnBySix) {
    struct Case {
        bool rated;
        int rateLevel, unlocked;
        bool prompt, write;
        int stored;
    };
    const Case cases[] = {
        {false, 11, 11, true, false, 11},                                     // the stored level is reached: prompt
        {false, 11, 12, false, true, 17},                                     // passed: moves on by 6
        {false, 17, 16, false, false, 17},                                    // not yet
        {false, 17, 17, true, false, 17},  {false, 11, 30, false, true, 17},  // one step per unlock, not a jump
        {true, 11, 11, false, false, 11},                                     // answered: never again
        {true, 11, 12, false, false, 11},
    };
    for (const Case& c : cases) {
        const RateDecision d = rateDecision(c.rated, c.rateLevel, c.unlocked);
        EXPECT_EQ(d.prompt, c.prompt) << c.rateLevel << " " << c.unlocked;
        EXPECT_EQ(d.write, c.write) << c.rateLevel << " " << c.unlocked;
        EXPECT_EQ(d.storeLevel, c.stored) << c.rateLevel << " " << c.unlocked;
    }
    // Unlocking level after level from 11 on, the prompt comes at 11, 17, 23, ...
    int stored = 11;
    std::vector<int> prompts;
    for (int unlocked = 2; unlocked <= 40; ++unlocked) {
        const RateDecision d = rateDecision(false, stored, unlocked);
        if (d.prompt) prompts.push_back(unlocked);
        if (d.write) stored = d.storeLevel;
    }
    EXPECT_EQ(prompts, (std::vector<int>{11, 17, 23, 29, 35}));
}
