// WinLayer: building the win dialog and running its timeline.
//
// Read first: creation lays out the panel and starts every timed step at once: the slide
// down (0.4 s), the dim (clear, 0.4 s, 0.5 s to 150), the panel's landing shake at 0.4 s
// and the star pop at 0.8 s. popStar gives star i its own waits (0.4 s + 0.6 s × i) for
// the pop, the burst and the panel's small shake, and schedules the buttons for
// 0.7 s × stars + 0.2 s later; 0.3 s after they show, the host may show an advert.
#include "play/WinLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/GameConstants.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "host/MobClickCpp.h"
#include "host/OpJni.h"
#include "play/GameScene.h"
#include "ui/DialogMotion.h"
#include "ui/Navigator.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

namespace {

constexpr uint8_t kDimOpacity = 150;
constexpr int kPanelZ = 2;
// The banner and the panel are both children of the layer; the lower z keeps the banner behind the
// panel where they meet, and the dim lies under both.
constexpr int kBannerZ = 1;
constexpr int kMenuZ = 100;
constexpr int kLastLevel = kLevelCount;

// Holds up to 31 characters and cuts off anything longer, which is ample for the short frame names
// and numbers built here. The result is a string of its own, so the local buffer may go.
std::string format(const char* pattern, int n) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

engine::Sprite* frame(const char* name) { return engine::Sprite::createWithSpriteFrameName(name); }

}  // namespace

// The dialog is autoreleased, so the caller has to add it to a parent or retain it in the same
// frame. The scene may be null; see buildPanel.
WinLayer* WinLayer::create(GameScene* scene, int stars) {
    auto* layer = new WinLayer();
    layer->autorelease();
    layer->initWith(scene, stars);
    return layer;
}

// The order matters: the atlases come first because buildPanel finds its frames by name, and the
// panel and the dim must exist before the moves that act on them start.
bool WinLayer::initWith(GameScene* scene, int stars) {
    Layer::init();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kAtlas);
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kStarBurstAtlas);
    m_scene = scene;
    // There are three slots, so the count is held to 0..3: 5 becomes 3 and -1 becomes 0.
    m_stars = stars < 0 ? 0 : stars > 3 ? 3 : stars;

    m_dim = DialogMotion::makeDim(kDimOpacity);
    addChild(m_dim);
    buildPanel();

    DialogMotion::slideIn(this);
    DialogMotion::darkenDim(m_dim, kDimOpacity, DialogMotion::kSlideIn);
    DialogMotion::shakePanel(m_panel, 0.4f);
    // popStar adds its own waits to this delay. With three stars they appear 1.2, 1.8 and 2.4 s
    // after creation, the buttons at 0.8 + 2.3 = 3.1 s and the host call at 3.4 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.8f),
                                       engine::CallFunc::create([this] { popStar(this, m_stars); })));

    // Read while currentLevel is still the level just won; menuNextCallback changes it later.
    const int level = UserData::currentLevel;
    OpJni::onEvent("win_level", "win_level", level);
    MobClickCpp::finishLevel(format("%d", level).c_str());

    // Every touch stops here while the dialog is up; its buttons come first.
    setTouchPriority(kTouchPriority);
    // onTouchBegan claims each touch, and swallowing then keeps it from the handlers that come
    // after this layer.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Builds the whole dialog in its waiting state: the lit stars are transparent and the buttons
