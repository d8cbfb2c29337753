// FruitSpriteObstacle: how a piece looks and what it becomes when it is hit.
//
// Read first: every change of kind or level goes through changeFruitType (frost
// breaking, plants and sunflowers growing, an egg's shell breaking, an egg growing a
// stage); each change keeps the piece busy for 0.65 s, applies the lawn rules when the
// piece stands on a lawn, and plants any marker the piece still carries. The counter
// badge (num, shown as "x2" and up) and the rot look live here too.
#include <algorithm>
#include <cstdio>
#include <string>

#include "board/BoardEffects.h"
#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/NumberedText.h"
#include "engine/actions/Actions.h"
#include "ui/SoundController.h"

using namespace engine;

namespace {

void playSound(const char* name) { SoundController::shareSoundController()->effectSound(name); }

std::string format(const char* pattern, int n) { return text::numbered(pattern, n); }

// A flip-book at the piece's centre that removes itself when done. `size` scales the
// pictures to that many design units across (0 keeps their own size).
void playOnPiece(Node* piece, const char* pattern, int last, float perFrame, float size, int z = 10) {
    Sprite* fx = boardfx::effectSprite(pattern, 1);
    const Size s = piece->getContentSize();
    fx->setPosition(Vec2(s.width / 2, s.height / 2));
    if (size > 0 && fx->getContentSize().width > 0) fx->setScale(size / fx->getContentSize().width);
    piece->addChild(fx, z);
    fx->runAction(Sequence::create(boardfx::playFrames(pattern, 1, last, perFrame), RemoveSelf::create()));
}

}  // namespace

void FruitSprite::changeFruitType(FruitType type) {
    switch (type) {
    case FRUIT_NORMAL: {
        if (fruitType != FRUIT_NORMAL && fruitType != FRUIT_FROST) return;
        const bool thawing = fruitType == FRUIT_FROST;
        setFruitType(FRUIT_NORMAL);
        showKindFrame();
        if (thawing) {
            playOnPiece(this, "EFF/frost/%d.png", 13, 0.02f, 0);
            playSound("ice_broken");
        }
        break;
    }
    case FRUIT_PLANT:
    case FRUIT_SUNFLOWER: {
        if (fruitType != type) return;
        level = std::min(level + 1, 3);
        setVisible(false);
        const bool plant = type == FRUIT_PLANT;
        engine::Ptr<Sprite> growth(
            Sprite::create(format(plant ? "EFF/plant/%d.png" : "EFF/sunflower/%d.png", level - 1)));
        if (gameLayer) {
            const Vec2 at = gameLayer->positionOfItem(row, col);
            const int boxDepth = row * 8 - col + 100;
            growth->setPosition(at);
            growth->setScale(fruitScale);
            gameLayer->addChild(growth.get(), boxDepth);
            Sprite* sparkle = boardfx::effectSprite("EFF/eff2/%d.png", 1);
            sparkle->setPosition(at);
            gameLayer->addChild(sparkle, boxDepth + 1);
            sparkle->runAction(
                Sequence::create(boardfx::playFrames("EFF/eff2/%d.png", 1, 20, 0.04f), RemoveSelf::create()));
        }
        auto* regrow = Sequence::create(DelayTime::create(0.8f), CallFunc::create([this, growth]() {
                                            setVisible(true);
                                            showKindFrame();
                                            growth->removeFromParent();
                                        }));
        regrow->setTag(board::kTagBusy);
        runAction(regrow);
        playSound("upgrade");
        break;
    }
    case FRUIT_FROST_BUTTERFLY:
        if (fruitType != FRUIT_FROST_BUTTERFLY) return;
        setFruitType(FRUIT_BUTTERFLY);
        level = 1;
        imgIndex = 10;
        showKindFrame();
        playOnPiece(this, "EFF/frost/%d.png", 13, 1.0f / 24.0f, 100.0f);
        playSound("ice_broken");
        break;
    case FRUIT_BUTTERFLY:
        if (fruitType != FRUIT_BUTTERFLY && fruitType != FRUIT_FROST_BUTTERFLY) return;
        level = std::min(level + 1, 3);
        imgIndex = 9 + level;
        setFruitType(FRUIT_BUTTERFLY);
        showKindFrame();
        playOnPiece(this, "EFF/egg/egg%d.png", 12, 1.0f / 24.0f, 100.0f);
        playSound("upgrade2");
        break;
    default: return;  // no change, no busy time
    }

    auto* busy = DelayTime::create(0.65f);
    busy->setTag(board::kTagBusy);
    runAction(busy);
    if (gameLayer) {
        FruitBox* box = gameLayer->boxAt(row, col);
        if (box && box->gettype() == board::kBoxLawn) gameLayer->applyLawnRules(this);
        gameLayer->RemoveCreateBox(this);
    }
}

void FruitSprite::cureFruit() {
    setisSick(false);
    if (imgIndex >= 10) return;
    playSound("recovery");
    showKindFrame();
    playOnPiece(this, "EFF/cure/cure%d.png", 12, 0.85f / 12.0f, 100.0f);
}

void FruitSprite::frutiRot() {
    // Rotten in look only: the chain it belongs to is infected and leaves without credit.
    if (fruitType == FRUIT_NORMAL && imgIndex >= 0 && imgIndex < 8)
        setSpriteFrame(format("fruit_rot_%d.png", imgIndex + 1));
    playOnPiece(this, "EFF/cure/cure%d.png", 12, 0.85f / 12.0f, 100.0f);
}

void FruitSprite::addNum() {
    if (fruitType != FRUIT_NORMAL || isNeedRemove || isRemove || isSick) return;
    ++num;
    showNum();
    if (numBox) {
        numBox->stopAllActions();
        numBox->setScale(1.0f);
        numBox->runAction(Sequence::create(ScaleTo::create(0.2f, 1.0f, 0.6f), ScaleTo::create(0.2f, 0.8f, 1.2f),
                                           ScaleTo::create(0.1f, 1.0f)));
    }
    showHL();
}

void FruitSprite::addNumBySkill() {
    if (fruitType != FRUIT_NORMAL || isNeedRemove || isRemove || isSick) return;
    addNum();
    if (!gameLayer) return;
    Sprite* splash = boardfx::effectSprite("EFF/skill4/flood/%d.png", 1);
    splash->setPosition(getPosition());
    splash->setVisible(false);
    gameLayer->addChild(splash, 1400);
    splash->runAction(Sequence::create(DelayTime::create(0.4f), Show::create(),
                                       boardfx::playFrames("EFF/skill4/flood/%d.png", 1, 17, 0.04f),
                                       RemoveSelf::create()));
}

void FruitSprite::showNum() {
    if (numLabel) numLabel->setString(format(":%d", num));
    if (numBox) numBox->setVisible(num > 1);
}

void FruitSprite::deleteNum() {
    num = 1;
    if (numLabel) numLabel->setString(format(":%d", num));
    if (numBox) numBox->setVisible(false);
}
