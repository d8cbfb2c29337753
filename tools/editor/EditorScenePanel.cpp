// Read first: the parts of the screen round the board. Values are laid out in three
// columns: the spawn weights (one row a fruit, then butterflies), the targets of the
// same pieces beside them, and the plant and sunflower targets and the moves with the
// two sums a designer watches (the weights must add up to 1000; five targets at most).
// Each value has a minus and a plus; weights step by 10, the rest by 1.
#include <cstdio>

#include "EditorScene.h"
#include "EditorSession.h"
#include "engine/core/Node.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "play/GameScene.h"

namespace editor {

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Vec2;

const Color3B kText(235, 242, 255), kDim(140, 155, 180), kWarn(255, 150, 120), kGood(150, 235, 160);
// Equal to kValueRow, so step buttons sit one to a row; buildValues draws them 2 shorter than
// this, which leaves a gap of 2 between neighbouring rows.
constexpr float kStepButton = 22;

// Column x of the value (its centre) and row (0 at the top) of a per-level column.
void valueSlot(int column, float* x, int* row) {
    // The ranges follow the column numbers of paramColumn: column 12 is the fourth target, so it
    // lands at x 265, row 3. Columns start at 1; a 0 would fall into the last branch and get row
    // -17.
    if (column >= 1 && column <= 8) {
        *x = 110;
        *row = column - 1;
    } else if (column >= 9 && column <= 16) {
        *x = 265;
        *row = column - 9;
    } else {
        *x = 420;
        *row = column - 17;  // plant, sunflower, moves
    }
}

// Rows go down the screen while y goes up: row 0 is at 272 - 26 = 246 and row 7 at 92, just above
// the message line centred on 72.
float rowY(int row) { return EditorScene::kValuesTop - 26 - row * EditorScene::kValueRow; }

// The picture beside a value row.
std::string rowPicture(int column) {
    // Weights and targets show the same eight pictures, so target columns are folded back by 8:
    // column 12 gives 4 and "fruit_4.png", column 16 gives 8, the butterfly. Columns 17 to 19 must
    // return before the last line, or 17 would ask for a fruit 9.
    const int k = column <= 8 ? column : column - 8;  // 1-7 fruit, 8 butterfly
    if (column == 17) return "game_plant_1.png";
    if (column == 18) return "game_sunflower_1.png";
    // The empty name tells buildValues to write the word "moves" in place of a picture.
    if (column == 19) return "";
    if (k == 8) return "game_butterfly_1.png";
    return "fruit_" + std::to_string(k) + ".png";
}

// Indexed by BrushKind, so the order here must follow that enum. The two entries with %d are never
// formatted: buildPalette replaces them with a name made from the brush's colour. An empty entry
// draws no picture.
const char* kBrushPictures[kBrushKinds] = {"game_box_1.png",
                                           "",
                                           "",
                                           "game_lawn.png",
                                           "",
                                           "fruit_%d",
                                           "fruit_frost_%d",
                                           "game_plant_1.png",
                                           "game_sunflower_1.png",
                                           "game_butterfly_1.png",
                                           "game_frost_butterfly.png"};

}  // namespace

// The centre of a button, from which buildPanel also derives its rectangle. Button 2 (play) is at
// 10 + 2 * 93 + 44 = 240, the middle of the screen, and the last one ends at 470.
Vec2 EditorScene::buttonPoint(Button b) {
    return Vec2(kButtonLeft + b * (kButtonWidth + kButtonGap) + kButtonWidth / 2, kButtonsY);
}
// Centres are 40 apart and the squares 36 wide, so 4 is left between neighbours.
Vec2 EditorScene::brushPoint(int i) { return Vec2(kPaletteLeft + i * kPaletteStep, kPaletteY); }
// Must agree with the rectangles buildValues lays out, which are centred on the same 30 to either
// side of the value. The plus of column 12 is at (295, 180).
Vec2 EditorScene::valuePoint(int column, bool plus) {
    float x = 0;
    int row = 0;
    valueSlot(column, &x, &row);
    return Vec2(x + (plus ? 30 : -30), rowY(row));
}
// These three points have to stay inside the rectangles buildPanel gives to "<", ">" and "new";
// move them together.
Vec2 EditorScene::previousLevelPoint() { return Vec2(30, 772); }
Vec2 EditorScene::nextLevelPoint() { return Vec2(80, 772); }
Vec2 EditorScene::newLevelPoint() { return Vec2(440, 772); }

