// PlayLayer: building the start dialog and its two ways out.
//
// Read first: the panel's pieces are children of the panel picture, in its own
// coordinates. The target rows are empty 360 x 150 nodes; each row spaces its k icons
// 90 apart round its centre. The target icons are the level's frames of the piece atlas
// "UI/GameUI/game_fruit.plist", kinds 100 to 109 in that order.
#include "meta/PlayLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "host/MobClickCpp.h"
#include "meta/LevelScene.h"
#include "ui/DialogMotion.h"
#include "ui/Navigator.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

namespace {

// The icon frame of target kinds 100 to 109.
const char* const kTargetFrames[10] = {"fruit_1.png",      "fruit_2.png",         "fruit_3.png", "fruit_4.png",
                                       "fruit_5.png",      "fruit_6.png",         "fruit_7.png", "game_butterfly_3.png",
                                       "game_plant_3.png", "game_sunflower_3.png"};

// Each state needs its own sprite, because a node can have only one parent.
engine::MenuItemSprite* pictureButton(const char* file, engine::MenuItem::Callback cb) {
    return UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(engine::Sprite::create(file),
                                                                engine::Sprite::create(file), std::move(cb));
}

// Centres the icons for whatever count the row holds: in a 360-wide row, two stand at x 135 and
// 225, three at 90, 180 and 270. It treats every child as an icon, so nothing else may be added to
// a row before this runs.
void layOutRow(engine::Node* row) {
    const std::vector<engine::Node*>& icons = row->getChildren();
    const int k = static_cast<int>(icons.size());
    const engine::Size size = row->getContentSize();
    for (int i = 0; i < k; ++i) {
        const int x = static_cast<int>(size.width) / 2 - (90 * k - 90) / 2 + 90 * i;
        icons[i]->setPosition(static_cast<float>(x), 0.65f * size.height);
    }
}

}  // namespace

PlayLayer* PlayLayer::create(int level) {
    auto* layer = new PlayLayer();
    layer->autorelease();
    layer->initWithLevel(level);
    return layer;
}

