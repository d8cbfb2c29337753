// Replay: one play of a level as its level number, seed and touches, kept as a small JSON file.
//
// Read first: a play starts when the game scene of its level is made right after the random
// generator is seeded (startLevel below); frame 0 is the first engine step after that.
// Touches carry the frame before which they are queued. A check is the board's hash at the
// start of a frame (after that many steps, before that frame's touches), taken by the
// recorder before every move and at the end; a player that replays the touches compares
// its own hashes at the same frames, so any change of rules or random draws shows at the
// first move that differs. The bonus blasts reseed the generator from a process-wide
// counter, so a play also keeps the counter's value at its start; and a sound effect asked
// for again draws from the generator, so every play starts with no effect played, as in a
// fresh process; and the level's spawn draws read the player's record of the level, so a
// play always starts as a first attempt (no loss, use or play of the level recorded).
// A play made by the bot also keeps the fingerprint of its level's rows in the tables
// (data/TableFingerprint.h): a player refuses it, with a line naming the level, when the
// level was edited since, instead of drifting at some later move. Files without one (made
// before plays kept it) still play and are checked by their hashes alone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/TouchDispatcher.h"

namespace engine {
class Scene;
}

namespace replay {

constexpr int kFormat = 1;

struct Touch {
    int64_t frame = 0;
    engine::TouchDispatcher::Phase phase = engine::TouchDispatcher::Phase::Began;
    float x = 0, y = 0;  // design units
};

struct Check {
    int64_t frame = 0;
    std::string hash;  // 16 hex digits
};

struct Replay {
    int level = 1;
    long seed = 0;
    int reseedCounter = 0;
    int moves = 0;               // moves to start with instead of the level's own (0: the level's)
    std::vector<Touch> touches;  // in frame order
    std::vector<Check> checks;   // in frame order
    int64_t endFrame = 0;        // the frame at which the play was over ("won"/"lost") or given up
    std::string result;          // "won", "lost" or "" (informative; the game decides anew)
    std::string note;            // who made it (the bot's policy and play number), informative
    std::string levelRows;       // fingerprint of the level's rows it was made on ("": not kept)
    // What made it (policy, seed, plays, version, tables), informative: key and value in order.
    std::vector<std::pair<std::string, std::string>> stamp;
};

// Text of a phase in the file: "began", "moved", "ended", "cancelled".
const char* phaseName(engine::TouchDispatcher::Phase phase);

// The JSON text of a play, and back. Parsing refuses anything malformed or out of range
// (negative or unordered frames, unknown phases, a level below 1) with a message in *error.
std::string toJson(const Replay& play);
bool fromJson(const std::string& text, Replay* play, std::string* error);

// Writes through a temporary file renamed into place, so a reader never sees half a play.
bool save(const Replay& play, const std::string& path, std::string* error);
bool load(const std::string& path, Replay* play, std::string* error);

// Sets the profile's current level, the reseed counter and the generator's seed, and makes
// the game scene of the level (autoreleased; the caller runs it), with `moves` moves when
// that is above 0. Frame 0 follows.
engine::Scene* startLevel(int level, long seed, int reseedCounter, int moves = 0);

}  // namespace replay
