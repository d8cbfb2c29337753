// Read first: see UserData.h. The scrambling key is a build setting
// (FF_PROFILE_KEY) so that it never sits in the sources. A stored value that
// does not unscramble to a number reads as 0 and is reported once per key.
#include "data/UserData.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "data/EncrytionUtil.h"
#include "data/NumberedText.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#ifndef FF_PROFILE_KEY
#error "FF_PROFILE_KEY must be defined by the build"
#endif

namespace {

// Reads and writes the player's saved values in the settings store, each under a fixed key or one
// built from a number. Most getters go through scrambledInt to GetLongValueByKey, which finds the
// text, unscrambles it and converts it; their setters print the number, scramble it with the same
// profile key and store it. Switches and the coins of the level in play skip this and use the
// store's typed calls. Some values, such as the lives, also get an unscrambled copy that no getter
// here reads. sharedUserData is the way in, because it runs InitData when it creates the object.
UserData* g_instance = nullptr;
constexpr size_t kMaxText = 63;

engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

const std::string& profileKey() {
    // Stored profiles are read with the same key they were written with, so changing the build
    // setting puts existing profiles out of step.
    static const std::string key = FF_PROFILE_KEY;
    return key;
}

std::string cut(std::string text) {
    // The limit counts bytes, so a cut can fall inside a multi-byte character.
    if (text.size() > kMaxText) text.resize(kMaxText);
    return text;
}

std::string format(const char* pattern, int a) { return cut(text::numbered(pattern, a)); }

std::string format(const char* pattern, int a, int b) {
    char buffer[kMaxText + 1];
    // snprintf stops at 63 characters and the closing zero by itself, so this overload needs no
    // cut. The pattern must take exactly two ints.
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// Plain decimal conversion: leading number only, 0 when there is none. A text
// with no number at all, or with junk after it, is reported once per key.
long toNumber(const std::string& key, const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    // Empty text is quietly 0. "12x" is reported but still reads as 12, and "abc" is reported and
    // reads as 0. A number too large for long is not reported: strtol pins it to the nearest
    // limit.
    bool bad = !text.empty() && (end == begin || *end != '\0');
    if (bad) {
        static std::set<std::string> reported;
        // insert tells whether the key is new, so a getter called every frame does not flood the
        // log.
        if (reported.insert(key).second)
            engine::log("profile value \"%s\" is not a number; it reads as %ld", key.c_str(),
                        end == begin ? 0L : value);
    }
    return end == begin ? 0 : value;
}

// The range is tested before the cast, so a stored 3000000000 reads as INT_MAX where long has 64
// bits, instead of wrapping to a negative number.
int clampInt(long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

}  // namespace

int UserData::currentLevel = 1;

// currentLevel starts at 1 with the process and is not reset here: a level chosen before
// the profile is first used (the desktop's --level, a relaunch) must survive.
UserData::UserData() = default;

UserData* UserData::sharedUserData() {
    if (!g_instance) {
        g_instance = new UserData();
        g_instance->InitData();
    }
    return g_instance;
}

void UserData::destroyInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

void UserData::InitData() {
    // Once the flag is stored, later starts leave the profile's values alone.
    if (store().getBoolForKey("INIT_DATA", false)) return;
    // The flag goes in last, so a run cut short here starts over next time.
    SetValueByKey("UNLOCK_LEVEL", "1");
    // Five is also what GetMaxLives gives at talent level 0, so a new player starts with full
    // lives.
    SetUserLives(5);
    store().setBoolForKey("INIT_DATA", true);
}

bool UserData::commitNow() { return store().flush(); }

void UserData::SetValueByKey(const std::string& key, const std::string& text) {
    std::string scrambled = cut(text);
    // The end index is that of the last character, hence the -1; an empty text passes 0 and -1.
    EncrytionUtil::XORM(scrambled, 0, static_cast<int>(scrambled.size()) - 1, profileKey());
    store().setStringForKey(cut(key), scrambled);
}

long UserData::GetLongValueByKey(const std::string& key, const std::string& def) {
    // Cuts the key as SetValueByKey does, so a long key finds what was stored under it. The second
    // call gets at most 63 characters and goes no deeper.
    if (key.size() > kMaxText) return GetLongValueByKey(cut(key), def);
    std::string text = def;
    // The default is plain text, so it must be converted before the unscrambling below is reached.
    if (!store().findString(key, &text)) return toNumber(key, def);
    // The same XORM call that scrambled the text on writing brings it back here, so both sides
    // must pass the same range and key.
    EncrytionUtil::XORM(text, 0, static_cast<int>(text.size()) - 1, profileKey());
    return toNumber(key, text);
}

int UserData::GetValueByKey(const std::string& key, const std::string& def) {
    return clampInt(GetLongValueByKey(key, def));
}

void UserData::setScrambledInt(const std::string& key, int value) { SetValueByKey(key, std::to_string(value)); }

void UserData::setWithClearCopy(const std::string& key, const std::string& clearKey, const std::string& text) {
    // XORM changes the text in place, so it works on a copy and leaves text plain for the clear
    // value. The keys are not cut here; callers pass short fixed ones.
    std::string scrambled = cut(text);
    EncrytionUtil::XORM(scrambled, 0, static_cast<int>(scrambled.size()) - 1, profileKey());
    store().setStringForKey(key, scrambled);
    store().setStringForKey(clearKey, cut(text));
}

int UserData::GetUserGold() { return scrambledInt("USER_GOLD"); }
void UserData::SetUserGold(int gold) { setScrambledInt("USER_GOLD", gold); }

int UserData::GetUserLives() { return scrambledInt("USER_LIVES"); }
void UserData::SetUserLives(int lives) { setWithClearCopy("USER_LIVES", "CLEAR_USER_LIVES", std::to_string(lives)); }

int UserData::GetUnlockLevel() { return scrambledInt("UNLOCK_LEVEL"); }
void UserData::SetUnlockLevel(int level) {
    // With 12 stored, a call with 7 is ignored, so replaying an early level cannot lock later
    // ones.
    if (level >= GetUnlockLevel()) setScrambledInt("UNLOCK_LEVEL", level);
}

int UserData::GetLevelStarNum(int level) { return scrambledInt(format("LEVEL_STAR_%d", level)); }
void UserData::SetLevelStarNum(int level, int stars) { setScrambledInt(format("LEVEL_STAR_%d", level), stars); }

int UserData::GetLevelLoseCount(int level) { return scrambledInt(format("LIVE_LOSE_%d", level)); }
void UserData::SetLevelLoseCount(int level) {
    // A level never lost reads as 0, so the first call stores 1. SetLevelUseCount counts the same
    // way.
    setScrambledInt(format("LIVE_LOSE_%d", level), GetLevelLoseCount(level) + 1);
}

int UserData::GetLevelUseCount(int level) { return scrambledInt(format("USE_LIVE_%d", level)); }
void UserData::SetLevelUseCount(int level) {
    setScrambledInt(format("USE_LIVE_%d", level), GetLevelUseCount(level) + 1);
}

int UserData::getLevelPlayTimes(int level) { return scrambledInt(format("LV_%d_PLAY_TIMES", level)); }
void UserData::setLevelPlayTimes(int level, int times) { setScrambledInt(format("LV_%d_PLAY_TIMES", level), times); }

int UserData::getLevelLostTimes(int level) { return scrambledInt(format("LV_%d_LOST_TIMES", level)); }
void UserData::setLevelLostTimes(int level, int times) { setScrambledInt(format("LV_%d_LOST_TIMES", level), times); }

int UserData::GetLevelTargetFinishCnt(int level, int target) {
    // The level comes first and the target second: level 3, target 2 is "LV_3_TAR_2_CNT". The
    // setter must keep the same order.
    return scrambledInt(format("LV_%d_TAR_%d_CNT", level, target));
}
void UserData::SetLevelTargetFinishCnt(int level, int target, int count) {
    setScrambledInt(format("LV_%d_TAR_%d_CNT", level, target), count);
}

int UserData::GetPropCnt(int kind) { return scrambledInt(format("PROP_%d_CNT", kind)); }
void UserData::SetPropCnt(int kind, int count) { setScrambledInt(format("PROP_%d_CNT", kind), count); }

int UserData::GetIsGivedTool(int kind) { return scrambledInt(format("GIVED_PROP_%d_CNT", kind)); }
void UserData::SetIsGivedTool(int kind, int value) { setScrambledInt(format("GIVED_PROP_%d_CNT", kind), value); }

int UserData::GetTalentLevel(int talent) { return scrambledInt(format("TALENT_%d_LEVEL", talent)); }

// Read as long and not through scrambledInt, which would pin seconds beyond the int range to
// INT_MAX.
long UserData::GetLastUseLifeTime() { return GetLongValueByKey("LAST_USE_LIVES_TIME", "0"); }
void UserData::SetLastUseLifeTime(long time) {
    setWithClearCopy("LAST_USE_LIVES_TIME", "CLEAR_LAST_USE_LIVES_TIME", std::to_string(time));
}

long UserData::GetLimitUseLifeTime() { return GetLongValueByKey("LAST_LIMIT_LIVES_TIME", "0"); }
void UserData::SetLimitUseLifeTime(long time) {
    // The clear key is not simply "CLEAR_" before the main key here, nor for the number and date
    // below, so it cannot be derived from it.
    setWithClearCopy("LAST_LIMIT_LIVES_TIME", "CLEAR_LIMIT_USE_LIVES_TIME", std::to_string(time));
}

int UserData::GetLimitUseLifeNum() { return scrambledInt("LAST_LIMIT_LIVES_NUM"); }
void UserData::SetLimitUseLifeNum(int num) {
    setWithClearCopy("LAST_LIMIT_LIVES_NUM", "CLEAR_LIMIT_USE_LIVES_NUM", std::to_string(num));
}

int UserData::GetLimitUseLifeDate() { return scrambledInt("LAST_LIMIT_LIVES_DATE"); }
void UserData::SetLimitUseLifeDate(const std::string& date) {
    // The setter takes text but the getter reads a number, so the date must be digits only; with
    // separators, only the leading digits would be read.
    setWithClearCopy("LAST_LIMIT_LIVES_DATE", "CLEAR_LIMIT_USE_LIVES_DATE", date);
}

int UserData::GetNowDate() { return scrambledInt("NOW_DATE"); }
void UserData::SetNowDate(const std::string& date) { setWithClearCopy("NOW_DATE", "CLEAR_NOW_DATE", date); }

int UserData::GetLimitTime() { return scrambledInt("LIMIT_TIME"); }
void UserData::SetLimitTime(int flag) { setScrambledInt("LIMIT_TIME", flag); }

int UserData::GetLevelGold() { return store().getIntegerForKey("LEVEL_GET_GOLD", 0); }
void UserData::SetLevelGold(int gold) { store().setIntegerForKey("LEVEL_GET_GOLD", gold); }

// An absent key counts as on, so a new profile starts with sound; music works the same way.
bool UserData::GetIsSoundOn() { return store().getBoolForKey("SOUND_ON", true); }
void UserData::SetIsSoundOn(bool on) { store().setBoolForKey("SOUND_ON", on); }

bool UserData::GetIsMusicOn() { return store().getBoolForKey("MUSIC_ON", true); }
void UserData::SetIsMusicOn(bool on) { store().setBoolForKey("MUSIC_ON", on); }

bool UserData::getIsAdFree() { return store().getBoolForKey("AD_FREE", false); }
void UserData::setIsAdFree(bool adFree) { store().setBoolForKey("AD_FREE", adFree); }

void UserData::reduceLives(int n) {
    // With level 20 unlocked nothing is taken; from 21 on, and with the limit number at 0, 3 lives
    // less 1 are stored as 2. A negative n adds lives.
    if (GetUnlockLevel() > 20 && GetLimitUseLifeNum() == 0) SetUserLives(GetUserLives() - n);
}

namespace {
// Talent levels run 0 to 4; anything else counts as level 0.
int byTalentLevel(int level, const int (&values)[5]) { return level >= 0 && level <= 4 ? values[level] : values[0]; }
}  // namespace

int UserData::GetMaxLives() {
    static const int lives[5] = {5, 7, 8, 10, 12};
    // Talent 3 sets the maximum, talent 2 the recovery time and talent 1 the extra moves. A talent
    // with nothing stored reads as level 0 and gets the first entry, here 5.
    return byTalentLevel(GetTalentLevel(3), lives);
}

int UserData::GetLifeRecoverTime() {
    // Higher levels shorten the wait, from 20 minutes at level 0 to 8 at level 4.
    static const int seconds[5] = {1200, 900, 720, 600, 480};
    return byTalentLevel(GetTalentLevel(2), seconds);
}

int UserData::getAddMoves() {
    static const int moves[5] = {0, 1, 3, 5, 7};
    return byTalentLevel(GetTalentLevel(1), moves);
}

int UserData::GetPropCost(int kind) {
    switch (kind) {
    case 2: return 1000;
    case 3: return 3000;
    case 4:
    case 5: return 2000;
    // A kind without its own case gets a price that still fits an int but is far above the listed
    // ones, so a new kind on sale needs a case here.
    default: return 999999999;
    }
}

long UserData::getCurrentTime() { return static_cast<long>(engine::Clock::shared().now().sec); }

int UserData::getCurrentDate() { return engine::Clock::shared().localDate(); }
