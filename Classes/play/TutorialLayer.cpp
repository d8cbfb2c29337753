// TutorialLayer: drawing one step from the script and stepping on.
//
// Read first: cell k (from 1) of the demonstration board sits in column k mod 5 (5 for a
// remainder of 0) and row (k - column) / 5 + 1, centred at (56 c - 16, 56 r - 16) in the
// board picture. The box text names cell backgrounds one character a cell (";" and ","
// are skipped); the grid text names pieces one comma-separated token a cell. An empty
// token (two commas in a row) still takes its cell and leaves it empty.
#include "play/TutorialLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/SoundController.h"

using engine::Vec2;

namespace {

// The full backdrop and the four bands of a lit step share this value, so both kinds of step dim
// the scene equally.
constexpr uint8_t kBackdropOpacity = 150;
// Between the board's lower edge and the text panel.
constexpr float kPanelGap = 8;
// The text's scale, and the share of the panel's height it may fill.
constexpr float kTextScale = 0.7f;
// The rest of the height stays free as a margin above and below the text, which is centred in the
// panel.
constexpr float kTextRoom = 0.78f;

// The picture of a piece token; empty when the token draws nothing.
engine::Sprite* pieceFor(const std::string& t) {
    auto frame = [](const std::string& name) { return engine::Sprite::createWithSpriteFrameName(name); };
    // Pictures run from 1 to 7. A token such as "f8" fails this test, matches nothing further down
    // and draws nothing.
    auto digit = [](char c) { return c >= '1' && c <= '7'; };
    if (t == "N") return engine::Sprite::create("UI/TutorialLayer/tutorial_block.png");
    // The length checks keep the fruit forms apart: "f3" gives fruit_3.png, "ff3" gives
    // fruit_frost_3.png and "if3" gives fruit_rot_3.png.
    if (t.size() == 2 && t[0] == 'f' && digit(t[1])) return frame(std::string("fruit_") + t[1] + ".png");
    if (t.size() == 3 && t[0] == 'f' && t[1] == 'f' && digit(t[2]))
        return frame(std::string("fruit_frost_") + t[2] + ".png");
    if (t.size() == 3 && t[0] == 'i' && t[1] == 'f' && digit(t[2]))
        return frame(std::string("fruit_rot_") + t[2] + ".png");
    if (t.size() == 2 && t[0] == 'e' && t[1] >= '1' && t[1] <= '3')
        return frame(std::string("game_butterfly_") + t[1] + ".png");
    // This token also has two characters and begins with 'f', but 'e' is not a digit, so the plain
    // fruit test above lets it through.
    if (t == "fe") return frame("game_frost_butterfly.png");
    if (t.size() == 2 && t[0] == 't' && t[1] >= '1' && t[1] <= '3')
        return frame(std::string("game_plant_") + t[1] + ".png");
    // T1, T2 and T3 share one picture; the digit is checked but does not choose the frame.
    if (t.size() == 2 && t[0] == 'T' && t[1] >= '1' && t[1] <= '3') return frame("game_sunflower_1.png");
    // The count is a single character, and the third character is not looked at. "+5x3" shows
    // fruit_3.png with ":5" in its box.
    if (t.size() >= 4 && t[0] == '+') {
        // A numbered fruit: "+<count><any><colour>".
        engine::Sprite* fruit = frame(std::string("fruit_") + t[3] + ".png");
        engine::Sprite* box = frame("fruit_num_box.png");
        const engine::Size f = fruit->getContentSize(), b = box->getContentSize();
        // Puts the box in the fruit's lower right corner with their edges flush: a fruit 50 wide
        // and a box of 20 x 16 give the centre (40, 8).
        box->setPosition(f.width - b.width / 2, b.height / 2);
        fruit->addChild(box, 1);
        char text[8];
        std::snprintf(text, sizeof text, ":%c", t[1]);
        // The strip starts at '0', and ':' follows '9' in ASCII, so the sign in front of the count
        // is the eleventh glyph of the picture.
        engine::LabelAtlas* label = engine::LabelAtlas::create(text, "UI/GameUI/fruit_num.png", 22, 40, '0');
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setScale(0.4f);
        label->setPosition(b.width / 2, b.height / 2);
        box->addChild(label, 1);
        return fruit;
    }
    return nullptr;
}

// The background for one character of the box text. Any other character gives null, which
// drawBoxes treats as a bare cell that still counts.
engine::Sprite* boxFor(char c) {
    switch (c) {
    case 'C': return engine::Sprite::createWithSpriteFrameName("game_box_color.png");
    case 'H': return engine::Sprite::createWithSpriteFrameName("game_box_h.png");
    case 'V': return engine::Sprite::createWithSpriteFrameName("game_box_v.png");
    case 'X': return engine::Sprite::createWithSpriteFrameName("game_box_h_v.png");
    case 'S': return engine::Sprite::createWithSpriteFrameName("game_box_select.png");
    case 'G': return engine::Sprite::create("UI/GameUI/game_lawn.png");
    default: return nullptr;
    }
}

}  // namespace

