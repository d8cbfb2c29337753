// GameScene: the screen of one level, the board and the bars round it.
//
// Read first: the scene is a layer inside an engine scene (tag 1233 there, so the
// host's callbacks can find it). It draws the background, the top bar with the level
// number, the moves left, the score bar and the target icons, and a transparent bottom
// bar that the booster bar sits on; it owns the board (GameLayer) and is the board's
// screen (BoardScene): the board reports moves, targets, chains and coins to it and asks
// it, every time it settles, whether the level is over. Its own touch receiver
// (priority 0, swallowing) passes the touches that begin between the coin panel's
// height and the top bar to the board. The board reads the bar heights below for its
// layout, so they exist before the board is made.
//
// The methods are spread over files by concern:
//   GameScene.cpp          creation, layout, moves, entering and leaving the stage, the snapshot
//   GameSceneTargets.cpp   target icons, flights to them, the banners, the target summary
//   GameSceneScore.cpp     score bar and stars, the end-of-level decision, win and loss
//   GameSceneBonus.cpp     bonus time and the coins of the level
//   GameSceneTouch.cpp     touch routing between the board and the booster bar
//   GameSceneProps.cpp     the booster bar, booster drags and the snowman meter
//   GameSceneShop.cpp      the coin shop opened inside the level
//   GameSceneDialogs.cpp   the dialogs (win, out of moves, pause, help) and the Back key
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardScene.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LabelAtlas;
class LayerColor;
class Menu;
class Node;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine

class FruitSprite;
class GameLayer;
class HelpLayer;
class PlayOnLayer;
class TargetFruit;
class WinLayer;
class PropsSprite;

// The scene is the board's screen (BoardScene): the board reaches it only through that class.
class GameScene : public engine::Layer, public BoardScene {
public:
    // Tag of the game scene inside its engine scene.
    static constexpr int kSceneTag = 1233;

    // A new engine scene holding a new game scene (tag 1233) of the current level; autoreleased.
    // nullptr (after one log line) when the level's board cannot be played.
    static engine::Scene* scene();
    // The game scene of the running scene, or null when none is on the stage.
    static GameScene* runningGameScene();
    static GameScene* create();
    ~GameScene() override;

    // ---- what the board tells and asks (BoardScene) ---------------------------------------
    // A removed piece counts toward `kind`: it flies to its icon (tag 103) and moves the
    // score bar; a piece taken by a booster advances its icon at once and moves nothing else.
    void AddNum(TargetFruitType kind, FruitSprite* piece, int count) override;
    // One move fewer (never below 0), with the moves label's squash animation.
    void Move() override;
    // The end-of-level decision, asked every time the board has settled.
    bool IsGameOver() override;
    // Only while the level neither ended nor runs its bonus may the board look for a stalemate.
    bool isCheckStalemate() const override { return !m_gameOver && !m_bonusPhase; }
    // A piece still flies to its target icon (a child runs an action tagged 103).
    bool hasFlyingTarget() const override;
    // One move spent in bonus time: the bonus score sum grows by T / 20.
    void updateScoreProgress2() override;
    bool getBonusStarted() const override { return m_bonusStarted; }
    void setBonusStarted(bool started) override { m_bonusStarted = started; }
    // Coins of the level. A coin removed from the board counts for the level at once and
    // flies to the coin counter; the player's coins go up by one when it lands.
    void collectGold(FruitSprite* piece) override;
    // The win: the profile writes in their order, then the win dialog.
    void gameWin() override;
    // The snowman meter: one step for a chain, emptied when the snowman has acted.
    void updateStrawMan() override;
    void resetStrawMan() override;
    // A bought booster has acted on the board: the selected button pays for it.
    void updatePropCnt() override;
    // Bar sizes the board lays itself out with: the pictures' own heights (the top bar is
    // scaled only on screens wider than 480 design units, and the layout ignores that).
    float getTopBarHeight() const override;
    float getBottomBarHeight() const override;
    float getScoreBarHeight() const override;
    int getMovesLeft() const override { return m_movesLeft; }

    // ---- what the engine calls ------------------------------------------------------------
    // The touch receiver of the scene.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // The Back key: closes the in-level coin shop or an open help sheet, else pauses while
    // the level goes on; once it has ended (or a win or out-of-moves dialog stands), nothing.
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

    // ---- what the dialogs and the host call -----------------------------------------------
    // Lays one summary entry per target icon into `node` (banner and dialogs).
    void initTargetPanel(engine::Node* node);
    // The host's reward: three more moves, game over cleared, hints again.
    void addmoves();

