// Read first: the prose of the bot's manual page; the options come from the table.
#include "CommandLineManual.h"

#include "ManPage.h"

namespace autoplay {

// Fills a ManPageText with the fixed prose of the manual page and hands it to renderManPage
// together with the CLI11 app that holds the options. The prose restates what other code does,
// such as the merge command's switches, its refusals and the exit statuses, and nothing here
// checks it against that code. A change of behaviour there needs the matching sentence changed
// here.
std::string manualPage(const CLI::App& app) {
    cli::ManPageText text;
    text.name = "frostfruit-autoplay";
    text.summary = "plays Frostfruit levels with a bot and reports how hard they are";
    // The two strings are joined while compiling, which works only while FF_VERSION is itself a
    // quoted string.
    text.version = "frostfruit-autoplay " FF_VERSION;
    text.date = FF_RELEASE_DATE;
    text.synopsis = "[OPTIONS] | merge DIR... [--out DIR] [--allow-mixed] [--allow-missing]";
    // Neighbouring string pieces run together, so only a comma starts a new paragraph; there are
    // four. Each piece has to carry its own space at the break, or two words are glued.
    text.description = {
        "frostfruit-autoplay is the level designers' bot. It plays levels through the real game, with no window "
        "and no drawing, touching the board as a player does, many plays per process, and writes how hard each "
        "level is: one line a level while it runs (win rate with its 95 % interval, the designed win rate, plays "
        "per second, time left) and a progress line every few seconds. It first checks that the game's content "
        "is found (--assets DIR) and that every level of the list is in the tables, and refuses before any play "
        "when not.",
        "OUT/report.csv (results only, so two runs of one command diff clean), OUT/timings.csv and OUT/chart.png "
        "(win rate by level over the designed curve) are rewritten as each level finishes, through temporary "
        "files: Ctrl-C, a kill or a crash leaves every finished level. The report opens with '# key: value' lines "
        "that stamp it (version, build, policy, seed, plays, tables, levels, shard) and give its state: complete, "
        "or partial with the levels done. A run first takes away what an earlier run left in OUT.",
        "The greedy policy takes the swap whose own lines do most for the targets still open; random takes any "
        "legal swap. A play that never ends makes the exit status 1 and leaves its replay in OUT/replays/, which "
        "frostfruit --replay FILE plays back.",
        "A table can be spread over processes or machines: --shard I/N plays every N-th level of the list, and "
        "the merge command joins the shards' folders into one report. It refuses reports whose stamps differ in "
        "anything but the shard, and missing shards, levels or partial reports, unless --allow-mixed or "
        "--allow-missing is given."};
    // In the parallel example {} becomes 1 to 4, so the runs play shards 1/4 to 4/4 into shard-1
    // to shard-4, the folders the merge line then reads. Entries under FILES and EXIT STATUS are a
    // term, a tab and its text, one to a line. Status 1 has to match mergeReports, which returns
    // it for a refusal and a failed write.
    text.sections = {
        {"EXAMPLES", "frostfruit-autoplay --levels 1-230 --plays 200 --jobs 2 --seed 1 --policy greedy --out report\n"
                     "\n"
                     "parallel frostfruit-autoplay --levels 1-230 --plays 200 --shard {}/4 --out shard-{} --quiet "
                     "::: 1 2 3 4\n"
                     "\n"
                     "frostfruit-autoplay merge shard-1 shard-2 shard-3 shard-4 --out report"},
        {"FILES", "/usr/share/games/frostfruit/\tThe game's pictures and level tables, found next to the program."},
        {"EXIT STATUS", "0\tEvery play ended (or --help or --version was asked for).\n"
                        "1\tA play never ended (its replay is kept), a file could not be written, or a merge was "
                        "refused.\n"
                        "2\tThe command line was wrong, or a level or the content cannot be played; nothing was "
                        "played.\n"
                        "130\tInterrupted (Ctrl-C or SIGTERM); the report holds the finished levels, marked partial."},
        {"SEE ALSO", "frostfruit(6), parallel(1)."}};
    return cli::renderManPage(app, text);
}

}  // namespace autoplay
