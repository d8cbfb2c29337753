// ReplayPlayer: plays a stored play back, one engine step at a time, in any host.
//
// Read first: the host calls start() once (it runs the level's game scene), then
// beforeStep() before every engine step. beforeStep compares the board's hash with the
// play's check of that frame, if it has one, and queues the touches of that frame on the
// director's touch dispatcher. A mismatch logs one line naming the frame and both hashes
// and is counted; the play goes on, so a person watching sees where it drifts. A play
// whose level's rows in the tables are not the ones it was made on is refused before it
// starts (whyRefused), with a line naming the level: it could only drift.
#pragma once

#include <cstdint>
#include <string>

#include "Replay.h"

namespace engine {
class Scene;
}

namespace replay {

class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay play) : _play(std::move(play)) {}

    // Why the play cannot be played on the tables in use ("" when it can): its level is
    // not in them, or its rows were edited since the play was made. Reads the tables.
    std::string whyRefused() const;
    // Runs the level's game scene (replacing a running scene, if any); false, with a log
    // line and nothing started, when the play is refused.
    bool start();
    // The level's game scene, not yet run (a host runs it as its first scene); the play
    // starts over.
    engine::Scene* makeScene();
    void beforeStep();

    int64_t frame() const { return _frame; }
    // Every touch was queued and every check compared (the end frame is reached).
    bool finished() const;
    int checksPassed() const { return _passed; }
    int mismatches() const { return _mismatches; }
    int64_t firstMismatchFrame() const { return _firstMismatch; }
    const Replay& play() const { return _play; }

private:
    Replay _play;
    int64_t _frame = 0;
    size_t _nextTouch = 0, _nextCheck = 0;
    int _passed = 0, _mismatches = 0;
    int64_t _firstMismatch = -1;
};

}  // namespace replay
