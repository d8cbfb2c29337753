// Read first: the player's profile: first run, scrambling, the rules on
// unlocking and lives, and that every value lives in the store.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataFixture.h"
#include "data/EncrytionUtil.h"
#include "engine/core/Log.h"

namespace {

// The stored form of a text, learnt through the profile itself (the key is a
// build setting the tests do not see): store it under a scratch key and read it raw.
std::string scrambled(const std::string& text) {
    // The profile writes into the shared store, so the raw text must be read from that same store.
    // This call creates the profile if there is none, which also writes the first-run values. The
    // scratch key is removed and the store flushed so that the helper leaves no extra key behind.
    auto& store = engine::SettingsStore::shared();
    UserData::sharedUserData()->SetValueByKey("SCRATCH", text);
    std::string raw = store.getStringForKey("SCRATCH");
    store.removeKey("SCRATCH");
    store.flush();
    return raw;
}

}  // namespace

// XOR with the same key undoes itself, so the second call restores the text. A character equal to
// its key character would become a zero byte, and it is left alone instead. Here '3', '!' and 'Q'
// at positions 1, 3 and 4 stay, while 'a' with 'k' gives 0x61 ^ 0x6b = 0x0a. The last index is
// inclusive, hence size - 1.
TEST(DataScrambling, RoundTripsAndKeepsCharactersEqualToTheirKeyCharacter) {
    const std::string key = "k3y!Q";
    // The second character equals the key's second character: it stays as it was.
    std::string text = "a3b!Qz9";
    std::string copy = text;
    ASSERT_EQ(EncrytionUtil::XORM(copy, 0, static_cast<int>(copy.size()) - 1, key), 0);
    EXPECT_EQ(copy[1], '3');
    EXPECT_EQ(copy[3], '!');
    EXPECT_EQ(copy[4], 'Q');
    EXPECT_NE(copy[0], 'a');
    EXPECT_EQ(copy[5], static_cast<char>('z' ^ 'k'));  // the key wraps after five characters
    EXPECT_EQ(copy.find('\0'), std::string::npos);
    ASSERT_EQ(EncrytionUtil::XORM(copy, 0, static_cast<int>(copy.size()) - 1, key), 0);
    EXPECT_EQ(copy, text);
}

// Both ends of the range are included and the key repeats within it: positions 2, 3 and 4 meet
// 'A', 'B' and 'A'. '2' ^ 'A' is 0x32 ^ 0x41 = 0x73, so "234" becomes "squ" and the whole text
// "01squ56789".
TEST(DataScrambling, OnlyTheGivenRangeChanges) {
    std::string text = "0123456789";
    ASSERT_EQ(EncrytionUtil::XORM(text, 2, 4, "AB"), 0);
    EXPECT_EQ(text.substr(0, 2), "01");
    EXPECT_EQ(text[2], static_cast<char>('2' ^ 'A'));
    EXPECT_EQ(text[3], static_cast<char>('3' ^ 'B'));
    EXPECT_EQ(text[4], static_cast<char>('4' ^ 'A'));
    EXPECT_EQ(text.substr(5), "56789");
}

// A refused call returns -1 and must do so before it changes a character, so a caller can go on
// using the text. For "123" the last valid index is 2, which makes 3 too large.
TEST(DataScrambling, BadRangesAndEmptyInputsLeaveTheTextAlone) {
    struct Case {
        std::string text;
        int first, last;
        std::string key;
    };
    const Case cases[] = {
        {"", 0, -1, "abcde"},                             // an empty text
        {"123", 0, 3, "abcde"},                           // last past the end
        {"123", -1, 1, "abcde"}, {"123", 2, 1, "abcde"},  // first after last
        {"123", 0, 2, ""},                                // no key
    };
    // Taken by copy because XORM changes its text in place and the table is const.
    for (auto c : cases) {
        std::string before = c.text;
        EXPECT_EQ(EncrytionUtil::XORM(c.text, c.first, c.last, c.key), -1);
        EXPECT_EQ(c.text, before);
    }
}

