// Read first: the levels that teach something. Each one has a hand-drawn board
// whose pieces are all fixed (so the move the tutorial shows is really on the
// board when the level opens), a 5 x 5 window of it that the tutorial draws, the
// swap the finger shows, and the tutorial's steps.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "BoardLayout.h"
#include "LevelPlan.h"
#include "Rng.h"

namespace levelgen {

struct DemoCell {
    int column, row;
};  // tutorial board cell, both from 1, rows counted upward

struct TutorialStepSpec {
    enum class Show { PanelOnly, Board, BoardAfterSwap } show = Show::PanelOnly;
    std::string text;
    bool lightTargets = false;  // the text speaks of the targets: they stay undimmed
};

struct TutorialLevel {
    int level = 0;
    std::string note;
    // Top line first. '.' a fruit chosen to leave no ready-made line, 'a'..'e' fruits
    // of the level's colour slots, 'A'..'E' frosted fruits of those colours,
    // '*' plant, '@' sunflower, 'o' butterfly egg, '0' frosted egg, '#' hole.
    std::array<std::string, kBoardSize> design;
    // Optional lawn: 'g' marks a lawn cell (empty: no lawn).
    std::array<std::string, kBoardSize> lawn;
    int windowLeft = 1, windowBottom = 1;  // board cell shown in the tutorial's bottom-left cell
    DemoCell swapFrom{}, swapTo{};
    char expectedMarker = '-';  // '-' a plain line, 'H', 'V', 'X' or 'C'
    std::vector<int> colours;   // colours that drop; slot 'a' is the first
    std::array<int, 10> target{};
    int moves = 0;
    int butterflyWeight = 0;
    std::vector<TutorialStepSpec> steps;
};

const std::vector<TutorialLevel>& tutorialLevels();
const TutorialLevel* tutorialFor(int level);

// The level's fixed board, with its filler fruits drawn so that no line stands at
// the start and the shown swap makes exactly the line the tutorial talks about.
BoardLayout buildTutorialBoard(const TutorialLevel& t, Rng& rng);

// Board cell of a tutorial cell.
inline int boardX(const TutorialLevel& t, DemoCell c) { return t.windowLeft + c.column - 1; }
inline int boardY(const TutorialLevel& t, DemoCell c) { return t.windowBottom + c.row - 1; }

// The tutorial's texts for its 5 x 5 window: piece tokens and cell-background
// letters, bottom row first. `afterSwap` shows the window once the swap has resolved.
struct DemoWindow {
    std::string grid, box;
};
DemoWindow demoWindow(const TutorialLevel& t, const BoardLayout& board, bool afterSwap);

// The special a swap on the board leaves ('-' for none), or '?' when it makes no line.
char markerOfSwap(const BoardLayout& board, int fromX, int fromY, int toX, int toY);

// Spawn weights, targets and moves of a tutorial level.
ProbabilityRow tutorialProbabilityRow(const TutorialLevel& t);

}  // namespace levelgen
