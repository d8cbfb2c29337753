// The manual page writer: text reaches roff literally (a leading dot or quote, a
// backslash, the hyphens of option names), and a page lists every option --help
// lists, with its value, and no hidden one.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <string>

#include "ManPage.h"

namespace {

// Two checks of the page writer, made in memory with no roff program involved. The first compares
// a table of plain texts with what roffEscape returns. The second describes a small CLI11 app and
// some page texts, renders both to one string and searches it for exact fragments, then walks it
// line by line to see which requests begin with a dot.
struct EscapeCase {
    const char* text;
    const char* roff;
};

TEST(CliManPage, TextIsEscapedForRoff) {
    // The expected strings are C++ literals, so "\\&." is backslash, ampersand, dot: roff's
    // zero-width character, which stops a leading dot from starting a request. The last row needs
    // it after a newline too, since roff looks at the start of each line.
    const EscapeCase cases[] = {
        {"plain words", "plain words"},
        {".TH at the start", "\\&.TH at the start"},
        {"'quote at the start", "\\&'quote at the start"},
        {"a\\b", "a\\eb"},
        {"--data-dir DIR", "\\-\\-data\\-dir DIR"},
        {"see -h,--help", "see \\-h,\\-\\-help"},
        {"(--level N)", "(\\-\\-level N)"},
        {"match-3 and 8-by-8 keep their hyphens", "match-3 and 8-by-8 keep their hyphens"},
        {"a line.\n.next line", "a line.\n\\&.next line"},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(cli::roffEscape(c.text), c.roff) << c.text;
}

TEST(CliManPage, APageHoldsEveryShownOptionAndNoHiddenOne) {
    CLI::App app{"a test program"};
    std::string dir, mode = "fast";
    bool quiet = false, secret = false;
    int count = 3;
    app.add_option("--data-dir", dir, "Folder .of the data")->type_name("DIR");
    // The default is captured at this call, so mode must already hold "fast"; the page then shows
    // TEXT=fast. count holds 3 but is not captured, so its entry is INT alone.
    app.add_option("--mode", mode, "How it runs")->capture_default_str();
    app.add_option("--count", count, "How many");
    app.add_flag("--quiet", quiet, "No progress lines");
    // An empty group name is how CLI11 hides an option from --help.
    app.add_flag("--manpage", secret, "hidden")->group("");
    CLI::App* merge = app.add_subcommand("merge", "join reports");
    std::vector<std::string> dirs;
    merge->add_option("dirs", dirs, "folders")->required();

    cli::ManPageText text;
    text.name = "tester";
    text.summary = "tests pages";
    text.version = "tester 1.2.3";
    text.date = "2026-12-25";
    text.description = {"First paragraph.", "Second paragraph."};
    // The tab splits a term from its description, which becomes a .TP entry. The blank line ends
    // it, and a paragraph without a tab becomes .PP text.
    text.sections = {{"Files", "/tmp/x\tA file.\n\nA plain paragraph."}};
    const std::string page = cli::renderManPage(app, text);

    EXPECT_NE(page.find(".TH TESTER 6 \"2026-12-25\" \"tester 1.2.3\" \"Games\"\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".SH NAME\ntester \\- tests pages\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\\fB\\-h, \\-\\-help\\fR"), std::string::npos) << page;
    // The dot inside the help text stays bare, because it does not begin a line.
    EXPECT_NE(page.find("\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR\nFolder .of the data\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\\fB\\-\\-mode\\fR \\fITEXT=fast\\fR"), std::string::npos) << page;
    EXPECT_NE(page.find("\\fB\\-\\-count\\fR \\fIINT\\fR"), std::string::npos) << page;
    EXPECT_NE(page.find("\\fB\\-\\-quiet\\fR\nNo progress lines"), std::string::npos) << page;
    EXPECT_EQ(page.find("manpage"), std::string::npos) << "a hidden option stays out";
    EXPECT_NE(page.find(".SH COMMAND: MERGE"), std::string::npos) << page;
    EXPECT_NE(page.find("\\fIdirs\\fR\nfolders"), std::string::npos) << page;
    EXPECT_NE(page.find(".SH FILES\n.TP\n\\fB/tmp/x\\fR\nA file.\n.PP\nA plain paragraph.\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find(".PP\nFirst paragraph.\n.PP\nSecond paragraph.\n"), std::string::npos) << page;
    // Every line a roff request or text that cannot be read as one by accident.
    size_t start = 0;
    while (start < page.size()) {
        const size_t end = page.find('\n', start);
        const std::string line = page.substr(start, end - start);
        // Escaped text begins with a backslash and passes by; a line that still begins with a dot
        // must be one of the requests listed here.
        if (!line.empty() && line[0] == '.') {
            EXPECT_TRUE(line.rfind(".TH ", 0) == 0 || line.rfind(".SH ", 0) == 0 || line == ".TP" || line == ".PP" ||
                        line.rfind(".B ", 0) == 0 || line.rfind(".\\\"", 0) == 0)
                << line;
        }
        start = end + 1;
    }
}

}  // namespace
