// GameLayerSkill: special markers, planted by long chains and fired by plain fruits.
//
// Read first: a special belongs to a cell, not to a piece. A chain of four or more
// folds into its keeper (CreateSkill, FoldFruit); the keeper carries the marker it
// earned (removeCreateBox) and plants it in its cell when it leaves or changes kind
// (RemoveCreateBox). The armed marker fires when the next plain fruit standing in that
// cell is removed, by a match, a blast or a booster: a line blast along the row or the
// column (both for an L or T), or a colour blast for a line of five. Blasts are timed
// actions on the pieces they reach (tag 600 with isMoiving set), which holds the board
// back from refilling and resolving until they are done.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/BoardEffects.h"
#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "ui/SoundController.h"

using namespace engine;

namespace {

constexpr int kTagStreak = 10001;
constexpr int kTagGlow = 10002;
// One cell of a line blast's travel.
constexpr float kStepH = 0.1f;
constexpr float kStepVDown = 0.08f;
// The colour blast's travel per cell of distance.
constexpr float kColorStep = 0.12f;

void playSound(const char* name) { SoundController::shareSoundController()->effectSound(name); }

bool isBarrierCell(GameLayer* layer, int row, int col) {
    FruitBox* box = layer->boxAt(row, col);
    return box && (box->gettype() == board::kBoxHole || box->gettype() == board::kBoxGap);
}

// Runs `action` on the piece as a scripted sequence: tag 600, isMoiving set.
void runBusy(FruitSprite* piece, FiniteTimeAction* action) {
    action->setTag(board::kTagBusy);
    piece->setisMoiving(true);
    piece->runAction(action);
}

}  // namespace

int& GameLayer::reseedCounter() {
    static int count = 0;
    return count;
}

// ---- planting ---------------------------------------------------------------------------

void GameLayer::CreateSkill(const FruitList& chain, const FruitList& vertical, const FruitList& horizontal,
                            FruitSprite* keeper, bool fold) {
    if (!keeper) return;
    const size_t v = vertical.size();
    const size_t h = horizontal.size();
    if (v > 4 || h > 4) {
        keeper->setRemoveCreateBox(BOX_SKILL_COLOR);
        playSound("5_mix");
    } else if (v >= 3 && h >= 3) {
        keeper->setRemoveCreateBox(BOX_SKILL_HV);
        playSound("4_mix");
    } else if (v == 4) {
        keeper->setRemoveCreateBox(BOX_SKILL_V);
        playSound("4_mix");
    } else if (h == 4) {
        keeper->setRemoveCreateBox(BOX_SKILL_H);
        playSound("4_mix");
    }
    if (fold) FoldFruit(chain, keeper);
}

void GameLayer::FoldFruit(const FruitList& chain, FruitSprite* keeper) {
    if (!keeper) return;
    keeper->setZOrder(keeper->getZOrder() + 1000);
    // The keeper's cell, not its screen point: a keeper still dropping into its cell would
    // otherwise be pinned where the fold caught it, and a keeper egg stays on the board.
    const Vec2 target = positionOfItem(keeper->getRow(), keeper->getCol());
    for (FruitSprite* piece : chain) {
        if (!piece || runsTag(piece, board::kTagBusy) || piece->getIgnoreCheck()) continue;
        auto* fold = Sequence::create(MoveTo::create(0.2f, target), CallFuncN::create([](Node* node) {
                                          static_cast<FruitSprite*>(node)->setisMoiving(false);
                                      }));
        runBusy(piece, fold);
    }
    // Each fold has its own timer, so two folds started close together both get their pass.
    static unsigned foldCount = 0;
    scheduleOnce([this](float) { removeFruit(); }, 0.21f, "FoldFruit" + std::to_string(foldCount++));
}

void GameLayer::RemoveCreateBox(FruitSprite* piece) {
    if (!piece) return;
    const FruitBoxType marker = piece->getRemoveCreateBox();
    if (marker == BOX_SKILL_NONE) return;
    if (FruitBox* box = boxAt(piece->getRow(), piece->getCol())) {
        if (marker == BOX_SKILL_COLOR || marker == BOX_SKILL_HV || marker == BOX_SKILL_V || marker == BOX_SKILL_H)
            box->changeBoxType(marker);
        box->setState(2);
    }
    piece->setRemoveCreateBox(BOX_SKILL_NONE);
}

