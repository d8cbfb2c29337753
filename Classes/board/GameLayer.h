// GameLayer: the board of one level, with its 8 x 8 cells, pieces and rules.
//
// Read first: the layer holds two matrices of 64 pointers indexed col + row * 8: the
// pieces (FruitSprite, null for an empty cell) and the cell boxes (FruitBox, null where
// the layout makes no cell). Both point at child nodes of the layer; they own nothing.
// The game scene forwards the touches that begin over the board. A swap that lines up
// three stands and spends a move; the per-frame loop then refills, scans for matches,
// asks the scene whether the level is over and looks for a stalemate, in that order,
// every frame the board is at rest. Action tags on pieces say who is busy: 100 a move,
// fall, slide or removal, 101 a drop inside a column, 600 a scripted sequence.
//
// The methods are spread over files by job:
//   GameLayer.cpp          creation, the opening layout and its checks, the layout geometry
//   GameLayerTouch.cpp     touches, selection and the swap
//   GameLayerMatch.cpp     chain finders, the match scan, the removal pass, target reports
//   GameLayerGravity.cpp   the per-frame loop, drops, new pieces, slides and landing
//   GameLayerBonus.cpp     bonus passes and the final coin collection
//   GameLayerSkill.cpp, GameLayerObstacle.cpp, GameLayerStalemate.cpp: specials,
//   obstacles, stalemate and hints (the marked block below).
//   GameLayerBooster.cpp   the five boosters dragged onto the board: preview, use, hits
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/BoardScene.h"
#include "board/BoardTypes.h"
#include "data/LevelRecords.h"
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"

class FruitBox;
class FruitSprite;

class GameLayer : public engine::Layer {
public:
    // A board for the profile's current level; autoreleased. The scene may be null
    // (a bare board, as tools and tests build it: BoardScene::bare() answers for it).
    static GameLayer* create(BoardScene* owner);
    ~GameLayer() override;

    void SetGameScene(BoardScene* owner) { m_scene = owner; }

    // The screen point of a cell centre (any col, also above the board).
    engine::Vec2 positionOfItem(int row, int col);
    // A piece above the top row (one falling in) is drawn only below the board's top
    // edge, so it shows from the edge down and never over the bars above (layer space).
    float getTopRowY() const { return m_topRowY; }
    float getTopEdge() const { return m_topEdge; }

    // ---- touches (GameLayerTouch.cpp): the scene passes those that begin over the board --
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    FruitSprite* fruitOfPoint(const engine::Vec2& point);
    bool canMove(int row, int col);
    bool GetIsTouchEnable() const { return m_touchEnabled; }

    // ---- the per-frame loop (GameLayerGravity.cpp) ----------------------------------------
    void update(float dt) override;
    // An empty resting cell that a piece above can still fall into.
    bool isMoveOn();
    // A piece is marked for the next removal pass.
    bool hasNeedMove();

    // ---- what the scene asks of the board ---------------------------------------------------
    // One bonus pass: up to three of the scene's moves left become cross blasts.
    void bonusTime();
    // Every coin on the board flies to the scene's counter; then the level is won.
    void lastCollectGold();
    // The hint timer: stopped while a dialog stands over the board, started again after.
    void scheduleTipsTimer();
    void unScheduleTipsTimer();
    // The five boosters dragged onto the board (GameLayerBooster.cpp). Each takes a board
    // point and apply: false previews (select marks on what use would hit), true uses the
    // booster there. The scene clears the select marks before each call.
    void removeOneFruit(const engine::Vec2& point, bool apply);     // 1 knife
    void removeHFruit(const engine::Vec2& point, bool apply);       // 2 car
    void removeBombFruit(const engine::Vec2& point, bool apply);    // 3 juicer
    void removeAddNumFruit(const engine::Vec2& point, bool apply);  // 4 kettle
    void removeCrossFruit(const engine::Vec2& point, bool apply);   // 5 snowman
    // Decodes every flip-book picture of the boosters and the blasts, so that the first
    // use of an effect decodes nothing (the game scene calls it when it is built).
    static void preloadEffectPictures();

    // ---- what a piece asks of its board (FruitSprite) -------------------------------------
    // Plants and arms the piece's marker in its cell (the piece leaves, or changed kind).
    void RemoveCreateBox(FruitSprite* piece);
    // A piece that comes to rest on a lawn cell: cured, and a target fruit shows x2.
    void applyLawnRules(FruitSprite* piece);

