// LevelBot: plays one level through the real game scene, touching the board as a player does.
//
// Read first: one bot lives for a whole process and reuses one headless engine (null
// renderer, fixed 1/60 s steps, in-memory profile); every play makes a fresh game scene
// with replay::startLevel, so a play is exactly what its replay file says. The bot waits
// until the board is at rest and takes touches, asks its policy for a swap and drags the
// piece onto its neighbour (a selection left over from the last swap is tapped away
// first). It follows the targets through the board's reports and ends the play when the
// level ends (see PlayOutcome.h). A recorded play keeps the fingerprint of its level's
// rows, so it is refused once the level is edited. A play that neither ends nor spends a move for 90 s of
// game time has hung: it is reported as never ending.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Policy.h"
#include "data/TableFingerprint.h"
#include "platform/headless/Replay.h"

namespace engine {
class HeadlessRunner;
}

namespace autoplay {

struct PlaySpec {
    int level = 1;
    long seed = 1;
    PolicyKind policy = PolicyKind::Greedy;
    // Moves to play with instead of the level's own (0: the level's). With moves to
    // spare the bot stops as soon as every target is met: that is how many the play needed.
    int movesOverride = 0;
    bool stopAtTargets = false;
    bool record = false;  // keep the play as a replay
    std::string note;     // written into the replay: how to make the play again
    // Written into the replay: what made it (policy, seed, plays, version, tables).
    std::vector<std::pair<std::string, std::string>> stamp;
};

struct PlayResult {
    bool ended = false;  // the level came to an end (won or lost)
    bool won = false;
    int movesGiven = 0;  // the moves the play started with
    int movesUsed = 0;   // moves spent when the targets were met (or all, when lost)
    int movesLeft = 0;   // moves left when the targets were met
    int stars = 0;
    int reshuffles = 0;
    int64_t frames = 0;
    std::string hungReason;  // why it was given up, when it did not end
    replay::Replay replay;   // when recorded
};

class LevelBot {
public:
    // `assetsDir`: a folder holding assets/ and content/ ("" = found next to the program).
    explicit LevelBot(const std::string& assetsDir = "");
    ~LevelBot();
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;

    PlayResult play(const PlaySpec& request);

    // The tables the plays are made on, as read when the bot started.
    const tables::TableText& tables() const { return _tables; }

private:
    std::unique_ptr<engine::HeadlessRunner> _runner;
    tables::TableText _tables;
};

// The seed of play `index` of a level in a run seeded with `runSeed` (the same whatever
// the shards and jobs).
long playSeed(long runSeed, int level, int index);

}  // namespace autoplay
