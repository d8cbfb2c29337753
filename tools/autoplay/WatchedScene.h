// WatchedScene: the board's screen as the bot sees it, a pass-through to the game scene.
//
// Read first: the bot puts this between the board and its game scene for one play. Every
// call the board makes goes on to the game scene unchanged, and it answers with the game
// scene's answers, so the play is the game's own; on the way the bot counts the target
// pieces the board reports, which is what its greedy policy needs to know what is still
// open. It is taken out again (the board points at the game scene) when the play ends.
#pragma once

#include "PlayOutcome.h"
#include "board/BoardScene.h"

namespace autoplay {

class WatchedScene : public BoardScene {
public:
    WatchedScene(BoardScene& real, TargetCounts* counts) : _real(real), _counts(counts) {}

    float getTopBarHeight() const override { return _real.getTopBarHeight(); }
    float getBottomBarHeight() const override { return _real.getBottomBarHeight(); }
    float getScoreBarHeight() const override { return _real.getScoreBarHeight(); }
    void Move() override {
        ++moves;
        _real.Move();
    }
    void AddNum(TargetFruitType kind, FruitSprite* piece, int count) override {
        const int i = static_cast<int>(kind) - board::kTargetKindFirst;
        if (i >= 0 && i < board::kTargetKinds) _counts->collected[i] += count;
        _real.AddNum(kind, piece, count);
    }
    void updateStrawMan() override { _real.updateStrawMan(); }
    void resetStrawMan() override { _real.resetStrawMan(); }
    void updatePropCnt() override { _real.updatePropCnt(); }
    void collectGold(FruitSprite* piece) override { _real.collectGold(piece); }
    void updateScoreProgress2() override { _real.updateScoreProgress2(); }
    void gameWin() override {
        wonByScene = true;
        _real.gameWin();
    }
    bool hasFlyingTarget() const override { return _real.hasFlyingTarget(); }
    bool IsGameOver() override { return _real.IsGameOver(); }
    bool isCheckStalemate() const override { return _real.isCheckStalemate(); }
    int getMovesLeft() const override { return _real.getMovesLeft(); }
    bool getBonusStarted() const override { return _real.getBonusStarted(); }
    void setBonusStarted(bool started) override { _real.setBonusStarted(started); }

    int moves = 0;            // moves the board spent (swaps and bonus moves)
    bool wonByScene = false;  // the board finished the win (the coins are in)

private:
    BoardScene& _real;
    TargetCounts* _counts;
};

}  // namespace autoplay
