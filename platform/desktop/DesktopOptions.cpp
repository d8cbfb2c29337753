// Read first: command-line parsing with CLI11 (see DesktopOptions.h). One option
// table feeds --help and the manual page.
#include "DesktopOptions.h"

#include <CLI/CLI.hpp>

#include "ManPage.h"
#include "platform/boot/AssetRoot.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace desktop {

namespace {
// The function-local static is built on first use. Until parseDesktopOptions succeeds it holds the
// struct's defaults, and a failed parse leaves it as it was.
DesktopOptions& current() {
    static DesktopOptions options;
    return options;
}

// The largest window a real screen holds: an 8K screen either way round.
constexpr int kMinSide = 64, kMaxSide = 7680;
// The side limit alone would let 7680x7680 through, which is 58,982,400 pixels; this cap of
// 33,177,600 refuses it while both 7680x4320 and 4320x7680 pass.
constexpr long kMaxPixels = 7680L * 4320L;
constexpr const char* kSummary = "Frostfruit, a winter match-3 puzzle game";

// "" when the text is a size within the limits, otherwise what is wrong with it.
std::string parseSize(const std::string& text, int* w, int* h) {
    // The results go to w and h only after every check has passed, so a refused size leaves the
    // caller's values alone.
    int a = 0, b = 0;
    char x = 0, extra = 0;
    // Exactly three conversions means number, letter, number and nothing after them. "480x800"
    // gives 3; "480x" gives 2, and "480x800p" gives 4 because extra catches the trailing letter. A
    // minus sign gets past here and is stopped by the range check.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
        return "--window-size wants WxH, e.g. 480x800";
    if (a < kMinSide || b < kMinSide || a > kMaxSide || b > kMaxSide)
        return "--window-size " + text + " is out of range: width and height must each be " + std::to_string(kMinSide) +
               " to " + std::to_string(kMaxSide) + " pixels";
    // The side check has to come first: it bounds the product, so the multiplication cannot
    // overflow.
    if (static_cast<long>(a) * b > kMaxPixels)
        return "--window-size " + text + " is larger than an 8K screen (7680x4320 pixels in all)";
    *w = a;
    *h = b;
    return "";
}

// The option table --help prints and the manual page is written from.
void addOptions(CLI::App& app, DesktopOptions& o, std::string& windowSize, std::string& store) {
    // CLI11 binds each option to the variable passed here and writes to it during parse, so o,
    // windowSize and store must outlive the parsing of app.
    app.set_version_flag("--version", "frostfruit " FF_VERSION, "Print the version and exit");
    app.add_flag("--headless", o.headless, "Run without a window (for screenshots and checks)");
    // The empty description keeps the range out of the help text; the check still applies, and a
    // value outside it ends as a parse error with status 2.
    app.add_option("--frames", o.frames, "Number of 1/60 s steps to run (windowed: then quit)")
        ->type_name("N")
        ->check(CLI::Range(1, 10000000).description(""));
    app.add_option("--screenshot", o.screenshot, "Headless: write the last frame to this PNG file")->type_name("FILE");
    app.add_option("--data-dir", o.dataDir, "Folder for the saved progress (default: the user's data folder)")
        ->type_name("DIR");
    // This is taken as plain text because parseSize does the checking after the parse, with its
    // own messages.
    app.add_option("--window-size", windowSize,
                   "Window size in pixels, WxH: each side 64 to 7680, at most 7680x4320 in all (an 8K screen) "
                   "(default: the size of the last run, or a 3:5 window that fits the screen)")
        ->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Fill the screen (F11 or Alt+Enter switches while playing)");
    app.add_option("--renderer", o.renderer,
                   "How the window draws: gl, software (SDL's), or auto (software where the only OpenGL is a "
                   "software one)")
        ->type_name("auto|gl|software")
        ->check(CLI::IsMember({"auto", "gl", "software"}).description(""));
    app.add_option("--assets", o.assetsDir, "Folder holding assets/ and content/ (default: found next to the program)")
        ->type_name("DIR");
    app.add_option("--seed", o.seed, "Seed of the random draws")->type_name("S");
    // The range starts at 1, so a startLevel of 0 can only mean that the option was not given.
    app.add_option("--level", o.startLevel, "Start straight into this level (1 to 230)")
        ->type_name("N")
        ->check(CLI::Range(1, 230).description(""));
    app.add_option("--replay", o.replayFile,
                   "Play back a stored play (JSON); headless: runs to its end, then --frames more")
        ->type_name("FILE");
    // The membership check leaves three possible values after a good parse: empty when the option
    // is absent, "approve" or "decline".
    app.add_option("--store", store,
                   "For testing only: simulate a store that approves or declines every purchase. Without it the "
                   "desktop has no store: the coin shop says so and no coins are bought")
        ->type_name("approve|decline")
        ->check(CLI::IsMember({"approve", "decline"}).description(""));
}

}  // namespace

