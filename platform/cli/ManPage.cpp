// Read first: writes roff from the CLI11 option table (see ManPage.h). The
// options are walked in the order --help prints them; an option's value is
// shown the way CLI11's own formatter shows it (its type name, or its option
// text, with the default after "=").
#include "ManPage.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <sstream>

namespace cli {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One paragraph: lines joined by spaces, each line escaped.
void paragraphs(std::ostringstream& out, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool open = false;
    while (std::getline(in, line)) {
        if (line.empty()) {
            open = false;
            continue;
        }
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            out << ".TP\n"
                << "\\fB" << roffEscape(line.substr(0, tab)) << "\\fR\n"
                << roffEscape(line.substr(tab + 1)) << "\n";
            open = true;
            continue;
        }
        if (!open) out << ".PP\n";
        out << roffEscape(line) << "\n";
        open = true;
    }
}

// The value part of an option, as CLI11's formatter writes it (" TYPE=default").
std::string valueOf(const CLI::Option* opt) {
    if (!opt->get_option_text().empty()) return opt->get_option_text();
    if (opt->get_type_size() == 0) return "";
    std::string v = opt->get_type_name();
    if (!opt->get_default_str().empty()) v += "=" + opt->get_default_str();
    if (opt->get_expected_max() == CLI::detail::expected_max_vector_size) v += " ...";
    return v;
}

void options(std::ostringstream& out, const CLI::App& app) {
    for (const CLI::Option* opt : app.get_options()) {
        if (opt->get_group().empty()) continue;  // hidden
        out << ".TP\n";
        if (opt->get_positional() && !opt->nonpositional()) {
            out << "\\fI" << roffEscape(opt->get_name(true, false)) << "\\fR\n";
        } else {
            std::string names = opt->get_name(false, true);  // "-h,--help"
            for (size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2))
                names.insert(at + 1, " ");
            out << "\\fB" << roffEscape(names) << "\\fR";
            const std::string value = valueOf(opt);
            if (!value.empty()) out << " \\fI" << roffEscape(value) << "\\fR";
            out << "\n";
        }
        out << roffEscape(opt->get_description().empty() ? "(no description)" : opt->get_description()) << "\n";
    }
}

}  // namespace

std::string roffEscape(const std::string& text) {
    std::string out;
    bool inOption = false;  // inside a word that starts with a hyphen
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool wordStart = i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '(' ||
                               text[i - 1] == '[' || text[i - 1] == '|' || text[i - 1] == '"' || text[i - 1] == ',';
        if (std::isspace(static_cast<unsigned char>(c))) inOption = false;
        if (c == '-' && wordStart) inOption = true;
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && inOption) {
            out += "\\-";
        } else if ((c == '.' || c == '\'') && (i == 0 || text[i - 1] == '\n')) {
            out += "\\&";
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

std::string renderManPage(const CLI::App& app, const ManPageText& text) {
    std::ostringstream out;
    out << ".\\\" Written from the program's own option table; do not edit by hand.\n";
    out << ".TH " << upper(text.name) << " " << text.section << " \"" << text.date << "\" \""
        << roffEscape(text.version) << "\" \"" << (text.section == 6 ? "Games" : "User Commands") << "\"\n";
    out << ".SH NAME\n" << roffEscape(text.name) << " \\- " << roffEscape(text.summary) << "\n";
    out << ".SH SYNOPSIS\n.B " << roffEscape(text.name) << "\n"
        << roffEscape(text.synopsis.empty() ? "[OPTIONS]" : text.synopsis) << "\n";
    out << ".SH DESCRIPTION\n";
    for (const std::string& p : text.description) paragraphs(out, p);
    out << ".SH OPTIONS\n";
    options(out, app);
    for (const CLI::App* sub : app.get_subcommands({})) {
        out << ".SH COMMAND: " << upper(roffEscape(sub->get_name())) << "\n";
        out << ".PP\n\\fB" << roffEscape(text.name + " " + sub->get_name())
            << "\\fR: " << roffEscape(sub->get_description()) << "\n";
        options(out, *sub);
    }
    for (const auto& [title, body] : text.sections) {
        out << ".SH " << upper(title) << "\n";
        paragraphs(out, body);
    }
    return out.str();
}

}  // namespace cli
