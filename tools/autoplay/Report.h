// Report: what the bot's plays of a level add up to, and the report files.
//
// Read first: every play comes back as a PlayRecord; summarise() turns a level's plays
// into one LevelReport row: win rate with its 95 % Wilson interval, mean moves left at a
// win, mean stars at a win, the moves within which the best 5 % of plays won, mean
// reshuffles per play, plays that never ended, and the seconds spent. A level is off the
// curve when its win rate breaks the hard bounds (below 90 % on the first ten levels,
// outside 25-75 % later, below 5 % anywhere) or its interval misses the designed win rate
// by more than 10 points. report.csv opens with the run's stamp and state as "# key:
// value" lines (Stamp.h; state: complete, or partial with the levels done) and then holds
// one row a level of results only, so two runs of one command diff clean; timings.csv
// holds the seconds and plays per second of each level. needs.csv (measure runs) holds,
// for every move count m up to kNeedColumns, how many plays had met every target within
// m moves. Every file is written to a temporary name and renamed into place, so a reader
// (or a run killed mid-write) never sees half a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Stamp.h"

namespace autoplay {

struct PlayRecord {
    int level = 0;
    int index = 0;
    long seed = 0;
    bool ended = false, won = false;
    int movesGiven = 0, movesUsed = 0, movesLeft = 0, stars = 0, reshuffles = 0;
    int64_t frames = 0;
};

struct LevelReport {
    int level = 0;
    int plays = 0, wins = 0, hung = 0;
    double winRate = 0, winLow = 0, winHigh = 0;
    double designed = 0;
    bool offCurve = false;
    int moves = 0;              // the moves the plays started with
    double movesLeftAtWin = 0;  // mean over wins
    double stars = 0;           // mean over wins
    int best5Moves = -1;        // moves within which the best 5 % of plays won; -1: fewer won
    double reshuffles = 0;      // mean per play
    double seconds = 0;
    double playsPerSecond = 0;
};

constexpr int kNeedColumns = 80;

struct NeedRow {
    int level = 0;
    int plays = 0;
    std::vector<int> metWithin;  // [m-1]: plays that met every target within m moves, m = 1..kNeedColumns
};

// The 95 % Wilson score interval of k successes in n trials.
void wilson(int k, int n, double* low, double* high);

LevelReport summarise(int level, const std::vector<PlayRecord>& plays, double seconds);
NeedRow needRow(int level, const std::vector<PlayRecord>& plays);
// Why the level is off the curve ("" when it is on it).
std::string offCurveReason(const LevelReport& r);

// A report file: the stamp, whether every level of the run is in it, and the rows.
struct ReportFile {
    RunStamp stamp;
    bool complete = false;
    int levelsAsked = 0;  // the levels of the run (of its shard)
    std::string stopped;  // why a partial run ended early ("interrupted", ...), "" otherwise
    std::vector<LevelReport> rows;
};

std::string reportHeader();
std::string reportLine(const LevelReport& r);
bool parseReportLine(const std::string& line, LevelReport* r);
// "complete, 230 levels" or "partial, 12 of 230 levels (interrupted)".
std::string stateText(const ReportFile& report);
bool writeReport(const std::string& path, const ReportFile& report, std::string* error);
bool readReport(const std::string& path, ReportFile* report, std::string* error);
// timings.csv: level, plays, seconds, plays per second.
bool writeTimings(const std::string& path, const std::vector<LevelReport>& rows, std::string* error);
bool readTimings(const std::string& path, std::vector<LevelReport>* rows, std::string* error);
// Writes text to path through path + ".part" and a rename.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string* error);

bool writeNeeds(const std::string& path, const std::vector<NeedRow>& rows, std::string* error);
bool readNeeds(const std::string& path, std::vector<NeedRow>* rows, std::string* error);

// Parses "1-230", "5", "1-10,40,200-230" (ascending, no repeats kept). False on bad text.
bool parseLevels(const std::string& text, std::vector<int>* levels);
// Parses "I/N" with 1 <= I <= N.
bool parseShard(const std::string& text, int* index, int* count);
// The levels of shard I/N: every N-th level of the list, starting at its I-th.
std::vector<int> shardLevels(const std::vector<int>& levels, int index, int count);

}  // namespace autoplay
