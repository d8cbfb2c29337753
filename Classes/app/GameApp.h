// GameApp: the game's application object: launch, background, foreground, teardown.
//
// Read first: the host makes exactly one GameApp and runs it; the engine then calls the
// launch handler once. Launch starts the analytics SDK, fixes the 480 x 800 portrait
// design resolution, seeds the rating prompt's level, preloads the music, runs the first
// scene, starts the online-time counter, reports "game_start" and reads the tutorial
// script, and starts the limit check of the unlimited-lives window. The destructor
// saves the online time and frees the data singletons.
#pragma once

#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Geometry.h"

namespace engine {
class Scene;
}

class GameApp : public engine::Application {
public:
    GameApp();
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The design size and the policy for a window of w x h pixels: fixed width when the
    // window is at least as tall as 5:3, fixed height otherwise.
    static constexpr float kDesignWidth = engine::kDesignWidth;
    static constexpr float kDesignHeight = engine::kDesignHeight;
    static engine::Director::ResolutionPolicy policyForFrame(float w, float h);

    // The rating prompt is first offered at this level.
    static constexpr int kFirstRateLevel = 11;
    static constexpr const char* kMusicFile = "sound/bg.mp3";

    // Tests follow the teardown through this: each step's name as it happens
    // ("OnlineReward::saveData", "OnlineReward", "UserData", "TutorialData", "LevelData", "BuyGoldData").
    using TeardownObserver = std::function<void(const char* step)>;
    static void setTeardownObserver(TeardownObserver observer);

    // A developer's start straight into a level (the desktop's --level): launch then
    // runs that level's game scene instead of the main menu. 0 = the main menu.
    static void setStartLevel(int level);

protected:
    // The first scene the launch runs: the main menu, built with its launch flag 1.
    virtual engine::Scene* createFirstScene();
};
