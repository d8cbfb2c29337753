// Read first: the desktop entry point. Parses the command line, starts the
// engine through the one bootstrap (the game's assets found next to the
// program or through --assets, the player's data folder, audio, clock and, for
// --headless, the software renderer), installs the desktop host services
// (analytics go to a file in the data folder), makes the game's application
// object and hands it to the windowed or headless loop.
// The game opens on the main menu; --level N starts straight into level N instead;
// --seed S makes the random draws repeatable; --replay FILE plays a stored play back on
// a fresh profile kept in memory. A second game on a data folder in use says so
// in one line and exits with status 1.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "DataDir.h"
#include "DesktopHost.h"
#include "DesktopOptions.h"
#include "DesktopReplay.h"
#include "app/GameApp.h"
#include "data/UserData.h"
#include "engine/core/Clock.h"
#include "engine/store/SettingsStore.h"
#include "host/HostServices.h"
#include "platform/boot/Bootstrap.h"
#include "platform/desktop/DesktopHostServices.h"

namespace {

DesktopHostServices::Store hostStore(desktop::DesktopOptions::Store store) {
    switch (store) {
    case desktop::DesktopOptions::Store::Approve: return DesktopHostServices::Store::Approve;
    case desktop::DesktopOptions::Store::Decline: return DesktopHostServices::Store::Decline;
    default: return DesktopHostServices::Store::None;
    }
}

}  // namespace

int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    if (int status = desktop::parseDesktopOptions(argc, argv, &options); status >= 0) return status;

    std::unique_ptr<replay::ReplayPlayer> replayPlayer;
    if (!options.replayFile.empty() && !desktop::loadReplay(options.replayFile, &replayPlayer)) return 1;

    srand48(options.seedGiven ? options.seed : static_cast<long>(std::time(nullptr)));
    const std::string dataDir = desktop::resolveDataDir(options.dataDir);

    engine::BootOptions boot;
    boot.dataDir = replayPlayer ? std::string() : dataDir;  // a replay never touches the profile
    boot.assetsDir = options.assetsDir;
    if (options.headless) {
        // A manual clock that moves exactly one step per frame keeps runs repeatable.
        boot.renderer = engine::BootOptions::Screen::Software;
        if (options.windowWidth > 0) boot.pixelWidth = options.windowWidth;
        if (options.windowHeight > 0) boot.pixelHeight = options.windowHeight;
        boot.clockStart = engine::Clock::shared().now().sec;
    } else {
        boot.renderer = engine::BootOptions::Screen::None;  // the window's renderer comes later
        boot.audio = engine::BootOptions::Sound::SdlMixer;
        boot.clock = engine::BootOptions::Time::System;
    }
    engine::Bootstrap engine(boot);
    if (!engine.folderInUse().empty()) {
        // Nothing of this game may touch the other's folder: not even the analytics file.
        std::fprintf(stderr, "frostfruit: %s; only one game can use it at a time\n", engine.folderInUse().c_str());
        return 1;
    }
    if (replayPlayer && !desktop::replayFitsTables(*replayPlayer)) return 1;
    HostServices::setShared(std::make_shared<DesktopHostServices>(dataDir, hostStore(options.store)));

    // The profile exists before the level is chosen, so that nothing resets the choice.
    UserData::sharedUserData();
    GameApp::setStartLevel(options.startLevel);

    // From here on, the data folder in use ("" when there is none).
    options.dataDir = dataDir;
    int status = 0;
    {
        // The application's teardown saves the online time while the store is still open.
        std::unique_ptr<GameApp> app =
            replayPlayer ? std::make_unique<desktop::ReplayApp>(replayPlayer.get()) : std::make_unique<GameApp>();
        desktop::setReplayPlayer(replayPlayer.get());
        status = options.headless ? desktop::runHeadless(*app, options, engine)
                                  : desktop::runWindowed(*app, options, engine);
        desktop::setReplayPlayer(nullptr);
    }
    engine::SettingsStore::shared().flush();
    HostServices::setShared(nullptr);
    return status;
}
