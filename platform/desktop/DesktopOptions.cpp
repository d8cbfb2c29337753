// Read first: command-line parsing with CLI11 (see DesktopOptions.h).
#include "DesktopOptions.h"

#include <CLI/CLI.hpp>

#include "platform/boot/AssetRoot.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace desktop {

namespace {
DesktopOptions& current() {
    static DesktopOptions options;
    return options;
}

// The largest window a real screen holds: an 8K screen either way round.
constexpr int kMinSide = 64, kMaxSide = 7680;
constexpr long kMaxPixels = 7680L * 4320L;

// "" when the text is a size within the limits, otherwise what is wrong with it.
std::string parseSize(const std::string& text, int* w, int* h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
        return "--window-size wants WxH, e.g. 480x800";
    if (a < kMinSide || b < kMinSide || a > kMaxSide || b > kMaxSide)
        return "--window-size " + text + " is out of range: width and height must each be " +
               std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels";
    if (static_cast<long>(a) * b > kMaxPixels)
        return "--window-size " + text + " is larger than an 8K screen (7680x4320 pixels in all)";
    *w = a;
    *h = b;
    return "";
}
} // namespace

int parseDesktopOptions(int argc, char** argv, DesktopOptions* out) {
    DesktopOptions o;
    std::string windowSize, store = "approve";
    CLI::App app{"Frostfruit, a winter match-3 puzzle game"};
    app.add_flag("--headless", o.headless, "Run without a window (for screenshots and checks)");
    auto* frames = app.add_option("--frames", o.frames, "Number of 1/60 s steps to run (windowed: then quit)")
                       ->check(CLI::Range(1, 10000000));
    app.add_option("--screenshot", o.screenshot, "Headless: write the last frame to this PNG file");
    app.add_option("--data-dir", o.dataDir, "Folder for the saved progress (default: the user's data folder)");
    app.add_option("--window-size", windowSize,
                   "Window size in pixels, WxH: each side 64 to 7680, and at most 7680x4320 in all (an 8K screen)");
    app.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    app.add_option("--renderer", o.renderer,
                   "How the window draws: gl, software (SDL's), or auto (software where the only OpenGL is a "
                   "software one)")
        ->check(CLI::IsMember({"auto", "gl", "software"}));
    app.add_option("--assets", o.assetsDir, "Folder holding assets/ and content/ (default: found next to the program)");
    auto* seed = app.add_option("--seed", o.seed, "Seed of the random draws");
    app.add_option("--level", o.startLevel, "Start straight into this level")->check(CLI::Range(1, 230));
    app.add_option("--replay", o.replayFile, "Play back a stored play (JSON); headless: runs to its end, then --frames more");
    app.add_option("--store", store, "Answer of the simulated store")->check(CLI::IsMember({"approve", "decline"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "frostfruit: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    if (!windowSize.empty()) {
        const std::string wrong = parseSize(windowSize, &o.windowWidth, &o.windowHeight);
        if (!wrong.empty()) {
            std::cerr << "frostfruit: " << wrong << "\n\n" << app.help();
            return 2;
        }
    }
    if (!o.assetsDir.empty()) {
        if (const std::string why = engine::whyNotAssetRoot(o.assetsDir); !why.empty()) {
            std::cerr << "frostfruit: --assets " << o.assetsDir << ": " << why << "\n";
            return 2;
        }
    }
    if (!o.screenshot.empty() && !o.headless) {
        std::cerr << "frostfruit: --screenshot needs --headless\n\n" << app.help();
        return 2;
    }
    o.seedGiven = seed->count() > 0;
    o.framesGiven = frames->count() > 0;
    o.storeApproves = store == "approve";
    current() = o;
    *out = o;
    return -1;
}

const DesktopOptions& desktopOptions() { return current(); }

} // namespace desktop
