// PauseLayer: the pause screen and its dialog.
//
// Read first: pausing covers the level with a scene of its own (pushed over the game
// scene, which leaves the stage and so stops). That scene shows a greyed still picture of
// the level, taken just before, with this dialog on top: resume, replay, quit and the
// sound and music switches. Resume pops the pause scene and the level goes on where it
// stopped; quit and replay leave the level through the Navigator. Neither records anything
// in the profile: a life taken at the level's first swap stays spent. The Back key on the
// dialog resumes at once.
#pragma once

#include "data/GameConstants.h"

#include "engine/nodes/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class MenuItemToggle;
class Ref;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace engine

class GameScene;

class PauseLayer : public engine::Layer {
public:
    // The pause screen: the snapshot's picture at the window centre (flipped vertically when
    // `flip`, as a render texture holds it bottom row first), tinted grey, and the dialog.
    static engine::Scene* scene(engine::RenderTexture* snapshot, GameScene* game, bool flip);
    static PauseLayer* create();

    // Resume (tag 1), quit (tag 2) and replay (tag 3): the closing move, then the action.
    void touchDownAction(engine::Ref* sender);
    void menuResumeCallback();
    void menuQuitCallback();
    void menuReplayCallback();
    void toggleMenuSoundCallback(engine::Ref* sender);
    void toggleMenuMusicCallback(engine::Ref* sender);

    void keyBackClicked() override;
    void onEnter() override;

    engine::Sprite* getPanel() const { return m_panel; }
    engine::LayerColor* getDim() const { return m_dim; }
    engine::Menu* getMenu() const { return m_menu; }
    engine::MenuItemToggle* getSoundToggle() const { return m_soundToggle; }
    engine::MenuItemToggle* getMusicToggle() const { return m_musicToggle; }

    static constexpr int kResumeTag = 1;
    static constexpr int kQuitTag = 2;
    static constexpr int kReplayTag = 3;
    static constexpr int kMenuPriority = kDialogMenuPriority;
    // Tags inside the pause scene: the still picture and the dialog.
    static constexpr int kSnapshotTag = 1;
    static constexpr int kLayerTag = 2;
    static constexpr const char* kAtlas = "UI/PauseLayer/pause_ui.plist";

private:
    PauseLayer() = default;
    bool init() override;

    // ---- state, in order ----------------------------------------------------------
    engine::Sprite* m_panel = nullptr;
    engine::LayerColor* m_dim = nullptr;
    GameScene* m_game = nullptr;  // the paused game scene (kept, not used)

    engine::Menu* m_menu = nullptr;
    engine::MenuItemToggle* m_soundToggle = nullptr;
    engine::MenuItemToggle* m_musicToggle = nullptr;
    bool m_leaving = false;  // a way out was taken; later presses and keys do nothing
};
