// Read first: a small stand-in for play, used to measure how much a level asks.
// A greedy player (it takes the swap that does most for the target now, without
// looking further) plays plain 8 x 8 boards under simplified rules: lines of three
// or more, straight falls, refills from the top, plants hit by matches beside
// them, eggs that grow in lines; no specials. `levelgen --measure` prints what it
// gathers; the per-move figures in LevelPlan.cpp come from these runs.
#pragma once
#include <string>

namespace levelgen {

struct Measurements {
    double fruitPerMove[3];       // one chosen colour, for 5, 6 and 7 colours
    double movesPerPlant[3];      // a row of six plants on the bottom row, median game
    double movesPerButterfly[3];  // eggs at 28% of the new pieces
};

Measurements measurePlay(int games);
std::string describe(const Measurements& m);

}  // namespace levelgen