    // ---- board operations that tools, benchmarks and tests drive one at a time ------------
    // Each finder clears `list` first, then fills it in chain order.
    void getRowChain(FruitSprite* piece, FruitList& list);
    void getColChain(FruitSprite* piece, FruitList& list);
    void getColAndRowChain(FruitSprite* piece, FruitList& list, FruitSprite*& cross);
    // The removal pass over every marked piece.
    // True when a marked piece began to leave.
    bool removeFruit();
    // A removed piece leaves its cell (the end of its removal).
    void removeThis(engine::Node* node);
    bool isTarget(FruitSprite* piece) { return getTargetByFruit(piece) >= 1; }
    // The piece runs a move (tag 100) or a drop inside its column (tag 101).
    bool isMove(FruitSprite* piece);
    bool isMoveDown(int row, int col);
    void FoldFruit(const FruitList& chain, FruitSprite* keeper);
    void explodeFruitH(int row, int col);
    void explodeFruitV(int row, int col);
    void explodeFruitColor(FruitSprite* source);
    // The bonus blast on a cell: the shock picture flies in and fires a cross blast.
    void triggerSkill(int row, int col, FruitSprite* piece, float delay);
    // True when at least one swap would make a line.
    bool CheckGameStalemate();
    // Shows one hint.
    void autoTips();
    // The process-wide count of generator reseeds made by bonus blasts (shared with bonus
    // time); replays save and restore it.
    static int& reseedCounter();
    // Copies the pieces' keys into a search grid (board/MoveSearch.h).
    void fillMoveGrid(struct MoveGrid& grid) const;

    // ---- read access for the scene, the pieces, tools and the level bot -------------------
    FruitSprite* fruitAt(int row, int col) const {
        return board::inside(row, col) ? m_fruits[board::cellIndex(row, col)] : nullptr;
    }
    FruitBox* boxAt(int row, int col) const {
        return board::inside(row, col) ? m_boxes[board::cellIndex(row, col)] : nullptr;
    }
    // The level's cell kind, 0 (hole) for kinds outside 0..3 and cells outside the grid.
    int cellKind(int row, int col) const {
        return board::inside(row, col) ? m_kinds[board::cellIndex(row, col)] : board::kCellHole;
    }
    bool getDropMode() const { return m_dropMode; }
    // false: new pieces follow the layout's piece codes (the opening); true: the spawn weights.
    void setDropMode(bool on) { m_dropMode = on; }
    const std::vector<Level>& getPieceCodes() const { return m_pieceCodes; }
    bool getGoldEnabled() const { return m_goldEnabled; }
    // Bonus time has begun: new pieces may be coins.
    void setGoldEnabled(bool on) { m_goldEnabled = on; }
    float getBoardScale() const { return m_boardScale; }
    // A cell's picture width, before the board scale.
    float getCellSize() const { return m_cellSize; }
    bool isReshuffling() const { return m_reshuffling; }
    const ProbabilityAndTarget& getLevelParams() const { return m_levelParams; }
    int getIdleFrames() const { return m_idleFrames; }
    FruitSprite* getSelected() const { return m_selected; }
    FruitSprite* getSwapTarget() const { return m_swapTarget; }
    bool getSwapFailed() const { return m_swapFailed; }

    // ---- what a test reads ------------------------------------------------------------------
    // The board's own state that no other part of the game reads, copied at one moment.
    // Tests ask for it to check what set-up, a touch or a swap did; it is a plain copy, so
    // reading it cannot change the board, and it does not follow the board afterwards.
    struct Snapshot {
        const BoardScene* scene = nullptr;  // the screen the board reports to (null: bare)
        float hudHeight = 0;                // top and bottom bar, plus 20 on tall screens (the layout)
        std::vector<Level> cellKinds;       // the level's cell-kind rows, top row first
        int initCheckCount = 1;             // 1 + the opening's line checks (redrawn while a line stands)
        bool checkMoving = true;            // touches wait until the pieces of a swap or pass stop
        bool touched = false;               // a touch began since the last move's counters were banked
        bool swapMatched = false;           // the last swap lined up three; its scan is still to come
        bool afterSwap = false;             // the lines of a swap have been scanned
        bool lifeSpent = false;             // the level's first swap has taken its life
    };
    Snapshot snapshot() const {
        return {m_scene,   m_hudHeight,   m_cellKinds, m_initCheckCount, m_checkMoving,
                m_touched, m_swapMatched, m_afterSwap, m_lifeSpent};
    }

private:
    GameLayer() = default;
    bool initWithScene(BoardScene* owner);
    // The screen every call goes to: the scene, or the bare one when there is none.
    BoardScene& scene() const { return m_scene ? *m_scene : BoardScene::bare(); }

    // ---- set-up (GameLayer.cpp) -----------------------------------------------------
    void initMatrix();
    void upMatrix();
    void InitCreateAndDropFruit(int row, int col, int boxType);
    bool resetFruit(int row, int col);
    void InitCheck();
    void FruitReset();
    void InitFruitNum();

    // ---- the swap (GameLayerTouch.cpp) ------------------------------------------------------
    void swapFruit();

