// WinLayer: the dialog that closes a won level.
//
// Read first: the game scene makes it at the end of its win, after the result is stored,
// and places it one screen up; it slides down by itself. It shows the level number, the
// coins collected in the level and the target summary, pops the earned stars one after
// another (0.8 s, then 0.6 s apart) and then shows its two buttons: the level map, or the
// next level. While it is up it claims every touch (priority -400; its buttons -410), so
// nothing reaches the board or the scene. Nothing is stored here.
#pragma once

#include "data/GameConstants.h"

#include "engine/nodes/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace engine

class GameScene;

class WinLayer : public engine::Layer {
public:
    static WinLayer* create(GameScene* scene, int stars);

    // Handler of both buttons (tag 1 map, tag 3 next): the closing move, then the way out.
    void touchDownAction(engine::Ref* sender);
    void menuMainCallback();
    void menuNextCallback();
    // Pops `count` stars (tags 3000 + i) with their bursts and shakes, then schedules showBtn.
    void popStar(engine::Node* node, int count);
    void showBtn(float dt);
    void callWin2(float dt);
    void playSoundEffect();

    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onEnter() override;

    engine::Sprite* getPanel() const { return m_panel; }
    engine::LayerColor* getDim() const { return m_dim; }
    int getStars() const { return m_stars; }
    engine::MenuItem* getMainButton() const { return m_mainButton; }
    engine::MenuItem* getNextButton() const { return m_nextButton; }
    engine::Menu* getMenu() const { return m_menu; }
    // The lit star over slot i (tag 3000 + i).
    engine::Sprite* getLitStar(int i) const;

    static constexpr int kMainTag = 1;
    static constexpr int kNextTag = 3;
    static constexpr int kLitStarTag = 3000;
    static constexpr int kTouchPriority = kDialogTouchPriority;
    static constexpr int kMenuPriority = kDialogMenuPriority;
    static constexpr const char* kAtlas = "UI/WinLayer/win_ui.plist";
    static constexpr const char* kStarBurstAtlas = "UI/WinLayer/eff_pop_stars.plist";

private:
    WinLayer() = default;
    bool initWith(GameScene* scene, int stars);
    void buildPanel();

    // ---- state, in order ----------------------------------------------------------
    engine::Sprite* m_panel = nullptr;
    engine::LayerColor* m_dim = nullptr;
    GameScene* m_scene = nullptr;  // the scene that owns this dialog
    int m_stars = 0;
    engine::MenuItem* m_mainButton = nullptr;
    engine::MenuItem* m_nextButton = nullptr;

    engine::Menu* m_menu = nullptr;
    bool m_leaving = false;  // a button was pressed: the dialog is on its way out
};
