// Drawing a new piece: the opening draw with loss help, refills, rot and coin odds.
//
// Every test seeds the generator, draws many pieces, and follows the same stream with
// nrand48 on a copy of the seeded state, so each piece is checked draw by draw; the
// frequencies of the worked examples are checked as well.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/core/AutoreleasePool.h"
#include "support/BoardHarness.h"

namespace {

// The lrand48 stream after srand48(seed), followed on its own state.
class Stream {
public:
    // Builds the state that srand48 sets: the low 16 bits are the fixed 0x330E, the upper 32 come
    // from the seed. Seed 70000 gives x_[1] = 4464 and x_[2] = 1. Keeping the state here lets the
    // test read ahead without advancing the generator the board draws from.
    explicit Stream(long seed) {
        x_[0] = 0x330E;
        x_[1] = static_cast<unsigned short>(seed & 0xFFFF);
        x_[2] = static_cast<unsigned short>((seed >> 16) & 0xFFFF);
    }
    // Scales the 31-bit draw to a fraction. The arithmetic stays in float because another
    // precision could round a draw into the neighbouring slot and break the piece by piece
    // comparison.
    float unit() { return static_cast<float>(nrand48(x_)) * (1.0f / 2147483648.0f); }
    int below(int n) { return static_cast<int>(unit() * static_cast<float>(n)); }

private:
    unsigned short x_[3];
};

// What one draw should give, for comparison with the piece the board made.
struct Drawn {
    int kind;
    int colour;  // imgIndex
    bool sick;
};

// Walks the cumulative weights w0..w6, wb; -1 when none is above k.
int walk(const std::array<int, 8>& w, int k) {
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += w[i];
        // The comparison is strict, so a slot of weight 0 can never be picked. With weights 100,
        // 0, 300 the sums are 100, 100, 400: k = 99 gives slot 0 and k = 100 gives slot 2.
        if (sum > k) return i;
    }
    return -1;
}

// Turns a slot into a piece: no slot keeps the starting colour, slot 7 is a butterfly with picture
// 10, and the others are plain fruits of that colour.
Drawn fromWalk(int pick, int start) {
    if (pick < 0) return {FRUIT_NORMAL, start, false};
    if (pick == 7) return {FRUIT_BUTTERFLY, 10, false};
    return {FRUIT_NORMAL, pick, false};
}

// Almost all holes. The lines run from col 7 down to col 0, so the last one holds cell (0, 0), for
// which the tests draw, and the R in the first stands at (0, 7).
BoardSpec drawBoard() {
    BoardSpec setup;
    setup.rows = {
        "R O # # # # # #", "# # # # # # # #", "# # # # # # # #", "# # # # # # # #",
        "# # # # # # # #", "# # # # # # # #", "# # # # # # # #", "* # # # # # # #",
    };
    return setup;
}

std::array<int, 8> weightsOf(const BoardSpec& setup) {
    std::array<int, 8> w{};
    // The slot order must match walk and fromWalk: colours 0 to 6 first, the butterfly in slot 7.
    for (int i = 0; i < 7; ++i) w[i] = setup.fruitWeights[i];
    w[7] = setup.butterflyWeight;
    return w;
}

// Draws n pieces for cell (0, 0) in the board's current mode; calls check(piece, stream).
template <class Check>
void drawMany(GameLayer* board, long seed, int n, Check check) {
    // Both generators start from the same seed, after the build has made its own draws. From here
    // `check` must take exactly as many numbers from the stream as create took, even those it has
    // no use for, or every later piece is compared with the wrong draw.
    srand48(seed);
    Stream stream(seed);
    for (int i = 0; i < n; ++i) {
        FruitSprite* piece = FruitSprite::create(0, 0, board);
        check(piece, stream);
        // Pieces are autoreleased, so the pool is emptied every 500 to keep thousands from piling
        // up. It comes after `check`, since a piece may be gone once the pool is drained.
        if (i % 500 == 499) engine::AutoreleasePool::shared().drain();
    }
    engine::AutoreleasePool::shared().drain();
}

}  // namespace

