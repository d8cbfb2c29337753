// Read first: the desktop command line, parsed once at start-up and readable
// by the desktop host services afterwards (the store choice goes to the host
// services, the game launch reads startLevel). The manual page is written from
// the same option table as --help.
#pragma once
#include <cstdint>
#include <string>

namespace desktop {

struct DesktopOptions {
    enum class Store { None, Approve, Decline };

    bool headless = false;
    int frames = 60;  // headless: steps to run; windowed: quit after them when given
    bool framesGiven = false;
    std::string screenshot;                 // headless: PNG written after the last step
    std::string dataDir;                    // "" = the user's data folder
    int windowWidth = 0, windowHeight = 0;  // 0 = fit the screen at 3:5
    bool fullscreen = false;
    std::string renderer = "auto";  // --renderer auto|gl|software (windowed runs)
    std::string assetsDir;          // --assets DIR; "" = found next to the program
    bool seedGiven = false;
    long seed = 0;
    int startLevel = 0;                      // 0 = start at the main menu
    Store store = Store::None;               // none: the desktop has no store; --store approve|decline for tests
    std::string replayFile;                  // --replay FILE: play a stored play back
    std::string windowTitle = "Frostfruit";  // another program on the same loop names its own window
};

// Parses argv. Returns -1 to go on, otherwise the exit status (0 after --help,
// 2 after a usage error, with the usage printed).
int parseDesktopOptions(int argc, char** argv, DesktopOptions* out);

// The manual page (roff), written from the option table --help prints.
std::string desktopManPage();

// The options of this run (valid after parseDesktopOptions).
const DesktopOptions& desktopOptions();

}  // namespace desktop
