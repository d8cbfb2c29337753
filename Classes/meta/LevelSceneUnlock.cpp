// LevelScene: the unlock animation after a won level and the five-star rating prompt.
//
// Read first: the marker glides from the level before to the new level, the new node
// bursts open, and "UNLOCK_NEW_LEVEL" is cleared so the animation plays once. Until the
// player answers the prompt ("RATE_FIVE_STAR"), it comes up when the newly unlocked
// level reaches "RATE_FIVE_STAR_LEVEL", which moves on by 6 each time a level past it
// is unlocked (levelmap::rateDecision). The prompt swallows every touch below it.
#include <string>
#include <vector>

#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/store/SettingsStore.h"
#include "host/OpJni.h"
#include "meta/LevelMapLayout.h"
#include "meta/LevelScene.h"
#include "ui/DialogMotion.h"
#include "ui/SoundController.h"

using engine::Vec2;

namespace {

// Pictures are numbered from 1 without padding, and the same w by h rectangle is cut from the
// corner of each, so a strip's pictures must share that size. Restoring the original frame puts
// the sprite back to the picture it had before the run.
engine::Animation* frameStrip(const std::string& prefix, int count, float w, float h, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= count; ++i) {
        engine::Texture* t = engine::TextureCache::shared().addImage(prefix + std::to_string(i) + ".png");
        frames.push_back(engine::SpriteFrame::create(t, engine::Rect(0, 0, w, h)));
    }
    engine::Animation* animation = engine::Animation::create(frames, delay);
    animation->setRestoreOriginalFrame(true);
    return animation;
}

// Two sprites are made from one file because a node can have only one parent; the pressed button
// therefore looks like the normal one.
engine::MenuItemSprite* pictureButton(const char* file, engine::MenuItem::Callback cb) {
    return engine::MenuItemSprite::create(engine::Sprite::create(file), engine::Sprite::create(file), std::move(cb));
}

}  // namespace

// Marker and burst run on separate nodes but share a 0.5 s delay, so they start together: the
// marker lands at 1.5 s and the burst's 14 frames of 1/12 s end at about 1.67 s. A prompt that is
// due is added at once and does not wait for them.
void LevelScene::unlockNewLevelAnim(Vec2 from, Vec2 to) {
    m_marker->setPosition(from);
    m_marker->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::MoveTo::create(1.0f, to)));

    engine::SettingsStore& store = engine::SettingsStore::shared();
    // Cleared as the animation starts, not when it ends, so leaving the map halfway does not
    // replay it.
    store.setBoolForKey(UserData::kUnlockNewLevelKey, false);

    if (!store.getBoolForKey(UserData::kRatedKey, false)) {
        const int unlocked = UserData::sharedUserData()->GetUnlockLevel();
        const levelmap::RateDecision d =
            levelmap::rateDecision(false, store.getIntegerForKey(UserData::kRateLevelKey, 11), unlocked);
        if (d.prompt) {
            // FiveStar resets rateBool on entry, so the flag must be set after the call; the other
            // order would leave it false while the prompt is up.
            FiveStar();
            rateBool = true;
        } else if (d.write) {
            store.setIntegerForKey(UserData::kRateLevelKey, d.storeLevel);
        }
    }

    engine::Sprite* burst = engine::Sprite::create("EFF/eff4/1.png");
    // The burst is centred 60 below the marker's end point: for a target of (240, 500) it sits at
    // (240, 440).
    burst->setPosition(to + Vec2(0, -60));
    m_container->addChild(burst, 60);
    burst->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::Animate::create(frameStrip("EFF/eff4/", 14, 133, 133, 1.0f / 12)),
                                              engine::RemoveSelf::create()));
}