TEST(BoardSpawnDraw, OpeningLossHelpFavoursTheTargetColour) {
    BoardHarness h;
    BoardSpec setup = drawBoard();
    setup.fruitWeights = {{200, 200, 200, 200, 200, 0, 0}};
    setup.targets[2] = 10;  // colour 2 is the only target
    setup.loseCount = 3;
    GameLayer* board = h.build(setup);
    // The board is in refill mode after the build; turning drop mode off selects the opening draw.
    board->setDropMode(false);

    std::array<int, 8> w = weightsOf(setup);
    // Three lost plays at 10 each raise colour 2 from 200 to 230 and the total from 1000 to 1030.
    w[2] += 30;  // 10 per lost play
    int colour2 = 0;
    const int n = 20000;
    drawMany(board, 4242, n, [&](FruitSprite* p, Stream& s) {
        const int start = s.below(5);
        // The opening draws over the total less one, here 1029. Even the highest k stays below the
        // last running sum of 1030, so some slot is always found.
        const int k = s.below(1030 - 1);
        ASSERT_LE(k, 1029);
        const Drawn want = fromWalk(walk(w, k), start);
        ASSERT_EQ(p->getFruitType(), want.kind);
        ASSERT_EQ(p->getImgIndex(), want.colour);
        // Colours 0 and 1 take k = 0 to 399, and the raised weight of 230 gives colour 2 the
        // values 400 to 629.
        if (k >= 400 && k <= 629) EXPECT_EQ(p->getImgIndex(), 2);
        colour2 += p->getImgIndex() == 2;
    });
    EXPECT_NEAR(colour2 / double(n), 230.0 / 1029.0, 0.012);
}

TEST(BoardSpawnDraw, OpeningWithoutLossesUsesTheWeightsAsRead) {
    BoardHarness h;
    BoardSpec setup = drawBoard();
    setup.fruitWeights = {{100, 0, 300, 0, 0, 0, 100}};
    setup.butterflyWeight = 100;
    setup.targets[7] = 5;  // eggs are a target, but no play was lost
    GameLayer* board = h.build(setup);
    board->setDropMode(false);
    std::array<int, 8> counts{};
    const int n = 12000;
    drawMany(board, 77, n, [&](FruitSprite* p, Stream& s) {
        const int start = s.below(5);
        // The running sums are 100, 100, 400, 400, 400, 400, 500, 600, so colour 2 owns k = 100 to
        // 399 and butterflies start at 500. The butterfly weight stays 100 although it is a
        // target, because no loss help applies.
        const Drawn want = fromWalk(walk(weightsOf(setup), s.below(600 - 1)), start);
        ASSERT_EQ(p->getFruitType(), want.kind);
        ASSERT_EQ(p->getImgIndex(), want.colour);
        counts[p->getFruitType() == FRUIT_BUTTERFLY ? 7 : p->getImgIndex()]++;
    });
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[2] / double(n), 300.0 / 599.0, 0.02);
    EXPECT_NEAR(counts[7] / double(n), 100.0 / 599.0, 0.02);
}

TEST(BoardSpawnDraw, AllZeroWeightsKeepTheStartingColour) {
    BoardHarness h;
    BoardSpec setup = drawBoard();
    setup.fruitWeights = {};
    setup.butterflyWeight = 0;
    GameLayer* board = h.build(setup);
    board->setDropMode(false);
    std::array<int, 8> counts{};
    drawMany(board, 9, 5000, [&](FruitSprite* p, Stream& s) {
        const int start = s.below(5);
        s.unit();  // k = floor(u * -1) = 0, below no sum
        ASSERT_EQ(p->getFruitType(), FRUIT_NORMAL);
        ASSERT_EQ(p->getImgIndex(), start);
        counts[p->getImgIndex()]++;
    });
    // 5000 pieces over five starting colours make about 1000 each, so 800 leaves room for chance.
    for (int c = 0; c < 5; ++c) EXPECT_GT(counts[c], 800) << "colour " << c;
    EXPECT_EQ(counts[5] + counts[6] + counts[7], 0);
}