// The layer is autoreleased, so the caller has to add it to a parent or retain it in the same
// frame. It shows no step until startTutorial is called.
TutorialLayer* TutorialLayer::create() {
    auto* layer = new TutorialLayer();
    layer->autorelease();
    layer->init();
    return layer;
}

// Builds the parts that last for the whole tutorial: the backdrop, which holds the pictures of the
// current step, and the tap item above it. The item is a child of the layer and not of the
// backdrop, so clearing the backdrop between steps leaves it in place.
bool TutorialLayer::init() {
    Layer::init();
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    m_backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackdropOpacity));
    addChild(m_backdrop, 0);

    engine::MenuItem* tap = engine::MenuItem::create([this](engine::Ref* s) { nextStep(s); });
    tap->setContentSize(visible);
    // With the menu at (0, 0), item coordinates are layer coordinates, so an item of screen size
    // centred here covers the whole screen.
    tap->setPosition(visible.width / 2, visible.height / 2);
    engine::Menu* menu = engine::Menu::create(tap);
    menu->setPosition(0, 0);
    // The menu has to be asked before the layer itself, which claims and swallows each touch;
    // otherwise no tap would reach nextStep.
    menu->setHandlerPriority(kMenuPriority);
    addChild(menu, 10);

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Empty tokens in the middle or at the start are kept, because drawPieces counts cells by token.
// "a,,b," gives "a", "" and "b"; the separator at the end adds no fourth token.
std::vector<std::string> TutorialLayer::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> tokens;
    // An empty separator would be found again at the same place without end, so the whole text is
    // returned as one token instead.
    if (separator.empty()) {
        if (!text.empty()) tokens.push_back(text);
        return tokens;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        tokens.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size()) tokens.push_back(text.substr(start));
    return tokens;
}

// Row 1 is the lowest row, as y grows upwards. Cell 1 lies at (40, 40). Cell 5 has remainder 0 and
// becomes column 5 of row 1, at (264, 40). Cell 7 is column 2 of row 2, at (96, 96).
Vec2 TutorialLayer::cellCentre(int k) {
    int c = k % 5;
    if (c == 0) c = 5;
    const int r = (k - c) / 5 + 1;
    return Vec2(56.0f * c - 16, 56.0f * r - 16);
}

// Keeps the level's steps in the layer and draws the one at m_index, which is 0 in a new layer.
// With an empty script the count equals the index, so the tutorial counts as finished at once and
// nothing is drawn; the next tap removes the layer.
void TutorialLayer::startTutorial(int level) {
    m_steps = TutorialData::shareTutorialData()->getTutorialData(level);
    m_count = static_cast<int>(m_steps.size());
    showTutorialStep();
}

// Moves on by one step. With three steps, the first two taps draw steps 1 and 2 (counted from 0),
// and the third ends the tutorial.
void TutorialLayer::nextStep(engine::Ref*) {
    m_backdrop->removeAllChildrenWithCleanup(true);
    // These three sprites hung below the backdrop and went with its children. The pointers must be
    // cleared too, since drawPanel tests m_grid to see whether the new step has a board.
    m_grid = nullptr;
    m_panel = nullptr;
    m_finger = nullptr;
    ++m_index;
    SoundController::shareSoundController()->effectSound("btn_click");
    if (m_index >= m_count) {
        // isFinishTutorial tests for equality, so the index must stop exactly at the count, also
        // when the script was empty.
        m_index = m_count;
        // Leaving the parent may destroy this layer, so the method returns at once and touches no
        // member afterwards.
        removeFromParent();
        return;
    }
    showTutorialStep();
}