    // ---- matching and removal (GameLayerMatch.cpp) ---------------------------------------
    void checkAndRemoveChain();
    void RemoveFruit(const FruitList& chain, const FruitList& vertical, const FruitList& horizontal,
                     FruitSprite* keeper);
    void RemoveFrost(const FruitList& chain, const FruitList& vertical, const FruitList& horizontal,
                     FruitSprite* keeper);
    void RemoveButterfly(const FruitList& chain, const FruitList& vertical, const FruitList& horizontal,
                         FruitSprite* keeper);
    void markRemove(FruitSprite* piece, int index);
    void RemoveNeedRemove(FruitSprite* piece, bool withNeighbours);
    void explodeFruit(FruitSprite* piece, bool withNeighbours);
    void addTargetNum(engine::Node* node);
    int getTargetByFruit(FruitSprite* piece);
    bool checkGameOver();
    // A removed coin goes to the coin counter.
    void collectGold(engine::Node* node);

    // ---- bonus time and the final coin collection (GameLayerBonus.cpp) -------------------
    // 3 s after a pass: bonus time is no longer running (the scene may start the next).
    void setBonusStarting(float dt);
    // The level is won (the scene's gameWin).
    void lastCollectGoldFinish(float dt);

    // ---- gravity and refill (GameLayerGravity.cpp) ------------------------------------------
    void fillVacancies();
    void fillVacanciesExisting();
    void fillVacanciesExistingByRow(int row);
    void fillVacanciesByRow(int row);
    bool isMoveDown2(int row, int col);
    void moveDownL(int row, int col);
    void moveDownR(int row, int col);
    void moveDownL2(int row, int col);
    void moveDownR2(int row, int col);
    void checkNearby();
    void fillVacanciesByNearby(int row, int col);
    void createAndDropFruitByPoint(int startRow, int startCol, int row, int col);
    void moveEnd(engine::Node* node);
    void moveEndRepair(engine::Node* node);
    void moveEndFillVacancies(engine::Node* node);

    // ---- Specials, obstacles, hints and frame (GameLayerSkill.cpp, GameLayerObstacle.cpp,
    //      GameLayerStalemate.cpp, FruitBoxFrame.cpp) -------------------------------------
    // Specials.
    void CreateSkill(const FruitList& chain, const FruitList& vertical, const FruitList& horizontal,
                     FruitSprite* keeper, bool fold = true);
    // Fires the armed marker of the fruit's cell (the fruit is being removed).
    void fireMarker(FruitSprite* fruit);
    void doExplodeFruitHAnim(int row, int col, int left, int right);
    void doExplodeFruitVAnim(int row, int col, int down, int up);
    void explodeFruitHCallBack(engine::Node* node);
    void explodeFruitColorCallBack(engine::Node* node);
    void animCallBack1(engine::Node* node, int data);
    void animCallBack2(engine::Node* node);
    void triggerSkillCallBack(engine::Node* node, int data);
    // Obstacles.
    void changeFruitType(FruitSprite* piece, bool withNeighbours);
    void AddNum(FruitSprite* piece);
    void GameMove();
    void explodeButterfly(engine::Node* node);
    // Stalemate, reshuffle and hints.
    void CheckStalemate();
    void StalemateMove();
    void tipsTimer(float dt);
    void playTipsAnim(const FruitList& pieces);
    // Helpers of the blocks above.
    void collectMovablePieces();
    void dealReshufflePool();
    bool forceMoveByRecolouring();
    // Kinds and keys of every cell: tells whether the board changed since a reshuffle gave up.
    uint64_t boardSignature() const;
    // Hits of one plant or sunflower, and of one egg at removal.
    void hitGrower(FruitSprite* piece, bool fromNeighbour);
    void hitEgg(FruitSprite* piece);
    // Fires marker `type` of the cell (row, col) for the fruit being removed there.
    void fireMarkerType(FruitBoxType type, int row, int col, FruitSprite* fruit);
    bool m_stalemateGaveUp = false;
    uint64_t m_stalemateGaveUpSignature = 0;
    // ---- end of the specials block ----------------------------------------------------

    // ---- booster steps (GameLayerBooster.cpp) ---------------------------------------------
    // A bought booster has acted: the scene's selected button takes an item or its price.
    void usePropItem(int unused);
    void removeOneFruitCallBack(engine::Node* node);
    void removeHFruitCallBack(engine::Node* node);
    void removeBombMoveFruit(engine::Node* node);
    void removeBombFruitCallBack(engine::Node* node);
    void removeAddNumFruitCallBack(engine::Node* node);
    void removeCrossFruitCallBack(engine::Node* node);
    void removeShowHl(engine::Node* node);
    void toPalySoundSkill1();
    void toPalySoundSkill2();
    // The booster car while it drives (the per-frame loop pauses for its drive).
    void setBoosterCar(engine::Node* car);