TEST(BoardSpawnDraw, RefillWeightsSummingTo600LeaveFortyPercentToTheStartingColour) {
    BoardHarness h;
    BoardSpec setup = drawBoard();
    setup.fruitWeights = {{0, 0, 0, 0, 0, 300, 300}};  // colours 5 and 6; the start colour is 0..4
    setup.targets[5] = 3;
    setup.loseCount = 4;  // loss help is for the opening only
    GameLayer* board = h.build(setup);
    ASSERT_TRUE(board->getDropMode());
    int startColour = 0;
    const int n = 20000;
    drawMany(board, 31337, n, [&](FruitSprite* p, Stream& s) {
        const int start = s.below(5);
        s.unit();  // the coin roll is drawn even outside bonus time
        // Refills draw over a fixed 1000, not over the sum of the weights. Here k = 0 to 299 is
        // colour 5, 300 to 599 is colour 6, and 600 to 999 finds no slot and keeps the starting
        // colour, which gives the 0.4 below.
        const Drawn want = fromWalk(walk(weightsOf(setup), s.below(1000)), start);
        ASSERT_EQ(p->getImgIndex(), want.colour);
        ASSERT_FALSE(p->getisSick());  // level 1: no rot
        startColour += p->getImgIndex() < 5;
    });
    EXPECT_NEAR(startColour / double(n), 0.4, 0.015);
}

struct RotCase {
    int level;
    int useCount;
    double odds;
};

class BoardSpawnRot : public ::testing::TestWithParam<RotCase> {};