// Draws the step at m_index on a backdrop that nextStep has emptied. The board has to come before
// the panel, which takes its height from the board's lower edge. The frame, the finger, the boxes
// and the pieces are children of the board, so a step without a board shows none of them, whatever
// its other flags say.
void TutorialLayer::showTutorialStep() {
    if (isFinishTutorial() || m_index < 0 || m_index >= m_count) return;
    const _TD& step = m_steps[m_index];
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // boxFor and pieceFor look up frames by name, so the atlas has to be in the cache before the
    // board is filled.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("UI/GameUI/game_fruit.plist");

    drawBackdrop(step);
    if (step.showGrid) {
        m_grid = engine::Sprite::create("UI/TutorialLayer/tutorial_grid.png");
        m_grid->setPosition(0.5f * visible.width, 0.6f * visible.height);
        m_backdrop->addChild(m_grid, 1);
        if (step.showFrame) {
            // On the board, backgrounds have z 1, pieces 2, this frame 100 and the finger 101, so
            // the pointers stay on top although they are added first.
            engine::Sprite* frame = engine::Sprite::create("UI/GameUI/game_box_select.png");
            frame->setPosition(step.framePos);
            m_grid->addChild(frame, 100);
        }
        if (step.showFinger) drawFinger(step);
        drawBoxes(step.boxText);
        drawPieces(step.gridText);
    }
    if (step.showPanel) drawPanel(step);
}

// The script gives positions in board coordinates. The same offset is added to the start and the
// target, so the path keeps its direction and length: from (40, 40) to (96, 40) the unflipped
// sprite moves from (68, 12) to (124, 12).
void TutorialLayer::drawFinger(const _TD& step) {
    m_finger = engine::Sprite::create("UI/GameScene/props_finger.png");
    Vec2 offset(28, -28);
    if (step.flip) {
        m_finger->setFlipX(true);
        offset = Vec2(-22, 0);
    }
    m_finger->setPosition(step.fingerPos + offset);
    m_finger->setScale(0.5f);
    m_grid->addChild(m_finger, 101);
    // The extra picture sits at the finger's starting place, one z lower, and the finger shrinks
    // from 0.5 to 0.3 so that it covers less of it.
    if (!step.fingerPic.empty()) {
        engine::Sprite* pic = engine::Sprite::create(step.fingerPic);
        pic->setAnchorPoint(Vec2(0.5f, 0.5f));
        pic->setPosition(m_finger->getPosition());
        pic->setScale(0.5f);
        m_grid->addChild(pic, 100);
        m_finger->setScale(0.3f);
    }
    // Equal positions mean a finger that stands still. Otherwise it goes to the target and back,
    // 0.7 s each way, and ends where it began, so the loop repeats without a jump.
    if (step.fingerTargetPos.x != step.fingerPos.x || step.fingerTargetPos.y != step.fingerPos.y) {
        m_finger->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveTo::create(0.7f, step.fingerTargetPos + offset),
                                     engine::MoveTo::create(0.7f, step.fingerPos + offset))));
    }
}

// Unknown characters take a cell without drawing: "C.H" puts backgrounds on cells 1 and 3, while
// "C,H" puts them on cells 1 and 2.
void TutorialLayer::drawBoxes(const std::string& boxText) {
    int k = 0;
    for (char c : boxText) {
        if (c == ';' || c == ',') continue;
        ++k;
        if (engine::Sprite* box = boxFor(c)) {
            box->setPosition(cellCentre(k));
            m_grid->addChild(box, 1);
        }
    }
}

// The token's index plus one is the cell number, so tokens that draw nothing still hold their
// place: in ",f1" the fruit lands on cell 2, at (96, 40).
void TutorialLayer::drawPieces(const std::string& gridText) {
    const std::vector<std::string> tokens = split(gridText, ",");
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (engine::Sprite* piece = pieceFor(tokens[i])) {
            piece->setPosition(cellCentre(static_cast<int>(i) + 1));
            m_grid->addChild(piece, 2);
        }
    }
}

