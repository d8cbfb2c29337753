// GameScene: building the level's screen, its layout, and counting moves.
//
// Read first: creation builds the background and the top bar first, because the board
// lays itself out with the bars' heights; then the board, the target icons (which also
// set the moves left: the level's table row plus the profile's extra moves), the bottom
// row (coin panel and buttons), and last the opening target banner, which holds input
// for 2 s. Entering the stage starts the music and the observers; leaving stops them.
#include "play/GameScene.h"

#include <cstdio>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/store/SettingsStore.h"
#include "host/OpJni.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

namespace {

// Z orders of the scene's children.
constexpr int kZBackground = 0;
constexpr int kZBars = 40;
constexpr int kZHelp = 50;

// The booster button frame whose height places the coin panel above the booster bar.
constexpr const char* kBoosterButtonPicture = "UI/GameScene/game_props.png";

// A pressed look: the same picture a little smaller and lighter.
engine::Sprite* pressedCopy(const char* picture) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setScale(0.92f);
    sprite->setOpacity(200);
    return sprite;
}

}  // namespace

engine::Scene* GameScene::scene() {
    // A level whose board cannot be played is not started (one line says why);
    // the director ignores the missing scene, so the screen that asked stays.
    if (!LevelData::SharedLevelData()->checkPlayable(UserData::currentLevel)) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    GameScene* layer = GameScene::create();
    scene->addChild(layer, 0, kSceneTag);
    return scene;
}

GameScene* GameScene::runningGameScene() {
    engine::Scene* running = engine::Director::shared().getRunningScene();
    if (!running) return nullptr;
    return dynamic_cast<GameScene*>(running->getChildByTag(kSceneTag));
}

GameScene* GameScene::create() {
    auto* layer = new GameScene();
    layer->autorelease();
    layer->init();
    return layer;
}

GameScene::~GameScene() = default;

std::string GameScene::numberText(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

bool GameScene::init() {
    Layer::init();
    // The profile exists before anything reads the current level from it.
    UserData::sharedUserData();
    m_forwardToBoard = false;
    m_gameOver = false;
    m_bonusPhase = false;
    m_inputBlocked = false;
    m_bonusStarted = false;
    m_bonusScoreOn = false;
    m_targetCompleteShown = false;
    m_movesLeft = 0;
    m_stars = 0;
    m_bonusScoreSum = 0;
    m_lastBonusStep = 0;

    InitBG();
    InitGame();
    InitTarget();
    InitMenu();
    showTarget();

    UserData::sharedUserData()->SetLevelGold(0);
    engine::SettingsStore::shared().setIntegerForKey("RE_TIMES", 1);
    setKeypadEnabled(true);
    OpJni::onEvent("into_level", "into_level", UserData::currentLevel);

    // The scene's own receiver: priority 0, claims every touch it is offered.
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void GameScene::InitBG() {
    engine::Director& director = engine::Director::shared();
    const engine::Size visible = director.getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    setContentSize(visible);

    m_background = engine::Sprite::create(kBackgroundPicture);
    const engine::Size bgSize = m_background->getContentSize();
    if (bgSize.width > 0 && bgSize.height > 0) {
        if (H / W >= engine::kDesignHeight / engine::kDesignWidth) m_background->setScale(H / bgSize.height);
        else m_background->setScale(W / bgSize.width);
    }
    m_background->setPosition(W / 2, H / 2);
    addChild(m_background, kZBackground);

    // Top bar: as wide as the screen, its top edge on the top of the screen.
    m_topBar = engine::Sprite::create(kTopBarPicture);
    const float topScale = W / engine::kDesignWidth;
    m_topBar->setScale(topScale);
    const engine::Size topSize = m_topBar->getContentSize();
    m_topBar->setPosition(W / 2, H - topSize.height * topScale / 2);
    addChild(m_topBar, kZBars);

    // The target panel (InitTarget fills it).
    m_targetPanel = engine::Node::create();
    m_targetPanel->setContentSize(topSize);
    m_targetPanel->setAnchorPoint(Vec2(0, 0));
    m_targetPanel->setPosition(10, 0);
    m_topBar->addChild(m_targetPanel);

    buildScoreBar();

    m_levelLabel = engine::LabelAtlas::create(numberText(UserData::currentLevel), kLevelFont, 18, 26, '0');
    m_levelLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_levelLabel->setScale(0.6f);
    m_levelLabel->setPosition(topSize.width / 3 + 1, 30);
    m_topBar->addChild(m_levelLabel);

    m_movesLabel = engine::LabelAtlas::create("0", kMovesFont, 24, 36, '0');
    m_movesLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_movesLabel->setScale(0.9f);
    m_movesLabel->setPosition(35, topSize.height / 2);
    m_topBar->addChild(m_movesLabel);

    // Bottom bar: a transparent strip the booster bar sits on.
    m_bottomBar = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), W, kBottomBarHeight);
    m_bottomBar->setPosition(0, 0);
    addChild(m_bottomBar, kZBars);

    m_panelScale = H / W > 1.5f ? 1.0f : 0.7f;
    engine::Audio::shared().preloadBackgroundMusic(kMusicFile);
}