TEST_P(BoardSpawnRot, RefillPieceIsRottenWithTheLevelsOdds) {
    const RotCase c = GetParam();
    BoardHarness h;
    BoardSpec setup = drawBoard();
    setup.level = c.level;
    setup.useCount = c.useCount;
    setup.fruitWeights = {{200, 200, 200, 200, 200, 0, 0}};
    GameLayer* board = h.build(setup);
    // The threshold is out of 1000. Above level 45 it is ten times useCount for counts from 10 to
    // 20, so 15 gives 150 or 15 percent; a count outside that range, such as 9 or 21, gives 100.
    const int threshold = c.level <= 45 ? 0 : (c.useCount >= 10 && c.useCount <= 20 ? 10 * c.useCount : 100);
    int sick = 0;
    const int n = 20000;
    drawMany(board, 5150 + c.level, n, [&](FruitSprite* p, Stream& s) {
        const int start = s.below(5);
        // The && matters for the stream: up to level 45 no number is drawn for rot at all. Above
        // it the roll comes after the starting colour and before the coin.
        const bool rotten = c.level > 45 && s.below(1000) < threshold;
        s.unit();
        const Drawn want = fromWalk(walk(weightsOf(setup), s.below(1000)), start);
        ASSERT_EQ(p->getImgIndex(), want.colour);
        ASSERT_EQ(p->getisSick(), rotten);
        sick += p->getisSick();
    });
    EXPECT_NEAR(sick / double(n), c.odds, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardSpawnRot,
                         ::testing::Values(RotCase{45, 15, 0.0}, RotCase{46, 15, 0.15}, RotCase{46, 9, 0.10},
                                           RotCase{50, 20, 0.20}, RotCase{50, 21, 0.10}));

struct CoinCase {
    int playTimes;
    double odds;
};

class BoardSpawnCoin : public ::testing::TestWithParam<CoinCase> {};

TEST_P(BoardSpawnCoin, BonusRefillDropsCoinsByPlayCount) {
    const CoinCase c = GetParam();
    BoardHarness h;
    BoardSpec setup = drawBoard();
    setup.playTimes = c.playTimes;
    GameLayer* board = h.build(setup);
    board->setGoldEnabled(true);
    // Each play takes 5 off the chance until it reaches 10: 0 plays give 30, 2 give 20, 4 give 10,
    // and 9 would give -15 but stay at 10.
    const int m = std::max(30 - 5 * c.playTimes, 10);
    int coins = 0;
    const int n = 20000;
    drawMany(board, 808 + c.playTimes, n, [&](FruitSprite* p, Stream& s) {
        const int start = s.below(5);
        // The bound is inclusive: with m = 30 the values 0 to 30 are coins, 31 of 100, hence the
        // odds of 0.31.
        const bool coin = static_cast<int>(s.unit() * 100.0f) <= m;
        // A coin ends the draw at once, so no number is taken for the weights and the next piece
        // starts one number earlier in the stream.
        if (coin) {
            ASSERT_EQ(p->getFruitType(), FRUIT_GOLD);
            ASSERT_EQ(p->getImgIndex(), 500);
        } else {
            const Drawn want = fromWalk(walk(weightsOf(setup), s.below(1000)), start);
            ASSERT_EQ(p->getFruitType(), want.kind);
            ASSERT_EQ(p->getImgIndex(), want.colour);
        }
        coins += p->getFruitType() == FRUIT_GOLD;
    });
    EXPECT_NEAR(coins / double(n), c.odds, 0.012);
}

INSTANTIATE_TEST_SUITE_P(PlayCounts, BoardSpawnCoin,
                         ::testing::Values(CoinCase{0, 0.31}, CoinCase{2, 0.21}, CoinCase{4, 0.11}, CoinCase{9, 0.11}));

struct CodeCase {
    int code;
    int kind;
    int imgIndex;
    int level;
};

class BoardLayoutCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(BoardLayoutCode, OpeningPieceFollowsTheCode) {
    const CodeCase c = GetParam();
    BoardHarness h;
    BoardSpec setup = drawBoard();
    GameLayer* board = h.build(setup);
    // Give cell (0, 0) the code under test and draw a piece for it as the opening would.
    const_cast<std::vector<Level>&>(board->getPieceCodes())[7].cells[0] = c.code;
    // The code grid is stored top line first, so its entry 7 is col 0. The code is read when a
    // piece is created in opening mode, so both must be set before create.
    board->setDropMode(false);
    FruitSprite* p = FruitSprite::create(0, 0, board);
    EXPECT_EQ(p->getFruitType(), c.kind);
    EXPECT_EQ(p->getImgIndex(), c.imgIndex);
    EXPECT_EQ(p->getLevel(), c.level);
    EXPECT_EQ(p->getLayoutCode(), c.code);
    engine::AutoreleasePool::shared().drain();
}

// For 201 to 208 and 301 to 308 the picture is the last digit less one: 203 and 303 both give 2.
// The codes 210 and 310 are the butterflies, with picture 10.
INSTANTIATE_TEST_SUITE_P(Codes, BoardLayoutCode,
                         ::testing::Values(CodeCase{100, FRUIT_PLANT, 8, 1}, CodeCase{101, FRUIT_SUNFLOWER, 9, 1},
                                           CodeCase{201, FRUIT_FROST, 0, 1}, CodeCase{203, FRUIT_FROST, 2, 1},
                                           CodeCase{208, FRUIT_FROST, 7, 1}, CodeCase{303, FRUIT_NORMAL, 2, 1},
                                           CodeCase{308, FRUIT_NORMAL, 7, 1},
                                           CodeCase{210, FRUIT_FROST_BUTTERFLY, 10, 1},
                                           CodeCase{310, FRUIT_BUTTERFLY, 10, 1}));

TEST(BoardLayoutCode, KindsReadFromTheCodeGrid) {
    BoardHarness h;
    GameLayer* board = h.build(drawBoard());
    // The cases sit on the edges of the ranges: 201 to 208 read as 200 and 301 to 308 as 300,
    // while 200, 209, 300 and 309 just outside them read as 0.
    const struct {
        int code, kind;
    } cases[] = {{0, 0},   {100, 100}, {101, 101}, {201, 200}, {208, 200}, {209, 0}, {200, 0}, {210, 210},
                 {300, 0}, {301, 300}, {308, 300}, {309, 0},   {310, 310}, {500, 0}, {-4, 0}};
    auto& codes = const_cast<std::vector<Level>&>(board->getPieceCodes());
    for (const auto& c : cases) {
        codes[0].cells[3] = c.code;  // the top line is col 7
        // The piece at (0, 7) only serves to make the call; the question is about cell (3, 7).
        // GetFruitIndex hands back the raw code even where the kind is 0.
        EXPECT_EQ(h.at(0, 7)->GetFruitType(3, 7), c.kind) << "code " << c.code;
        EXPECT_EQ(h.at(0, 7)->GetFruitIndex(3, 7), c.code);
    }
}
