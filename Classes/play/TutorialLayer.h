// TutorialLayer: the overlay that plays a level's scripted tutorial over the game scene.
//
// Read first: a dark backdrop holds the pictures of the step on screen: a small
// demonstration board (five cells a row, 56 units a cell) with cell backgrounds, pieces,
// a highlight frame and a moving finger, and a text panel. Every tap anywhere clears
// the backdrop and draws the next step; after the last step the overlay removes itself.
// It swallows every touch (-400), and its full-screen item (-500) takes the taps.
// The text panel stands below the board so that the whole board shows, and its text
// fits inside it. A step that speaks of the targets leaves the screen area the game
// scene named (its target icons) undimmed, with the backdrop drawn round it.
#pragma once

#include "data/GameConstants.h"

#include <string>
#include <vector>

#include "data/TutorialData.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

class TutorialLayer : public engine::Layer {
public:
    static TutorialLayer* create();

    void startTutorial(int level);
    // The screen area a step that lights the targets leaves undimmed (empty: none).
    void setTargetArea(const engine::Rect& area) { m_targetArea = area; }
    void nextStep(engine::Ref* sender);
    bool isFinishTutorial() const { return m_index == m_count; }
    // The text up to each separator (the last token is the rest when it is not empty).
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    // The centre of the k-th cell (k from 1) of the demonstration board.
    static engine::Vec2 cellCentre(int k);

    bool onTouchBegan(engine::Touch*) override { return true; }

    static constexpr int kTouchPriority = kDialogTouchPriority;
    static constexpr int kMenuPriority = -500;
    // z of the overlay in the game scene.
    static constexpr int kSceneZ = 2000;

    // ---- read access for tests ------------------------------------------------------
    engine::LayerColor* getBackdrop() const { return m_backdrop; }
    // The board picture of the step on screen (null when the step shows none).
    engine::Sprite* getGrid() const { return m_grid; }
    engine::Sprite* getPanel() const { return m_panel; }
    engine::Sprite* getFinger() const { return m_finger; }
    int getStepCount() const { return m_count; }
    int getStepIndex() const { return m_index; }

private:
    TutorialLayer() = default;
    bool init() override;
    void showTutorialStep();
    void drawBoxes(const std::string& boxText);
    void drawPieces(const std::string& gridText);
    void drawFinger(const _TD& step);
    void drawPanel(const _TD& step);
    void drawBackdrop(const _TD& step);

    engine::LayerColor* m_backdrop = nullptr;
    int m_count = 0;
    int m_index = 0;
    std::vector<_TD> m_steps;
    engine::Sprite* m_grid = nullptr;
    engine::Sprite* m_panel = nullptr;
    engine::Sprite* m_finger = nullptr;
    engine::Rect m_targetArea;
};