// The whole prompt hangs under one tagged root, so removing that root takes the panel, the buttons
// and the touch blocker with it. A call while the root exists adds nothing and only resets
// rateBool.
void LevelScene::FiveStar() {
    rateBool = false;
    if (getChildByTag(kFiveStarTag)) return;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    engine::LayerColor* back = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200));
    addChild(back, 200, kFiveStarTag);

    engine::Sprite* panel = engine::Sprite::create("UI/OnlineReward/panel1.png");
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The panel starts with its centre on the screen's top edge; the move below brings it to the
    // middle between 0.22 s and 0.52 s.
    panel->setPosition(visible.width / 2, visible.height);
    back->addChild(panel, 30, kFiveStarPanelTag);
    const engine::Size size = panel->getContentSize();

    engine::MenuItemSprite* rate =
        pictureButton("UI/OnlineReward/rate.png", [this](engine::Ref* s) { RateFiveStar(s); });
    rate->setPosition(size.width / 2, 0.125f * rate->getContentSize().height);
    engine::MenuItemSprite* close =
        pictureButton("UI/OnlineReward/close.png", [this](engine::Ref* s) { closeFiveStar(s); });
    close->setPosition(size.width - close->getContentSize().width / 4,
                       size.height - close->getContentSize().height / 8);
    engine::Menu* menu = engine::Menu::create(rate, close);
    menu->setPosition(0, 0);
    // The lower number is asked first, so the buttons get a touch before the blocker at -499.
    // Swapped, the blocker would swallow taps on both buttons.
    menu->setHandlerPriority(-500);
    panel->addChild(menu, 10);

    // Nothing behind the prompt can be touched.
    engine::MenuItem* blocker = engine::MenuItem::create([](engine::Ref*) {});
    blocker->setContentSize(visible);
    blocker->setPosition(visible.width / 2, visible.height / 2);
    engine::Menu* block = engine::Menu::create(blocker);
    block->setPosition(0, 0);
    block->setHandlerPriority(-499);
    back->addChild(block, 20);

    panel->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.22f), engine::MoveTo::create(0.3f, Vec2(visible.width / 2, visible.height / 2))));
    DialogMotion::shakePanel(panel, 0.6f);
    // The zero-length fade makes the layer clear at once although it was created at opacity 200;
    // it darkens again from 0.4 s to 0.9 s.
    back->runAction(engine::Sequence::create(engine::FadeTo::create(0, 0), engine::DelayTime::create(0.4f),
                                             engine::FadeTo::create(0.5f, 200)));
}

// Unlike closing, this way out does not go on to onPlayCallBack.
void LevelScene::RateFiveStar(engine::Ref*) {
    SoundController::shareSoundController()->effectSound("btn_click");
    rateBool = false;
    OpJni::onEvent("rate", "rate", 1);
    OpJni::callToMarket();
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // The tap itself counts as the answer, since no result of callToMarket is read. Once this is
    // set, unlockNewLevelAnim skips the rating check.
    store.setBoolForKey(UserData::kRatedKey, true);
    removeChildByTag(kFiveStarTag);
}

// Leaves the rated key alone, so the prompt can return at a later level. The work ends in
// closeFiveStarCallBack, about 0.52 s after the tap.
void LevelScene::closeFiveStar(engine::Ref*) {
    SoundController::shareSoundController()->effectSound("btn_click");
    engine::Node* back = getChildByTag(kFiveStarTag);
    if (!back) return;
    engine::Node* panel = back->getChildByTag(kFiveStarPanelTag);
    // Closed once: a second close would open the start dialog twice.
    if (panel && panel->getActionByTag(kClosingActionTag)) return;
    back->runAction(engine::FadeTo::create(0.2f, 0));
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    if (!panel) {
        closeFiveStarCallBack();
        return;
    }
    engine::Action* leave = engine::Sequence::create(
        engine::DelayTime::create(0.22f), engine::MoveTo::create(0.3f, Vec2(visible.width / 2, visible.height)),
        engine::CallFunc::create([this] { closeFiveStarCallBack(); }));
    // The check above finds a running close by this tag, so it is set before the sequence starts.
    // The sequence belongs to the panel, so removing the prompt early also drops the callback.
    leave->setTag(kClosingActionTag);
    panel->runAction(leave);
}

// The prompt goes before onPlayCallBack runs, so its blocker is no longer there to swallow touches
// meant for what opens next.
void LevelScene::closeFiveStarCallBack() {
    rateBool = false;
    removeChildByTag(kFiveStarTag);
    onPlayCallBack();
}