// INIT_DATA marks that the starting values were written. Creating the profile a second time finds
// the mark and leaves lives at 2 and the level at 9; without it each start would reset the player
// to 5 lives.
TEST_F(DataTest, TheFirstRunWritesItsValuesOnce) {
    UserData* user = UserData::sharedUserData();
    EXPECT_TRUE(store->getBoolForKey("INIT_DATA"));
    EXPECT_EQ(user->GetUnlockLevel(), 1);
    EXPECT_EQ(user->GetUserLives(), 5);
    EXPECT_EQ(store->getStringForKey("CLEAR_USER_LIVES"), "5");
    EXPECT_EQ(UserData::currentLevel, 1);

    user->SetUserLives(2);
    user->SetUnlockLevel(9);
    // Dropping the instance while the store stays is what stands for a restart: the next
    // sharedUserData runs its start-up code against the values already stored.
    UserData::destroyInstance();
    user = UserData::sharedUserData();  // a second run
    EXPECT_EQ(user->GetUserLives(), 2);
    EXPECT_EQ(user->GetUnlockLevel(), 9);
}

// The values cover zero, a sign and both ends of int, since each number travels as decimal text.
// The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
TEST_F(DataTest, ScrambledValuesAreNotStoredInClearAndReadBack) {
    UserData* user = UserData::sharedUserData();
    for (int gold : {0, 7, 1234, -50, 2147483647, -2147483647 - 1}) {
        user->SetUserGold(gold);
        EXPECT_EQ(user->GetUserGold(), gold);
        std::string raw = store->getStringForKey("USER_GOLD");
        EXPECT_EQ(raw, scrambled(std::to_string(gold)));
        if (gold != 0) { EXPECT_NE(raw, std::to_string(gold)); }
    }
}

// A number that was never stored reads as 0, so it cannot be told from a stored 0. Sound and music
// read as on until someone turns them off, while the ad-free switch reads as off.
TEST_F(DataTest, AbsentKeysReadAsZeroAndSwitchesDefaultOn) {
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(user->GetUserGold(), 0);
    EXPECT_EQ(user->GetLevelStarNum(17), 0);
    EXPECT_EQ(user->GetPropCnt(3), 0);
    EXPECT_EQ(user->GetLastUseLifeTime(), 0);
    EXPECT_TRUE(user->GetIsSoundOn());
    EXPECT_TRUE(user->GetIsMusicOn());
    EXPECT_FALSE(user->getIsAdFree());
    EXPECT_EQ(user->GetLevelGold(), 0);
}

// These key names are the save format: renaming one would make existing progress read as zero.
// With two numbers the level comes first, so level 5 and target 103 give LV_5_TAR_103_CNT. The
// last two checks make sure that a neighbouring level is not touched.
TEST_F(DataTest, KeysAreBuiltFromTheirPatterns) {
    UserData* user = UserData::sharedUserData();
    user->SetLevelStarNum(12, 3);
    user->SetLevelTargetFinishCnt(5, 103, 44);
    user->setLevelPlayTimes(8, 2);
    user->SetPropCnt(4, 6);
    user->SetIsGivedTool(2, 2);
    user->setLevelLostTimes(9, 4);
    EXPECT_EQ(store->getStringForKey("LEVEL_STAR_12"), scrambled("3"));
    EXPECT_EQ(store->getStringForKey("LV_5_TAR_103_CNT"), scrambled("44"));
    EXPECT_EQ(store->getStringForKey("LV_8_PLAY_TIMES"), scrambled("2"));
    EXPECT_EQ(store->getStringForKey("PROP_4_CNT"), scrambled("6"));
    EXPECT_EQ(store->getStringForKey("GIVED_PROP_2_CNT"), scrambled("2"));
    EXPECT_EQ(user->GetLevelStarNum(12), 3);
    EXPECT_EQ(user->GetLevelTargetFinishCnt(5, 103), 44);
    EXPECT_EQ(user->GetIsGivedTool(2), 2);
    EXPECT_EQ(store->getStringForKey("LV_9_LOST_TIMES"), scrambled("4"));
    EXPECT_EQ(user->getLevelLostTimes(9), 4);
    EXPECT_EQ(user->getLevelLostTimes(8), 0);
    EXPECT_EQ(user->GetLevelStarNum(11), 0);
}