// hidden, and popStar and showBtn bring them out later. Except for the banner, the parts are
// children of the panel, so they follow its shakes.
void WinLayer::buildPanel() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;

    m_panel = frame("win_bg.png");
    m_panel->setPosition(W / 2, 0.52f * H);
    // Scales the panel to the screen width. Its children are placed by the unscaled content size w
    // x h and are scaled along with it, so their positions need no factor of their own.
    m_panel->setScale(W / engine::kDesignWidth);
    addChild(m_panel, kPanelZ);
    const engine::Size size = m_panel->getContentSize();
    const float w = size.width;
    const float h = size.height;

    engine::Sprite* banner = frame("win_panel.png");
    banner->setPosition(W / 2, H - banner->getContentSize().height / 2);
    addChild(banner, kBannerZ);

    // Three slots on the panel's top edge, the middle one higher; a lit star waits over each.
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* slot = frame(format("win_stars%d.png", i).c_str());
        const engine::Size slotSize = slot->getContentSize();
        // With a panel 400 wide and slots 100 wide, the centres are at 100, 200 and 300.
        const float x = w / 2 + (i - 1) * slotSize.width;
        const float y = h + (i == 1 ? 0.28f : 0.15f) * slotSize.height;
        slot->setPosition(x, y);
        m_panel->addChild(slot);

        engine::Sprite* star = frame(format("win_star%d.png", i).c_str());
        star->setPosition(x, y);
        // Waits at double size and fully transparent; popStar shrinks it to normal size while it
        // fades in. A star that was not earned stays transparent, so only its slot is seen.
        star->setScale(2.0f);
        star->setOpacity(0);
        m_panel->addChild(star, 1, kLitStarTag + i);
    }

    // "Level" and the number side by side, the pair centred.
    engine::Sprite* caption = frame("win_level.png");
    engine::LabelAtlas* number =
        engine::LabelAtlas::create(format("%d", UserData::currentLevel), GameScene::kLevelFont, 18, 26, '0');
    const engine::Size capSize = caption->getContentSize();
    const engine::Size numSize = number->getContentSize();
    engine::Node* levelRow = engine::Node::create();
    const float rowHeight = capSize.height > numSize.height ? capSize.height : numSize.height;
    // The 15 is space to the left of the caption. With a caption 60 wide and a number 36 wide the
    // row is 111 wide: the caption runs from 15 to 75 and the number, held by its right edge, from
    // 75 to 111.
    levelRow->setContentSize(engine::Size(15 + capSize.width + numSize.width, rowHeight));
    levelRow->setAnchorPoint(Vec2(0.5f, 0.5f));
    levelRow->setPosition(w / 2, 0.77f * h);
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setPosition(15, rowHeight / 2);
    levelRow->addChild(caption);
    number->setAnchorPoint(Vec2(1, 0.5f));
    number->setPosition(levelRow->getContentSize().width, rowHeight / 2);
    levelRow->addChild(number);
    m_panel->addChild(levelRow);

    // Coins of the level: a coin, a times sign and "=<coins>".
    engine::Sprite* times = engine::Sprite::create("UI/WinLayer/X.png");
    times->setScale(0.7f);
    times->setPosition(0.44f * w, 0.61f * h);
    m_panel->addChild(times);
    engine::Sprite* coin = engine::Sprite::create(GameScene::kCoinPicture);
    coin->setScale(1.2f);
    coin->setPosition(0.3f * w, 0.62f * h);
    m_panel->addChild(coin);
    // The strip starts at '0', and '=' comes 13 places later in ASCII, so it picks the glyph at
    // index 13, past the digits.
    engine::LabelAtlas* coins = engine::LabelAtlas::create(format("=%d", UserData::sharedUserData()->GetLevelGold()),
                                                           "UI/FontUI/win_font.png", 44, 62, '0');
    coins->setAnchorPoint(Vec2(0, 0.5f));
    coins->setScale(0.9f);
    coins->setPosition(0.43f * w, 0.61f * h);
    m_panel->addChild(coins);

    // The target summary in its box.
    engine::Sprite* box = frame("win_box.png");
    box->setPosition(w / 2, 0.3f * h);
    m_panel->addChild(box);
    engine::Sprite* title = frame("win_target.png");
    title->setPosition(w / 2, 0.46f * h);
    m_panel->addChild(title);
    // The scene fills the box with its own targets. Without a scene the box stays empty and the
    // rest of the dialog still works.
    if (m_scene) m_scene->initTargetPanel(box);

    // The two buttons wait hidden until the stars have popped.
    auto onButton = [this](engine::Ref* sender) { touchDownAction(sender); };
    // Both buttons share one handler, which tells them apart by the tags set below. The same frame
    // serves as the normal and the pressed picture.
    m_mainButton =
        UIUtil::sharedUIUtil()->createMenuItemSprite(frame("win_main_menu.png"), frame("win_main_menu.png"), onButton);
    m_nextButton =
        UIUtil::sharedUIUtil()->createMenuItemSprite(frame("win_next_menu.png"), frame("win_next_menu.png"), onButton);
    m_mainButton->setTag(kMainTag);
    m_nextButton->setTag(kNextTag);
    const float mainW = m_mainButton->getContentSize().width;
    const float nextW = m_nextButton->getContentSize().width;
    // One third of the free width, with each button then moved 8 towards the middle. For w = 420
    // and two buttons 120 wide, g is 60 and the centres are 128 and 292, leaving 68 outside each
    // button and 44 between them.
    const float g = (w - mainW - nextW) / 3;
    m_mainButton->setPosition(g + mainW / 2 + 8, 0.03f * h);
    m_nextButton->setPosition(w - nextW / 2 - g - 8, 0.03f * h);
    for (engine::MenuItem* button : {m_mainButton, m_nextButton}) {
        button->setVisible(false);
        // Hiding is paired with disabling, so that no press can close the dialog before the stars
        // are done. showBtn undoes both.
        button->setEnabled(false);
    }
    m_menu = engine::Menu::create(m_mainButton, m_nextButton);
    m_menu->setPosition(0, 0);
    m_menu->setHandlerPriority(kMenuPriority);
    m_panel->addChild(m_menu, kMenuZ);
}

// Finds the star by its tag. Null before the panel is built, and for an index without a star,
// which lets popStar skip it.
engine::Sprite* WinLayer::getLitStar(int i) const {
    return m_panel ? dynamic_cast<engine::Sprite*>(m_panel->getChildByTag(kLitStarTag + i)) : nullptr;
}

// The sound belongs to the moment the dialog enters the running scene, not to its creation.
void WinLayer::onEnter() {
    Layer::onEnter();
    SoundController::shareSoundController()->effectSound("win");
}

