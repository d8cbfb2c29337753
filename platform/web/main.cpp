// Read first: the browser entry point. By the time main() runs the page's
// script has taken the profile lock and loaded the profile from IndexedDB
// (shell/frostfruit-pre.js). It starts the engine through the one bootstrap
// (the packed assets under /frostfruit, the profile folder, SDL_mixer sound,
// the system clock), installs the host services of a desktop without a store
// (analytics to a file in the profile, every purchase declined, adverts and
// sharing logged), makes the game's application object and hands it to the
// animation-frame loop. main() then returns; the page keeps the game alive.
#include <cstdlib>
#include <ctime>
#include <memory>

#include "WebHost.h"
#include "WebProfile.h"
#include "app/GameApp.h"
#include "data/UserData.h"
#include "host/HostServices.h"
#include "platform/boot/Bootstrap.h"
#include "platform/desktop/DesktopHostServices.h"

int main() {
    srand48(static_cast<long>(std::time(nullptr)));
    const std::string dataDir = web::profileDir();

    engine::BootOptions options;
    options.dataDir = dataDir;
    options.assetsDir = "/frostfruit";                     // where the data file unpacks assets/ and content/
    options.renderer = engine::BootOptions::Screen::None;  // the canvas's renderer comes later
    options.audio = engine::BootOptions::Sound::SdlMixer;
    options.clock = engine::BootOptions::Time::System;
    // Both live as long as the page: the browser calls the loop after main() has returned.
    auto* boot = new engine::Bootstrap(options);
    HostServices::setShared(std::make_shared<DesktopHostServices>(dataDir, DesktopHostServices::Store::None));
    UserData::sharedUserData();
    auto* app = new GameApp();
    return web::startLoop(*app, *boot) ? 0 : 1;
}
