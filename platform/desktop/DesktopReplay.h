// Read first: `frostfruit --replay FILE`. The play is read before the engine starts; the
// application then opens the play's level as its first scene, and the host loop lets the
// player feed the play's touches before every step (the mouse is ignored meanwhile).
// The launch runs only what the level needs (see ReplayApp). A replay runs on a fresh
// profile in memory, so watching a play never changes the
// player's own progress, and plays out exactly as it did for the bot. When the play's
// last frame has passed, one line tells whether the board matched at every move.
#pragma once

#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/headless/ReplayPlayer.h"

namespace desktop {

class ReplayApp : public GameApp {
public:
    explicit ReplayApp(replay::ReplayPlayer* player) : _player(player) {}

    // Only what the level needs: the design size and the fixed step, then the play's level.
    // The rest of the launch (analytics, music, online time, tutorials) stays out, so the
    // level starts exactly as it does for the bot.
    bool applicationDidFinishLaunching() override;

protected:
    engine::Scene* createFirstScene() override;

private:
    replay::ReplayPlayer* _player;
};

// Loads the play; false with a log line when the file is missing or malformed.
bool loadReplay(const std::string& path, std::unique_ptr<replay::ReplayPlayer>* out);

// True when the play's level in the tables in use is the one it was made on; false with a
// log line naming the level otherwise (the engine's asset paths must be in place).
bool replayFitsTables(const replay::ReplayPlayer& player);

// The host's hook before every step: feeds the player and, once, reports the outcome.
// Returns false once the play is over and its outcome was reported.
bool replayBeforeStep(replay::ReplayPlayer& player);

}  // namespace desktop
