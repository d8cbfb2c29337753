// Read first: the base of the game's application object. The host creates one
// instance (it registers itself as the shared one), then calls run(), which
// calls applicationDidFinishLaunching; background and foreground come from the
// host's pause and resume.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching once; the host then steps the director.
    bool run();
    static Application* getInstance();
    static Application* sharedApplication() { return getInstance(); }

private:
    bool _launched = false;
};

}  // namespace engine
