// FruitSprite: one piece on the board (a fruit, an obstacle, an egg or a coin).
//
// Read first: a piece knows its cell (row, col), its kind (fruitType) and its matching
// key (imgIndex); the rest are flags the match scan, the removal pass and the specials
// set on it while a move resolves. create() draws what the piece is: from the level's
// piece codes while the board is built, from the spawn weights afterwards (with loss
// help at the opening, rot and coin odds in refills). The board layer owns the piece as
// a child node; its matrix only points at it.
#pragma once

#include "board/BoardTypes.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"

class GameLayer;

class FruitSprite : public engine::Sprite {
public:
    // A new piece for the cell, drawn by the board's current mode; autoreleased.
    static FruitSprite* create(int row, int col, GameLayer* layer);

    // The cell's piece code reduced to a kind: 100, 101, 210 and 310 as they are,
    // 201..208 give 200, 301..308 give 300, anything else 0.
    int GetFruitType(int row, int col);
    // The raw piece code of the cell (also kept as the layout code).
    int GetFruitIndex(int row, int col);

    // Obstacle rules: hits, growth, shells, rot and counters (FruitSpriteObstacle.cpp).
    void changeFruitType(FruitType type);
    void addNum();
    void showNum();
    void deleteNum();
    void addNumBySkill();
    void cureFruit();
    void frutiRot();

    // Flashes the colour's highlight frame over the piece.
    void showHL();
    void SkillSelect();
    void SkillUnSelect();
    void VisibleTrue();
    void VisibleFalse();
    // The landing squash of a piece that stopped falling.
    void moveEnd();

    // The width of "fruit_1.png": the cell size of the layout. Measured once.
    static float getContentWidth();

    // ---- fields, in declaration order ---------------------------------------------
    bool getIsRemove() const { return isRemove; }
    void setIsRemove(bool v) { isRemove = v; }
    FruitType getFruitType() const { return fruitType; }
    void setFruitType(FruitType v) {
        if ((v == FRUIT_BUTTERFLY) != (fruitType == FRUIT_BUTTERFLY)) eggCount() += v == FRUIT_BUTTERFLY ? 1 : -1;
        fruitType = v;
    }
    int getRow() const { return row; }
    void setRow(int v) { row = v; }
    int getCol() const { return col; }
    void setCol(int v) { col = v; }
    int getEndRow() const { return endRow; }
    void setEndRow(int v) { endRow = v; }
    int getEndCol() const { return endCol; }
    void setEndCol(int v) { endCol = v; }
    int getImgIndex() const { return imgIndex; }
    void setImgIndex(int v) { imgIndex = v; }
    bool getIsNeedRemove() const { return isNeedRemove; }
    void setIsNeedRemove(bool v) { isNeedRemove = v; }
    bool getisRemoiving() const { return isRemoiving; }
    void setisRemoiving(bool v) { isRemoiving = v; }
    bool getisMoiving() const { return isMoiving; }
    void setisMoiving(bool v) {
        if (v != isMoiving) flaggedMoving() += v ? 1 : -1;
        isMoiving = v;
    }
    // How many pieces have isMoiving set, on any board: 0 answers "is a piece flagged
    // moving" without looking at the pieces.
    static int& flaggedMoving();
    // How many pieces, on any board or off it, are eggs (FRUIT_BUTTERFLY) and how many are
    // sick: 0 answers "is there one" for the refill's passes without looking.
    static int& eggCount();
    static int& sickCount();
    ~FruitSprite() override;
    bool getIgnoreCheck() const { return ignoreCheck; }
    void setIgnoreCheck(bool v) { ignoreCheck = v; }
    bool getisSick() const { return isSick; }
    void setisSick(bool v) {
        if (v != isSick) sickCount() += v ? 1 : -1;
        isSick = v;
    }
    bool getisAddNum() const { return isAddNum; }
    void setisAddNum(bool v) { isAddNum = v; }
    FruitBoxType getRemoveCreateBox() const { return removeCreateBox; }
    void setRemoveCreateBox(FruitBoxType v) { removeCreateBox = v; }
    int getLevel() const { return level; }
    void setLevel(int v) { level = v; }
    int getIndex() const { return index; }
    void setIndex(int v) { index = v; }
    int getNum() const { return num; }
    void setNum(int v) { num = v; }
    int getRecordNum() const { return recordNum; }
    void setRecordNum(int v) { recordNum = v; }
    bool getIsContainsSick() const { return isContainsSick; }
    void setIsContainsSick(bool v) { isContainsSick = v; }
    DisplayMode getDisplayMode() const { return displayMode; }
    void setDisplayMode(DisplayMode v) { displayMode = v; }
    bool getisColorRemove() const { return isColorRemove; }
    void setisColorRemove(bool v) { isColorRemove = v; }
    float getFruitScale() const { return fruitScale; }
    void setFruitScale(float v) { fruitScale = v; }
    bool getisCreateSkill() const { return isCreateSkill; }
    void setisCreateSkill(bool v) { isCreateSkill = v; }
    bool getisScale() const { return isScale; }
    void setisScale(bool v) { isScale = v; }
    float getDelayTime() const { return delayTime; }
    void setDelayTime(float v) { delayTime = v; }
    int getDelayIndex() const { return delayIndex; }
    void setDelayIndex(int v) { delayIndex = v; }
    bool getisSkillRemove() const { return isSkillRemove; }
    void setisSkillRemove(bool v) { isSkillRemove = v; }

