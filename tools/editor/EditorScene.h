// EditorScene: the level editor's screen, drawn with the game's own pictures.
//
// Read first: the screen is the game's 480 x 800 portrait design. From the top: the
// level bar (previous, next, new level), the board (8 x 8 cells of the game's tiles and
// pieces), the brush palette, the per-level values (spawn weight and target of each
// fruit and of butterflies, the plant and sunflower targets, the moves) with their
// minus and plus, the message line with the measure bar, and the buttons (undo, redo,
// play, measure, save). Everything it shows is rebuilt from the session after each
// change (refresh), so the screen keeps nothing of its own but the open stroke. Taps
// are matched against hot spots laid out with the nodes; a press on the board paints
// and a drag goes on painting until the release closes the stroke.
//
// The methods are spread over files by concern:
//   EditorScene.cpp         creation, the frame loop (measure progress, return from a play), touches
//   EditorSceneBoard.cpp    the board's cells and pieces, and which cell a point is on
//   EditorScenePanel.cpp    the level bar, the palette, the values and the buttons
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LabelTTF;
class LayerColor;
class Node;
class Scene;
}  // namespace engine

namespace editor {

class EditorSession;

class EditorScene : public engine::Layer {
public:
    // The screen in an engine scene of its own (autoreleased).
    static engine::Scene* scene(EditorSession& session);
    static EditorScene* create(EditorSession& session);

    // Design-space layout, shared with the tests that tap the screen.
    static constexpr float kCell = 50;
    static constexpr float kBoardLeft = 40, kBoardBottom = 336;
    static constexpr float kPaletteY = 306, kPaletteLeft = 40, kPaletteStep = 40;
    static constexpr float kValuesTop = 272, kValueRow = 22;
    static constexpr float kButtonsY = 28, kButtonWidth = 88, kButtonLeft = 10, kButtonGap = 5;
    enum Button { kUndo, kRedo, kPlay, kMeasure, kSave, kButtons };
    // Where a button, a palette brush, a value's minus or plus, or a board cell is.
    static engine::Vec2 buttonPoint(Button b);
    static engine::Vec2 brushPoint(int brushIndex);
    static engine::Vec2 valuePoint(int column, bool plus);
    static engine::Vec2 cellPoint(int x, int y);
    static engine::Vec2 previousLevelPoint();
    static engine::Vec2 nextLevelPoint();
    static engine::Vec2 newLevelPoint();
    static constexpr int kMeasurePlays = 200;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void update(float dt) override;

    // Rebuilds what the screen shows from the session.
    void refresh();

private:
    explicit EditorScene(EditorSession& session) : _session(session) {}
    bool init() override;

    struct HotSpot {
        engine::Rect area;
        std::function<void()> tap;
    };

    // EditorSceneBoard.cpp
    void buildBoard();
    bool cellUnder(engine::Vec2 p, int* x, int* y) const;
    // EditorScenePanel.cpp
    void buildPanel();
    void addButton(const engine::Rect& area, const std::string& text, bool enabled, std::function<void()> tap);
    void addText(const std::string& text, engine::Vec2 at, float size, int align, engine::Color3B colour);
    void buildValues();
    void buildPalette();
    void showMeasure();
    // Opens another level, once the designer has been told of unsaved changes.
    void leaveFor(int level);

    EditorSession& _session;
    engine::Node* _board = nullptr;  // rebuilt by refresh
    engine::Node* _panel = nullptr;
    engine::LayerColor* _measureBar = nullptr;
    engine::LabelTTF* _messageLabel = nullptr;
    std::vector<HotSpot> _spots;
    bool _stroke = false;
    bool _measureShown = false;
    long _playSeed = 1;
    int _leaveFor = 0;        // the level a first tap asked for while changes were unsaved
    int _askedLeave = 0;      // the same, as of the tap before this one
    int _bornAfterPlays = 0;  // plays started when this screen was made
};

}  // namespace editor