// The options and strings here are throwaway targets: nothing is parsed, and the table is built
// only so that renderManPage can read the option descriptions from app. A new entry in addOptions
// therefore reaches the page without a change here.
std::string desktopManPage() {
    DesktopOptions o;
    std::string windowSize, store;
    CLI::App app{kSummary};
    addOptions(app, o, windowSize, store);
    cli::ManPageText text;
    text.name = "frostfruit";
    text.summary = "a winter match-3 puzzle game";
    text.version = "frostfruit " FF_VERSION;
    text.date = FF_RELEASE_DATE;
    text.description = {
        "Frostfruit is a match-3 puzzle game with a winter-holiday theme. Swap two neighbouring pieces on an "
        "8 by 8 board to line up three or more of a kind; meet each level's targets within its moves. Lines of "
        "four and five leave special pieces that blast rows, columns or a whole colour. There are 230 levels on "
        "a scrolling map, lives that come back with time, and coins won in play that buy boosters.",
        "Play with the mouse: press on a piece and drag it onto its neighbour. Esc or Backspace goes back "
        "(closes the topmost dialog, pauses a level). F11 or Alt+Enter switches between a window and the full "
        "screen; the window's size and the full-screen choice are kept for the next start.",
        "The desktop has no coin store: tapping a pack in the coin shop says so and buys nothing."};
    text.sections = {
        {"FILES",
         "~/.local/share/frostfruit/\tThe player's progress (profile, settings, analytics events) and the window "
         "size of the last run; $XDG_DATA_HOME/frostfruit/ when XDG_DATA_HOME is set, or the folder named by "
         "--data-dir.\n"
         "/usr/share/games/frostfruit/\tThe game's pictures, sounds and level tables, found next to the program "
         "(an install under another prefix has them in its own share/games/frostfruit/)."},
        {"ENVIRONMENT", "XDG_DATA_HOME\tWhere the player's data folder is made (default ~/.local/share).\n"
                        "HOME\tThe user's home folder."},
        {"EXIT STATUS", "0\tThe game ended normally, or --help or --version was asked for.\n"
                        "1\tThe window could not be opened, a screenshot could not be written, or a replay did not "
                        "meet its checks.\n"
                        "2\tThe command line was wrong; the usage is printed."},
        {"SEE ALSO", "frostfruit-autoplay(6), the designers' level bot (package frostfruit-tools)."}};
    return cli::renderManPage(app, text);
}

// Everything is gathered in the local o and copied out only at the end, so each early return
// leaves both *out and the shared options untouched.
int parseDesktopOptions(int argc, char** argv, DesktopOptions* out) {
    DesktopOptions o;
    std::string windowSize, store;
    bool manPage = false;
    CLI::App app{kSummary};
    addOptions(app, o, windowSize, store);
    // Used by the build to write the manual page; not shown in --help.
    app.add_flag("--manpage", manPage, "Print the manual page")->group("");
    try {
        // CLI11 reports help and version requests by throwing. Both exception types derive from
        // ParseError, so their handlers must stand before the general one, or --help would end
        // with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "frostfruit: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    // This comes before the checks below, so the page prints even when another option's value
    // would be refused by them.
    if (manPage) {
        std::cout << desktopManPage();
        return 0;
    }
    // Without the option both sides stay 0, which stands for a size chosen later.
    if (!windowSize.empty()) {
        const std::string wrong = parseSize(windowSize, &o.windowWidth, &o.windowHeight);
        if (!wrong.empty()) {
            std::cerr << "frostfruit: " << wrong << "\n\n" << app.help();
            return 2;
        }
    }
    // The folder is tested while still reading the command line, so a wrong one ends with status 2
    // and the reason, before an engine is started on it.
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
    // The values alone cannot tell a default from the same number typed by the player: "--frames
    // 60" equals the default of 60, and "--seed 0" equals the default of 0. The option's count
    // can.
    o.seedGiven = app.get_option("--seed")->count() > 0;
    o.framesGiven = app.get_option("--frames")->count() > 0;
    using Store = DesktopOptions::Store;
    o.store = store == "approve" ? Store::Approve : store == "decline" ? Store::Decline : Store::None;
    // This publishes the finished options for desktopOptions(), so it must stay after the last
    // check and after the derived fields are set. main changes its own copy later, and that change
    // does not show here.
    current() = o;
    *out = o;
    return -1;
}

const DesktopOptions& desktopOptions() { return current(); }

}  // namespace desktop
