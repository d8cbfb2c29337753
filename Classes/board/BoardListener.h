// BoardListener: an optional observer of what the board reports to the screen round it.
//
// Read first: the board tells the game scene about spent moves, chains found and target
// pieces removed. A listener hears the same reports; tools and tests use it to follow a
// board that runs without a game scene. Every method has an empty default.
#pragma once

class FruitSprite;

class BoardListener {
public:
    virtual ~BoardListener() = default;
    // An accepted swap spent a move.
    virtual void onMoveSpent() {}
    // The match scan found a chain (the snowman meter fills by one step).
    virtual void onChainFound() {}
    // A removed piece reports `count` toward target kind 100..109.
    virtual void onTargetReport(int targetKind, FruitSprite* piece, int count) {}
};
