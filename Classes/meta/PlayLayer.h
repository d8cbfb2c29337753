// PlayLayer: the level start dialog the map opens for one level.
//
// Read first: the dialog slides in from one screen height up over a dimming layer and
// claims every touch (-400; its two buttons -410). It shows the level number, the first
// star mark (lit once the level was won), and two rows of target icons: what the last
// win collected of each target and what the level asks. Play starts the level with a
// life to spend, or while lives are not counted (the unlimited window); without, it asks
// the map for the lives shop and goes away at once. Lives are not spent here: the board
// takes one at the level's first swap.
#pragma once

#include "data/GameConstants.h"

#include "engine/nodes/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class Node;
class Sprite;
}  // namespace engine

class PlayLayer : public engine::Layer {
public:
    static PlayLayer* create(int level);

    void onPlay(engine::Ref* sender);
    void onClose(engine::Ref* sender);
    void menuPlayCallback();
    void menuCloseCallback();

    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onEnter() override;

    static constexpr int kTouchPriority = kDialogTouchPriority;
    static constexpr int kMenuPriority = kDialogMenuPriority;
    static constexpr int kPlayTag = 1;
    static constexpr int kCloseTag = 2;

    // ---- read access for tests ------------------------------------------------------
    int getLevel() const { return m_level; }
    engine::Sprite* getPanel() const { return m_panel; }
    engine::LayerColor* getDim() const { return m_dim; }
    engine::Node* getRecordRow() const { return m_recordRow; }
    engine::Node* getGoalRow() const { return m_goalRow; }
    engine::Sprite* getStarMark(int i) const { return m_stars[i]; }
    engine::Menu* getMenu() const { return m_menu; }

private:
    PlayLayer() = default;
    bool initWithLevel(int level);
    void buildPanel();
    void leave(bool play);

    int m_level = 0;
    engine::Sprite* m_panel = nullptr;
    engine::LayerColor* m_dim = nullptr;
    engine::Node* m_recordRow = nullptr;
    engine::Node* m_goalRow = nullptr;
    engine::Sprite* m_stars[3] = {};
    engine::Menu* m_menu = nullptr;
    bool m_leaving = false;
};