// ---- firing -------------------------------------------------------------------------------

void GameLayer::fireMarker(FruitSprite* fruit) {
    if (!fruit) return;
    FruitBox* box = boxAt(fruit->getRow(), fruit->getCol());
    if (!box || box->getState() != 2) return;
    box->setState(0);
    fireMarkerType(box->getFruitBoxType(), fruit->getRow(), fruit->getCol(), fruit);
    box->changeBoxType(BOX_SKILL_NONE);
}

void GameLayer::fireMarkerType(FruitBoxType type, int row, int col, FruitSprite* fruit) {
    switch (type) {
    case BOX_SKILL_H: explodeFruitH(row, col); break;
    case BOX_SKILL_V: explodeFruitV(row, col); break;
    case BOX_SKILL_HV:
        explodeFruitH(row, col);
        explodeFruitV(row, col);
        break;
    case BOX_SKILL_COLOR: explodeFruitColor(fruit); break;
    default: break;
    }
}

// ---- line blasts --------------------------------------------------------------------------

void GameLayer::explodeFruitH(int row, int col) {
    playSound("line_crush");
    // The blast reaches from the first to the last cell of the row that is not a hole or a
    // gap; holes and gaps between them are crossed.
    int first = -1, last = -1;
    for (int r = 0; r < board::kWidth; ++r) {
        if (isBarrierCell(this, r, col)) continue;
        if (first < 0) first = r;
        last = r;
    }
    const int left = (first >= 0 && first < row) ? row - first : 0;
    const int right = (last > row) ? last - row : 0;
    doExplodeFruitHAnim(row, col, left, right);
}

void GameLayer::explodeFruitV(int row, int col) {
    playSound("line_crush");
    int first = -1, last = -1;
    for (int c = 0; c < board::kHeight; ++c) {
        if (isBarrierCell(this, row, c)) continue;
        if (first < 0) first = c;
        last = c;
    }
    const int down = (first >= 0 && first < col) ? col - first : 0;
    const int up = (last > col) ? last - col : 0;
    doExplodeFruitVAnim(row, col, down, up);
}

namespace {

// The travelling flash of a line blast: from the origin, `cells` pitches along `dir`.
void launchWave(GameLayer* layer, const Vec2& origin, const Vec2& dir, int cells, float pitch, float duration,
                float rotation) {
    Sprite* wave = boardfx::effectSprite("EFF/eff1/2/0%d.png", 1);
    wave->setPosition(origin);
    wave->setRotation(rotation);
    layer->addChild(wave, 200);
    const Vec2 delta(dir.x * cells * pitch, dir.y * cells * pitch);
    wave->runAction(Sequence::create(Spawn::create(boardfx::playFrames("EFF/eff1/2/0%d.png", 1, 9, duration / 9.0f),
                                                   MoveBy::create(duration, delta)),
                                     RemoveSelf::create()));
}

float boxPitch(GameLayer* layer, int row, int col, bool vertical) {
    if (FruitBox* box = layer->boxAt(row, col)) {
        const Size s = box->getContentSize();
        return vertical ? s.height * box->getScaleY() : s.width * box->getScaleX();
    }
    return layer->getCellSize() * layer->getBoardScale();
}

}  // namespace

namespace {

// The centre of the cell: where its piece stands, or the layout point of an empty cell.
Vec2 cellCentre(GameLayer* layer, int row, int col) {
    FruitSprite* piece = layer->fruitAt(row, col);
    return piece && !layer->isMove(piece) ? piece->getPosition() : layer->positionOfItem(row, col);
}

}  // namespace