// Despite their names these setters take only the level and add one to its stored count, so two
// calls give 2. Losses and uses are counted apart, and so is each level.
TEST_F(DataTest, CountersAddOne) {
    UserData* user = UserData::sharedUserData();
    user->SetLevelLoseCount(4);
    user->SetLevelLoseCount(4);
    user->SetLevelUseCount(4);
    EXPECT_EQ(user->GetLevelLoseCount(4), 2);
    EXPECT_EQ(user->GetLevelUseCount(4), 1);
    EXPECT_EQ(user->GetLevelLoseCount(5), 0);
}

// SetUnlockLevel keeps the larger of the stored and the given level: 3 after 7 leaves 7, and 8
// raises it. Callers may therefore pass any level just finished without checking first.
TEST_F(DataTest, UnlockingNeverLowersTheLevel) {
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(7);
    user->SetUnlockLevel(3);
    EXPECT_EQ(user->GetUnlockLevel(), 7);
    user->SetUnlockLevel(7);
    user->SetUnlockLevel(8);
    EXPECT_EQ(user->GetUnlockLevel(), 8);
}

// reduceLives subtracts n, so a negative n adds: 3 - (-1) = 4. Both conditions guard both
// directions, which is why a win at unlock level 1 leaves 5 lives at 5. Nothing stops the count at
// zero either: 0 - 1 is stored as -1.
TEST_F(DataTest, ReduceLivesCountsOnlyPastLevelTwentyWithTheWindowClosed) {
    struct Case {
        int unlock;
        int windowOpen;
        int livesBefore;
        int n;
        int livesAfter;
    };
    const Case cases[] = {
        {20, 0, 5, 1, 5},                      // not yet
        {21, 0, 5, 1, 4},  {21, 0, 0, 1, -1},  // no clamping
        {21, 1, 5, 1, 5},                      // unlimited-lives window open
        {40, 0, 3, -1, 4},                     // a win gives one back
        {1, 0, 5, -1, 5},
    };
    for (const auto& c : cases) {
        UserData* user = UserData::sharedUserData();
        user->SetUnlockLevel(c.unlock);
        user->SetLimitUseLifeNum(c.windowOpen);
        user->SetUserLives(c.livesBefore);
        user->reduceLives(c.n);
        EXPECT_EQ(user->GetUserLives(), c.livesAfter) << "unlock " << c.unlock << " window " << c.windowOpen;
        // The plain copy of the lives has to follow each change, including the rows where
        // reduceLives does nothing.
        EXPECT_EQ(store->getStringForKey("CLEAR_USER_LIVES"), std::to_string(c.livesAfter));
        // Start the next case from a fresh profile.
        UserData::destroyInstance();
        // A new store is needed as well as a new profile, because the unlock level never goes
        // down: after the row with 40, the last row's 1 would be ignored and the lives would
        // change. The fixture's store is replaced too, so that the checks read the store the
        // profile writes to.
        store = engine::SettingsStore::openInMemory();
        engine::SettingsStore::setShared(store);
    }
}

// Levels 1 to 4 each have their own values: level 2 gives 8 lives, a recovery time of 720 and 3
// extra moves. A level outside the table falls back to the level-0 values, so 5 gives 5, 1200 and
// 0 and not those of level 4.
TEST_F(DataTest, TalentLevelsSetLivesRecoveryAndExtraMoves) {
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(user->GetMaxLives(), 5);
    EXPECT_EQ(user->GetLifeRecoverTime(), 1200);
    EXPECT_EQ(user->getAddMoves(), 0);
    struct Case {
        int level, maxLives, recover, addMoves;
    };
    const Case cases[] = {
        {0, 5, 1200, 0}, {1, 7, 900, 1},  {2, 8, 720, 3},   {3, 10, 600, 5},
        {4, 12, 480, 7}, {5, 5, 1200, 0}, {-1, 5, 1200, 0},  // outside 0..4: the level-0 values
    };
    for (const auto& c : cases) {
        user->SetValueByKey("TALENT_3_LEVEL", std::to_string(c.level));
        user->SetValueByKey("TALENT_2_LEVEL", std::to_string(c.level));
        user->SetValueByKey("TALENT_1_LEVEL", std::to_string(c.level));
        // The stored level comes back as it is, even 5 or -1; the range is handled in the rules
        // that use it.
        EXPECT_EQ(user->GetTalentLevel(3), c.level);
        EXPECT_EQ(user->GetMaxLives(), c.maxLives) << c.level;
        EXPECT_EQ(user->GetLifeRecoverTime(), c.recover) << c.level;
        EXPECT_EQ(user->getAddMoves(), c.addMoves) << c.level;
    }
    // Each rule reads its own talent.
    user->SetValueByKey("TALENT_1_LEVEL", "0");
    user->SetValueByKey("TALENT_2_LEVEL", "0");
    user->SetValueByKey("TALENT_3_LEVEL", "2");
    // With only talent 3 raised to 2, the lives go to 8 while recovery and moves stay at their
    // level-0 values, so neither of those two reads talent 3.
    EXPECT_EQ(user->GetMaxLives(), 8);
    EXPECT_EQ(user->GetLifeRecoverTime(), 1200);
    EXPECT_EQ(user->getAddMoves(), 0);
}