void GameScene::buildScoreBar() {
    const engine::Size topSize = m_topBar->getContentSize();
    m_scoreBarBg = engine::Sprite::create(kScoreBarBgPicture);
    m_scoreBarBg->setPosition(topSize.width / 2 + 85, 30);
    m_topBar->addChild(m_scoreBarBg);

    const engine::Size bgSize = m_scoreBarBg->getContentSize();
    m_scoreBar = engine::ProgressTimer::create(engine::Sprite::create(kScoreBarPicture));
    m_scoreBar->setType(engine::ProgressTimer::Type::Bar);
    m_scoreBar->setMidpoint(Vec2(0, 0.5f));
    m_scoreBar->setBarChangeRate(Vec2(1, 0));
    m_scoreBar->setPercentage(0);
    m_scoreBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_scoreBar->setPosition(bgSize.width / 2, bgSize.height / 2);
    m_scoreBarBg->addChild(m_scoreBar);

    for (int i = 0; i < 3; ++i) {
        engine::Sprite* mark = engine::Sprite::create(kStarPicture);
        const float w = bgSize.width;
        const float x = i == 0 ? w / 3 : i == 1 ? 2 * w / 3 : w - mark->getContentSize().width / 2;
        mark->setPosition(x, bgSize.height / 2);
        m_scoreBarBg->addChild(mark);
        m_starMarks[i] = mark;
    }
}

void GameScene::InitGame() {
    m_gameLayer = GameLayer::create(this);
    m_gameLayer->SetGameScene(this);
    addChild(m_gameLayer);
}

void GameScene::InitMenu() {
    // The booster bar (its buttons come with the boosters).
    m_boosterBar = engine::Node::create();
    m_boosterBar->setPosition(0, kBottomBarHeight / 3);
    m_bottomBar->addChild(m_boosterBar);

    buildCoinPanel();
    buildButtons();
    initProps();
}

void GameScene::buildCoinPanel() {
    // The coin panel stands one booster button above the first button's line.
    engine::Texture* button = engine::TextureCache::shared().addImage(kBoosterButtonPicture);
    const float buttonHeight = button->getContentSize().height * m_panelScale;
    const float firstButtonY = kBottomBarHeight + buttonHeight / 2 - 20;

    m_coinPanel = engine::Sprite::create(kCoinPanelPicture);
    m_coinPanel->setScale(m_panelScale);
    const engine::Size panelSize = m_coinPanel->getContentSize();
    float y = firstButtonY + buttonHeight;
    if (UserData::sharedUserData()->getIsAdFree()) y -= 50;
    m_coinPanel->setPosition(panelSize.width / 2, y);
    addChild(m_coinPanel, kZBars);
    m_boardTouchFloor = y;

    m_coinLabel =
        engine::LabelAtlas::create(numberText(UserData::sharedUserData()->GetUserGold()), kCoinFont, 22, 34, '0');
    m_coinLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_coinLabel->setScale(0.6f);
    m_coinLabel->setPosition(panelSize.width / 2 + 12, panelSize.height / 2);
    m_coinPanel->addChild(m_coinLabel);
}