void GameLayer::doExplodeFruitHAnim(int row, int col, int left, int right) {
    const Vec2 origin = cellCentre(this, row, col);
    const float pitch = boxPitch(this, row, col, false);
    if (left > 0) launchWave(this, origin, Vec2(-1, 0), left, pitch, left * kStepH, 180.0f);
    if (right > 0) launchWave(this, origin, Vec2(1, 0), right, pitch, right * kStepH, 0.0f);

    const float total = (std::max(left, right) + 1) * kStepH;
    if (FruitSprite* piece = fruitAt(row, col)) {
        if (!runsTag(piece, board::kTagBusy) && !piece->getisRemoiving()) {
            animCallBack2(piece);
            runBusy(piece, Sequence::create(DelayTime::create(total + 0.5f),
                                            CallFuncN::create([this](Node* n) { explodeFruitHCallBack(n); })));
        }
    }
    auto side = [&](int reach, int dir) {
        for (int j = 1; j <= reach; ++j) {
            FruitSprite* piece = fruitAt(row + dir * j, col);
            if (!piece) continue;
            piece->setDelayIndex(j);
            const bool lastCell = j == reach;
            runBusy(piece, Sequence::create(DelayTime::create(j * kStepH), CallFuncN::create([this, lastCell](Node* n) {
                                                if (!lastCell) animCallBack1(n, 0);
                                                animCallBack2(n);
                                            }),
                                            DelayTime::create(total - j * kStepH),
                                            CallFuncN::create([this](Node* n) { explodeFruitHCallBack(n); })));
        }
    };
    side(left, -1);
    side(right, 1);
}

void GameLayer::doExplodeFruitVAnim(int row, int col, int down, int up) {
    const Vec2 origin = cellCentre(this, row, col);
    const float pitch = boxPitch(this, row, col, true);
    if (down > 0) launchWave(this, origin, Vec2(0, -1), down, pitch, down * kStepVDown, 90.0f);
    if (up > 0) launchWave(this, origin, Vec2(0, 1), up, pitch, up * kStepH, -90.0f);

    // The vertical blast leaves its origin piece alone.
    const float total = (std::max(down, up) + 1) * kStepH;
    auto side = [&](int reach, int dir) {
        for (int j = 1; j <= reach; ++j) {
            FruitSprite* piece = fruitAt(row, col + dir * j);
            if (!piece) continue;
            piece->setDelayIndex(j);
            const bool lastCell = j == reach;
            runBusy(piece,
                    Sequence::create(DelayTime::create(j * kStepVDown), CallFuncN::create([this, lastCell](Node* n) {
                                         if (!lastCell) animCallBack1(n, 1);
                                         animCallBack2(n);
                                     }),
                                     DelayTime::create(std::max(0.0f, total - j * kStepVDown)),
                                     CallFuncN::create([this](Node* n) { explodeFruitHCallBack(n); })));
        }
    };
    side(down, -1);
    side(up, 1);
}

void GameLayer::animCallBack1(Node* node, int data) {
    Sprite* streak = boardfx::effectSprite("EFF/eff1/1/0%d.png", 1);
    const Size s = node->getContentSize();
    streak->setPosition(Vec2(s.width / 2, s.height / 2));
    if (data == 1) streak->setRotation(90.0f);
    node->addChild(streak, 1, kTagStreak);
    streak->runAction(Sequence::create(boardfx::playFrames("EFF/eff1/1/0%d.png", 1, 7, 0.04f), RemoveSelf::create()));
}

void GameLayer::animCallBack2(Node* node) {
    Sprite* glow = Sprite::create("EFF/eff1/1.png");
    const Size s = node->getContentSize();
    glow->setPosition(Vec2(s.width / 2, s.height / 2));
    glow->setOpacity(0);
    node->addChild(glow, 2, kTagGlow);
    glow->runAction(FadeTo::create(0.2f, 250));
}

void GameLayer::explodeFruitHCallBack(Node* node) {
    auto* piece = static_cast<FruitSprite*>(node);
    while (Node* fx = piece->getChildByTag(kTagStreak)) piece->removeChild(fx, true);
    while (Node* fx = piece->getChildByTag(kTagGlow)) piece->removeChild(fx, true);

    // A plain fruit reached in an armed cell sets that cell off too.
    FruitBox* box = boxAt(piece->getRow(), piece->getCol());
    if (box && box->getFruitBoxType() != BOX_SKILL_NONE && piece->getFruitType() == FRUIT_NORMAL) {
        if (box->getState() == 2) fireMarker(piece);
        box->changeBoxType(BOX_SKILL_NONE);
    }
    piece->setisMoiving(false);

    switch (piece->getFruitType()) {
    case FRUIT_NORMAL:
    case FRUIT_GOLD: explodeFruit(piece, piece->getIsRemove()); break;
    case FRUIT_FROST:
        piece->setisSick(false);
        piece->changeFruitType(FRUIT_NORMAL);
        piece->setIgnoreCheck(true);
        break;
    case FRUIT_FROST_BUTTERFLY:
        piece->setisSick(false);
        piece->changeFruitType(FRUIT_FROST_BUTTERFLY);
        piece->setIgnoreCheck(true);
        break;
    case FRUIT_PLANT:
    case FRUIT_SUNFLOWER:
        if (piece->getLevel() >= 3) explodeFruit(piece, false);
        break;
    default: break;  // eggs and young plants stay
    }
}

