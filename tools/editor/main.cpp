// Read first: the command line of frostfruit-editor, the level editor.
//   frostfruit-editor [--level N] [--content DIR] [--assets DIR] [--window-size WxH]
//                     [--renderer auto|gl|software] [--headless --frames N --screenshot FILE]
// It opens level N (default 1; one past the last table level starts a new one) of the
// tables in DIR (default: the content/ folder found with the game's assets) in a window,
// with the desktop game's own window loop. The editor runs on a profile kept in memory,
// so playing levels from it never touches a player's progress.
// A measure run starts this program again as its own child:
//   frostfruit-editor --measure-level N --plays P --tables DIR
//   frostfruit-editor --version | --help
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>

#include "DesktopHost.h"
#include "DesktopHostServices.h"
#include "DesktopOptions.h"
#include "EditorApp.h"
#include "EditorManual.h"
#include "EditorSession.h"
#include "Measure.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "host/HostServices.h"
#include "platform/boot/AssetRoot.h"
#include "platform/boot/Bootstrap.h"

int main(int argc, char** argv) {
    CLI::App app{"frostfruit-editor: makes and changes the game's levels"};
    app.set_version_flag("--version", "frostfruit-editor " FF_VERSION, "print the version and exit");
    bool manPage = false;
    // Used by the build to write the manual page from this table; not shown in --help.
    app.add_flag("--manpage", manPage, "print the manual page")->group("");
    desktop::DesktopOptions options;
    int level = 1, measureLevel = 0, plays = 200;
    std::string content, tables, windowSize;
    app.add_option("--level", level, "level to open (one past the last: a new level)")->check(CLI::Range(1, 100000));
    app.add_option("--content", content, "content folder whose tables are edited (default: the game's)");
    app.add_option("--assets", options.assetsDir,
                   "folder holding assets/ and content/ (default: found next to the program)");
    app.add_option("--window-size", windowSize, "window size in pixels, WxH");
    app.add_option("--renderer", options.renderer, "gl, software or auto")
        ->check(CLI::IsMember({"auto", "gl", "software"}));
    app.add_flag("--headless", options.headless, "no window: run --frames steps and write --screenshot");
    auto* frames = app.add_option("--frames", options.frames, "steps to run")->check(CLI::Range(1, 10000000));
    app.add_option("--screenshot", options.screenshot, "headless: write the last frame to this PNG file");
    auto* measure = app.add_option("--measure-level", measureLevel, "(a measure run's child) the level to play")
                        ->check(CLI::Range(1, 100000))
                        ->group("");
    app.add_option("--plays", plays, "(a measure run's child) plays")->check(CLI::Range(1, 1000000))->group("");
    app.add_option("--tables", tables, "(a measure run's child) the staged content folder")->group("");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return e.get_exit_code() == 0 ? 0 : (status == 0 ? 0 : 2);
    }
    if (manPage) {
        std::fputs(editor::manualPage(app).c_str(), stdout);
        return 0;
    }
    if (measure->count() > 0) return editor::runMeasureChild(measureLevel, plays, tables);
    if (!windowSize.empty() &&
        std::sscanf(windowSize.c_str(), "%dx%d", &options.windowWidth, &options.windowHeight) != 2) {
        std::cerr << "frostfruit-editor: --window-size wants WxH, e.g. 480x800\n";
        return 2;
    }
    options.framesGiven = frames->count() > 0;
    options.windowTitle = "Frostfruit level editor";

    engine::BootOptions boot;
    boot.assetsDir = options.assetsDir;
    if (options.headless) {
        boot.renderer = engine::BootOptions::Screen::Software;
        if (options.windowWidth > 0) boot.pixelWidth = options.windowWidth;
        if (options.windowHeight > 0) boot.pixelHeight = options.windowHeight;
    } else {
        boot.renderer = engine::BootOptions::Screen::None;
        boot.audio = engine::BootOptions::Sound::SdlMixer;
        boot.clock = engine::BootOptions::Time::System;
    }
    engine::Bootstrap engine(boot);
    HostServices::setShared(std::make_shared<DesktopHostServices>(std::string()));

    if (content.empty()) {
        const std::string root = engine::findAssetRoot(options.assetsDir);
        for (const std::string& dir : engine::assetSearchPaths(root))
            if (dir.size() >= 7 && dir.compare(dir.size() - 7, 7, "content") == 0) content = dir;
        if (content.empty()) {
            std::cerr << "frostfruit-editor: no content folder found; name one with --content DIR\n";
            return 1;
        }
    }
    editor::EditorSession session;
    if (!session.load(content)) {
        std::cerr << "frostfruit-editor: " << session.message() << "\n";
        return 1;
    }
    if (!session.open(level)) {
        std::cerr << "frostfruit-editor: " << session.message() << "\n";
        return 2;
    }
    engine::log("editor: editing the tables in %s", content.c_str());
    int status = 0;
    {
        editor::EditorApp application(session);
        status = options.headless ? desktop::runHeadless(application, options, engine)
                                  : desktop::runWindowed(application, options, engine);
    }
    if (session.history().changedSinceSave())
        engine::log("editor: level %d closed with unsaved changes (they are not in the tables)", session.level());
    HostServices::setShared(nullptr);
    return status;
}