// The sign of align picks the anchor: negative puts the left end of the text at the point, 0 its
// middle, positive its right end. The label goes into _panel, so _panel must exist before the
// call.
void EditorScene::addText(const std::string& text, Vec2 at, float size, int align, Color3B colour) {
    auto* label = engine::LabelTTF::create(text, "Arial", size);
    label->setAnchorPoint(Vec2(align < 0 ? 0.f : align > 0 ? 1.f : 0.5f, 0.5f));
    label->setPosition(at);
    label->setColor(colour);
    _panel->addChild(label, 3);
}

// Draws the button and registers its tap as one step, so picture and touch area cannot drift
// apart.
void EditorScene::addButton(const Rect& area, const std::string& text, bool enabled, std::function<void()> tap) {
    auto* back = engine::LayerColor::create(enabled ? Color4B(40, 90, 160, 230) : Color4B(40, 50, 70, 200),
                                            area.size.width, area.size.height);
    back->setPosition(area.origin);
    _panel->addChild(back, 2);
    // The height picks the text size: the level bar (32) and the bottom buttons (36) get 17, the
    // minus and plus (20) get 15.
    addText(text, Vec2(area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2),
            area.size.height > 30 ? 17 : 15, 0, enabled ? kText : kDim);
    // A disabled button gets no hot spot, which is what makes it dead to taps. Spots are only
    // appended here and in buildPalette, so the list has to be emptied before the panel is built
    // again, or the old taps would still answer.
    if (enabled) _spots.push_back({area, std::move(tap)});
}

// Throws the old panel node away and builds a new one. The measure bar and the message label are
// children of that node, so both pointers are set again here before showMeasure, which uses them,
// runs at the end.
void EditorScene::buildPanel() {
    if (_panel) _panel->removeFromParent();
    _panel = engine::Node::create();
    addChild(_panel, 2);
    // The band reaches from 0 to 332, exactly where the dim sheet under the board begins.
    auto* band = engine::LayerColor::create(Color4B(8, 16, 36, 215), 480, kValuesTop + 60);
    _panel->addChild(band, 0);
    auto* top = engine::LayerColor::create(Color4B(8, 16, 36, 215), 480, 56);
    top->setPosition(0, 744);
    _panel->addChild(top, 0);

    // The level bar.
    const int level = _session.level(), count = _session.levelCount();
    addButton(Rect(8, 756, 44, 32), "<", level > 1, [this, level] { leaveFor(level - 1); });
    // One step past the last level is allowed, since that opens a new level: with 30 levels, level
    // 30 leads to 31, and at 31 the button is off. This matches the range EditorSession::open
    // accepts.
    addButton(Rect(58, 756, 44, 32), ">", level <= count, [this, level] { leaveFor(level + 1); });
    addButton(Rect(400, 756, 72, 32), "new", !_session.isNewLevel(), [this, count] { leaveFor(count + 1); });
    char title[96];
    std::snprintf(title, sizeof title, "%s %d%s", _session.isNewLevel() ? "new level" : "level", level,
                  _session.history().changedSinceSave() ? " *" : "");
    addText(title, Vec2(250, 780), 22, 0, kText);
    addText(_session.draft().label, Vec2(250, 756), 12, 0, kDim);

    buildPalette();
    buildValues();

    // Buttons and the message line.
    EditHistory& h = _session.history();
    // Names and enabled flags are indexed by the Button enum and must keep its order.
    const char* names[kButtons] = {"undo", "redo", "play", "measure", "save"};
    // Read once, so the button's word ("stop" or "measure") and what its tap does come from the
    // same answer.
    const bool measuring = _session.measureRun().running();
    // Play and measure stay enabled even for a level the game would refuse, because the session
    // checks it on the tap and says why.
    const bool enabled[kButtons] = {h.canUndo(), h.canRedo(), true, true, h.changedSinceSave()};
    for (int b = 0; b < kButtons; ++b) {
        const Vec2 c = buttonPoint(static_cast<Button>(b));
        std::function<void()> tap;
        switch (b) {
        case kUndo:
            tap = [this] {
                _session.undo();
                refresh();
            };
            break;
        case kRedo:
            tap = [this] {
                _session.redo();
                refresh();
            };
            break;
        // Each tap uses up a seed, even when play() refuses: the first tap passes 1, the next 2. A
        // screen made anew starts from 1 again.
        case kPlay: tap = [this] { _session.play(_playSeed++); }; break;
        case kMeasure:
            tap = [this, measuring] {
                // measure() returns true only when the run has started, and _measureShown then
                // lets showMeasure go on showing the result after the run has ended.
                if (measuring) _session.measureRun().stop(), _session.say("measure stopped");
                else _measureShown = _session.measure(kMeasurePlays);
                refresh();
            };
            break;
        case kSave:
            tap = [this] {
                _session.save();
                refresh();
            };
            break;
        }
        addButton(Rect(c.x - kButtonWidth / 2, c.y - 18, kButtonWidth, 36),
                  b == kMeasure && measuring ? "stop" : names[b], enabled[b], tap);
    }
    auto* track = engine::LayerColor::create(Color4B(30, 40, 60, 255), 460, 6);
    track->setPosition(10, 52);
    _panel->addChild(track, 2);
    // Starts with no width over the track of 460; showMeasure widens it.
    _measureBar = engine::LayerColor::create(Color4B(120, 200, 255, 255), 0, 6);
    _measureBar->setPosition(10, 52);
    _panel->addChild(_measureBar, 3);
    _messageLabel =
        engine::LabelTTF::create(_session.message(), "Arial", 13, engine::Size(460, 0), engine::TextAlign::Left);
    _messageLabel->setAnchorPoint(Vec2(0, 0.5f));
    _messageLabel->setPosition(10, 72);
    // The colour is chosen from the wording: rfind with position 0 tests how the message begins,
    // find looks anywhere in it. The phrases come from EditorSession's save, play and measure and
    // from leaveFor, so rewording a message there can lose its warning colour here.
    const std::string& m = _session.message();
    const bool bad = m.rfind("not saved", 0) == 0 || m.rfind("cannot", 0) == 0 ||
                     m.find("unsaved") != std::string::npos || m.find("would warn") != std::string::npos;
    _messageLabel->setColor(bad ? kWarn : kText);
    _panel->addChild(_messageLabel, 3);
    showMeasure();
}