// ---- colour blast -------------------------------------------------------------------------

void GameLayer::explodeFruitColor(FruitSprite* source) {
    if (!source) return;
    playSound("color_eliminate");
    const int key = source->getImgIndex();
    const int srcRow = source->getRow();
    const int srcCol = source->getCol();
    // The source stands in its cell (it is being removed from it).
    const Vec2 from = source->getPosition();
    for (FruitSprite* piece : m_fruits) {
        if (!piece || piece->getImgIndex() != key) continue;
        const int d = std::max(std::abs(piece->getRow() - srcRow), std::abs(piece->getCol() - srcCol));
        Sprite* ray = boardfx::effectSprite("EFF/eff1/2/0%d.png", 1);
        ray->setPosition(from);
        addChild(ray, 200);
        // The piece stands in its cell, so its position is the cell's (and costs no layout).
        ray->runAction(Sequence::create(MoveTo::create(d * kColorStep, piece->getPosition()),
                                        boardfx::playFrames("EFF/eff1/2/0%d.png", 1, 9, 1.0f / 90.0f),
                                        DelayTime::create(0.2f), RemoveSelf::create()));
        auto* hit = Sequence::create(DelayTime::create(d * kColorStep + 0.2f),
                                     CallFuncN::create([this](Node* n) { explodeFruitColorCallBack(n); }),
                                     DelayTime::create(0.3f));
        hit->setTag(board::kTagBusy);
        piece->runAction(hit);
    }
}

void GameLayer::explodeFruitColorCallBack(Node* node) {
    auto* piece = static_cast<FruitSprite*>(node);
    piece->setisColorRemove(true);
    switch (piece->getFruitType()) {
    case FRUIT_FROST:
        piece->setisSick(false);
        piece->changeFruitType(FRUIT_NORMAL);
        piece->setIgnoreCheck(true);
        piece->setScale(piece->getFruitScale());
        break;
    case FRUIT_BUTTERFLY: piece->setScale(piece->getFruitScale()); break;
    case FRUIT_FROST_BUTTERFLY:
        piece->setisSick(false);
        piece->changeFruitType(FRUIT_FROST_BUTTERFLY);
        piece->setIgnoreCheck(true);
        piece->setScale(piece->getFruitScale());
        break;
    default:
        // Removed without hitting its neighbours; an armed marker under it fires too.
        piece->setIsNeedRemove(true);
        RemoveNeedRemove(piece, false);
        break;
    }
}

// ---- bonus blasts -------------------------------------------------------------------------

void GameLayer::triggerSkill(int row, int col, FruitSprite* piece, float delay) {
    Sprite* shock = Sprite::create("UI/GameUI/shock.png");
    shock->setPosition(Vec2(50.0f, Director::shared().getVisibleSize().height - 50.0f));
    addChild(shock, 200);
    const int data = row * 100 + col;
    shock->runAction(Sequence::create(
        MoveTo::create(0.3f, positionOfItem(row, col)), FadeOut::create(0.2f), DelayTime::create(0.2f),
        CallFuncN::create([this, data](Node* n) { triggerSkillCallBack(n, data); }), RemoveSelf::create()));
}

void GameLayer::triggerSkillCallBack(Node* node, int data) {
    int& n = reseedCounter();
    ++n;
    srand48(n % 1000);
    (void)lrand48();  // one draw that decides nothing, as bonus time does
    const int row = data / 100;
    const int col = data % 100;
    explodeFruitH(row, col);
    explodeFruitV(row, col);
}
