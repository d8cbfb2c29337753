// PauseLayer: the pause screen, its dialog and the ways back.
//
// Read first: the dim darkens from clear to 150 in 0.5 s as the dialog appears; the panel
// holds three buttons in a column and two switches below them, all in one menu at -410.
// A switch only stores its flag; the music flag is read again when the dialog is left
// (music resumes only when it is on). Every way out happens once: a second press or a
// Back key while the dialog is leaving does nothing.
#include "play/PauseLayer.h"

#include "data/UserData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "host/OpJni.h"
#include "ui/DialogMotion.h"
#include "ui/Navigator.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

namespace {

constexpr uint8_t kDimStart = 180;
constexpr uint8_t kDimOpacity = 150;
constexpr int kMenuZ = 100;
// The still picture of the level is greyed to this.
constexpr uint8_t kGrey = 166;

// Finds the picture by name among the loaded sprite frames, so init must load the atlas before the
// first call.
engine::Sprite* frame(const char* name) { return engine::Sprite::createWithSpriteFrameName(name); }

// The normal and pressed looks share one picture but need a sprite each, since a node can have
// only one parent.
engine::MenuItemSprite* button(const char* name, engine::MenuItem::Callback callback) {
    return UIUtil::sharedUIUtil()->createMenuItemSprite(frame(name), frame(name), std::move(callback));
}

}  // namespace

// Builds the whole screen: the greyed still at z 0 when there is a snapshot with a texture, and
// the dialog above it at z 1. Without a snapshot the dialog stands alone. The game pointer is set
// after create() has run init, so init cannot use it.
engine::Scene* PauseLayer::scene(engine::RenderTexture* snapshot, GameScene* game, bool flip) {
    engine::Scene* scene = engine::Scene::create();
    const engine::Size win = engine::Director::shared().getWinSize();
    if (snapshot && snapshot->getTexture()) {
        engine::Sprite* still = engine::Sprite::createWithTexture(snapshot->getTexture());
        still->setPosition(win.width / 2, win.height / 2);
        still->setFlipY(flip);
        still->setColor(engine::Color3B(kGrey, kGrey, kGrey));
        scene->addChild(still, 0, kSnapshotTag);
    }
    PauseLayer* layer = PauseLayer::create();
    layer->m_game = game;
    scene->addChild(layer, 1, kLayerTag);
    return scene;
}

PauseLayer* PauseLayer::create() {
    auto* layer = new PauseLayer();
    layer->autorelease();
    layer->init();
    return layer;
}

bool PauseLayer::init() {
    Layer::init();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kAtlas);
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;

    m_dim = DialogMotion::makeDim(kDimStart);
    addChild(m_dim);
    DialogMotion::darkenDim(m_dim, kDimOpacity, 0);

    m_panel = frame("pause_bg.png");
    m_panel->setPosition(W / 2, H / 2);
    m_panel->setScale(W / engine::kDesignWidth);
    addChild(m_panel);
    // Taken from the content size, which the scale above does not change. The children are placed
    // in these unscaled units and grow with the panel.
    const float w = m_panel->getContentSize().width;
    const float h = m_panel->getContentSize().height;

    auto onButton = [this](engine::Ref* sender) { touchDownAction(sender); };
    engine::MenuItemSprite* resume = button("pause_resume.png", onButton);
    engine::MenuItemSprite* replay = button("pause_replay.png", onButton);
    engine::MenuItemSprite* quit = button("pause_quit.png", onButton);
    resume->setTag(kResumeTag);
    replay->setTag(kReplayTag);
    quit->setTag(kQuitTag);
    // Each button is lifted by half a height from a quarter line of the panel; replay borrows
    // resume's height. With h = 800 and buttons 100 high, the centres are at 600 + 50 - 10 = 640,
    // 400 + 50 - 5 = 445 and 200 + 50 = 250.
    const float resumeH = resume->getContentSize().height;
    resume->setPosition(w / 2, 0.75f * h + resumeH / 2 - 10);
    replay->setPosition(w / 2, 0.5f * h + resumeH / 2 - 5);
    quit->setPosition(w / 2, 0.25f * h + quit->getContentSize().height / 2);

    // Each switch shows "on" in state 0 and "off" in state 1.
    UserData* user = UserData::sharedUserData();
    // The two inner buttons carry no callback of their own; the toggle reports the press. Their
    // order matters, because the callbacks store index 0 as on.
    m_soundToggle = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* sender) { toggleMenuSoundCallback(sender); }, button("pause_sound_on.png", nullptr),
        button("pause_sound_off.png", nullptr));
    m_soundToggle->setSelectedIndex(user->GetIsSoundOn() ? 0 : 1);
    m_soundToggle->setPosition(0.32f * w, 0.15f * h);
    m_musicToggle = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* sender) { toggleMenuMusicCallback(sender); }, button("pause_music_on.png", nullptr),
        button("pause_music_off.png", nullptr));
    m_musicToggle->setSelectedIndex(user->GetIsMusicOn() ? 0 : 1);
    m_musicToggle->setPosition(0.68f * w, 0.15f * h);

    m_menu = engine::Menu::create(resume, replay, quit, m_soundToggle, m_musicToggle);
    m_menu->setPosition(0, 0);
    m_menu->setHandlerPriority(kMenuPriority);
    m_panel->addChild(m_menu, kMenuZ);

    setKeypadEnabled(true);
    return true;
}

