// ReplayPlayer: plays a stored play back, one engine step at a time, in any host.
//
// Read first: the host calls start() once (it runs the level's game scene), then
// beforeStep() before every engine step. beforeStep compares the board's hash with the
// play's check of that frame, if it has one, and queues the touches of that frame on the
// director's touch dispatcher. A mismatch logs one line naming the frame and both hashes
// and is counted; the play goes on, so a person watching sees where it drifts.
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

    // Runs the level's game scene (replacing a running scene, if any).
    void start();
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
