// GameScene: the dialogs a level opens, and the keys and buttons that open them.
//
// Read first: this file owns the scene's side of the win dialog (opened at the end of a
// win, after the board has been dimmed while its last coins fly to the counter), the out-of-moves dialog with its continue flow ("ContinueGame" and the host's
// reward both add three moves, clear game over and restart the hints), the pause screen
// (a still picture of the level in a scene pushed over this one, so this scene leaves
// the stage and stops until it is uncovered), the help sheet and the Back key, which
// closes the topmost of the coin shop and the help sheet before it pauses. Dialogs
// are children of the scene and die with it; the pause screen is a scene of its own.
#include <cstdio>

#include "board/GameLayer.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "play/GameScene.h"
#include "play/HelpLayer.h"
#include "play/PauseLayer.h"
#include "play/PlayOnLayer.h"
#include "play/WinLayer.h"
#include "store/BuyGoldLayer.h"
#include "ui/SoundController.h"

namespace {

template <class Dialog>
Dialog* childOfKind(const engine::Node* scene) {
    for (engine::Node* child : scene->getChildren())
        if (auto* dialog = dynamic_cast<Dialog*>(child)) return dialog;
    return nullptr;
}

}  // namespace

namespace {

constexpr uint8_t kWinDimOpacity = 110;
constexpr float kWinDimFade = 0.3f;

}  // namespace

void GameScene::dimForTheWin() {
    if (getChildByTag(kWinDimTag)) return;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visible.width, visible.height);
    dim->runAction(engine::FadeTo::create(kWinDimFade, kWinDimOpacity));
    addChild(dim, kWinDimZ, kWinDimTag);
}

void GameScene::showWinLayer(int stars) {
    // The win dialog's dim fades in after 0.4 s over 0.5 s; the board's fades out as it does.
    if (engine::Node* dim = getChildByTag(kWinDimTag)) {
        dim->setTag(-1);
        dim->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::FadeTo::create(0.5f, 0),
                                                engine::RemoveSelf::create()));
    }
    const float H = engine::Director::shared().getVisibleSize().height;
    WinLayer* win = WinLayer::create(this, stars);
    win->setPosition(0, H);
    addChild(win, kWinLayerZ);
}

void GameScene::showPlayOnLayer() {
    const int level = UserData::currentLevel;
    UserData* user = UserData::sharedUserData();
    user->SetLevelLoseCount(level);
    user->SetLevelUseCount(level);

    const float H = engine::Director::shared().getVisibleSize().height;
    PlayOnLayer* dialog = PlayOnLayer::create(this);
    dialog->setMenuTouchPriority(kPlayOnMenuPriority);
    dialog->setPosition(0, H);
    if (m_gameLayer) m_gameLayer->unScheduleTipsTimer();
    addChild(dialog, kPlayOnLayerZ);
}

void GameScene::continueGame() {
    setMovesLeft(m_movesLeft + PlayOnLayer::kContinueMoves);
    m_gameOver = false;
    if (m_gameLayer) m_gameLayer->scheduleTipsTimer();
}

void GameScene::addmoves() {
    // The host's reward: the same three moves; an open out-of-moves dialog stays.
    continueGame();
}

WinLayer* GameScene::getWinLayer() const { return childOfKind<WinLayer>(this); }

PlayOnLayer* GameScene::getPlayOnLayer() const { return childOfKind<PlayOnLayer>(this); }

HelpLayer* GameScene::getHelpLayer() const { return childOfKind<HelpLayer>(this); }

void GameScene::addDialogObservers() {
    m_pausePending = false;
    engine::NotificationCenter::shared().addObserver(this, "ContinueGame", [this](intptr_t) { continueGame(); });
}

void GameScene::removeDialogObservers() { engine::NotificationCenter::shared().removeObserver(this, "ContinueGame"); }

void GameScene::onPause(engine::Ref*) {
    // One pause screen at a time: a second press before it covers the level does nothing.
    if (m_pausePending || !isRunning()) return;
    m_pausePending = true;
    SoundController::shareSoundController()->effectSound("btn_click");
    engine::Audio::shared().pauseBackgroundMusic();

    // A still picture of everything on the screen now.
    engine::Director& director = engine::Director::shared();
    const engine::Size win = director.getWinSize();
    engine::RenderTexture* snapshot =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    snapshot->begin();
    snapshot->visitNode(director.getRunningScene());
    snapshot->end();

    director.pushSceneWithFade(PauseLayer::scene(snapshot, this, true), kPauseFade);
}

void GameScene::doHelp(engine::Ref*) {
    SoundController::shareSoundController()->effectSound("btn_click");
    if (getHelpLayer()) return;
    addChild(HelpLayer::create(), kHelpLayerZ);
}

void GameScene::keyBackClicked() {
    // Back closes what lies on top, as on the map: the coin shop first (it may lie over
    // the out-of-moves dialog), then the help sheet; only the level itself is paused.
    if (auto* shop = dynamic_cast<BuyGoldLayer*>(getChildByTag(kShopTag))) {
        shop->onClose(nullptr);
        return;
    }
    // Once the level has ended the Back key does nothing; the win and out-of-moves
    // dialogs also keep it from pausing over them, even after a host reward has given
    // moves back while the out-of-moves dialog still stands: its own buttons decide.
    if (m_gameOver || getWinLayer() || getPlayOnLayer()) return;
    // An open help sheet is what Back closes first, as its close button does.
    if (HelpLayer* help = getHelpLayer()) {
        help->onClose(nullptr);
        return;
    }
    onPause(nullptr);
}
