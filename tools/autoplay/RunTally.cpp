// Read first: the parent's tally of a run (see RunTally.h).
#include "RunTally.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace autoplay {

namespace {

// A progress line at least this often while plays go on.
constexpr double kProgressSeconds = 3;

}  // namespace

// Shared with RunWorkers.cpp, which times its tasks with it; only differences are meaningful.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string clockText(double seconds) {
    char text[32];
    // Rounds to the nearest second before the form is chosen: 3599.6 becomes 3600 and prints as
    // "1:00:00", while 75.2 prints as "1:15".
    const long s = static_cast<long>(seconds + 0.5);
    if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// Keeps references to the options and the output, so both must outlive the tally. _lastLine copies
// _start, which works because _start is declared first.
Tally::Tally(const RunOptions& o, RunOutput& output, int totalPlays)
    : _o(o), _output(output), _totalPlays(totalPlays), _start(now()), _lastLine(_start) {}

double Tally::elapsed() const { return now() - _start; }

// The first letter picks the kind of line. A line that does not parse in full changes nothing, so
// playsDone counts only plays that were stored.
void Tally::handle(const std::string& text) {
    const char* line = text.c_str();
    if (line[0] == 'P') {
        PlayRecord p;
        int ended = 0, won = 0;
        long long frames = 0;
        // The fields must stay in the order in which runTask() prints them. The flags and frames
        // go through plain int and long long because sscanf needs the exact types.
        if (std::sscanf(line, "P %d %d %ld %d %d %d %d %d %d %d %lld", &p.level, &p.index, &p.seed, &ended, &won,
                        &p.movesGiven, &p.movesUsed, &p.movesLeft, &p.stars, &p.reshuffles, &frames) == 11) {
            p.ended = ended;
            p.won = won;
            p.frames = frames;
            levels[p.level].plays.push_back(p);
            ++playsDone;
        }
    } else if (line[0] == 'H') {
        // Skips the "H " in front and keeps the rest as readable text.
        hung.push_back(text.substr(2));
    } else if (line[0] == 'F') {
        int level = 0, used = 0, index = 0;
        char path[1000];
        if (std::sscanf(line, "F %d %d %d %999s", &level, &used, &index, path) == 4) {
            LevelProgress& lp = levels[level];
            lp.chunkReplays.push_back(path);
            // On equal moves the lower play index wins, so the kept replay does not depend on
            // which task came back first: play 30 and play 7 both winning in 14 moves leaves play
            // 7.
            if (used < lp.bestMoves || (used == lp.bestMoves && index < lp.bestIndex)) {
                lp.bestMoves = used;
                lp.bestIndex = index;
                lp.bestPath = path;
            }
        }
    } else if (line[0] == 'T') {
        int level = 0;
        double s = 0;
        // Added up over the level's tasks, so with several workers this is playing time, which can
        // exceed the time that passed.
        if (std::sscanf(line, "T %d %lf", &level, &s) == 2) levels[level].seconds += s;
    }
}

void Tally::taskDone(int level) {
    LevelProgress& lp = levels[level];
    // tasksLeft must hold the level's number of tasks before the first one comes back; only the
    // call that brings it to zero goes on.
    if (--lp.tasksLeft > 0) return;
    // Tasks return in any order; sorting by index gives the summary the same input however the
    // plays were shared out.
    std::sort(lp.plays.begin(), lp.plays.end(),
              [](const PlayRecord& a, const PlayRecord& b) { return a.index < b.index; });
    const LevelReport r = summarise(level, lp.plays, lp.seconds);
    ++levelsDone;
    if (!lp.bestPath.empty()) {
        char name[64];
        // The winner loses its leading dot, for example /level-007.json, and so escapes the
        // removal of ".level-" files in RunOutput::finish().
        std::snprintf(name, sizeof name, "/level-%03d.json", level);
        std::rename(lp.bestPath.c_str(), (_output.replayDir() + name).c_str());
    }
    for (const std::string& p : lp.chunkReplays)
        if (p != lp.bestPath) std::remove(p.c_str());
    std::string error;
    // The first write error is kept and later ones are dropped; the run itself goes on.
    if (!_output.add(r, needRow(level, lp.plays), &error) && writeError.empty()) writeError = error;
    if (!_o.quiet) {
        std::printf("level %3d  %3d/%zu  won %5.1f %% [%5.1f, %5.1f]  designed %5.1f %%%s  %6.1f plays/s  %s left\n",
                    level, levelsDone, _o.levels.size(), 100 * r.winRate, 100 * r.winLow, 100 * r.winHigh,
                    100 * r.designed, r.offCurve ? " (off)" : "      ", rate(), clockText(secondsLeft()).c_str());
        std::fflush(stdout);
        _lastLine = now();
    }
    // The plays are needed no more once the report and the need row are made, and clear() alone
    // would keep their memory for the rest of the run.
    lp.plays.clear();
    lp.plays.shrink_to_fit();
}

void Tally::tick(const std::string& playing) {
    // Called after nearly every line, so it returns early; a level's line also resets _lastLine
    // and puts the next progress line off.
    if (_o.quiet || now() - _lastLine < kProgressSeconds) return;
    std::printf("  ... %d/%d plays, %d/%zu levels done, playing %s  %6.1f plays/s  %s left\n", playsDone, _totalPlays,
                levelsDone, _o.levels.size(), playing.c_str(), rate(), clockText(secondsLeft()).c_str());
    std::fflush(stdout);
    _lastLine = now();
}

}  // namespace autoplay
