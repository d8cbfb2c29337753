// Read first: the run's stamp (see Stamp.h).
#include "Stamp.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#ifndef FF_VERSION
// Used when the build does not define the version.
#define FF_VERSION "unknown"
#endif

namespace autoplay {

namespace {

// Accepts text only when all of it is one decimal number within low..high; "12x" fails because
// strtol stops at the x. *out is written on success only, so callers keep their old value.
bool wholeNumber(const std::string& text, long low, long high, long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an older error would look like
    // one here.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

}  // namespace

const std::string& programVersion() {
    static const std::string version = FF_VERSION;
    return version;
}

const std::string& programBuild() {
    // Runs once, at the first call, because it reads the whole executable; later calls return the
    // stored text. The value depends on the file's bytes alone, so copies of one binary give the
    // same build.
    static const std::string build = [] {
        std::ifstream in("/proc/self/exe", std::ios::binary);
        if (!in) return std::string("unknown");
        uint64_t h = 0xcbf29ce484222325ull;
        char buffer[1 << 16];
        // The last read usually comes up short and sets the fail state, yet its bytes count, hence
        // the gcount test. A file of 150000 bytes is hashed as 65536, 65536 and 18928.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            const std::streamsize n = in.gcount();
            // The cast matters: where char is signed, a byte of 0x80 or more would be widened as a
            // negative number and flip the upper bits of h.
            for (std::streamsize i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(buffer[i])) * 0x100000001b3ull;
            if (!in) break;
        }
        // Sixteen hex digits and the terminator.
        char text[17];
        std::snprintf(text, sizeof text, "%016" PRIx64, h);
        return std::string(text);
    }();
    return build;
}

// The keys are those that setStampField() reads back, so a new field belongs in both. An empty
// shard is written as "none", which turns into "" again on reading, and "mixed" appears only when
// it is set.
std::vector<std::pair<std::string, std::string>> stampFields(const RunStamp& s) {
    std::vector<std::pair<std::string, std::string>> fields = {{"version", s.version},
                                                               {"build", s.build},
                                                               {"policy", s.policy},
                                                               {"seed", std::to_string(s.seed)},
                                                               {"plays", std::to_string(s.plays)},
                                                               {"measure_moves", std::to_string(s.measureMoves)},
                                                               {"tables", s.tables},
                                                               {"levels", s.levels},
                                                               {"shard", s.shard.empty() ? "none" : s.shard}};
    if (!s.mixed.empty()) fields.emplace_back("mixed", s.mixed);
    return fields;
}

// False for an unknown key and also for a number that is malformed or out of range; the stamp is
// then left unchanged. A bad number falls through the remaining tests to the final else.
bool setStampField(RunStamp* s, const std::string& key, const std::string& value) {
    long n = 0;
    if (key == "version") s->version = value;
    else if (key == "build") s->build = value;
    else if (key == "policy") s->policy = value;
    else if (key == "tables") s->tables = value;
    else if (key == "levels") s->levels = value;
    else if (key == "shard") s->shard = value == "none" ? "" : value;
    else if (key == "mixed") s->mixed = value;
    else if (key == "seed" && wholeNumber(value, -2147483647L - 1, 2147483647L, &n)) s->seed = n;
    else if (key == "plays" && wholeNumber(value, 0, 100000000L, &n)) s->plays = static_cast<int>(n);
    else if (key == "measure_moves" && wholeNumber(value, 0, 1000, &n)) s->measureMoves = static_cast<int>(n);
    else return false;
    return true;
}

std::string stampLine(const RunStamp& s) {
    std::string line =
        s.policy + " bot, seed " + std::to_string(s.seed) + ", " + std::to_string(s.plays) + " plays a level";
    if (s.measureMoves > 0) line += ", measure run with " + std::to_string(s.measureMoves) + " moves";
    line += ", levels " + s.levels;
    if (!s.shard.empty()) line += " (shard " + s.shard + ")";
    if (!s.mixed.empty()) line += "; MIXED " + s.mixed;
    // Shows 12 of the build's 16 digits to keep the line short; comparisons use the whole value
    // from stampFields().
    line += "; frostfruit-autoplay " + s.version + " build " + s.build.substr(0, 12) + ", tables " + s.tables;
    return line;
}

// Names the fields that keep two reports from counting as one run's. The shard is left out of the
// comparison, so two shards of the same run give an empty list.
std::vector<std::string> stampDifferences(const RunStamp& a, const RunStamp& b) {
    std::vector<std::string> keys;
    RunStamp x = a, y = b;
    x.shard = y.shard = "";
    // Emptied in both, so that the two field lists have the same length and the loop below can
    // compare them by position.
    x.mixed = y.mixed = "";
    const auto fa = stampFields(x), fb = stampFields(y);
    for (size_t i = 0; i < fa.size(); ++i)
        if (fa[i].second != fb[i].second) keys.push_back(fa[i].first);
    // Reported as soon as either stamp is mixed, even when both hold the same text.
    if (a.mixed != b.mixed || !a.mixed.empty()) keys.push_back("mixed");
    return keys;
}

// Joins neighbouring levels into ranges: 1, 2, 3, 5, 8, 9 gives "1-3,5,8-9", the form that
// parseLevels() takes. The list has to be ascending for the ranges to form, and an empty list
// gives "".
std::string levelsText(const std::vector<int>& levels) {
    std::string out;
    for (size_t i = 0; i < levels.size();) {
        size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        if (!out.empty()) out += ",";
        out += std::to_string(levels[i]);
        if (j > i) out += "-" + std::to_string(levels[j]);
        // Continues after the last level of the range, so each level is written once.
        i = j + 1;
    }
    return out;
}

}  // namespace autoplay
