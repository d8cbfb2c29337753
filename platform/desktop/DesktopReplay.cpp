// Read first: the desktop side of replays (see DesktopReplay.h).
#include "DesktopReplay.h"

#include <cstdlib>

#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace desktop {

// The scene comes from the player, so the level is the play's own and not one picked by the usual
// launch.
engine::Scene* ReplayApp::createFirstScene() { return _player->makeScene(); }

// This replaces the base class's launch and does not call it. The step and the design resolution
// are set before runWithScene, so they are in place when the first scene is made.
bool ReplayApp::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    director.setAnimationInterval(engine::kFixedStep);
    const engine::Size frame = director.getFrameSize();
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, policyForFrame(frame.width, frame.height));
    director.runWithScene(createFirstScene());
    return true;
}

// On failure *out is left unchanged. The log line has to read play before the move below, which
// empties its lists.
bool loadReplay(const std::string& path, std::unique_ptr<replay::ReplayPlayer>* out) {
    replay::Replay play;
    std::string error;
    if (!replay::load(path, &play, &error)) {
        engine::log("replay: cannot play %s: %s", path.c_str(), error.c_str());
        return false;
    }
    engine::log("replay: level %d, seed %ld, %zu touches, %zu checks, %lld frames", play.level, play.seed,
                play.touches.size(), play.checks.size(), static_cast<long long>(play.endFrame));
    *out = std::make_unique<replay::ReplayPlayer>(std::move(play));
    return true;
}

bool replayFitsTables(const replay::ReplayPlayer& player) {
    const std::string refused = player.whyRefused();
    if (refused.empty()) return true;
    engine::log("replay: refused: %s", refused.c_str());
    return false;
}

// The player is tested both before and after the step. The step that finishes the play logs the
// outcome and still returns true; the next call returns false at once, so the outcome is logged
// only once.
bool replayBeforeStep(replay::ReplayPlayer& player) {
    if (player.finished()) return false;
    if (std::getenv("FF_REPLAY_TRACE") && player.frame() % 60 == 0)
        engine::log("replay: frame %lld, director frame %llu", static_cast<long long>(player.frame()),
                    static_cast<unsigned long long>(engine::Director::shared().getTotalFrames()));
    player.beforeStep();
    if (player.finished()) {
        // Passed and failed checks are counted apart, so the total is their sum: 2 mismatches and
        // 38 passes read as "2 of 40".
        if (player.mismatches() == 0) engine::log("replay: the board matched at all %d checks", player.checksPassed());
        else
            engine::log("replay: the board differed at %d of %d checks, first at frame %lld", player.mismatches(),
                        player.mismatches() + player.checksPassed(),
                        static_cast<long long>(player.firstMismatchFrame()));
    }
    return true;
}

}  // namespace desktop
