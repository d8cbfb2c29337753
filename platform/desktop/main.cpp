// Read first: the desktop entry point. Parses the command line, points the
// engine at the content and the player's data folder, installs the desktop
// host services (analytics go to a file in the data folder), makes the game's
// application object and hands it to the windowed or headless loop.
// --level N starts straight into level N; --seed S makes the random draws repeatable.
#include <cstdlib>
#include <ctime>
#include <memory>

#include "DataDir.h"
#include "DesktopHost.h"
#include "DesktopOptions.h"
#include "app/GameApp.h"
#include "data/UserData.h"
#include "engine/core/Assets.h"
#include "engine/store/SettingsStore.h"
#include "host/DesktopHostServices.h"
#include "host/HostServices.h"

int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    if (int status = desktop::parseDesktopOptions(argc, argv, &options); status >= 0) return status;

    srand48(options.seedGiven ? options.seed : static_cast<long>(std::time(nullptr)));
    engine::Assets::shared().addSearchPath(FF_ASSET_DIR);
    engine::Assets::shared().addSearchPath(FF_CONTENT_DIR);
    const std::string dataDir = desktop::resolveDataDir(options.dataDir);
    engine::SettingsStore::setShared(dataDir.empty() ? engine::SettingsStore::openInMemory()
                                                     : engine::SettingsStore::openFile(dataDir + "settings.db"));
    HostServices::setShared(std::make_shared<DesktopHostServices>(dataDir));

    // The profile exists before the level is chosen, so that nothing resets the choice.
    UserData::sharedUserData();
    if (options.startLevel > 0) UserData::currentLevel = options.startLevel;

    int status = 0;
    {
        GameApp app;  // its teardown saves the online time while the store is still open
        status = options.headless ? desktop::runHeadless(app, options) : desktop::runWindowed(app, options);
    }
    engine::SettingsStore::shared().flush();
    HostServices::setShared(nullptr);
    return status;
}
