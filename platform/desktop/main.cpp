// Read first: the desktop entry point. Parses the command line, points the
// engine at the content and the player's data folder, makes the application
// object and hands it to the windowed or headless loop.
#include <cstdlib>
#include <ctime>

#include "DataDir.h"
#include "DemoScene.h"
#include "DesktopHost.h"
#include "DesktopOptions.h"
#include "engine/core/Assets.h"
#include "engine/store/SettingsStore.h"

int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    if (int status = desktop::parseDesktopOptions(argc, argv, &options); status >= 0) return status;

    srand48(options.seedGiven ? options.seed : static_cast<long>(std::time(nullptr)));
    engine::Assets::shared().addSearchPath(FF_ASSET_DIR);
    engine::Assets::shared().addSearchPath(FF_CONTENT_DIR);
    const std::string dataDir = desktop::resolveDataDir(options.dataDir);
    engine::SettingsStore::setShared(dataDir.empty() ? engine::SettingsStore::openInMemory()
                                                     : engine::SettingsStore::openFile(dataDir + "settings.db"));

    desktop::DemoApp app; // the application object this build runs
    int status = options.headless ? desktop::runHeadless(app, options) : desktop::runWindowed(app, options);
    engine::SettingsStore::shared().flush();
    return status;
}