    // ---- steps that tests and tools drive one at a time -----------------------------------
    // The bar's percent for c pieces of a target total t: 33.33 at t, 66.66 at 1.5 t, 100 at 2 t.
    static float percentFor(int c, int t);
    // Moves the score bar to `percent` and lights the star of the band reached.
    void updateScoreProgress(float percent);
    // One bonus pass: "reward", the bonus score rule, and the board's pass.
    void bonusTime();
    // The win dialog with `stars` stars, slid in from one screen up (the last step of a win).
    void showWinLayer(int stars);
    // Out of moves: counts one loss and one use of the level, stops the hints and opens the
    // out-of-moves dialog (everything losing does once game over is set).
    void showPlayOnLayer();
    // Pause button and Back key: a still picture of the level under the pause dialog, in a
    // scene pushed over this one with a 0.2 s fade.
    void onPause(engine::Ref* sender);
    // Help button: the help sheet over the running level.
    void doHelp(engine::Ref* sender);
    // The booster button under a touch, or null.
    PropsSprite* fruitOfPoint(const engine::Vec2& point);

    // ---- read access for tools, hosts and tests -------------------------------------------
    GameLayer* getGameLayer() const { return m_gameLayer; }
    void setMovesLeft(int moves);
    bool getGameOver() const { return m_gameOver; }
    // Tests end the level without playing it out (the dialogs' and the Back key's cases).
    void setGameOver(bool over) { m_gameOver = over; }
    bool getBonusPhase() const { return m_bonusPhase; }
    // Tests stand the scene in its bonus phase (touch routing's cases).
    void setBonusPhase(bool on) { m_bonusPhase = on; }
    bool getInputBlocked() const { return m_inputBlocked; }
    void setInputBlocked(bool blocked) { m_inputBlocked = blocked; }
    int getStars() const { return m_stars; }
    const std::vector<TargetFruit*>& getTargetList() const { return m_targetList; }
    // Button of type 1 .. 5 (null otherwise), the one being dragged, and the drag icon.
    PropsSprite* getPropsButton(int type) const;
    PropsSprite* getSelectedProp() const { return m_selectedProp; }
    engine::Sprite* getDragIcon() const { return m_dragIcon; }

    // ---- what a test reads ------------------------------------------------------------------
    // The scene's own state and pieces that no other part of the game reads, copied at one
    // moment. Tests ask for it to check layout, counting and routing. The values are copies,
    // so reading them cannot change the scene; the bars, labels and buttons it names are
    // const (look, do not touch). The open dialogs are not: a test presses their buttons as
    // a player would.
    struct Snapshot {
        // Targets, score and bonus.
        int targetTotal = 0;               // sum of the level's target counts
        int collected = 0;                 // pieces counted toward targets so far
        bool targetCompleteShown = false;  // the all-targets-met banner has been shown
        int bonusScoreSum = 0;             // score added in bonus time
        bool bonusScoreOn = false;         // the bonus score counts toward the stars
        int lastBonusStep = 0;             // the last amount added to the bonus score sum
        // Touch routing and layout.
        bool forwardingToBoard = false;  // a touch that began over the board goes to it
        float boardTouchFloor = 0;       // touches at or below this never reach the board
        float topBarUnscaledHeight = 0;  // touches at or above H minus this never reach it
        float panelScale = 1;            // booster and coin panel: 1.0 on tall screens, else 0.7
        engine::Rect targetArea;         // round the target icons (a tutorial lights it)
        // The scene's pieces (owned by the scene graph).
        const engine::Sprite* background = nullptr;
        const engine::Sprite* topBar = nullptr;
        const engine::LayerColor* bottomBar = nullptr;
        const engine::Node* boosterBar = nullptr;
        const engine::Node* targetPanel = nullptr;
        const engine::LabelAtlas* movesLabel = nullptr;
        const engine::LabelAtlas* levelLabel = nullptr;
        const engine::ProgressTimer* scoreBar = nullptr;
        const engine::Sprite* scoreBarBackground = nullptr;
        const engine::Sprite* starMarks[3] = {nullptr, nullptr, nullptr};
        const engine::Sprite* coinPanel = nullptr;
        const engine::LabelAtlas* coinLabel = nullptr;
        const engine::Menu* pauseMenu = nullptr;
        const engine::Menu* helpMenu = nullptr;
        // The open dialogs, or null.
        WinLayer* winLayer = nullptr;
        PlayOnLayer* playOnLayer = nullptr;
        HelpLayer* helpLayer = nullptr;
    };
    Snapshot snapshot() const;

