// Read first: the player's profile. Every getter reads the settings store and
// every setter writes it; nothing is cached here, so the store is always the
// truth. The store holds a write in memory at once and commits the frame's
// writes together after the frame (SettingsStore.h); commitNow() is for what
// must be on disk before the game goes on, such as a credited purchase. Most values are stored as scrambled decimal text
// (see EncrytionUtil); a few flags are plain. The only in-memory state is the
// level being played or offered, currentLevel.
#pragma once
#include <string>

#include "engine/core/Ref.h"

class UserData : public engine::Ref {
public:
    // The single instance; creating it writes the first-run values (InitData).
    static UserData* sharedUserData();
    static void destroyInstance();

    // The level being played or about to be played (1 at start-up, 0 after the
    // main menu). Not stored.
    static int currentLevel;

    // Plain settings keys more than one screen reads or writes (the profile's own
    // scrambled values keep their keys inside UserData.cpp).
    // A level was newly unlocked: the win sets it, the map plays the unlock once and clears it.
    static constexpr const char* kUnlockNewLevelKey = "UNLOCK_NEW_LEVEL";
    // The player answered the five-star prompt: the map asks no more.
    static constexpr const char* kRatedKey = "RATE_FIVE_STAR";
    // The level at which the map next offers the five-star prompt: the launch writes the
    // first one, the map moves it on.
    static constexpr const char* kRateLevelKey = "RATE_FIVE_STAR_LEVEL";
    // The lives box's plus button was shown without lives to buy; the map keeps it in step.
    static constexpr const char* kBuyLivesKey = "BUY_LIVES_BTN";
    // Online rewards collected over all cycles, and those that fell due and wait.
    static constexpr const char* kHasRewardKey = "HAS_REWARD_TIMES";
    static constexpr const char* kCanRewardKey = "CAN_REWARD_TIMES";

    void InitData();
    // Commits every profile write now, durably (true when nothing is left unsaved).
    bool commitNow();

    // Scrambled values. Keys and texts longer than 63 characters are cut.
    void SetValueByKey(const std::string& key, const std::string& text);
    int GetValueByKey(const std::string& key, const std::string& def);
    long GetLongValueByKey(const std::string& key, const std::string& def);

    int GetUserGold();
    void SetUserGold(int gold);
    int GetUserLives();
    void SetUserLives(int lives);
    int GetUnlockLevel();
    void SetUnlockLevel(int level);  // never lowers it

    int GetLevelStarNum(int level);
    void SetLevelStarNum(int level, int stars);
    int GetLevelLoseCount(int level);
    void SetLevelLoseCount(int level);  // adds 1
    int GetLevelUseCount(int level);
    void SetLevelUseCount(int level);  // adds 1
    int getLevelPlayTimes(int level);
    void setLevelPlayTimes(int level, int times);
    // Times the player gave up a level from the out-of-moves dialog ("LV_%d_LOST_TIMES").
    int getLevelLostTimes(int level);
    void setLevelLostTimes(int level, int times);
    int GetLevelTargetFinishCnt(int level, int target);
    void SetLevelTargetFinishCnt(int level, int target, int count);

    int GetPropCnt(int kind);
    void SetPropCnt(int kind, int count);
    int GetIsGivedTool(int kind);
    void SetIsGivedTool(int kind, int value);
    int GetTalentLevel(int talent);

    long GetLastUseLifeTime();
    void SetLastUseLifeTime(long time);
    long GetLimitUseLifeTime();
    void SetLimitUseLifeTime(long time);
    int GetLimitUseLifeNum();
    void SetLimitUseLifeNum(int num);
    int GetLimitUseLifeDate();
    void SetLimitUseLifeDate(const std::string& date);
    int GetNowDate();
    void SetNowDate(const std::string& date);
    int GetLimitTime();
    void SetLimitTime(int flag);

    // Plain values.
    int GetLevelGold();  // coins collected in the level being played
    void SetLevelGold(int gold);
    bool GetIsSoundOn();
    void SetIsSoundOn(bool on);
    bool GetIsMusicOn();
    void SetIsMusicOn(bool on);
    bool getIsAdFree();
    void setIsAdFree(bool adFree);

    // Lives. reduceLives only counts once more than 20 levels are unlocked and
    // the unlimited-lives window is closed; it does not clamp.
    void reduceLives(int n);
    int GetMaxLives();
    int GetLifeRecoverTime();  // seconds for one life
    int getAddMoves();         // extra moves per level
    int GetPropCost(int kind);

    // Seconds since the epoch, and today's local date as YYYYMMDD.
    static long getCurrentTime();
    static int getCurrentDate();

private:
    UserData();
    // Stores a scrambled value and its plain copy under "CLEAR_..." (committed together).
    void setWithClearCopy(const std::string& key, const std::string& clearKey, const std::string& text);
    int scrambledInt(const std::string& key) { return GetValueByKey(key, "0"); }
    void setScrambledInt(const std::string& key, int value);
};
