// Stamp: what made a report: the program's version and build, the policy, seed, plays,
// the measure-run moves, a fingerprint of the tables, the run's levels and its shard.
//
// Read first: every report.csv starts with its stamp as "# key: value" lines, and the
// same text is drawn under the chart and kept in every replay. `merge` compares stamps
// field by field: shards of one table come from one command line run with --shard 1/N to
// N/N by one build on one set of tables, so their stamps differ in the shard alone. The
// build is a fingerprint of the program file itself: two hosts agree when they run the
// same copied program, not merely the same source.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Policy.h"

namespace autoplay {

struct RunStamp {
    std::string version;  // of the program
    std::string build;    // fingerprint of the program file
    std::string policy;
    long seed = 0;
    int plays = 0;
    int measureMoves = 0;
    std::string tables;  // tables::TableText fingerprint
    std::string levels;  // the whole list of the command line ("1-230"), before the shard
    std::string shard;   // "I/N", "" when the run is not a shard
    // A merge of reports made differently: what differed, with each value ("" otherwise).
    std::string mixed;
};

// This program's version and build.
const std::string& programVersion();
const std::string& programBuild();

// The fields in file order, as key and text.
std::vector<std::pair<std::string, std::string>> stampFields(const RunStamp& s);
// Sets a field from its file text; false for an unknown key or a bad value.
bool setStampField(RunStamp* s, const std::string& key, const std::string& value);
// One line for the chart and the console.
std::string stampLine(const RunStamp& s);
// Keys whose values differ, the shard left out.
std::vector<std::string> stampDifferences(const RunStamp& a, const RunStamp& b);

// "1-10,40,200-230" from ascending levels.
std::string levelsText(const std::vector<int>& levels);

}  // namespace autoplay