void GameScene::buildButtons() {
    // Pause, in the top bar's right end.
    const engine::Size topSize = m_topBar->getContentSize();
    engine::MenuItemSprite* pause = UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(
        engine::Sprite::create(kPausePicture), pressedCopy(kPausePicture),
        [this](engine::Ref* sender) { onPause(sender); });
    const float buttonWidth = pause->getContentSize().width;
    pause->setPosition(topSize.width - 0.6f * buttonWidth, 0.65f * topSize.height);
    m_pauseMenu = engine::Menu::create(pause);
    m_pauseMenu->setPosition(0, 0);
    m_pauseMenu->setHandlerPriority(kPauseMenuPriority);
    m_topBar->addChild(m_pauseMenu);

    // Help, beside the coin panel, at the engine's default menu priority.
    engine::MenuItemSprite* help = engine::MenuItemSprite::create(
        engine::Sprite::create(kHelpPicture), engine::Sprite::create(kHelpPicture),
        engine::Sprite::create(kHelpPicture), [this](engine::Ref* sender) { doHelp(sender); });
    help->setPosition(m_coinPanel->getPosition() + Vec2(100, 0));
    m_helpMenu = engine::Menu::create(help);
    m_helpMenu->setPosition(0, 0);
    addChild(m_helpMenu, kZHelp);
}

bool GameScene::hasFlyingTarget() const {
    for (engine::Node* child : getChildren())
        if (child->getActionByTag(board::kTagFlyToTarget)) return true;
    return false;
}

float GameScene::getTopBarHeight() const { return getTopBarUnscaledHeight(); }

float GameScene::getTopBarUnscaledHeight() const { return m_topBar ? m_topBar->getContentSize().height : 0; }

float GameScene::getBottomBarHeight() const { return kBottomBarHeight; }

float GameScene::getScoreBarHeight() const { return m_scoreBarBg ? m_scoreBarBg->getContentSize().height : 0; }

void GameScene::setMovesLeft(int moves) {
    m_movesLeft = moves < 0 ? 0 : moves;
    showMovesLeft();
}

void GameScene::showMovesLeft() {
    if (m_movesLabel) m_movesLabel->setString(numberText(m_movesLeft));
}

void GameScene::Move() {
    if (m_movesLeft > 0) --m_movesLeft;
    if (!m_movesLabel) return;

    // The old number squashes away over the new one, which then settles to its size.
    m_movesLabel->stopAllActions();
    m_movesLabel->setScale(1.0f);
    engine::LabelAtlas* old = engine::LabelAtlas::create(numberText(m_movesLeft + 1), kMovesFont, 24, 36, '0');
    old->setAnchorPoint(Vec2(0.5f, 0.5f));
    old->setPosition(m_movesLabel->getPosition());
    old->setScale(2.0f);
    m_topBar->addChild(old, m_movesLabel->getZOrder() + 1);
    old->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.9f, 0.0f), engine::RemoveSelf::create()));

    showMovesLeft();
    m_movesLabel->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 0.9f)));
}

void GameScene::onEnter() {
    Layer::onEnter();
    SoundController::shareSoundController()->backgroundSound(SoundController::kMainMusic, true);
    engine::NotificationCenter::shared().addObserver(this, "GoldValueChanged",
                                                     [this](intptr_t spent) { goldModify(spent); });
    addDialogObservers();
    addShopObservers();
}

void GameScene::onExit() {
    m_forwardToBoard = false;
    engine::NotificationCenter::shared().removeObserver(this, "GoldValueChanged");
    removeDialogObservers();
    Layer::onExit();
}

GameScene::Snapshot GameScene::snapshot() const {
    Snapshot s;
    s.targetTotal = m_targetTotal;
    s.collected = m_collected;
    s.targetCompleteShown = m_targetCompleteShown;
    s.bonusScoreSum = m_bonusScoreSum;
    s.bonusScoreOn = m_bonusScoreOn;
    s.lastBonusStep = m_lastBonusStep;
    s.forwardingToBoard = m_forwardToBoard;
    s.boardTouchFloor = m_boardTouchFloor;
    s.topBarUnscaledHeight = getTopBarUnscaledHeight();
    s.panelScale = m_panelScale;
    s.targetArea = targetArea();
    s.background = m_background;
    s.topBar = m_topBar;
    s.bottomBar = m_bottomBar;
    s.boosterBar = m_boosterBar;
    s.targetPanel = m_targetPanel;
    s.movesLabel = m_movesLabel;
    s.levelLabel = m_levelLabel;
    s.scoreBar = m_scoreBar;
    s.scoreBarBackground = m_scoreBarBg;
    for (int i = 0; i < 3; ++i) s.starMarks[i] = m_starMarks[i];
    s.coinPanel = m_coinPanel;
    s.coinLabel = m_coinLabel;
    s.pauseMenu = m_pauseMenu;
    s.helpMenu = m_helpMenu;
    s.winLayer = getWinLayer();
    s.playOnLayer = getPlayOnLayer();
    s.helpLayer = getHelpLayer();
    return s;
}
