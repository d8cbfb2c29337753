// FruitSprite: drawing a new piece, its pictures, its counter badge and its small animations.
//
// Read first: create() decides what a piece is. While the board is being built the
// cell's piece code decides (a code of 0 draws from the level's weights, with 10 extra
// per lost play on every weight that is a target). Refills draw from the weights as
// they are, after the rot roll (levels above 45) and the coin roll (bonus time).
// Every draw is board::boardDrawUnit(); the order of the draws is part of the rules,
// because a seeded board must always play out the same way.
#include "board/FruitSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/NumberedText.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kGoldPicture = "UI/GameUI/game_gold.png";
constexpr const char* kSelectPicture = "UI/GameUI/game_box_select.png";
constexpr const char* kNumPicture = "UI/GameUI/fruit_num.png";

std::string frameName(const char* pattern, int number) { return text::numbered(pattern, number); }

// The refill's rot threshold out of 1000: players who have played a level 10 to 20
// times see 10 per play, everyone else 100.
int rotThreshold(int useCount) { return (useCount >= 10 && useCount <= 20) ? 10 * useCount : 100; }

}  // namespace

int& FruitSprite::flaggedMoving() {
    static int pieces = 0;
    return pieces;
}

int& FruitSprite::eggCount() {
    static int pieces = 0;
    return pieces;
}

int& FruitSprite::sickCount() {
    static int pieces = 0;
    return pieces;
}

FruitSprite::~FruitSprite() {
    if (isMoiving) --flaggedMoving();
    if (fruitType == FRUIT_BUTTERFLY) --eggCount();
    if (isSick) --sickCount();
}

FruitSprite* FruitSprite::create(int row, int col, GameLayer* layer) {
    auto* piece = new FruitSprite();
    piece->autorelease();
    piece->initPiece(row, col, layer);
    return piece;
}

bool FruitSprite::initPiece(int r, int c, GameLayer* layer) {
    row = r;
    col = c;
    gameLayer = layer;
    setCascadeOpacityEnabled(true);
    layoutCode = GetFruitIndex(r, c);

    // The starting colour survives only when the weighted draw picks nothing.
    becomeFruit(board::boardDrawBelow(5));
    if (layer && layer->getDropMode()) drawRefill();
    else drawFromLayout(layoutCode);

    showKindFrame();
    addCounterBadge();
    fruitScale = layer ? layer->getBoardScale() : 1.0f;
    setScale(fruitScale);
    useOwnVisit();  // clipped while it falls in above the board
    return true;
}

void FruitSprite::visitUnder(engine::Renderer& renderer, const engine::Affine& parentTransform, WorldStamp parentStamp,
                             uint8_t parentOpacity) {
    // A piece in or below the top row draws as any sprite: only one falling in is clipped,
    // so a piece resting in the top row keeps its swell and badges whole.
    if (!_visible || !gameLayer || getParent() != gameLayer || _position.y <= gameLayer->getTopRowY() + 0.5f) {
        Sprite::visitUnder(renderer, parentTransform, parentStamp, parentOpacity);
        return;
    }
    // Everything below the top edge, in design space (the layer is never turned).
    constexpr float kFar = 1e4f;
    const engine::Vec2 a = parentTransform.apply(engine::Vec2(-kFar, -kFar));
    const engine::Vec2 b = parentTransform.apply(engine::Vec2(kFar, gameLayer->getTopEdge()));
    renderer.pushClip(engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
    Sprite::visitUnder(renderer, parentTransform, parentStamp, parentOpacity);
    renderer.popClip();
}

int FruitSprite::GetFruitIndex(int r, int c) {
    if (!gameLayer) return 0;
    const std::vector<Level>& codes = gameLayer->getPieceCodes();
    const int line = 7 - c;
    if (line < 0 || line >= static_cast<int>(codes.size())) return 0;
    return codes[line][r];
}

int FruitSprite::GetFruitType(int r, int c) {
    const int code = GetFruitIndex(r, c);
    switch (code) {
    case FRUIT_PLANT:
    case FRUIT_SUNFLOWER:
    case FRUIT_FROST_BUTTERFLY:
    case FRUIT_BUTTERFLY: return code;
    default: break;
    }
    if (code >= 201 && code <= 208) return FRUIT_FROST;
    if (code >= 301 && code <= 308) return FRUIT_FIXED_COLOUR;
    return FRUIT_NORMAL;
}

void FruitSprite::becomeFruit(int colour) {
    setFruitType(FRUIT_NORMAL);
    imgIndex = colour;
    level = 1;
}

void FruitSprite::becomeButterflyEgg() {
    setFruitType(FRUIT_BUTTERFLY);
    imgIndex = 10;
    level = 1;
}

void FruitSprite::becomeGold() {
    setFruitType(FRUIT_GOLD);
    imgIndex = 500;
    level = 1;
}

void FruitSprite::drawFromLayout(int code) {
    if (code == FRUIT_PLANT) {
        setFruitType(FRUIT_PLANT);
        level = 1;
        imgIndex = 8;
    } else if (code == FRUIT_SUNFLOWER) {
        setFruitType(FRUIT_SUNFLOWER);
        level = 1;
        imgIndex = 9;
    } else if (code >= 201 && code <= 208) {
        setFruitType(FRUIT_FROST);
        imgIndex = code - 201;
    } else if (code >= 301 && code <= 308) {
        becomeFruit(code - 301);
    } else if (code == FRUIT_FROST_BUTTERFLY) {
        setFruitType(FRUIT_FROST_BUTTERFLY);
        level = 1;
        imgIndex = 10;
    } else if (code == FRUIT_BUTTERFLY) {
        becomeButterflyEgg();
    } else {
        drawOpeningRandom();
    }
}

void FruitSprite::drawOpeningRandom() {
    const int levelNo = UserData::currentLevel;
    const ProbabilityAndTarget p = LevelData::SharedLevelData()->GetProbabilityDataByLevel(levelNo);
    // Loss help: every lost play adds 10 to each weight the level asks for.
    const int help = 10 * UserData::sharedUserData()->GetLevelLoseCount(levelNo);
    int weights[8];
    int total = 0;
    for (int i = 0; i < 8; ++i) {
        const int w = i < 7 ? p.fruitWeights[i] : p.butterflyWeight;
        weights[i] = w + (p.targetCount(100 + i) > 0 ? help : 0);
        total += weights[i];
    }
    const int k = board::boardDrawBelow(total - 1);
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += weights[i];
        if (sum > k) {
            if (i < 7) becomeFruit(i);
            else becomeButterflyEgg();
            return;
        }
    }
}

