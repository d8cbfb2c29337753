// BoardHarness: a board of one level, written as text, played frame by frame.
//
// Read first: a BoardSpec holds the eight rows of a board (top row first, one token per
// cell, separated by spaces), the level's spawn weights and targets, the player's
// counts for that level and a seed. build() writes the level into small tables in a
// private folder (put ahead of the generated art on the asset search path), starts the
// engine through the bootstrap (platform/boot/Bootstrap.h) with a null renderer, an
// in-memory profile, a manual clock and a recording audio backend, and makes a GameLayer
// without a game scene on a fresh scene.
// The harness is the board's screen (BoardScene): it counts the board's reports (moves,
// chains, targets, coins) and otherwise answers as a bare screen.
//
// Cell tokens:
//   *          a random fruit (piece code 0) on a normal cell
//   R O Y G B V W K   a fruit of colour 0..7 (codes 301..308): red, orange, yellow,
//              green, blue, violet, white, black
//   FR, FO ...  a frosted fruit of that colour (codes 201..208)
//   P  S       a plant / a sunflower (codes 100 / 101); P2, S3 ... start at that level
//   E  e       a butterfly egg (310; E2, E3 give a later stage) / a frosted egg (210)
//   $          a gold coin (a random fruit turned into a coin after the build)
//   #          a hole (cell kind 0)         .   a gap (cell kind 2)
//   ~X         the token X on a lawn cell (cell kind 3), e.g. ~R or ~*
//   X!         the piece X is rotten, e.g. R!
//   -          no cell at all (cell kind 9)
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardScene.h"
#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Clock.h"
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "platform/boot/Bootstrap.h"
#include "support/TempDir.h"

namespace engine {
class Renderer;
class Scene;
class SettingsStore;
}  // namespace engine

struct BoardSpec {
    std::vector<std::string> rows;  // eight rows, top first
    int level = 1;
    std::array<int, 7> fruitWeights{{200, 200, 200, 200, 200, 0, 0}};
    int butterflyWeight = 0;
    std::array<int, 10> targets{};  // kinds 100..109
    int moves = 20;
    long seed = 1;
    // The player's record of this level.
    int loseCount = 0;
    int useCount = 0;
    int playTimes = 0;
    int unlockLevel = 1;
    int lives = 5;
    bool adFree = false;
    // The window in pixels; the design policy follows it as the app sets it.
    int frameWidth = 480;
    int frameHeight = 800;
};

// A target report heard by the listener.
struct TargetReport {
    int kind;
    int row, col;
    int count;
};

class BoardHarness : public BoardScene {
public:
    BoardHarness();
    ~BoardHarness() override;
    BoardHarness(const BoardHarness&) = delete;
    BoardHarness& operator=(const BoardHarness&) = delete;

    // Builds the board of the setup; the per-frame loop has not run yet.
    GameLayer* build(const BoardSpec& setup);
    GameLayer* board() const { return _board; }

    // Steps the director one frame at a time (1/60 s each, the clock follows).
    void step(int frames = 1);
    // Steps past the opening frames in which the board only counts.
    void skipOpening();
    // Steps until no piece moves, none is marked or busy, nothing is being removed and
    // no cell can still be fed; false when that takes more than maxFrames.
    bool stepUntilStill(int maxFrames = 3000);
    bool isStill() const;
    int frames() const { return _frames; }

    // Touches through the board's own handlers, at the centre of a cell.
    engine::Vec2 cellPoint(int row, int col) const;
    void touchDown(engine::Vec2 point, int id = 0);
    void touchMove(engine::Vec2 point, int id = 0);
    void touchUp(engine::Vec2 point, int id = 0);
    void tap(int row, int col);
    // Two taps that swap the pieces of two cells (a selection left over is dropped first).
    void swap(int row, int col, int row2, int col2);
    // A drag from the cell towards a neighbour (dRow, dCol), in a few moves.
    void drag(int row, int col, int dRow, int dCol);

    FruitSprite* at(int row, int col) const;
    // The board as text in the cell notation above (cell kinds and pieces), top row first;
    // "_" is an empty cell. Handy in assertion messages.
    std::string text() const;
    // The colour letter (or kind token) of a cell, "_" when empty.
    std::string token(int row, int col) const;

    engine::RecordingAudio& audio() { return *_boot.recordingAudio(); }
    int effectCount(const std::string& name) const;
    engine::ManualClock& clock() { return *_boot.manualClock(); }
    engine::Scene* scene() const { return _scene; }

    int movesSpent() const { return _moves; }
    int chainsFound() const { return _chains; }
    // Bought boosters the board had paid for, and snowman uses (the meter emptied).
    int boosterPays() const { return _boosterPays; }
    int strawManResets() const { return _strawManResets; }
    const std::vector<TargetReport>& targetReports() const { return _reports; }
    void clearReports();

    // BoardScene: the harness is the board's screen (no bars) and counts what it hears.
    void Move() override { ++_moves; }
    void updateStrawMan() override { ++_chains; }
    void resetStrawMan() override { ++_strawManResets; }
    void updatePropCnt() override { ++_boosterPays; }
    void AddNum(TargetFruitType kind, FruitSprite* piece, int count) override;
    // A coin that left the board for the counter, with its cell and delay index.
    struct CoinReport {
        int row, col, delayIndex;
    };
    void collectGold(FruitSprite* piece) override;
    const std::vector<CoinReport>& coinsCollected() const { return _coins; }

    // The colour of a letter (R = 0 ... K = 7), -1 for any other character.
    static int colourOfLetter(char c);
    static char letterOfColour(int colour);

private:
    void writeTables(const BoardSpec& setup);
    void writeFile(const std::string& rel, const std::string& bytes);
    void applyAfterBuild(const BoardSpec& setup);

    testsupport::TempDir _tmp;  // the private folder the level tables are written to
    std::string _dir;
    engine::Bootstrap _boot;
    engine::Scene* _scene = nullptr;
    GameLayer* _board = nullptr;
    int _frames = 0;
    int _moves = 0;
    int _chains = 0;
    int _boosterPays = 0;
    int _strawManResets = 0;
    std::vector<TargetReport> _reports;
    std::vector<CoinReport> _coins;
    engine::Touch _touch;
};