// With unsaved changes, a first tap towards level 6 stores 6 in _leaveFor and only warns; a second
// finds 6 in _askedLeave and opens it. A tap towards another level differs from _askedLeave and
// warns afresh. This method writes only _leaveFor, so the value has to be carried over to
// _askedLeave between taps.
void EditorScene::leaveFor(int level) {
    // Unsaved changes are not dropped on one tap: the first says so, a second one goes.
    if (_session.history().changedSinceSave() && _askedLeave != level) {
        _leaveFor = level;
        _session.say("level " + std::to_string(_session.level()) +
                     " has unsaved changes: save them, or tap again to leave them");
    } else {
        // The result can be ignored: the level bar's buttons ask only for levels from 1 to one
        // past the last, which open() accepts.
        _session.open(level);
    }
    refresh();
}

void EditorScene::buildPalette() {
    Brush& brush = _session.brush();
    for (int i = 0; i < kBrushKinds; ++i) {
        const Vec2 c = brushPoint(i);
        const BrushKind kind = static_cast<BrushKind>(i);
        const bool chosen = brush.kind == kind;
        auto* back = engine::LayerColor::create(chosen ? Color4B(250, 210, 90, 255) : Color4B(30, 45, 75, 230), 36, 36);
        back->setPosition(c.x - 18, c.y - 18);
        _panel->addChild(back, 1);
        std::string picture = kBrushPictures[i];
        // Fruit and frosted fruit share brush.colour. Only the chosen square shows it; the other
        // shows colour 1.
        if (kind == BrushKind::Fruit || kind == BrushKind::Frosted) {
            const int colour = chosen ? brush.colour : 1;
            picture = (kind == BrushKind::Fruit ? "fruit_" : "fruit_frost_") + std::to_string(colour) + ".png";
        }
        if (!picture.empty()) {
            if (auto* s = engine::Sprite::createWithSpriteFrameName(picture)) {
                const engine::Size z = s->getContentSize();
                // Scaled by the longer side, so a 60 x 75 picture shrinks to 24 x 30 and stays
                // inside the square of 36.
                if (z.width > 0) s->setScale(30 / std::max(z.width, z.height));
                s->setPosition(c);
                _panel->addChild(s, 2);
            }
        }
        const char* word = kind == BrushKind::Hole     ? "hole"
                           : kind == BrushKind::Gap    ? "gap"
                           : kind == BrushKind::Random ? "?"
                                                       : nullptr;
        if (word) addText(word, c, kind == BrushKind::Random ? 20 : 12, 0, chosen ? Color3B(20, 20, 40) : kText);
        _spots.push_back({Rect(c.x - 18, c.y - 18, 36, 36), [this, kind] {
                              Brush& b = _session.brush();
                              // Another tap on the fruit brush moves on to the next colour.
                              if (b.kind == kind && (kind == BrushKind::Fruit || kind == BrushKind::Frosted))
                                  b.colour = b.colour % 7 + 1;
                              // Set after the test above, which needs the old kind: otherwise the
                              // tap that first picks the fruit brush would change its colour too.
                              // The colour runs from 1 to 7, and 7 % 7 + 1 goes back to 1.
                              b.kind = kind;
                              _session.say("brush: " + brushName(b));
                              refresh();
                          }});
    }
}