    // Tags, z orders and pictures that other screens, the host and tests look for.
    // The coin shop inside the level: its dim (tag 9999, z 300) and the shop (9998, z 500).
    static constexpr int kShopDimTag = 9999;
    static constexpr int kShopTag = 9998;
    static constexpr int kShopMenuPriority = -600;
    static constexpr int kHelpLayerZ = 300;
    static constexpr int kPlayOnLayerZ = 400;
    static constexpr int kWinLayerZ = 500;
    // The dim of the board during the final coin collection: under the bars and the coins.
    static constexpr int kWinDimTag = 9997;
    static constexpr int kWinDimZ = 39;
    // Flying coins sit above the board and the bars; the banners too.
    static constexpr int kCoinZ = 200;
    static constexpr int kBannerZ = 200;
    // Tag of a lit star on its mark; of the icon pulse.
    static constexpr int kLitStarTag = 100;
    static constexpr int kPulseTag = 200;
    // Tags of the two banners' panels (children of the scene).
    static constexpr int kOpeningBannerTag = 7001;
    static constexpr int kCompleteBannerTag = 7002;
    // Pictures and sounds other code shows or checks (the banner panel: a file-level helper
    // of the targets' file builds it).
    static constexpr const char* kBackgroundPicture = "UI/GameScene/game_bg_1.jpg";
    static constexpr const char* kLevelFont = "UI/FontUI/font4.png";
    static constexpr const char* kMusicFile = "sound/bg.mp3";
    static constexpr const char* kCoinPicture = "UI/GameUI/game_gold.png";
    static constexpr const char* kBannerPanelPicture = "UI/LoseLayer/panel_1.png";

private:
    GameScene() = default;
    bool init() override;

    // Height of the transparent bottom bar.
    static constexpr float kBottomBarHeight = 100;
    // Touch priority of the pause button's menu.
    static constexpr int kPauseMenuPriority = -210;
    // The out-of-moves dialog's buttons come before its own touch receiver (-400).
    static constexpr int kPlayOnMenuPriority = -500;
    static constexpr float kPauseFade = 0.2f;
    // Pieces flying to their target icons, and the tutorial over the level.
    static constexpr int kFlightZ = 2000;
    static constexpr int kTutorialZ = 2000;
    // Pictures and fonts of the scene.
    static constexpr const char* kTopBarPicture = "UI/GameScene/game_top.png";
    static constexpr const char* kScoreBarBgPicture = "UI/GameScene/game_progress_bg.png";
    static constexpr const char* kScoreBarPicture = "UI/GameScene/game_progress_value.png";
    static constexpr const char* kStarPicture = "UI/GameScene/game_star.png";
    static constexpr const char* kMovesFont = "UI/GameScene/game_move_num.png";
    static constexpr const char* kPausePicture = "UI/GameScene/game_pause.png";
    static constexpr const char* kCoinPanelPicture = "UI/GameScene/game_props_gold.png";
    static constexpr const char* kCoinFont = "UI/FontUI/font2.png";
    static constexpr const char* kHelpPicture = "UI/btn_help.png";
    static constexpr const char* kStarLitPicture = "UI/GameScene/game_star_lighten.png";
    static constexpr const char* kBannerTitlePicture = "UI/GameUI/target.png";
    static constexpr const char* kTargetCompletePicture = "UI/GameUI/target_complete.png";
    static constexpr const char* kSummaryYesPicture = "UI/GameUI/yes.png";
    static constexpr const char* kSummaryNoPicture = "UI/GameUI/no.png";

    // ---- creation and layout (GameScene.cpp) -------------------------------------------
    void InitBG();
    void InitGame();
    void InitMenu();
    static std::string numberText(int n);
    void buildScoreBar();
    void buildCoinPanel();
    void buildButtons();
    // The moves label shows moves left (used by Move and setMovesLeft).
    void showMovesLeft();
    void showCoins();
    // The top bar picture's own height; touches at or above H minus this never reach the board.
    float getTopBarUnscaledHeight() const;

    // ---- targets (GameSceneTargets.cpp) --------------------------------------------------
    // Builds the target icons from the level's row: target total, collected 0, moves left.
    void InitTarget();
    // The opening banner: blocks input and schedules tutorial() 2 s later.
    void showTarget();
    // The all-targets-met banner; hints stop.
    void targetComplete();
    // Stores every icon's collected count for the level (at a win).
    void recordTargetFinishCnt();
    // End of a flight: the icon pulses, flashes and counts `count`.
    void moveCallback(engine::Node* copy, int count);
    // 2 s after the opening banner: input again, and the level's tutorial if it has one.
    void tutorial(float dt);
    // The screen rectangle round the target icons (what a tutorial about targets lights).
    engine::Rect targetArea() const;
    TargetFruit* getTargetIcon(TargetFruitType kind) const;
    // Where a piece flying to this icon lands, in the scene.
    engine::Vec2 targetIconGoal(const TargetFruit* icon) const;