    int getLayoutCode() const { return layoutCode; }
    GameLayer* getGameLayer() const { return gameLayer; }
    engine::Sprite* getNumBox() const { return numBox; }
    engine::LabelAtlas* getNumLabel() const { return numLabel; }
    engine::Sprite* getSelectMark() const { return selectMark; }

    // Pieces that can be swapped, and that fall and slide: fruits, eggs and coins.
    bool isCanMove() const {
        return fruitType == FRUIT_NORMAL || fruitType == FRUIT_BUTTERFLY || fruitType == FRUIT_GOLD;
    }
    // Plants, sunflowers, frosted fruits and frosted eggs never move.
    bool isFixed() const { return !isCanMove(); }

    // Shows the frame of the piece's kind, colour or level (the rotten frame for a sick fruit).
    void showKindFrame();

protected:
    FruitSprite() = default;
    bool initPiece(int row, int col, GameLayer* layer);
    // Above the board's top row (falling in) the piece is drawn clipped to the board.
    void visitUnder(engine::Renderer& renderer, const engine::Affine& parentTransform, WorldStamp parentStamp,
                    uint8_t parentOpacity) override;
    // The draw rules.
    void drawFromLayout(int code);
    void drawOpeningRandom();
    void drawRefill();
    void becomeFruit(int colour);
    void becomeButterflyEgg();
    void becomeGold();
    void addCounterBadge();

    bool isRemove = false;
    FruitType fruitType = FRUIT_NORMAL;
    int row = 0;
    int col = 0;
    int endRow = 0;
    int endCol = 0;
    int imgIndex = 0;
    bool isNeedRemove = false;
    bool isRemoiving = false;
    bool isMoiving = false;
    bool ignoreCheck = false;
    bool isSick = false;
    bool isAddNum = false;
    FruitBoxType removeCreateBox = BOX_SKILL_NONE;
    int level = 1;
    int index = 0;
    int num = 1;
    int recordNum = 1;
    bool isContainsSick = false;
    DisplayMode displayMode = DISPLAY_NORMAL;
    bool isColorRemove = false;
    float fruitScale = 1.0f;
    bool isCreateSkill = false;
    bool isScale = true;
    float delayTime = 0;
    int delayIndex = 0;
    bool isSkillRemove = false;
    int layoutCode = 0;
    engine::Sprite* numBox = nullptr;        // "fruit_num_box.png", a child
    engine::LabelAtlas* numLabel = nullptr;  // ":%d", a child of the badge
    GameLayer* gameLayer = nullptr;          // not owned
    engine::Sprite* selectMark = nullptr;    // a child while selected
};
