// LevelScene: building the pages and nodes, the marker, the scroll target, the stage and
// the Back key, which closes the topmost dialog first.
//
// Read first: page i shows picture (i mod 4) + 1 scaled to the screen width, one page
// height above the last; its nodes come from levelmap::nodesOfPage and sit at their
// position rows inside the page picture. While the nodes are made in increasing level
// order, the highest unlocked level gets the marker (and, right after a win, the unlock
// animation) and the current level (or the unlocked one after the main menu) sets the
// scroll target, unless the unlock animation plays: then the map stands at the level
// being unlocked, whichever way the player came back. Levels past 230 have no node, so the marker and the scroll target
// stand at level 230 for a player who has won every level.
#include "meta/LevelScene.h"

#include <algorithm>
#include <string>

#include "data/LevelData.h"
#include "data/OnlineReward.h"
#include "data/UserData.h"
#include "engine/armature/Armature.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/store/SettingsStore.h"
#include "meta/LevelMapLayout.h"
#include "meta/LevelSprite.h"
#include "meta/PlayLayer.h"
#include "store/BuyGoldLayer.h"
#include "store/BuyLivesLayer.h"
#include "ui/Navigator.h"
#include "ui/SoundController.h"

using engine::Vec2;

bool LevelScene::rateBool = false;

engine::Scene* LevelScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LevelScene::create());
    return scene;
}

LevelScene* LevelScene::create() {
    auto* layer = new LevelScene();
    layer->autorelease();
    layer->init();
    return layer;
}

LevelScene* LevelScene::showNewMap() {
    engine::Scene* scene = engine::Scene::create();
    LevelScene* map = LevelScene::create();
    scene->addChild(map);
    engine::Director::shared().replaceSceneWithFade(scene, 0.2f);
    return map;
}

LevelScene::~LevelScene() = default;

bool LevelScene::init() {
    Layer::init();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("UI/LevelUI/level_ui.plist");
    LevelData::SharedLevelData()->initData();
    buildPages();
    InitTOP();
    buildRewardChest();
    m_buyGoldLayer = nullptr;
    m_buyLivesLayer = nullptr;
    m_busy = false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

engine::Sprite* LevelScene::getPage(int i) const { return i >= 0 && i < levelmap::kPages ? m_pages[i] : nullptr; }

LevelSprite* LevelScene::getLevelNode(int level) const {
    const int page = levelmap::pageOfLevel(level);
    if (page < 0 || !m_pages[page]) return nullptr;
    for (engine::Node* child : m_pages[page]->getChildren()) {
        auto* node = dynamic_cast<LevelSprite*>(child);
        if (node && node->getLevel() == level) return node;
    }
    return nullptr;
}

Vec2 LevelScene::pageToContainer(int page, Vec2 p) const {
    // Through the page picture's own transform, so that a page scaled for a wide screen
    // still puts the point on its node.
    const engine::Sprite* picture = getPage(page);
    return picture ? picture->nodeToParentTransform().apply(p) : p;
}

void LevelScene::buildPages() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    UserData* user = UserData::sharedUserData();
    LevelData* data = LevelData::SharedLevelData();
    m_pageScale = visible.width / engine::kDesignWidth;
    m_container = engine::Layer::create();

    const int unlocked = user->GetUnlockLevel();
    const int markerLevel = std::min(std::max(unlocked, 1), levelmap::kLastLevel);
    const int current = UserData::currentLevel;
    const int scrollLevel = std::min(std::max(current != 0 ? current : unlocked, 1), levelmap::kLastLevel);
    const bool unlockAnimation = unlocked >= 2 && unlocked <= levelmap::kLastLevel &&
                                 engine::SettingsStore::shared().getBoolForKey(UserData::kUnlockNewLevelKey, false);
    bool animate = false;
    Vec2 animateFrom;

    for (int i = 0; i < levelmap::kPages; ++i) {
        const std::string file = "UI/LevelUI/map_" + std::to_string(levelmap::pictureOfPage(i)) + ".jpg";
        engine::Sprite* page = engine::Sprite::create(file);
        page->setScale(m_pageScale);
        m_pageHeight = page->getContentSize().height * m_pageScale;
        page->setPosition(visible.width / 2, m_pageHeight / 2 + static_cast<float>(i) * m_pageHeight);
        m_container->addChild(page, 10);
        m_pages[i] = page;

        for (const levelmap::PageNode& n : levelmap::nodesOfPage(i)) {
            LevelSprite* node = LevelSprite::create(n.level, [this](engine::Ref* item) { menuCallback(item); });
            const UserLevelData at = data->GetUserLevelDataByID(n.positionId);
            node->setPosition(at.x, at.y);
            page->addChild(node, 15);

            if (n.level == markerLevel) {
                const float nodeHeight = node->getContentSize().height;
                m_markerPoint = pageToContainer(i, Vec2(at.x, at.y + nodeHeight));
                m_marker = engine::Sprite::createWithSpriteFrameName("level_select.png");
                m_marker->setAnchorPoint(Vec2(0.5f, 0.5f));
                m_container->addChild(m_marker, 50);
                if (unlockAnimation && n.level == unlocked) {
                    const UserLevelData before = data->GetUserLevelDataByID(n.positionId - 1);
                    animateFrom = pageToContainer(i, Vec2(before.x, before.y + 0.9f * nodeHeight));
                    // The level before sits on the page below when its row lies higher.
                    if (animateFrom.y > m_markerPoint.y) animateFrom.y -= m_pageHeight;
                    // The map stands where the unlock plays out.
                    m_scrollPage = i;
                    m_scrollPositionId = levelmap::scrollPositionIdOfLevel(n.level);
                    animate = true;
                } else {
                    m_marker->setPosition(m_markerPoint);
                }
                node->doBreathFix();
            }
            if (n.level == scrollLevel && !animate) {
                m_scrollPage = i;
                m_scrollPositionId = levelmap::scrollPositionIdOfLevel(n.level);
            }
        }
        if (i == levelmap::kPages - 1) {
            engine::Sprite* more = engine::Sprite::create("UI/LevelUI/more_levels.png");
            more->setPosition(page->getContentSize().width / 2, page->getContentSize().height / 2);
            page->addChild(more, 15);
        }
    }

    m_container->setContentSize(engine::Size(visible.width, levelmap::kPages * m_pageHeight));
    m_scrollView = engine::ScrollView::create(visible, m_container);
    m_scrollView->setContentSize(engine::Size(visible.width, levelmap::kPages * m_pageHeight));
    m_scrollView->setDirection(engine::ScrollView::Direction::Vertical);
    m_scrollView->setTouchPriority(kScrollPriority);
    m_scrollView->setBounceable(false);
    m_scrollView->setPosition(0, 0);
    m_scrollView->setContentOffset(Vec2(0, 0));
    addChild(m_scrollView);
    // The unlock animation runs once the marker point and the scroll target are known.
    if (animate) unlockNewLevelAnim(animateFrom, m_markerPoint);
    scrollToLastPos();
}