// Only kinds 2 to 5 have a real price. The others, 0 and 1 included, cost 999999999, a number high
// enough to work as "not for sale" without a separate error value.
TEST_F(DataTest, BoosterPrices) {
    UserData* user = UserData::sharedUserData();
    const std::pair<int, int> prices[] = {{1, 999999999}, {2, 1000},      {3, 3000},     {4, 2000},
                                          {5, 2000},      {6, 999999999}, {0, 999999999}};
    for (auto [kind, price] : prices) EXPECT_EQ(user->GetPropCost(kind), price) << kind;
}

// The first two checks hold only with a fixed clock, which the expected numbers below depend on.
// Dates are passed as eight-digit text, year first, and read back as a number, so a later date is
// also a larger number. The limit time is the exception: it gets no CLEAR_ copy.
TEST_F(DataTest, TimesAndDatesKeepAPlainCopy) {
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(UserData::getCurrentTime(), 1766400000);
    EXPECT_EQ(UserData::getCurrentDate(), 20251222);
    user->SetLastUseLifeTime(UserData::getCurrentTime());
    user->SetLimitUseLifeTime(1766400123);
    user->SetLimitUseLifeNum(1);
    user->SetLimitUseLifeDate("20251222");
    user->SetNowDate("20251223");
    user->SetLimitTime(1);
    EXPECT_EQ(user->GetLastUseLifeTime(), 1766400000);
    EXPECT_EQ(user->GetLimitUseLifeTime(), 1766400123);
    EXPECT_EQ(user->GetLimitUseLifeNum(), 1);
    EXPECT_EQ(user->GetLimitUseLifeDate(), 20251222);
    EXPECT_EQ(user->GetNowDate(), 20251223);
    EXPECT_EQ(user->GetLimitTime(), 1);
    EXPECT_EQ(store->getStringForKey("CLEAR_LAST_USE_LIVES_TIME"), "1766400000");
    EXPECT_EQ(store->getStringForKey("CLEAR_LIMIT_USE_LIVES_TIME"), "1766400123");
    EXPECT_EQ(store->getStringForKey("CLEAR_LIMIT_USE_LIVES_NUM"), "1");
    EXPECT_EQ(store->getStringForKey("CLEAR_LIMIT_USE_LIVES_DATE"), "20251222");
    EXPECT_EQ(store->getStringForKey("CLEAR_NOW_DATE"), "20251223");
    EXPECT_EQ(store->getStringForKey("NOW_DATE"), scrambled("20251223"));
    EXPECT_FALSE(store->hasKey("CLEAR_LIMIT_TIME"));
}

