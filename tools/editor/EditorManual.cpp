// Read first: the prose of the editor's manual page; the options come from the table.
#include "EditorManual.h"

#include "ManPage.h"

namespace editor {

// Fills a ManPageText with fixed prose and has cli::renderManPage join it with the option table
// held by the app. Options therefore need no text here, but the facts in the prose, such as the
// 200 plays, the table file names and the exit statuses, are plain literals that must be changed
// by hand along with the editor.
std::string manualPage(const CLI::App& app) {
    cli::ManPageText text;
    text.name = "frostfruit-editor";
    text.summary = "makes and changes Frostfruit levels";
    // Joined by literal concatenation, so FF_VERSION must be defined as a quoted string or this
    // does not compile.
    text.version = "frostfruit-editor " FF_VERSION;
    text.date = FF_RELEASE_DATE;
    // A comma ends an entry, while neighbouring literals without one run together. That is why the
    // broken lines end in a space, and why a dropped comma would silently merge two of the three
    // entries.
    text.description = {
        "frostfruit-editor is the level designers' editor. It draws a level's board with the game's own pictures "
        "in a window; a brush row paints cells (normal, hole, gap, lawn) and starting pieces (random or fixed "
        "fruit, frosted fruit, plants, sunflowers, butterfly eggs, frosted eggs) with the mouse, and a panel sets "
        "the spawn weights, the targets and the moves. Undo and redo walk the level's history.",
        "Play starts the edited level at once with the game's own screen, on a profile kept in memory; every way "
        "out of the level comes back to the editor. Measure plays the edited level with the greedy bot in a child "
        "process (200 plays, the seeds of frostfruit-autoplay --seed 1) and shows the win rate with its 95 % "
        "interval against the designed rate.",
        "Save writes the level's rows into CSV/level.csv, CSV/levelfruit.csv and CSV/probability.csv of the "
        "content folder in place: every other row stays byte for byte, and each file is replaced through a "
        "temporary file. A level the game would refuse to play is not saved, and the reason is shown. The level "
        "after the last one is a new level, appended to the three tables when it is saved."};
    // Each pair is a heading and its body. In FILES and EXIT STATUS a tab parts the term from its
    // explanation, and a newline starts the next status.
    text.sections = {
        {"EXAMPLES", "frostfruit-editor --level 12\n"
                     "\n"
                     "frostfruit-editor --level 231 --content ~/frostfruit/content"},
        {"FILES", "/usr/share/games/frostfruit/\tThe game's pictures and tables, found next to the program; its "
                  "content/ folder is edited unless --content names another (an installed one is read-only: "
                  "edit a copy)."},
        {"EXIT STATUS", "0\tThe window was closed (or --help or --version was asked for).\n"
                        "1\tThe tables or the window could not be opened.\n"
                        "2\tThe command line was wrong, or the level is neither in the tables nor the next one."},
        {"SEE ALSO", "frostfruit(6), frostfruit-autoplay(6)."}};
    return cli::renderManPage(app, text);
}

}  // namespace editor