    // ---- score and end of level (GameSceneScore.cpp) -------------------------------------
    // Out of moves with targets open: the out-of-moves dialog.
    void gameLose();
    // Lights star mark i (0..2) after `delay`, unless it is lit already; false when it was.
    bool lightStar(int i, float delay);

    // ---- coins (GameSceneBonus.cpp) ---------------------------------------------------------
    void collectGoldCallBack();
    // "GoldValueChanged": `spent` coins just left the player's purse (0 when not said).
    void goldModify(intptr_t spent);
    // Where a flying coin lands: the coin icon at the left of the coin panel.
    engine::Vec2 coinGoal() const;

    // ---- coin shop inside the level (GameSceneShop.cpp) -------------------------------
    // "GoldLayerOpen": dims the scene (tag 9999, z 300) and opens the coin shop (tag 9998,
    // z 500, menu priority -600), unless it is open already.
    void openBuyGoldLayer(intptr_t);
    // "GoldLayerClose": removes the dimming (the shop removes itself).
    void closeBuyGoldLayer(intptr_t);
    // Observes "GoldLayerOpen" and "GoldLayerClose" (on entering the stage).
    void addShopObservers();

    // ---- dialogs (GameSceneDialogs.cpp) ---------------------------------------------
    // The final coin collection has begun: the board, whose coins have left their cells,
    // dims under the bars at once, and the win dialog's own dim takes over from it.
    void dimForTheWin();
    // "ContinueGame": three more moves, game over cleared, hints again.
    void continueGame();
    // The dialogs' observers, added when the scene enters the stage and removed when it leaves.
    void addDialogObservers();
    void removeDialogObservers();
    // The open dialogs, or null.
    WinLayer* getWinLayer() const;
    PlayOnLayer* getPlayOnLayer() const;
    HelpLayer* getHelpLayer() const;

    // ---- booster bar (GameSceneProps.cpp) --------------------------------------------
    // The five buttons on the booster bar and the effect pictures, built by InitMenu.
    void initProps();
    // Preview (apply false) or use of the selected booster at a point of the screen.
    void moveSkill(const engine::Vec2& point, bool apply);
    // A drag from the booster bar (touches that do not begin over the board).
    void propsTouchBegan(engine::Touch* touch);
    void propsTouchMoved(engine::Touch* touch);
    void propsTouchEnded(engine::Touch* touch);
    void propsTouchCancelled(engine::Touch* touch);
    PropsSprite* getStrawManButton() const { return getPropsButton(5); }

    // ---- state, in declaration order ------------------------------------------------
    bool m_forwardToBoard = false;
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_topBar = nullptr;
    engine::LayerColor* m_bottomBar = nullptr;
    engine::Node* m_boosterBar = nullptr;
    engine::Node* m_targetPanel = nullptr;
    engine::LabelAtlas* m_movesLabel = nullptr;
    int m_movesLeft = 0;
    bool m_gameOver = false;
    bool m_bonusPhase = false;
    engine::ProgressTimer* m_scoreBar = nullptr;
    engine::Sprite* m_starMarks[3] = {nullptr, nullptr, nullptr};
    GameLayer* m_gameLayer = nullptr;
    engine::LabelAtlas* m_coinLabel = nullptr;
    engine::Sprite* m_coinPanel = nullptr;
    bool m_inputBlocked = false;
    // Score, targets and the end of the level.
    int m_bonusScoreSum = 0;
    bool m_bonusScoreOn = false;
    int m_lastBonusStep = 0;
    int m_targetTotal = 0;
    int m_collected = 0;
    bool m_targetCompleteShown = false;
    std::vector<TargetFruit*> m_targetList;  // children of the target panel
    bool m_bonusStarted = false;
    int m_stars = 0;

    // Children kept for layout and tests (all owned by the scene graph).
    engine::Sprite* m_scoreBarBg = nullptr;
    engine::LabelAtlas* m_levelLabel = nullptr;
    engine::Menu* m_pauseMenu = nullptr;
    engine::Menu* m_helpMenu = nullptr;
    float m_panelScale = 1;
    float m_boardTouchFloor = 0;
    int m_forwardedTouchId = 0;   // the finger whose touch goes to the board
    bool m_pausePending = false;  // the pause screen is on its way; until this scene is uncovered
    // The booster bar (GameSceneProps.cpp): buttons of types 1 .. 5, the one dragged.
    PropsSprite* m_props[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    PropsSprite* m_selectedProp = nullptr;
    engine::Sprite* m_dragIcon = nullptr;
    int m_dragTouchId = 0;
};