void LevelScene::scrollToLastPos() {
    const float y = LevelData::SharedLevelData()->GetUserLevelDataByID(m_scrollPositionId).y;
    m_scrollView->setContentOffset(Vec2(0, levelmap::scrollOffsetFor(y, m_scrollPage, m_pageScale)), false);
}

void LevelScene::onEnter() {
    Layer::onEnter();
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.addObserver(this, "GoldLayerClose", [this](intptr_t) { buyGoldLayerClose(); });
    center.addObserver(this, "LivesLayerClose", [this](intptr_t) { buyLivesLayerClose(); });
    center.addObserver(this, "GoldLayerOpen", [this](intptr_t) { menuAddGold(nullptr); });
    center.addObserver(this, "GoldValueChanged", [this](intptr_t) { updateGoldData(); });
    center.addObserver(this, "LivesValueChanged", [this](intptr_t) { updateLivesData(); });
    schedule([this](float dt) { updateOnlineTime(dt); }, "LevelScene.updateOnlineTime", 1.0f);
    // Ahead of the scroll view, to hold the wheel while something lies over the map.
    engine::Director::shared().getWheelDispatcher().addHandler(this, kScrollPriority - 1);
}

bool LevelScene::onMouseWheel(engine::Vec2, float, float) {
    for (int tag : {kPlayLayerTag, kLivesShopTag, kGoldShopTag, kFiveStarTag, kRewardDialogTag, kRewardAnimationTag})
        if (getChildByTag(tag)) return true;
    return false;
}

void LevelScene::onExit() {
    engine::Director::shared().getWheelDispatcher().removeHandler(this);
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    for (const char* name :
         {"GoldLayerClose", "LivesLayerClose", "GoldLayerOpen", "GoldValueChanged", "LivesValueChanged"})
        center.removeObserver(this, name);
    // The coin shop reads its animation again when it is next built.
    engine::ArmatureDataManager::shared().removeAll();
    OnlineReward::saveData();
    unschedule("LevelScene.updateOnlineTime");
    Layer::onExit();
}

void LevelScene::keyBackClicked() {
    // The topmost thing on the map goes first: what was just collected, the reward
    // dialog, the rating prompt, then the shops and the start dialog; else the menu.
    if (getChildByTag(kRewardAnimationTag)) {
        rewardRemove(nullptr);
        return;
    }
    if (getChildByTag(kRewardDialogTag)) {
        closeReward(nullptr);
        return;
    }
    if (getChildByTag(kFiveStarTag)) {
        closeFiveStar(nullptr);
        return;
    }
    if (m_buyGoldLayer) {
        m_buyGoldLayer->onClose(nullptr);
        return;
    }
    if (m_buyLivesLayer) {
        m_buyLivesLayer->onClose(nullptr);
        return;
    }
    if (auto* play = dynamic_cast<PlayLayer*>(getChildByTag(kPlayLayerTag))) {
        play->onClose(nullptr);
        return;
    }
    onBack(nullptr);
}

void LevelScene::onBack(engine::Ref*) {
    SoundController::shareSoundController()->effectSound("btn_click");
    Navigator::toMainMenu();
}
