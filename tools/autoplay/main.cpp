// Read first: the command line of frostfruit-autoplay, the level bot.
//   frostfruit-autoplay --levels 1-230 --plays N --jobs J --seed S --policy greedy|random --out DIR
//                       [--assets DIR] [--shard I/N] [--measure-moves M] [--replays] [--quiet]
//   frostfruit-autoplay merge DIR... [--out DIR] [--allow-mixed] [--allow-missing]
//   frostfruit-autoplay --version | --help
// Usage errors, and levels or content that cannot be played, exit with status 2 before any
// play; a play that never ends (or a file that cannot be written) makes the status 1;
// Ctrl-C makes it 130, with the finished levels in a report marked partial.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "CommandLineManual.h"
#include "Policy.h"
#include "Report.h"
#include "TableRun.h"
#include "data/GameConstants.h"

int main(int argc, char** argv) {
    CLI::App app{"frostfruit-autoplay: plays levels with a bot and reports how hard they are"};
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", "frostfruit-autoplay " FF_VERSION, "print the version and exit");
    bool manPage = false;
    // Used by the build to write the manual page from this table; not shown in --help.
    app.add_flag("--manpage", manPage, "print the manual page")->group("");

    std::string levels = "1-" + std::to_string(kLevelCount), policy = "greedy", shard;
    autoplay::RunOptions o;
    app.add_option("--levels", levels, "levels to play, e.g. 1-230 or 1-10,40")->capture_default_str();
    app.add_option("--plays", o.plays, "plays a level")->capture_default_str()->check(CLI::Range(1, 1000000));
    app.add_option("--jobs", o.jobs, "worker processes")->capture_default_str()->check(CLI::Range(1, 256));
    app.add_option("--seed", o.seed, "seed of the run")->capture_default_str();
    app.add_option("--policy", policy, "greedy or random")
        ->capture_default_str()
        ->check(CLI::IsMember({"greedy", "random"}));
    app.add_option("--out", o.out, "output folder")->capture_default_str();
    app.add_option("--assets", o.assetsDir,
                   "folder holding the game's assets/ and content/ (default: found next to the program)");
    app.add_option("--shard", shard, "I/N: play every N-th level of the list, starting at its I-th (1 <= I <= N)");
    app.add_option("--measure-moves", o.measureMoves,
                   "measure run: start every play with M moves and stop when the targets are met (writes needs.csv)")
        ->check(CLI::Range(1, autoplay::kNeedColumns));
    app.add_flag("--replays", o.keepReplays, "keep the best won play of every level in OUT/replays/");
    app.add_flag("--quiet", o.quiet, "no progress lines");

    CLI::App* merge = app.add_subcommand("merge", "join the reports of several output folders");
    std::vector<std::string> dirs;
    std::string mergeOut = "autoplay-merged";
    merge->add_option("dirs", dirs, "output folders of the shards")->required();
    merge->add_option("--out", mergeOut, "folder of the joined report")->capture_default_str();
    autoplay::MergeOptions mergeOptions;
    merge->add_flag("--allow-mixed", mergeOptions.allowMixed,
                    "join reports made by different policies, seeds, plays, builds or tables");
    merge->add_flag("--allow-missing", mergeOptions.allowMissing,
                    "join although shards or levels are missing or a report is partial");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return e.get_exit_code() == 0 ? 0 : (status == 0 ? 0 : 2);
    }
    if (manPage) {
        std::fputs(autoplay::manualPage(app).c_str(), stdout);
        return 0;
    }
    if (merge->parsed()) return autoplay::mergeReports(dirs, mergeOut, mergeOptions);

    if (!autoplay::parseLevels(levels, &o.levels)) {
        std::fprintf(stderr, "frostfruit-autoplay: bad --levels '%s' (e.g. 1-230 or 1-10,40)\n%s", levels.c_str(),
                     app.help().c_str());
        return 2;
    }
    o.levelsText = autoplay::levelsText(o.levels);
    if (!shard.empty()) {
        int i = 0, n = 0;
        if (!autoplay::parseShard(shard, &i, &n)) {
            std::fprintf(stderr, "frostfruit-autoplay: bad --shard '%s' (I/N with 1 <= I <= N)\n", shard.c_str());
            return 2;
        }
        o.levels = autoplay::shardLevels(o.levels, i, n);
        o.shard = std::to_string(i) + "/" + std::to_string(n);
        // A shard past the list's end writes an empty report, so merge sees every shard.
        if (o.levels.empty()) std::printf("shard %s holds no level\n", shard.c_str());
    }
    autoplay::parsePolicy(policy, &o.policy);
    return autoplay::runTable(o);
}
