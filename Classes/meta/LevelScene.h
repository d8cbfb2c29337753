// LevelScene: the level map, the screen between the main menu and the levels.
//
// Read first: a vertically scrolling strip of 24 map pages holding the 230 level nodes
// (LevelSprite) at their "CSV/Point.csv" places, with a top bar (lives box, coin box),
// a back button and the online-reward chest laid over it. The layer is split by concern:
//   LevelScene.cpp        building the pages and nodes, the marker, scrolling, the stage
//                         and the Back key
//   LevelSceneTop.cpp     the top bar, the coin box, the back button and the shops
//   LevelSceneLives.cpp   the lives box: the catch-up at building and the 1 s tick
//   LevelScenePlay.cpp    opening the level start dialog (taps, onPlay, endGameToContinue)
//   LevelSceneUnlock.cpp  the unlock animation and the five-star rating prompt
//   LevelSceneReward.cpp  the online-reward chest, its 1 s tick and its dialog
// The map keeps no profile value: every number is read from UserData or the settings
// store when it is needed. The current level (UserData::currentLevel) is the level last
// played, or 0 after the main menu; the map then stands at the highest unlocked level.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/WheelDispatcher.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LabelAtlas;
class LayerColor;
class MenuItemSprite;
class Node;
class ProgressTimer;
class Scene;
class ScrollView;
class Slider;
class Sprite;
}  // namespace engine

class BuyGoldLayer;
class BuyLivesLayer;
class LevelSprite;

class LevelScene : public engine::Layer, public engine::WheelHandler {
public:
    // A new engine scene holding a new map (used by the main menu, the pause dialog's
    // quit and the win dialog's main-menu button).
    static engine::Scene* scene();
    // A new map layer; the caller puts it into a scene of its own.
    static LevelScene* create();
    // A new scene holding a new map replaces the running one through a 0.2 s fade; the
    // map is returned so that the caller can go on with onPlay or endGameToContinue.
    static LevelScene* showNewMap();
    ~LevelScene() override;

    // ---- opening the level start dialog (LevelScenePlay.cpp) ------------------------
    // After a win: the start dialog of the current level, 0.3 s later for a replayed
    // level, 1.5 s later for the newly unlocked one (after the unlock animation). Does
    // nothing while the rating prompt the map opened is up.
    void onPlay();
    // After a loss or a replay: the start dialog of the current level 0.3 s later.
    void endGameToContinue();
    void onPlayCallBack();
    // A tap on a level node (its menu item's tag is 6000 + level).
    void menuCallback(engine::Ref* item);

    // ---- top bar and shops (LevelSceneTop.cpp) --------------------------------------
    void menuAddLives(engine::Ref* sender = nullptr);
    void menuAddGold(engine::Ref* sender = nullptr);
    void buyLivesLayerClose();
    void buyGoldLayerClose();
    void updateGoldData();
    void onBack(engine::Ref* sender = nullptr);
    BuyGoldLayer* getBuyGoldLayer() const { return m_buyGoldLayer; }
    void setBuyGoldLayer(BuyGoldLayer* layer) { m_buyGoldLayer = layer; }
    BuyLivesLayer* getBuyLivesLayer() const { return m_buyLivesLayer; }
    void setBuyLivesLayer(BuyLivesLayer* layer) { m_buyLivesLayer = layer; }

    // ---- lives box (LevelSceneLives.cpp) --------------------------------------------
    void updateLivesTime(float dt);
    void updateLivesNum(int n);
    void updateLivesData();

    // ---- scrolling and the unlock animation (LevelScene.cpp, LevelSceneUnlock.cpp) --
    void scrollToLastPos();
    void unlockNewLevelAnim(engine::Vec2 from, engine::Vec2 to);
    void FiveStar();
    void RateFiveStar(engine::Ref* sender = nullptr);
    void closeFiveStar(engine::Ref* sender = nullptr);
    void closeFiveStarCallBack();
    // Set while the rating prompt opened by the unlock animation is waiting.
    static bool rateBool;

    // ---- online reward (LevelSceneReward.cpp) ---------------------------------------
    void updateOnlineTime(float dt);
    void GetOnlineReward(engine::Ref* sender = nullptr);
    void GetReward(engine::Ref* sender = nullptr);
    void RefreshReward();
    void RewardAnimation(int index);
    void closeReward(engine::Ref* sender = nullptr);
    void closeReward1();
    void rewardRemove(engine::Ref* sender = nullptr);
    // The online seconds as copied at the last tick.
    static int levelTimes;

    void keyBackClicked() override;
    // While a dialog, prompt or shop lies over the map, the wheel does not scroll it.
    bool onMouseWheel(engine::Vec2 location, float dx, float dy) override;
    void onEnter() override;
    void onExit() override;

    // ---- tags and priorities ------------------------------------------------------------
    static constexpr int kDimTag = 999;
    static constexpr int kPlayLayerTag = 100001;
    static constexpr int kLivesShopTag = 100002;
    static constexpr int kGoldShopTag = 100003;
    static constexpr int kFiveStarTag = 3333;
    static constexpr int kFiveStarPanelTag = 3334;
    static constexpr int kRewardChestTag = 2211;
    static constexpr int kRewardDialogTag = 6541;
    static constexpr int kRewardAnimationTag = 6542;
    // The action that takes a closing dialog away (the reward dialog, the rating prompt).
    static constexpr int kClosingActionTag = 6543;
    static constexpr int kRewardPanelTag = 6871;
    static constexpr int kRewardProgressTag = 7771;
    static constexpr int kRewardHourLabelTag = 3561;  // + slot
    static constexpr int kRewardSlotTag = 6881;       // + slot
    static constexpr int kNodeItemTag = 6000;         // + level
    static constexpr int kLivesLabelTag = 10001;
    static constexpr int kLivesCountdownTag = 10002;
    static constexpr int kLivesBarTag = 10003;
    static constexpr int kLivesFullTag = 555;
    static constexpr int kCoinLabelTag = 10009;
    static constexpr int kButtonPriority = -390;
    static constexpr int kScrollPriority = -350;
    static constexpr int kShopMenuPriority = -510;