// The panel is built before touches are switched on. The level is fixed for the dialog's life;
// another level needs a new PlayLayer.
bool PlayLayer::initWithLevel(int level) {
    Layer::init();
    m_level = level;
    const engine::Size visible = engine::Director::shared().getVisibleSize();

    m_dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200));
    // The zero-length fade hides the dimming at once although the layer is created at opacity 200;
    // it comes back between 0.4 s and 0.9 s.
    m_dim->runAction(engine::Sequence::create(engine::FadeTo::create(0, 0), engine::DelayTime::create(0.4f),
                                              engine::FadeTo::create(0.5f, 200)));
    addChild(m_dim, 0);
    buildPanel();
    runAction(engine::MoveTo::create(0.4f, Vec2(0, 0)));
    (void)visible;

    setTouchPriority(kTouchPriority);
    // Touches that miss the buttons stop at this layer, so the map below does not react. The
    // menu's own priority has to come ahead of the layer's, or the layer would swallow taps on its
    // own buttons.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void PlayLayer::buildPanel() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const float W = visible.width, H = visible.height;
    UserData* user = UserData::sharedUserData();

    m_panel = engine::Sprite::create("UI/PlayLayer/play_bg.png");
    m_panel->setPosition(W / 2, H / 2 + 30);
    // Scaling the panel scales all its children too: a 720-wide screen gives 1.5 against the
    // design width of 480.
    m_panel->setScale(W / engine::kDesignWidth);
    addChild(m_panel, 1);
    // The frames must be in the cache before the target loop below asks for them by name.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("UI/GameUI/game_fruit.plist");
    const engine::Size panel = m_panel->getContentSize();
    const float w = panel.width, h = panel.height;

    // The rows are bare nodes with no size of their own; layOutRow needs the size set here. The
    // middle anchor makes the position the row's centre.
    m_recordRow = engine::Node::create();
    m_recordRow->setContentSize(engine::Size(360, 150));
    m_recordRow->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_recordRow->setPosition(w / 2, 0.65f * h);
    m_panel->addChild(m_recordRow, 10);
    m_goalRow = engine::Node::create();
    m_goalRow->setContentSize(engine::Size(360, 150));
    m_goalRow->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_goalRow->setPosition(w / 2, 0.32f * h - 10);
    m_panel->addChild(m_goalRow, 10);

    const ProbabilityAndTarget row = LevelData::SharedLevelData()->GetProbabilityDataByLevel(m_level);
    // The index k stands for target kind 100 + k and also picks the icon, so kTargetKinds must not
    // exceed the ten entries of kTargetFrames.
    for (int k = 0; k < ProbabilityAndTarget::kTargetKinds; ++k) {
        const int n = row.targetCounts[k];
        // A kind the level does not ask for is left out of both rows. The rows therefore hold the
        // same kinds in the same order, and each record stands in the same column as its goal.
        if (n <= 0) continue;
        char text[32];
        engine::Sprite* goal = engine::Sprite::createWithSpriteFrameName(kTargetFrames[k]);
        // A goal of 20 reads "0:20". The colon follows '9' in ASCII, so the label takes it from
        // the picture's eleventh glyph, right after the ten digits.
        std::snprintf(text, sizeof text, "0:%d", n);
        engine::LabelAtlas* goalLabel = engine::LabelAtlas::create(text, "UI/FontUI/font2.png", 22, 34, '0');
        goalLabel->setScale(0.7f);
        goalLabel->setPosition(0, -30);
        goal->addChild(goalLabel);
        m_goalRow->addChild(goal);

        engine::Sprite* record = engine::Sprite::createWithSpriteFrameName(kTargetFrames[k]);
        // The player's stored count for this target; it takes the index k, not the kind number.
        std::snprintf(text, sizeof text, "%d", user->GetLevelTargetFinishCnt(m_level, k));
        engine::LabelAtlas* recordLabel = engine::LabelAtlas::create(text, "UI/FontUI/font2.png", 22, 34, '0');
        recordLabel->setScale(0.7f);
        recordLabel->setPosition(20, -30);
        record->addChild(recordLabel);
        m_recordRow->addChild(record);
    }
    // Spacing depends on the final number of icons, so both rows are laid out only after the loop
    // has filled them.
    layOutRow(m_goalRow);
    layOutRow(m_recordRow);

    // Stars: only the first mark ever shows as earned.
    const float S = W;
    m_stars[0] = engine::Sprite::create(user->GetLevelStarNum(m_level) >= 1 ? "UI/PlayLayer/win_star0.png"
                                                                            : "UI/PlayLayer/win_stars0.png");
    // The first mark's height also places the third, which keeps the two outer marks level with
    // each other.
    const float markHeight = m_stars[0]->getContentSize().height;
    m_stars[0]->setPosition(0.25f * S - 20, h - markHeight / 2 + 50);
    m_stars[1] = engine::Sprite::create("UI/PlayLayer/win_stars1.png");
    m_stars[1]->setPosition(0.5f * S - 19, h + 15);
    m_stars[2] = engine::Sprite::create("UI/PlayLayer/win_stars2.png");
    m_stars[2]->setPosition(0.75f * S - 19, h - markHeight / 2 + 50);
    for (engine::Sprite* star : m_stars) m_panel->addChild(star, 20);

    engine::Sprite* caption = engine::Sprite::create("UI/PlayLayer/play_level.png");
    caption->setAnchorPoint(Vec2(0, 0.5f));
    engine::LabelAtlas* number =
        engine::LabelAtlas::create(std::to_string(m_level), "UI/FontUI/font4.png", 18, 26, '0');
    number->setScale(0.9f);
    number->setAnchorPoint(Vec2(0, 0.5f));
    const float numberWidth = number->getContentSize().width;
    // The number's left edge is fixed while the caption gives way: each further digit is 18 wide
    // and moves the caption 9 to the left. With a caption 100 wide and level 12, the caption
    // starts 83 left of the middle, (100 + 36 + 10) / 2 + 10.
    caption->setPosition(w / 2 - (caption->getContentSize().width + numberWidth + 10) / 2 - 10, 0.8f * h + 20);
    number->setPosition(w / 2 + 25, 0.8f * h + 20);
    m_panel->addChild(caption, 20);
    m_panel->addChild(number, 20);

    engine::Sprite* title = engine::Sprite::create("UI/PlayLayer/play_target.png");
    title->setPosition(w / 2, h / 2);
    m_panel->addChild(title, 20);

    engine::MenuItemSprite* play = pictureButton("UI/PlayLayer/play_menu.png", [this](engine::Ref* s) { onPlay(s); });
    play->setTag(kPlayTag);
    play->setPosition(w / 2, 0.05f * h - 10);
    engine::MenuItemSprite* close = pictureButton("UI/SpinLayer/close.png", [this](engine::Ref* s) { onClose(s); });
    close->setTag(kCloseTag);
    close->setPosition(0.94f * w + 5, 0.88f * h + 20);
    // The menu is a child of the panel, so the buttons scale and move with it, and with the menu
    // at the origin their positions are plain panel coordinates.
    m_menu = engine::Menu::create(play, close);
    m_menu->setPosition(0, 0);
    m_menu->setHandlerPriority(kMenuPriority);
    m_panel->addChild(m_menu, 100);

    DialogMotion::shakePanel(m_panel, 0.4f);
}

