// LevelScene: opening the level start dialog, from a node tap, after a win (onPlay) and
// after a loss or a replay (endGameToContinue).
//
// Read first: the busy flag is up from the moment a dialog is due until it opens, so a
// node tap in between does nothing. After a win the dialog waits for the unlock
// animation when the level offered is the newly unlocked one, and does not open at all
// when the unlock animation brought up the rating prompt (closing the prompt opens it).
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/nodes/MenuItem.h"
#include "meta/LevelScene.h"
#include "meta/PlayLayer.h"
#include "ui/SoundController.h"

void LevelScene::onPlay() {
    m_busy = true;
    if (rateBool) {
        rateBool = false;
        m_busy = false;
        return;
    }
    const float delay = UserData::currentLevel < UserData::sharedUserData()->GetUnlockLevel() ? 0.3f : 1.5f;
    scheduleOnce([this](float) { onPlayCallBack(); }, delay, "LevelScene.onPlayCallBack");
}

void LevelScene::endGameToContinue() {
    m_busy = true;
    scheduleOnce([this](float) { onPlayCallBack(); }, 0.3f, "LevelScene.onPlayCallBack");
}

void LevelScene::onPlayCallBack() {
    m_busy = false;
    // One start dialog at a time.
    if (getChildByTag(kPlayLayerTag)) return;
    PlayLayer* dialog = PlayLayer::create(UserData::currentLevel);
    dialog->setPosition(0, engine::Director::shared().getVisibleSize().height);
    addChild(dialog, 300, kPlayLayerTag);
}

void LevelScene::menuCallback(engine::Ref* sender) {
    if (m_busy) return;
    SoundController::shareSoundController()->effectSound("btn_click");
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() <= kNodeItemTag) return;
    if (getChildByTag(kPlayLayerTag)) return;
    PlayLayer* dialog = PlayLayer::create(item->getTag() - kNodeItemTag);
    dialog->setPosition(0, engine::Director::shared().getVisibleSize().height);
    addChild(dialog, 300, kPlayLayerTag);
}