    // ---- read access for tests ------------------------------------------------------
    engine::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Node* getContainer() const { return m_container; }
    engine::Sprite* getPage(int i) const;
    LevelSprite* getLevelNode(int level) const;
    engine::Sprite* getMarker() const { return m_marker; }
    // Where the marker stands when the map is built (container coordinates).
    engine::Vec2 getMarkerPoint() const { return m_markerPoint; }
    int getScrollPage() const { return m_scrollPage; }
    int getScrollPositionId() const { return m_scrollPositionId; }
    bool getBusy() const { return m_busy; }
    float getPageHeight() const { return m_pageHeight; }
    float getPageScale() const { return m_pageScale; }
    engine::Sprite* getTopBar() const { return m_topBar; }
    engine::Sprite* getLivesBox() const { return m_livesBox; }
    engine::Sprite* getUnlimitedIcon() const { return m_unlimitedIcon; }
    engine::LabelAtlas* getLivesLabel() const { return m_livesLabel; }
    engine::LabelAtlas* getLivesCountdown() const { return m_livesCountdown; }
    engine::Slider* getLivesBar() const { return m_livesBar; }
    engine::Sprite* getLivesFull() const { return m_livesFull; }
    engine::LabelAtlas* getCoinLabel() const { return m_coinLabel; }
    engine::MenuItemSprite* getBackButton() const { return m_backButton; }
    engine::MenuItemSprite* getAddLivesButton() const { return m_addLivesButton; }
    engine::MenuItemSprite* getAddGoldButton() const { return m_addGoldButton; }
    engine::Node* getRewardChest() const { return m_rewardChest; }
    engine::Sprite* getRewardGlowTop() const { return m_rewardGlowTop; }
    engine::MenuItemSprite* getRewardChestButton() const { return m_rewardChestButton; }
    engine::MenuItemSprite* getCollectButton() const { return m_collectButton; }
    engine::MenuItemSprite* getCollectButtonOff() const { return m_collectButtonOff; }
    engine::ProgressTimer* getRewardProgress() const { return m_rewardProgress; }
    engine::LabelAtlas* getTimeLabel(int i) const { return m_timeLabels[i]; }
    engine::Sprite* getUnitPicture(int i) const { return m_unitPictures[i]; }
    engine::Sprite* getRewardPanel() const { return m_rewardPanel; }

protected:
    LevelScene() = default;
    bool init() override;

private:
    void buildPages();
    void InitTOP();
    void buildLivesBox();
    void buildCoinBox();
    void buildBottom();
    void buildRewardChest();
    void openShop(bool lives);
    void fadeShopDimIfNoShop();
    // The node's point (page coordinates) in container coordinates.
    engine::Vec2 pageToContainer(int page, engine::Vec2 p) const;
    void showRewardSlots();
    void showHourLabels();
    void refreshRewardDialog(int can);

    // ---- state, in the order the map keeps it ----------------------------------------
    BuyGoldLayer* m_buyGoldLayer = nullptr;
    BuyLivesLayer* m_buyLivesLayer = nullptr;
    engine::Sprite* m_unlimitedIcon = nullptr;
    engine::LabelAtlas* m_livesLabel = nullptr;
    engine::LabelAtlas* m_livesCountdown = nullptr;
    engine::Slider* m_livesBar = nullptr;
    engine::Sprite* m_livesFull = nullptr;
    engine::LabelAtlas* m_coinLabel = nullptr;
    engine::Node* m_container = nullptr;
    engine::ScrollView* m_scrollView = nullptr;
    engine::Node* m_rewardChest = nullptr;
    engine::Sprite* m_marker = nullptr;
    int m_scrollPage = 0;
    int m_scrollPositionId = 1;
    bool m_busy = false;

    // Layout and children kept for the concerns above (owned by the scene graph).
    float m_pageScale = 1;
    float m_pageHeight = 800;
    engine::Vec2 m_markerPoint;
    engine::Sprite* m_pages[24] = {};
    engine::Sprite* m_topBar = nullptr;
    engine::Sprite* m_livesBox = nullptr;
    engine::MenuItemSprite* m_backButton = nullptr;
    engine::MenuItemSprite* m_addLivesButton = nullptr;
    engine::MenuItemSprite* m_addGoldButton = nullptr;
    engine::Sprite* m_rewardGlowTop = nullptr;
    engine::MenuItemSprite* m_rewardChestButton = nullptr;
    // The online-reward dialog while it is open.
    engine::Sprite* m_rewardPanel = nullptr;
    engine::Sprite* m_progressBg = nullptr;
    engine::ProgressTimer* m_rewardProgress = nullptr;
    engine::MenuItemSprite* m_collectButton = nullptr;
    engine::MenuItemSprite* m_collectButtonOff = nullptr;
    engine::LabelAtlas* m_timeLabels[3] = {};
    engine::Sprite* m_unitPictures[3] = {};
};
