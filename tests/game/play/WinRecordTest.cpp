// What a win writes in the profile: the level's use and play counts, the best coins, the
// stars (never lowered), the next level unlocked only from the highest one, a life given
// back only below the maximum, and the target counts.
#include "PlayFixture.h"

namespace {

// Each case opens a level with a prepared profile, forces a win and compares what the profile
// holds afterwards. The win comes from setting the moves to zero and filling the targets, with
// extra pieces if asked, then running frames until the win dialog exists. The checks follow at
// once, so they rely on the profile being written by the time the dialog is up. Stored values a
// case needs, and counts it compares against, must be set or read before win() is called.
class PlayWinRecord : public PlayTest {
protected:
    void win(int extra = 0) {
        pastBanner();
        scene->setMovesLeft(0);
        fillTargets(extra);
        // A failed ASSERT leaves only this helper, not the test that called it, so after 1800
        // frames without a dialog the caller still runs its own checks and reports those too.
        ASSERT_TRUE(runner->stepUntil([&] { return scene->snapshot().winLayer != nullptr; }, 1800));
    }
};

struct UnlockCase {
    int level, unlocked;
    int unlockedAfter;
    bool announced;
};

class PlayUnlock : public PlayWinRecord, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(PlayUnlock, OnlyAWinOnTheHighestUnlockedLevelUnlocksTheNext) {
    const UnlockCase c = GetParam();
    open(c.level, PlayerRecord{c.unlocked});
    win();
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(user->GetUnlockLevel(), c.unlockedAfter);
    // The event is built from the highest unlocked level, not the one played: for the case {1, 5}
    // it is level 6 that must not be announced.
    const std::string event = "max_unlock_level/max_unlock_level/" + std::to_string(c.unlocked + 1);
    EXPECT_EQ(sentEvent(event), c.announced);
    EXPECT_EQ(runner->settings().getBoolForKey("UNLOCK_NEW_LEVEL", false), c.announced);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayUnlock,
                         ::testing::Values(UnlockCase{1, 1, 2, true}, UnlockCase{7, 7, 8, true},
                                           UnlockCase{1, 5, 5, false},  // a lower level
                                           UnlockCase{229, 230, 230, false},
                                           UnlockCase{230, 230, 230, false}));  // the last level

struct LivesCase {
    int lives;
    int livesAfter;
};

class PlayLives : public PlayWinRecord, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(PlayLives, AWinGivesALifeBackOnlyBelowTheMaximum) {
    const LivesCase c = GetParam();
    // Lives count once more than 20 levels are unlocked.
    open(21, PlayerRecord{30, c.lives});
    // The cases are built around a maximum of 5: 4 rises to 5, 5 stays, and 7 shows that a count
    // already above the maximum is neither raised nor cut back.
    ASSERT_EQ(UserData::sharedUserData()->GetMaxLives(), 5);
    win();
    EXPECT_EQ(UserData::sharedUserData()->GetUserLives(), c.livesAfter);
}

INSTANTIATE_TEST_SUITE_P(Lives, PlayLives,
                         ::testing::Values(LivesCase{5, 5}, LivesCase{4, 5}, LivesCase{0, 1}, LivesCase{7, 7}));

struct StarsCase {
    int stored;
    int extraPieces;  // past the targets: 0 gives one star
    int storedAfter;
};

class PlayStoredStars : public PlayWinRecord, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(PlayStoredStars, TheLevelsStarsAreRaisedNeverLowered) {
    const StarsCase c = GetParam();
    PlayerRecord record;
    record.storedStars = c.stored;
    open(1, record);
    win(c.extraPieces);
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(1), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Stars, PlayStoredStars,
                         ::testing::Values(StarsCase{0, 0, 1}, StarsCase{3, 0, 3}, StarsCase{1, 7, 2},
                                           StarsCase{2, 13, 3}));

TEST_F(PlayWinRecord, AWinCountsTheLevelsUseAndPlayAndRecordsEveryTargetsCount) {
    open(3);  // two targets
    UserData* user = UserData::sharedUserData();
    const int uses = user->GetLevelUseCount(3);
    const int plays = user->getLevelPlayTimes(3);
    win(4);
    EXPECT_EQ(user->GetLevelUseCount(3), uses + 1);
    EXPECT_EQ(user->getLevelPlayTimes(3), plays + 1);
    for (TargetFruit* icon : scene->getTargetList())
        EXPECT_EQ(user->GetLevelTargetFinishCnt(3, icon->getKindIndex()), icon->getCollected())
            << "kind " << icon->getKindIndex();
    // The loop would also pass if both counts stopped at the target, so this pins the first one to
    // its required number plus the 4 extra pieces.
    EXPECT_EQ(user->GetLevelTargetFinishCnt(3, scene->getTargetList().at(0)->getKindIndex()),
              scene->getTargetList().at(0)->getRequired() + 4);
}

struct GoldRecordCase {
    int stored, levelGold, storedAfter;
};

class PlayGoldRecord : public PlayWinRecord, public ::testing::WithParamInterface<GoldRecordCase> {};

TEST_P(PlayGoldRecord, TheLevelsBestCoinsAreKept) {
    const GoldRecordCase c = GetParam();
    open(1);
    // A stored value of -1 stands for no record, so the key is not written. The read after the win
    // defaults to -1 as well, which tells a missing record from a stored 0: the case {-1, 0, -1}
    // expects a win without coins to leave none.
    if (c.stored >= 0) runner->settings().setIntegerForKey("DEBUG_LV1_GOLD_CNT", c.stored);
    for (int i = 0; i < c.levelGold; ++i) makeCoin(anyPiece(i * 5));
    win();
    EXPECT_EQ(runner->settings().getIntegerForKey("DEBUG_LV1_GOLD_CNT", -1), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Coins, PlayGoldRecord,
                         ::testing::Values(GoldRecordCase{-1, 2, 2}, GoldRecordCase{5, 2, 5}, GoldRecordCase{1, 3, 3},
                                           GoldRecordCase{-1, 0, -1}));

}  // namespace