// Lighting needs both the step's flag and a target area with a positive size. Without an area, a
// step that asks for light gets the ordinary full backdrop.
void TutorialLayer::drawBackdrop(const _TD& step) {
    const bool lit = step.lightTargets && m_targetArea.size.width > 0 && m_targetArea.size.height > 0;
    // Set for each step, so that a plain step after a lit one is dark again. A clear backdrop
    // remains the parent of the bands, and nextStep removes them with the other pictures.
    m_backdrop->setOpacity(lit ? 0 : kBackdropOpacity);
    if (!lit) return;
    // Four dark bands round the lit area stand in for the backdrop.
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const engine::Rect& a = m_targetArea;
    // Clips the area to the screen. On a 480 x 800 screen, an area at (-10, 700) of 200 x 150
    // becomes left 0, right 190, bottom 700 and top 800.
    const float left = std::max(0.0f, a.origin.x), right = std::min(visible.width, a.origin.x + a.size.width);
    const float bottom = std::max(0.0f, a.origin.y), top = std::min(visible.height, a.origin.y + a.size.height);
    // The lower and upper bands span the full width and the side bands only the height between
    // them. No two overlap, which would show as a darker patch.
    const engine::Rect bands[4] = {
        engine::Rect(0, 0, visible.width, bottom),                        // below
        engine::Rect(0, top, visible.width, visible.height - top),        // above
        engine::Rect(0, bottom, left, top - bottom),                      // left
        engine::Rect(right, bottom, visible.width - right, top - bottom)  // right
    };
    for (const engine::Rect& b : bands) {
        // An area that touches a screen edge leaves no band on that side. In the example above
        // only the lower band (480 x 700) and the right one (290 x 100) remain.
        if (b.size.width <= 0 || b.size.height <= 0) continue;
        engine::LayerColor* band =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackdropOpacity), b.size.width, b.size.height);
        band->setPosition(b.origin);
        m_backdrop->addChild(band, 0);
    }
}

// The text and the optional picture are children of the panel and use its coordinates, so they
// move with it when its height is chosen.
void TutorialLayer::drawPanel(const _TD& step) {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    m_panel = engine::Sprite::create("UI/TutorialLayer/tutorial_panel.png");
    m_backdrop->addChild(m_panel, 2);
    const engine::Size panel = m_panel->getContentSize();
    // Below the board when the two would overlap, so no row of the board is hidden.
    float y = 0.4f * visible.height;
    // Say the screen is 800 high, the board picture 300 and the panel 160. The board's lower edge
    // is at 480 - 150 = 330, so the panel's centre drops from 320 to 330 - 8 - 80 = 242.
    if (m_grid) {
        const float gridBottom = m_grid->getPositionY() - m_grid->getContentSize().height / 2;
        y = std::min(y, gridBottom - kPanelGap - panel.height / 2);
    }
    m_panel->setPosition(0.5f * visible.width, y);
    float textWidth = 0.85f * panel.width;
    float shift = 0;
    if (!step.panelPic.empty()) {
        engine::Sprite* pic = engine::Sprite::create(step.panelPic);
        pic->setPosition(step.panelPicPos);
        m_panel->addChild(pic, 1);
        // The picture takes its full width from the text, and the text moves left by 0.3 of that
        // width. A panel 400 wide with a picture 100 wide leaves 300 for the text, centred at 170
        // instead of 200.
        textWidth = panel.width - pic->getContentSize().width;
        shift = 0.3f * pic->getContentSize().width;
    }
    // Wrapped so that the scaled text spans the text width, and made smaller when it
    // would still reach the panel's rim.
    engine::LabelBMFont* text = engine::LabelBMFont::create(step.panelText, "UI/TaskLayer/ddd.fnt",
                                                            textWidth / kTextScale, engine::TextAlign::Left);
    const float textHeight = text->getContentSize().height * kTextScale;
    const float room = kTextRoom * panel.height;
    // A panel 160 high leaves 124.8 for the text. A label 200 high would take 140 at scale 0.7, so
    // the scale becomes 0.7 * 124.8 / 140 = 0.624. The lines are not wrapped again, so they get
    // narrower as well.
    text->setScale(textHeight > room ? kTextScale * room / textHeight : kTextScale);
    text->setColor(engine::Color3B(173, 80, 58));
    text->setPosition(panel.width / 2 - shift, panel.height / 2);
    m_panel->addChild(text, 2);
}
