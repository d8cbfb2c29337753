// Level 1 played from its opening banner to its end with swaps through the scene's real
// touches: once to a win, once out of moves; the profile is checked afterwards.
#include "PlayFixture.h"

namespace {

class PlayThroughTest : public PlayTest {
protected:
    // Plays swaps that line up three until the level ends; `wantKey` prefers lines of
    // that key (-1: avoids key 0 instead). Returns the swaps made.
    int playUntilTheEnd(int wantKey) {
        int swaps = 0;
        while (!scene->getGameOver() && !scene->getBonusPhase() && swaps < 60) {
            if (!runner->stepUntil([&] { return boardrest::quiet(board) && !scene->hasFlyingTarget(); }, 1800)) {
                ADD_FAILURE() << "the board never came to rest";
                return swaps;
            }
            runner->step();
            if (scene->getGameOver() || scene->getBonusPhase()) break;
            const std::vector<boardrest::Swap> all = boardrest::legalSwaps(board);
            const boardrest::Swap* pick = nullptr;
            for (const boardrest::Swap& s : all) {
                if (!s.makesLine) continue;
                const std::vector<int> keys = lineKeysOf(board, s);
                const bool red = std::find(keys.begin(), keys.end(), 0) != keys.end();
                if ((wantKey == 0 && red) || (wantKey != 0 && !red)) {
                    pick = &s;
                    break;
                }
                if (!pick) pick = &s;
            }
            if (!pick) {
                ADD_FAILURE() << "no swap lines up three";
                return swaps;
            }
            if (FruitSprite* held = board->getSelected()) runner->tap(board->convertToWorldSpace(held->getPosition()));
            const int moves = scene->getMovesLeft();
            swapByTaps(pick->row, pick->col, pick->row2, pick->col2);
            EXPECT_EQ(scene->getMovesLeft(), moves - 1) << "the swap was not taken: " << pick->row << "," << pick->col
                                                        << " -> " << pick->row2 << "," << pick->col2;
            ++swaps;
        }
        return swaps;
    }
};

TEST_F(PlayThroughTest, Level1IsWonWithScriptedSwapsAndTheWinIsInTheProfile) {
    PlayerRecord record;
    record.unlockLevel = 25;  // lives count: the first swap takes one, the win gives it back
    record.lives = 5;
    open(1, record);
    UserData* user = UserData::sharedUserData();
    ASSERT_TRUE(runner->stepUntil([&] { return !scene->getInputBlocked(); }, 200));
    const int swaps = playUntilTheEnd(0);
    ASSERT_TRUE(runner->stepUntil([&] { return scene->snapshot().winLayer != nullptr; }, 60 * 60))
        << "moves left " << scene->getMovesLeft() << ", collected " << scene->snapshot().collected;
    EXPECT_GT(swaps, 0);
    EXPECT_LE(swaps, 20);
    EXPECT_EQ(scene->getMovesLeft(), 0) << "bonus time spends what is left";

    TargetFruit* red = scene->getTargetList().at(0);
    EXPECT_TRUE(red->getIsfinish());
    EXPECT_GE(scene->getStars(), 1);
    EXPECT_EQ(user->GetLevelStarNum(1), scene->getStars());
    EXPECT_EQ(user->GetLevelTargetFinishCnt(1, 0), red->getCollected());
    EXPECT_EQ(user->getLevelPlayTimes(1), 1);
    EXPECT_EQ(user->GetLevelUseCount(1), 1);
    EXPECT_EQ(user->GetLevelLoseCount(1), 0);
    EXPECT_EQ(user->GetUnlockLevel(), 25) << "a lower level unlocks nothing";
    EXPECT_EQ(user->GetUserLives(), 5) << "the life of the first swap came back";
    // Every coin that flew has landed on the player's purse.
    ASSERT_TRUE(runner->stepUntil([&] { return user->GetUserGold() == user->GetLevelGold(); }, 600))
        << user->GetUserGold() << " of " << user->GetLevelGold() << " coins landed";
}

TEST_F(PlayThroughTest, Level1IsLostWhenItsMovesRunOutAndTheLossIsInTheProfile) {
    PlayerRecord record;
    record.unlockLevel = 25;
    record.lives = 5;
    open(1, record);
    UserData* user = UserData::sharedUserData();
    ASSERT_TRUE(runner->stepUntil([&] { return !scene->getInputBlocked(); }, 200));
    // Level 1 is generous (cascades alone meet its target in 20 moves), so this play gets
    // three moves and lines up no red fruit of its own.
    scene->setMovesLeft(3);
    const int moves = scene->getMovesLeft();
    const int swaps = playUntilTheEnd(-1);
    ASSERT_TRUE(runner->stepUntil([&] { return scene->snapshot().playOnLayer != nullptr; }, 600))
        << "collected " << scene->snapshot().collected << " of " << scene->snapshot().targetTotal;
    EXPECT_EQ(swaps, moves);
    EXPECT_EQ(scene->getMovesLeft(), 0);
    EXPECT_FALSE(scene->getTargetList().at(0)->getIsfinish());
    EXPECT_EQ(scene->snapshot().winLayer, nullptr);

    EXPECT_EQ(user->GetLevelLoseCount(1), 1);
    EXPECT_EQ(user->GetLevelUseCount(1), 1);
    EXPECT_EQ(user->getLevelPlayTimes(1), 0);
    EXPECT_EQ(user->GetLevelStarNum(1), 0);
    EXPECT_EQ(user->GetLevelTargetFinishCnt(1, 0), 0) << "only a win records the targets";
    EXPECT_EQ(user->GetUnlockLevel(), 25);
    EXPECT_EQ(user->GetUserLives(), 4) << "the life of the first swap stays spent";
}

}  // namespace
