// MainScene: the title screen, the first screen after launch and the one the map's
// back button returns to.
//
// Read first: one menu (priority -210) holds the play button, the host's more-games,
// ranking, sharing and rating pages and two switches, sound and music, whose state 0
// shows "on". Each time the screen enters the stage it stamps the push bookkeeping
// keys, hides the banner for an advert-free player, starts the music and reports the
// day's first visit ("login_game") once per calendar day. The stored keys are read and
// written here directly, not through UserData.
#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class MenuItemToggle;
class Scene;
class Sprite;
}  // namespace engine

class MainScene : public engine::Layer {
public:
    // A new engine scene holding a new main menu. Launch passes 1, every other caller 0;
    // the value changes nothing.
    static engine::Scene* scene(int launch);
    static MainScene* create();

    void onPlay(engine::Ref* sender);
    void onMore(engine::Ref* sender);
    void onRank(engine::Ref* sender);
    void onSound(engine::Ref* sender);
    void onMusic(engine::Ref* sender);
    void onShare(engine::Ref* sender);
    void onRate(engine::Ref* sender);

    void keyBackClicked() override;
    void onEnter() override;

    // The day's first visit: sends "login_game" when it is due and notes the day.
    // True when it was sent.
    static bool reportDailyVisit();

    static constexpr int kMenuPriority = -210;
    static constexpr const char* kFirstLoginKey = "IsTodayFirstLogin";
    static constexpr const char* kFirstLoginDayKey = "FirstLoginDay";

    // ---- read access for tests ------------------------------------------------------
    engine::Sprite* getBackground() const { return m_background; }
    engine::Menu* getMenu() const { return m_menu; }
    engine::MenuItemToggle* getSoundSwitch() const { return m_sound; }
    engine::MenuItemToggle* getMusicSwitch() const { return m_music; }

protected:
    MainScene() = default;
    bool init() override;

private:
    void buildBackground();
    void buildMenu();

    engine::Sprite* m_background = nullptr;
    engine::Menu* m_menu = nullptr;
    engine::MenuItemToggle* m_sound = nullptr;
    engine::MenuItemToggle* m_music = nullptr;
};
