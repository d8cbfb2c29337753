// BoardScene: everything a board asks of, and tells, the screen it is played in.
//
// Read first: a board (GameLayer) knows its screen only through this class. The game scene
// implements it for play; tests and the level bot implement it to follow or to drive a
// board of their own. Every method has a default that stands for a bare screen: no bars,
// no moves to count, no targets, a level that never ends. A board made without a screen
// uses those defaults (BoardScene::bare()).
//
// When the board calls in:
//   layout      getTopBarHeight / getBottomBarHeight / getScoreBarHeight, once, at creation;
//   a move      Move(): an accepted swap, and every move spent in bonus time;
//   a chain     updateStrawMan(): the match scan found a chain of three or more (the
//               snowman meter); resetStrawMan(): the snowman booster has acted;
//   a booster   updatePropCnt(): a bought booster acted, the dragged button pays for it;
//   a target    AddNum(kind, piece, count): a removed piece counts toward target `kind`
//               (only kinds the level asks for). A piece taken by a booster carries
//               getisSkillRemove(): it advances its icon but never the score bar;
//   settling    hasFlyingTarget(): the board waits while a piece still flies to its icon;
//               then IsGameOver(): the end-of-level decision, asked every frame the board
//               is at rest; isCheckStalemate(): only when true may the board reshuffle;
//   bonus time  getMovesLeft(), getBonusStarted() / setBonusStarted(): the board spends up
//               to three moves a pass (Move() and updateScoreProgress2() for each);
//   coins       collectGold(piece): a coin left the board (flies to the counter);
//               gameWin(): the final coin collection is done.
// The board never includes a screen's header, and a screen keeps no board state here.
#pragma once

#include <cstdint>

class FruitSprite;

// What a level asks the player to collect. Minus 100 it is the kind index 0..9, used for
// pictures and profile keys.
enum TargetFruitType : int32_t {
    TARGET_COLOUR_0 = 100,  // plain fruit of picture index 0 ... 6 are 100 ... 106
    TARGET_COLOUR_6 = 106,
    TARGET_BUTTERFLY = 107,  // a grown butterfly egg
    TARGET_PLANT = 108,      // a plant at level 3
    TARGET_SUNFLOWER = 109,  // a sunflower at level 3
};

namespace board {
constexpr int kTargetKindFirst = 100;
constexpr int kTargetKinds = 10;
}  // namespace board

class BoardScene {
public:
    virtual ~BoardScene() = default;

    // The screen a board uses when it is made without one.
    static BoardScene& bare();

    // ---- layout -------------------------------------------------------------------------
    virtual float getTopBarHeight() const { return 0; }
    virtual float getBottomBarHeight() const { return 0; }
    virtual float getScoreBarHeight() const { return 0; }

    // ---- reports ------------------------------------------------------------------------
    virtual void Move() {}
    virtual void AddNum(TargetFruitType kind, FruitSprite* piece, int count) {}
    virtual void updateStrawMan() {}
    virtual void resetStrawMan() {}
    // A bought booster has acted (GameLayer::usePropItem): the booster being dragged pays.
    virtual void updatePropCnt() {}
    virtual void collectGold(FruitSprite* piece) {}
    virtual void updateScoreProgress2() {}
    virtual void gameWin() {}

    // ---- questions ----------------------------------------------------------------------
    virtual bool hasFlyingTarget() const { return false; }
    virtual bool IsGameOver() { return false; }
    virtual bool isCheckStalemate() const { return true; }
    virtual int getMovesLeft() const { return 0; }
    virtual bool getBonusStarted() const { return false; }
    virtual void setBonusStarted(bool started) {}
};