    // Placing a piece in the matrix: slot, row and col, and its screen point.
    void putFruit(int row, int col, FruitSprite* piece);
    // A new piece for the cell, placed in it and added to the layer.
    FruitSprite* placeNewFruit(int row, int col);
    // Runs the action on the node under the tag.
    static void runTagged(engine::Node* node, engine::Action* action, int tag);
    // Tagged actions started so far (every piece the board moves is moved through runTagged):
    // when the count did not change over a step, no piece was moved or placed in it.
    static uint64_t& taggedRuns();
    FruitSprite*& slot(int row, int col) { return m_fruits[board::cellIndex(row, col)]; }
    bool anyRunning(int tag) const;
    bool anyIsMoiving() const;
    // What keeps the board busy, in one pass over the pieces.
    struct Busy {
        bool move = false;      // a piece runs tag 100
        bool scripted = false;  // a piece runs tag 600
        bool moiving = false;   // a piece has isMoiving set
    };
    Busy busyState() const;
    // The node runs an action with the tag (the per-frame loop asks this hundreds of times).
    static bool runsTag(engine::Node* node, int tag) { return node->runsActionWithTag(tag); }
    // A resting cell (normal or lawn) holds no piece.
    bool hasEmptyRestingCell() const;
    // The longer of the piece's two chains, counted without building them.
    int longestChain(FruitSprite* piece) const;
    // The cells (bit col + row * 8) that stand in a run of three or more unmarked pieces of
    // one key, across or up. Every piece with a chain of three is in (and maybe a few more),
    // so the scans only look closer at those cells. Keys 0..15 go by bit masks; the rest
    // (runCellsOneByOne) cell by cell.
    uint64_t runCells() const;
    uint64_t runCellsOneByOne() const;
    // checkGameOver past its first question, with the run cells known.
    bool gameOverWithRuns(uint64_t runs);
    // The last checkAndRemoveChain found no run and changed no key: the per-frame loop's
    // game-over look right after it needs no second scan.
    bool m_quietScan = false;
    bool boosterCarDriving();
    // The hit a booster deals a piece (knife: isScale cleared too; snowman: its glow goes).
    enum class BoosterHit { Knife, Car, Juicer, Snowman };
    void boosterHit(FruitSprite* piece, BoosterHit booster);
    bool hasOpeningLine();
    // The longer of the piece's two chains has 3 or more.
    bool makesLine(FruitSprite* piece);
    void chooseKeeper(const FruitList& chain, FruitSprite*& keeper);
    void dropInColumn(FruitSprite* piece, int row, int toCol);
    void slideInto(FruitSprite* piece, int row, int col, bool landing);
    // The one diagonal slide behind moveDownL/R (belowObstacle false) and moveDownL2/R2 (true).
    void slideDiagonally(int row, int col, int fromRow, bool belowObstacle);
    // The cell above (row, col) will be filled straight down, so a slide must wait.
    bool aboveFeedsStraightDown(int row, int col);
    // The time a fall or slide of that vertical distance takes.
    static float fallTime(float dy) { return dy / board::kFallSpeed; }

    // ---- state, in declaration order ------------------------------------------------------
    bool m_dropMode = false;
    std::vector<Level> m_pieceCodes;
    bool m_reshuffling = false;
    FruitList m_reshufflePool;
    float m_hudHeight = 0;
    bool m_swapMatched = false;
    bool m_afterSwap = false;
    int m_initCheckCount = 1;
    bool m_touched = false;
    ProbabilityAndTarget m_levelParams;
    BoardScene* m_scene = nullptr;  // not owned
    std::array<FruitSprite*, board::kCells> m_fruits{};
    std::array<FruitBox*, board::kCells> m_boxes{};
    int m_width = board::kWidth;
    int m_height = board::kHeight;
    int m_idleFrames = 0;
    std::vector<Level> m_cellKinds;
    float m_cellSize = 0;
    bool m_checkMoving = true;
    bool m_touchEnabled = false;
    FruitSprite* m_selected = nullptr;
    FruitSprite* m_swapTarget = nullptr;
    bool m_goldEnabled = false;
    bool m_swapFailed = false;
    bool m_lifeSpent = false;

    // Derived once at creation.
    float m_boardScale = 1;
    float m_topRowY = 0, m_topEdge = 0;
    std::array<int, board::kCells> m_kinds{};  // cell kinds 0..3, others as 0
    // Scratch lists of the chain finders, kept so a frame at rest allocates nothing.
    FruitList m_scanV, m_scanH, m_scanU, m_scanD, m_keepV, m_keepH, m_tmp, m_tmp2;
    std::vector<FruitBox*> m_bonusCells;  // scratch list of a bonus pass
    engine::Ptr<engine::Node> m_boosterCar;
};
