// PlayOnLayer: the out-of-moves dialog.
//
// Read first: the game scene opens it when the last move is spent with a target still
// open (the loss is counted there). It shows how far each target got and offers two
// buttons after 0.3 s: play on, which costs 1800 coins and gives three more moves
// ("ContinueGame"; with too few coins it only asks for the coin shop, "GoldLayerOpen",
// and stays), or end game, which leaves the level and counts it as lost. While it is up
// it claims every touch at -400; its buttons' menu comes first (the scene passes -500).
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

class PlayOnLayer : public engine::Layer {
public:
    static PlayOnLayer* create(GameScene* scene);

    void setMenuTouchPriority(int priority);
    void onContinue(engine::Ref* sender);
    void onEndGame(engine::Ref* sender);
    void showBtn(float dt);
    void callWin2(float dt);

    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onEnter() override;

    engine::Sprite* getPanel() const { return m_panel; }
    engine::LayerColor* getDim() const { return m_dim; }
    engine::Menu* getMenu() const { return m_menu; }
    engine::MenuItem* getPlayOnButton() const { return m_playOnButton; }
    engine::MenuItem* getEndGameButton() const { return m_endGameButton; }
    // The node the target summary is laid into.
    engine::Node* getTargetSummary() const { return m_summary; }

    static constexpr int kContinuePrice = 1800;
    static constexpr int kContinueMoves = 3;
    static constexpr int kTouchPriority = kDialogTouchPriority;

private:
    PlayOnLayer() = default;
    bool initWith(GameScene* scene);

    // ---- state, in order ----------------------------------------------------------
    engine::Sprite* m_panel = nullptr;
    engine::LayerColor* m_dim = nullptr;
    GameScene* m_scene = nullptr;  // the scene that owns this dialog
    engine::Menu* m_menu = nullptr;
    engine::MenuItem* m_playOnButton = nullptr;
    engine::MenuItem* m_endGameButton = nullptr;

    engine::Node* m_summary = nullptr;
    bool m_leaving = false;  // end game was pressed: the level is being left
};
