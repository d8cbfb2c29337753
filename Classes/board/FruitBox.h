// FruitBox: the background of one cell, and the special marker the cell carries.
//
// Read first: the box type comes from the level's cell kind (1 normal, 3 lawn, 5 hole,
// 6 gap). Normal and lawn boxes show a checkerboard tile; holes and gaps show nothing.
// A special is a property of the cell: fruitBoxType says which blast it holds and
// state 2 says it is armed. The overlay child shows the marker. The frame round the
// playable area is drawn on the boxes once the whole board exists (UpBox).
#pragma once

#include "board/BoardTypes.h"
#include "engine/nodes/Sprite.h"

class GameLayer;

class FruitBox : public engine::Sprite {
public:
    // A box of the given type for the cell, set up by InitBox and scaled to the board; autoreleased.
    static FruitBox* create(int row, int col, int type, GameLayer* layer);

    void InitBox(int row, int col);
    // Stores the marker; 1, 2, 3, 4 and 7 also change the overlay picture.
    void changeBoxType(FruitBoxType type);

    // Holes and gaps (types 5 and 6); a cell without a box is not a barrier.
    bool isBarrier(int row, int col);
    bool isNormal(int row, int col) { return !isBarrier(row, col); }

    // The frame of the playable area (FruitBoxFrame.cpp).
    void createPiece(int row, int col);
    void createCorner(int row, int col);
    void UpBox();

    // The width of "game_box_1.png". Measured once.
    static float getContentWidth();

    void SetGameLayer(GameLayer* layer) { gameLayer = layer; }
    GameLayer* getGameLayer() const { return gameLayer; }

    // ---- fields, in declaration order ---------------------------------------------
    int getRow() const { return row; }
    void setRow(int v) { row = v; }
    int getCol() const { return col; }
    void setCol(int v) { col = v; }
    int getState() const { return state; }
    void setState(int v) { state = v; }
    bool getlockState() const { return lockState; }
    void setlockState(bool v) { lockState = v; }
    int gettype() const { return type; }
    void settype(int v) { type = v; }
    FruitBoxType getFruitBoxType() const { return fruitBoxType; }
    engine::Sprite* getOverlay() const { return overlay; }

protected:
    FruitBox() = default;

    int row = 0;
    int col = 0;
    int state = 0;
    bool lockState = true;
    int type = 0;
    FruitBoxType fruitBoxType = BOX_SKILL_NONE;
    engine::Sprite* overlay = nullptr;  // a child, centred
    GameLayer* gameLayer = nullptr;     // not owned
};
