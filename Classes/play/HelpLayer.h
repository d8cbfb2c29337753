// HelpLayer: the help sheet laid over the running level.
//
// Read first: a picture of how to play over a dim, with a close button. The level is not
// paused under it (the board's hint timer keeps running), but the sheet claims every
// touch at -400, so the board and the scene get none while it is up; its close button's
// menu comes first (-410). Closing dips the sheet, slides it up and removes it.
#pragma once

#include "data/GameConstants.h"

#include "engine/nodes/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class Ref;
class Sprite;
}  // namespace engine

class HelpLayer : public engine::Layer {
public:
    static HelpLayer* create();

    void onClose(engine::Ref* sender);
    void menuCloseCallback();

    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onEnter() override;

    engine::Sprite* getPanel() const { return m_panel; }
    engine::LayerColor* getDim() const { return m_dim; }
    engine::Menu* getMenu() const { return m_menu; }

    static constexpr int kCloseTag = 2;
    static constexpr int kTouchPriority = kDialogTouchPriority;
    static constexpr int kMenuPriority = kDialogMenuPriority;
    static constexpr const char* kSheetPicture = "UI/panle_help.png";
    static constexpr const char* kClosePicture = "UI/SpinLayer/close.png";

private:
    HelpLayer() = default;
    bool init() override;

    // ---- state, in order ----------------------------------------------------------
    engine::Sprite* m_panel = nullptr;
    engine::LayerColor* m_dim = nullptr;

    engine::Menu* m_menu = nullptr;
    bool m_closing = false;
};