void FruitSprite::drawRefill() {
    const int levelNo = UserData::currentLevel;
    const ProbabilityAndTarget p = LevelData::SharedLevelData()->GetProbabilityDataByLevel(levelNo);
    bool rotten = false;
    if (levelNo > 45) {
        const int k = board::boardDrawBelow(1000);
        rotten = k < rotThreshold(UserData::sharedUserData()->GetLevelUseCount(levelNo));
    }
    const float u = board::boardDrawUnit();
    if (gameLayer && gameLayer->getGoldEnabled()) {
        const int m = std::max(30 - 5 * UserData::sharedUserData()->getLevelPlayTimes(levelNo), 10);
        if (static_cast<int>(u * 100.0f) <= m) {
            becomeGold();
            return;
        }
    }
    const int k = board::boardDrawBelow(1000);
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += i < 7 ? p.fruitWeights[i] : p.butterflyWeight;
        if (sum > k) {
            if (i < 7) becomeFruit(i);
            else becomeButterflyEgg();
            break;
        }
    }
    // Only a plain fruit can be rotten: an egg or a coin never carries rot.
    setisSick(rotten && fruitType == FRUIT_NORMAL);
}

void FruitSprite::showKindFrame() {
    std::string name;
    switch (fruitType) {
    case FRUIT_NORMAL: name = frameName(isSick ? "fruit_rot_%d.png" : "fruit_%d.png", imgIndex + 1); break;
    case FRUIT_PLANT: name = frameName("game_plant_%d.png", level); break;
    case FRUIT_SUNFLOWER: name = frameName("game_sunflower_%d.png", level); break;
    case FRUIT_FROST: name = frameName("fruit_frost_%d.png", imgIndex + 1); break;
    case FRUIT_FROST_BUTTERFLY: name = "game_frost_butterfly.png"; break;
    case FRUIT_BUTTERFLY: name = frameName("game_butterfly_%d.png", level); break;
    case FRUIT_GOLD: {
        engine::Texture* t = engine::TextureCache::shared().addImage(kGoldPicture);
        engine::Rect rect;
        rect.size = t->getContentSize();
        initWithTexture(t, rect);
        return;
    }
    default: name = frameName("fruit_%d.png", imgIndex + 1); break;
    }
    setDisplayFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(name));
}

void FruitSprite::addCounterBadge() {
    numBox = engine::Sprite::createWithSpriteFrameName("fruit_num_box.png");
    const engine::Size box = numBox->getContentSize();
    const engine::Size own = getContentSize();
    // The badge sits in the bottom-right corner of the piece.
    numBox->setPosition(own.width - box.width / 2, box.height / 2);
    addChild(numBox, 10);
    numLabel = engine::LabelAtlas::create(frameName(":%d", num), kNumPicture, 22, 40, '0');
    numLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    numLabel->setScale(0.5f);
    numLabel->setPosition(box.width / 2, box.height / 2);
    numBox->addChild(numLabel);
    numBox->setVisible(num > 1);
}

void FruitSprite::showHL() {
    if (imgIndex < 0 || imgIndex > 7) return;
    engine::Sprite* hl = engine::Sprite::createWithSpriteFrameName(frameName("fruit_%d_hl.png", imgIndex + 1));
    const engine::Size own = getContentSize();
    hl->setPosition(own.width / 2, own.height / 2);
    hl->setOpacity(0);
    addChild(hl, 5);
    hl->runAction(engine::Sequence::create(engine::FadeTo::create(0.15f, 200), engine::DelayTime::create(0.1f),
                                           engine::FadeTo::create(0.25f, 0), engine::RemoveSelf::create()));
}

void FruitSprite::SkillSelect() {
    if (selectMark) return;
    selectMark = engine::Sprite::create(kSelectPicture);
    const engine::Size own = getContentSize();
    selectMark->setPosition(own.width / 2, own.height / 2);
    addChild(selectMark, 20);
}

void FruitSprite::SkillUnSelect() {
    if (!selectMark) return;
    selectMark->removeFromParent();
    selectMark = nullptr;
}

void FruitSprite::VisibleTrue() { setVisible(true); }

void FruitSprite::VisibleFalse() { setVisible(false); }

void FruitSprite::moveEnd() {
    const float f = fruitScale;
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f * f, 0.8f * f),
                                       engine::ScaleTo::create(0.1f, 0.8f * f, 1.1f * f),
                                       engine::ScaleTo::create(0.1f, f)));
}

float FruitSprite::getContentWidth() {
    static float width = 0;
    if (width <= 0) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName("fruit_1.png");
        if (frame) width = frame->getOriginalSize().width;
    }
    return width;
}