// The sound belongs to entering the stage, not to construction, so a dialog that is created but
// never shown stays silent.
void PlayLayer::onEnter() {
    Layer::onEnter();
    SoundController::shareSoundController()->effectSound("level_play");
}

// The way out depends on the lives: with none left the dialog goes at once, otherwise it slides
// away and menuPlayCallback starts the level. No life is taken here.
void PlayLayer::onPlay(engine::Ref*) {
    if (m_leaving) return;
    SoundController::shareSoundController()->effectSound("btn_click");
    m_dim->runAction(engine::FadeTo::create(0.2f, 0));
    UserData* user = UserData::sharedUserData();
    // Both counts must be used up to stop the player; a nonzero GetLimitUseLifeNum lets the level
    // start with no lives.
    if (user->GetUserLives() <= 0 && user->GetLimitUseLifeNum() == 0) {
        // No life to spend: the map offers the lives shop and the dialog goes at once.
        m_leaving = true;
        // The map is reached through the parent, so this has to come before removeFromParent.
        // Under a parent that is not a LevelScene the shop is skipped and the dialog still goes.
        if (auto* map = dynamic_cast<LevelScene*>(getParent())) map->menuAddLives(nullptr);
        removeFromParent();
        return;
    }
    leave(true);
}

void PlayLayer::onClose(engine::Ref*) {
    if (m_leaving) return;
    SoundController::shareSoundController()->effectSound("btn_click");
    m_dim->runAction(engine::FadeTo::create(0.2f, 0));
    leave(false);
}

// Shared by both ways out; the flag picks the callback at the end. m_leaving is set first and
// never cleared, so taps during the roughly 0.52 s of sliding do nothing and the callback runs
// once.
void PlayLayer::leave(bool play) {
    m_leaving = true;
    const float H = engine::Director::shared().getVisibleSize().height;
    // The panel dips 40 and comes back 20 within 0.2 s, just before the whole layer starts to move
    // at 0.22 s.
    m_panel->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, -40)),
                                                engine::MoveBy::create(0.1f, Vec2(0, 20))));
    // The sequence runs on this layer, so if the layer is removed early, the callback holding its
    // pointer is dropped too.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.22f), engine::MoveTo::create(0.3f, Vec2(0, H)),
                                       engine::CallFunc::create([this, play] {
                                           if (play) menuPlayCallback();
                                           else menuCloseCallback();
                                       })));
}

void PlayLayer::menuPlayCallback() {
    // toCurrentLevel takes no argument, so the chosen level has to be stored before the call.
    UserData::currentLevel = m_level;
    // On a refusal the dialog must be removed, because it has already slid off the screen and
    // m_leaving would ignore further taps.
    if (!Navigator::toCurrentLevel()) {
        // The level cannot be played (one line says why): the dialog goes, the map stays.
        removeFromParent();
        return;
    }
    // Reported only after the switch was accepted, so a refused level is not counted as started.
    MobClickCpp::startLevel(std::to_string(m_level).c_str());
}

// Closing leaves UserData::currentLevel as it was. The layer may be freed by the removal, so
// nothing may use it afterwards.
void PlayLayer::menuCloseCallback() { removeFromParent(); }
