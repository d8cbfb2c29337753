// Read first: the small engine demo the desktop host shows until the game's
// own screens take over: falling fruit sprites, labels, a progress bar and a
// button that counts its clicks. DemoApp is an application object like the
// game's, so switching main.cpp between them is one line.
#pragma once
#include "engine/core/Application.h"
#include "engine/core/Scene.h"

namespace desktop {

engine::Scene* createDemoScene();

class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace desktop
