// Coins on the board: which removals hand a coin to the counter. A coin taken in play by
// a blast is collected wherever it lies (a lawn cell too); a rotten one goes the way of
// rotten pieces and gives nothing. The final collection takes every coin left, rotten,
// on a lawn or on a marker cell alike, in matrix order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpecialsFixture.h"

using specials::Held;
using specials::leftBoard;
using specials::specOf;

namespace {

bool collectedAt(const BoardHarness& h, int row, int col) {
    for (const BoardHarness::CoinReport& c : h.coinsCollected())
        if (c.row == row && c.col == col) return true;
    return false;
}

}  // namespace

TEST(BoardCoins, ABlastInPlayCollectsACoinOnALawnButARottenCoinGivesNothing) {
    // The cross blast at (4, 4) sweeps the cells (r, 4) and (4, c).
    BoardHarness h;
    h.build(specOf([](int row, int col) -> std::string {
        if (row == 1 && col == 4) return "$!";  // rotten
        if (row == 6 && col == 4) return "$";
        if (row == 4 && col == 1) return "~$";  // on a lawn cell
        return "";
    }));
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    Held rotten(h.at(1, 4)), plain(h.at(6, 4)), lawn(h.at(4, 1));
    ASSERT_EQ(rotten->getFruitType(), FRUIT_GOLD);
    ASSERT_TRUE(rotten->getisSick());
    ASSERT_EQ(lawn->getFruitType(), FRUIT_GOLD);
    ASSERT_EQ(h.board()->boxAt(4, 1)->gettype(), board::kCellLawn);

    h.board()->triggerSkill(4, 4, nullptr, 0);
    ASSERT_TRUE(h.stepUntilStill());
    EXPECT_TRUE(leftBoard(rotten));
    EXPECT_TRUE(leftBoard(plain));
    EXPECT_TRUE(leftBoard(lawn));
    EXPECT_TRUE(collectedAt(h, 6, 4)) << "a plain coin flies to the counter";
    EXPECT_TRUE(collectedAt(h, 4, 1)) << "a coin on a lawn cell is collected like any other";
    EXPECT_FALSE(collectedAt(h, 1, 4)) << "a rotten coin gives nothing";
    EXPECT_EQ(h.coinsCollected().size(), 2u);
}

TEST(BoardCoins, TheFinalCollectionTakesEveryCoinRottenOnALawnOrOnAMarkerCellInMatrixOrder) {
    BoardHarness h;
    h.build(specOf([](int row, int col) -> std::string {
        if (row == 2 && col == 5) return "~$";
        if (row == 3 && col == 1) return "$!";
        if (row == 5 && col == 6) return "$";
        return "";
    }));
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    FruitBox* marked = h.board()->boxAt(5, 6);
    marked->changeBoxType(BOX_SKILL_V);  // a marker waits in the coin's cell
    ASSERT_EQ(h.at(5, 6)->getFruitType(), FRUIT_GOLD);

    h.board()->lastCollectGold();
    // Matrix order is col + row * 8: (2, 5), (3, 1), (5, 6).
    const std::vector<BoardHarness::CoinReport>& coins = h.coinsCollected();
    ASSERT_EQ(coins.size(), 3u);
    const int expected[3][2] = {{2, 5}, {3, 1}, {5, 6}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(coins[i].row, expected[i][0]) << i;
        EXPECT_EQ(coins[i].col, expected[i][1]) << i;
        EXPECT_EQ(coins[i].delayIndex, i);
    }
    EXPECT_FALSE(h.at(5, 6)->isVisible()) << "each collected coin is hidden on the board";
}