// Starts the actions of all stars at once and staggers them by their waits alone, so no star
// depends on the end of the one before. The burst frames are collected once and shared; names
// absent from the cache are left out, and with no frames at all the stars pop without a burst.
void WinLayer::popStar(engine::Node* /*node*/, int count) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    std::vector<engine::SpriteFrame*> burstFrames;
    for (int f = 1; f <= 17; ++f)
        if (engine::SpriteFrame* bf = cache.getSpriteFrameByName(format("star_%d.png", f))) burstFrames.push_back(bf);

    for (int i = 0; i < count; ++i) {
        engine::Sprite* star = getLitStar(i);
        if (!star) continue;
        const float wait = 0.4f + 0.6f * i;

        // The sound comes first so that it falls together with the pop. The fade and the scaling
        // take 0.1 s and the turn 0.2 s, side by side.
        star->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait), engine::CallFunc::create([this] { playSoundEffect(); }),
            engine::Spawn::create(engine::FadeTo::create(0.1f, 255), engine::ScaleTo::create(0.1f, 1.0f),
                                  engine::RotateTo::create(0.2f, 360))));

        // The burst: an empty sprite in the star's middle that plays the frames once.
        engine::Sprite* burst = engine::Sprite::create();
        burst->setPosition(star->getContentSize().width / 2, star->getContentSize().height / 2);
        star->addChild(burst);
        if (!burstFrames.empty()) {
            // The 17 frames at 0.025 s each last 0.425 s. The last frame would stay on screen, so
            // the burst is hidden afterwards. The action runs on the burst itself, so the captured
            // pointer is valid when the call comes.
            burst->runAction(
                engine::Sequence::create(engine::DelayTime::create(wait),
                                         engine::Animate::create(engine::Animation::create(burstFrames, 0.025f)),
                                         engine::CallFunc::create([burst] { burst->setVisible(false); })));
        }

        // The moves add up to zero on both axes (-2 + 4 - 2), so the panel ends where it started.
        // A shake lasts 6 * 0.05 = 0.3 s, shorter than the 0.6 s between stars, so one is over
        // before the next begins.
        m_panel->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait), engine::MoveBy::create(0.05f, Vec2(0, -2)),
            engine::MoveBy::create(0.05f, Vec2(0, 4)), engine::MoveBy::create(0.05f, Vec2(0, -2)),
            engine::MoveBy::create(0.05f, Vec2(-2, 0)), engine::MoveBy::create(0.05f, Vec2(4, 0)),
            engine::MoveBy::create(0.05f, Vec2(-2, 0))));
    }
    // Leaves time for the last burst: with three stars it ends at 1.6 + 0.425 = 2.025 s and the
    // buttons come at 2.3 s. With no stars they come after 0.2 s.
    scheduleOnce([this](float dt) { showBtn(dt); }, 0.7f * count + 0.2f, "showBtn");
}

void WinLayer::playSoundEffect() { SoundController::shareSoundController()->effectSound("pop_star"); }

// Makes the buttons visible and usable together, then leaves a short pause before the host is
// called.
void WinLayer::showBtn(float) {
    for (engine::MenuItem* button : {m_mainButton, m_nextButton}) {
        button->setVisible(true);
        button->setEnabled(true);
    }
    scheduleOnce([this](float dt) { callWin2(dt); }, 0.3f, "callWin2");
}

void WinLayer::callWin2(float) { OpJni::callWin(); }

void WinLayer::touchDownAction(engine::Ref* sender) {
    // One way out: a second press while the dialog leaves does nothing.
    if (m_leaving) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node is ignored before the flag is set, so the dialog stays usable.
    if (!button) return;
    m_leaving = true;
    m_menu->setEnabled(false);
    SoundController::shareSoundController()->effectSound("btn_click");
    // Copied now because the closing move calls back later; the callback then needs only the
    // number and not the button.
    const int tag = button->getTag();
    DialogMotion::close(this, m_panel, m_dim, [this, tag] {
        // Any tag other than the map button's leads to the next level.
        if (tag == kMainTag) menuMainCallback();
        else menuNextCallback();
    });
}

// Leaves currentLevel as it is; moving on to another level is the work of menuNextCallback alone.
void WinLayer::menuMainCallback() {
    removeAllChildren();
    Navigator::toLevelMap();
    SoundController::shareSoundController()->backgroundSound(SoundController::kMainMusic, true);
}

void WinLayer::menuNextCallback() {
    // After the last level the next one is the first; whether it is unlocked is not asked.
    const int played = UserData::currentLevel;
    // Must be set before the map is opened, since the map is asked to offer the current level. If
    // the last level were 100, 99 would lead to 100, and 100 or anything above it to 1.
    UserData::currentLevel = played + 1;
    if (played > kLastLevel - 1) UserData::currentLevel = 1;
    removeAllChildren();
    Navigator::toLevelMapOfferingCurrentLevel();
    SoundController::shareSoundController()->backgroundSound(SoundController::kMainMusic, true);
}