void EditorScene::buildValues() {
    const ProbabilityAndTarget& p = _session.draft().params;
    addText("spawn weight", Vec2(110, kValuesTop - 6), 13, 0, kDim);
    addText("target", Vec2(265, kValuesTop - 6), 13, 0, kDim);
    // Starts at 1 because column 0 is not a value that can be stepped; stepValue turns it away as
    // well.
    for (int column = 1; column < kParamColumns; ++column) {
        float x = 0;
        int row = 0;
        valueSlot(column, &x, &row);
        const float y = rowY(row);
        const std::string picture = rowPicture(column);
        if (!picture.empty()) {
            if (auto* s = engine::Sprite::createWithSpriteFrameName(picture)) {
                const engine::Size z = s->getContentSize();
                if (z.width > 0) s->setScale(20 / std::max(z.width, z.height));
                s->setPosition(x - 58, y);
                _panel->addChild(s, 2);
            }
        } else {
            addText("moves", Vec2(x - 45, y), 12, 1, kDim);
        }
        const int value = paramColumn(p, column);
        addText(std::to_string(value), Vec2(x, y), 15, 0, value > 0 ? kText : kDim);
        // A weight that is no multiple of 10 loses its remainder at the bottom: 5 steps down to 0,
        // and the next plus gives 10.
        const int step = column <= 8 ? 10 : 1;
        // The rectangle is 22 x 20 and centred on the row, so valuePoint hits its middle. At 0 the
        // minus is disabled, as stepValue would not go lower.
        addButton(Rect(x - 30 - kStepButton / 2, y - kStepButton / 2 + 1, kStepButton, kStepButton - 2), "-", value > 0,
                  [this, column, step] {
                      _session.stepValue(column, -step);
                      refresh();
                  });
        addButton(Rect(x + 30 - kStepButton / 2, y - kStepButton / 2 + 1, kStepButton, kStepButton - 2), "+", true,
                  [this, column, step] {
                      _session.stepValue(column, step);
                      refresh();
                  });
    }
    // The butterflies' weight counts towards the 1000 together with the fruit. Targets are counted
    // by kind, not by amount: counts of 20, 0 and 15 make 2.
    int weights = p.butterflyWeight, targets = 0;
    for (int w : p.fruitWeights) weights += w;
    for (int t : p.targetCounts) targets += t > 0;
    // These sums use rows 4, 5 and 7 of the third column, whose values take rows 0 to 2. They only
    // inform by colour; refusing a level is left to the session.
    addText("weights " + std::to_string(weights) + "/1000", Vec2(410, rowY(4)), 13, 0, weights == 1000 ? kGood : kWarn);
    addText("targets " + std::to_string(targets) + " of 5", Vec2(410, rowY(5)), 13, 0,
            targets >= 1 && targets <= 5 ? kGood : kWarn);
    addText("brush: " + brushName(_session.brush()), Vec2(410, rowY(7)), 12, 0, kDim);
}

void EditorScene::showMeasure() {
    // No bar exists until the panel has been built once.
    if (!_measureBar) return;
    const MeasureProgress m = _session.measureRun().progress();
    const bool any = m.plays > 0;
    // A run without plays has no fraction to show, and the test also avoids dividing by zero. With
    // 50 of 200 played the bar is 460 * 50 / 200 = 115 wide.
    _measureBar->changeWidth(any ? 460.f * m.played / m.plays : 0.f);
    if (any && (_session.measureRun().running() || _measureShown)) {
        const std::string text = measureSummary(m);
        // While the run goes on only the label changes, since say() would add a log line for every
        // update. The final summary goes through say(), so it is logged and a rebuilt label still
        // shows it.
        if (!_session.measureRun().running()) _session.say(text);
        _messageLabel->setString(text);
        _messageLabel->setColor(kText);
    }
}

}  // namespace editor