void PauseLayer::onEnter() {
    Layer::onEnter();
    OpJni::callPause();
}

// The click is requested before the new flag is stored, so it is asked for under the old setting.
// A sender that is not a toggle leaves the flag as it was.
void PauseLayer::toggleMenuSoundCallback(engine::Ref* sender) {
    SoundController::shareSoundController()->effectSound("btn_click");
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (toggle) UserData::sharedUserData()->SetIsSoundOn(toggle->getSelectedIndex() == 0);
}

void PauseLayer::toggleMenuMusicCallback(engine::Ref* sender) {
    SoundController::shareSoundController()->effectSound("btn_click");
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (toggle) UserData::sharedUserData()->SetIsMusicOn(toggle->getSelectedIndex() == 0);
}

// Shared by the three buttons. A sender that is not a node returns before m_leaving is set, so the
// dialog stays usable; after that the menu is off and the choice is final.
void PauseLayer::touchDownAction(engine::Ref* sender) {
    if (m_leaving) return;
    auto* pressed = dynamic_cast<engine::Node*>(sender);
    if (!pressed) return;
    m_leaving = true;
    m_menu->setEnabled(false);
    SoundController::shareSoundController()->effectSound("btn_click");
    if (UserData::sharedUserData()->GetIsMusicOn()) engine::Audio::shared().resumeBackgroundMusic();

    // The tag is copied into the callback, so the choice made at the press still holds when the
    // move ends. A tag other than resume or quit counts as replay.
    const int tag = pressed->getTag();
    DialogMotion::close(this, m_panel, m_dim, [this, tag] {
        if (tag == kResumeTag) menuResumeCallback();
        else if (tag == kQuitTag) menuQuitCallback();
        else menuReplayCallback();
    });
}

// Reached from the closing move, with m_leaving already set, or straight from the Back key, where
// setting it here blocks a later press. The pop uncovers the scene beneath, so this screen has to
// have been pushed over the level.
void PauseLayer::menuResumeCallback() {
    m_leaving = true;
    SoundController::shareSoundController()->backgroundSound(SoundController::kMainMusic, true);
    // The panel, the dim and the menu leave the tree here, so their member pointers must not be
    // used afterwards.
    removeAllChildren();
    engine::Director::shared().popScene();
}

void PauseLayer::menuQuitCallback() {
    SoundController::shareSoundController()->backgroundSound(SoundController::kMainMusic, true);
    removeAllChildren();
    Navigator::toLevelMap();
}

// Unlike quit, this asks for the new screen first and for the main music after it.
void PauseLayer::menuReplayCallback() {
    removeAllChildren();
    Navigator::toLevelMapOfferingLevelAgain();
    SoundController::shareSoundController()->backgroundSound(SoundController::kMainMusic, true);
}

// The m_leaving check also covers the time the closing move runs: without it, Back during a resume
// would pop one scene here and another when the move's callback arrives.
void PauseLayer::keyBackClicked() {
    // The Back key resumes at once, without the closing move.
    if (m_leaving) return;
    menuResumeCallback();
}
