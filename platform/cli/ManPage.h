// Read first: a manual page written from a CLI11 command line, so that `--help`
// and `man` read from one option table and never differ. Every option the
// table shows in `--help` (hidden ones, of the empty group, are left out) gets
// its names, its value and its description; subcommands get a section of their
// own. The prose around them (what the program is, files, environment, exit
// status) is the caller's. The output is roff for man(7), with every text
// escaped, so a description can hold any character.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

struct ManPageText {
    std::string name;                      // the program, e.g. "frostfruit"
    int section = 6;                       // 6: games
    std::string summary;                   // the NAME line after "name -"
    std::string version;                   // "frostfruit 1.0.0"
    std::string date;                      // "YYYY-MM-DD", fixed per release so the page is reproducible
    std::string synopsis;                  // what follows the name in SYNOPSIS ("" = "[OPTIONS]")
    std::vector<std::string> description;  // paragraphs
    // Further sections in order, e.g. {"FILES", "..."}; a paragraph per blank line.
    // A line "TERM\tTEXT" becomes a tagged paragraph.
    std::vector<std::pair<std::string, std::string>> sections;
};

// The page for app.
std::string renderManPage(const CLI::App& app, const ManPageText& text);

// Text as roff prints it literally: backslashes, leading dots and quotes, and
// the hyphens of option names (which must stay minus signs) are escaped.
std::string roffEscape(const std::string& text);

}  // namespace cli
