// The bot's view of a board: which swaps are legal and which one greedy takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Policy.h"
#include "support/BoardHarness.h"

using namespace autoplay;

namespace {

// A board of four colours (G B V O) in a pattern without lines, with two spots where one
// swap lines up three: reds at the bottom left ((0,0), (1,0), and (2,1) to come down)
// and yellows at the bottom right ((5,0), (6,0), and (7,1) to come down).
std::vector<std::string> twoLineBoard(const std::string& extraAt31 = "") {
    const char* colours = "GBVO";
    std::vector<std::string> rows;
    for (int col = 7; col >= 0; --col) {
        std::string line;
        for (int row = 0; row < 8; ++row) {
            std::string token(1, colours[(row + 2 * col) % 4]);
            if (col == 0 && (row == 0 || row == 1)) token = "R";
            if (col == 1 && row == 2) token = "R";
            if (col == 0 && (row == 5 || row == 6)) token = "Y";
            if (col == 1 && row == 7) token = "Y";
            if (col == 1 && row == 6 && !extraAt31.empty()) token = extraAt31;
            line += (row ? " " : "") + token;
        }
        rows.push_back(line);
    }
    return rows;
}

bool isSwap(const Swap& s, int r1, int c1, int r2, int c2) {
    return (s.row == r1 && s.col == c1 && s.row2 == r2 && s.col2 == c2) ||
           (s.row == r2 && s.col == c2 && s.row2 == r1 && s.col2 == c1);
}

class BotGreedy : public ::testing::Test {
protected:
    GameLayer& build(const std::vector<std::string>& rows) {
        BoardSpec setup;
        setup.rows = rows;
        setup.fruitWeights = {{200, 200, 200, 200, 200, 0, 0}};
        GameLayer* board = h.build(setup);
        h.skipOpening();
        h.step();
        return *board;
    }
    static TargetNeed need(int kind, int count) {
        TargetNeed n{};
        n[kind - 100] = count;
        return n;
    }
    Swap choose(GameLayer& board, const TargetNeed& n, unsigned long long seed = 1) {
        Swap s;
        EXPECT_TRUE(chooseSwap(PolicyKind::Greedy, legalSwaps(readBoard(board, n)), &seed, &s));
        return s;
    }
    BoardHarness h;
};

}  // namespace

TEST_F(BotGreedy, LegalSwapsAreTheOnesThatLineUpThree) {
    GameLayer& board = build(twoLineBoard());
    const std::vector<Swap> swaps = legalSwaps(readBoard(board, TargetNeed{}));
    bool red = false, yellow = false;
    for (const Swap& s : swaps) {
        red = red || isSwap(s, 2, 1, 2, 0);
        yellow = yellow || isSwap(s, 7, 1, 7, 0);
        // Swapping the two reds with each other changes nothing and makes no line.
        EXPECT_FALSE(isSwap(s, 0, 0, 1, 0));
        // Every swap listed is one the board accepts: made with real touches, it spends a move.
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(yellow);
    ASSERT_FALSE(swaps.empty());
    const Swap& any = swaps.front();
    h.swap(any.row, any.col, any.row2, any.col2);
    EXPECT_EQ(h.movesSpent(), 1) << "the board turned back a swap the bot thought legal";
}

TEST_F(BotGreedy, TakesTheLineOfAnOpenTargetColour) {
    GameLayer& board = build(twoLineBoard());
    for (unsigned long long seed = 1; seed <= 5; ++seed) {
        EXPECT_TRUE(isSwap(choose(board, need(100, 12), seed), 2, 1, 2, 0)) << "red is the target";
        EXPECT_TRUE(isSwap(choose(board, need(102, 12), seed), 7, 1, 7, 0)) << "yellow is the target";
    }
}

TEST_F(BotGreedy, APlantBesideTheLineCountsWhenPlantsAreAsked) {
    // A plant at (6, 1), just above the yellow pair: the yellow line hits it.
    GameLayer& board = build(twoLineBoard("P"));
    const TargetNeed plants = need(108, 1);
    for (unsigned long long seed = 1; seed <= 5; ++seed) EXPECT_TRUE(isSwap(choose(board, plants, seed), 7, 1, 7, 0));
    for (const Swap& s : legalSwaps(readBoard(board, plants)))
        EXPECT_FALSE(s.row == 6 && s.col == 1) << "a plant is never swapped";
}

TEST_F(BotGreedy, RandomTakesSomeLegalSwapAndVaries) {
    GameLayer& board = build(twoLineBoard());
    const std::vector<Swap> swaps = legalSwaps(readBoard(board, TargetNeed{}));
    ASSERT_GE(swaps.size(), 2u);
    int differs = 0;
    Swap first;
    for (unsigned long long seed = 1; seed <= 20; ++seed) {
        Swap s;
        unsigned long long rng = seed;
        ASSERT_TRUE(chooseSwap(PolicyKind::Random, swaps, &rng, &s));
        if (seed == 1) first = s;
        else differs += !isSwap(s, first.row, first.col, first.row2, first.col2);
    }
    EXPECT_GT(differs, 0);
    Swap none;
    unsigned long long rng = 1;
    EXPECT_FALSE(chooseSwap(PolicyKind::Greedy, {}, &rng, &none));
}