// The message appears once per key, not once per read: USER_GOLD is read twice but logged once, so
// a getter called each frame cannot flood the log. Bad text does not block the key, and the next
// setter replaces it.
TEST_F(DataTest, AValueThatDoesNotUnscrambleToANumberReadsAsZeroWithOneLine) {
    UserData* user = UserData::sharedUserData();
    store->setStringForKey("USER_GOLD", scrambled("lots"));
    store->setStringForKey("PROP_2_CNT", scrambled("12abc"));
    engine::LogCapture log;
    EXPECT_EQ(user->GetUserGold(), 0);
    EXPECT_EQ(user->GetUserGold(), 0);
    EXPECT_EQ(user->GetPropCnt(2), 12);  // the number before the junk, as a plain conversion gives
    EXPECT_EQ(log.count("\"USER_GOLD\" is not a number"), 1);
    EXPECT_EQ(log.count("\"PROP_2_CNT\" is not a number"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    user->SetUserGold(10);
    EXPECT_EQ(user->GetUserGold(), 10);
}

// Key and value are cut separately: 80 characters of key become 63, and 70 digits become 63.
// Scrambling works character by character and keeps the length, so the raw size shows the cut. Two
// keys that differ only after the 63rd character would share one entry.
TEST_F(DataTest, LongTextsAndKeysAreCutAtSixtyThreeCharacters) {
    UserData* user = UserData::sharedUserData();
    std::string longKey(80, 'K');
    user->SetValueByKey(longKey, std::string(70, '7'));
    EXPECT_TRUE(store->hasKey(std::string(63, 'K')));
    EXPECT_EQ(store->getStringForKey(std::string(63, 'K')).size(), 63u);
}

TEST_F(DataTest, PlainSwitchesAreStoredPlainly) {
    UserData* user = UserData::sharedUserData();
    user->SetIsSoundOn(false);
    user->SetIsMusicOn(false);
    user->setIsAdFree(true);
    user->SetLevelGold(35);
    // The default passed here is true, so only a false that was really stored can give false; an
    // absent key would fail the check.
    EXPECT_FALSE(store->getBoolForKey("SOUND_ON", true));
    EXPECT_FALSE(store->getBoolForKey("MUSIC_ON", true));
    EXPECT_TRUE(store->getBoolForKey("AD_FREE"));
    EXPECT_EQ(store->getIntegerForKey("LEVEL_GET_GOLD"), 35);
    EXPECT_EQ(user->GetLevelGold(), 35);
}

// Nothing is cached: a value changed in the store is what the next getter sees,
// and every setter (but the level's coins) is on disk at once.
// A setter changes memory at once (reads see it); the file gets the frame's writes
// together when the after-frame commit runs, and commitNow commits at once.
TEST_F(DataTest, EverySetterIsCommittedAfterTheFrameAndNoValueIsCached) {
    std::string path = dir + "/profile.db";
    auto fileStore = engine::SettingsStore::openFile(path);
    // The file store must be the shared one before the profile is asked for, so that the first-run
    // values go into the file too.
    engine::SettingsStore::setShared(fileStore);
    UserData* user = UserData::sharedUserData();
    // Worked out before any gold is set, because scrambled flushes the shared store, and the check
    // below needs the new gold to be still uncommitted.
    const std::string stored300 = scrambled("300"), stored301 = scrambled("301");
    user->SetUserGold(300);
    user->SetLevelGold(9);
    EXPECT_EQ(user->GetUserGold(), 300);
    // A second store opened on the same path sees only what was committed, whereas the profile
    // already reads 300 from memory.
    EXPECT_FALSE(engine::SettingsStore::openFile(path)->hasKey("USER_GOLD"));  // still in the frame
    fileStore->commitFrame();
    {
        auto reader = engine::SettingsStore::openFile(path);
        EXPECT_EQ(reader->getStringForKey("USER_GOLD"), stored300);
        EXPECT_EQ(reader->getStringForKey("CLEAR_USER_LIVES"), "5");
        EXPECT_EQ(reader->getIntegerForKey("LEVEL_GET_GOLD"), 9);
    }
    user->SetUserGold(302);
    // commitNow does not wait for the end of the frame: no commitFrame follows, yet a newly opened
    // store already finds 302.
    EXPECT_TRUE(user->commitNow());
    EXPECT_EQ(engine::SettingsStore::openFile(path)->getStringForKey("USER_GOLD"), scrambled("302"));
    // Writes past the profile, straight into the store. The getter then gives 301 and not the 302
    // it was last set to, so it must read the store each time.
    fileStore->setStringForKey("USER_GOLD", stored301);
    EXPECT_EQ(user->GetUserGold(), 301);
    UserData::destroyInstance();
    // The fixture's store becomes the shared one again, after the profile that used the file store
    // is gone.
    engine::SettingsStore::setShared(store);
}
