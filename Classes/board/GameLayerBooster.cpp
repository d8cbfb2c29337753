// GameLayerBooster: the five boosters the player drags from the booster bar onto the board.
//
// Read first: the scene calls one operation per booster with a board point and `apply`.
// With apply false the operation only puts select marks on what a use there would hit;
// with apply true it plays the booster's effect, sends its analytics event, has the
// scene's selected button pay (usePropItem; the snowman empties its meter instead) and
// schedules the hits. The piece under the point is the target; each booster accepts
// its own kinds of target and a point over anything else does nothing (but the knife
// and the car send their event first). A hit (boosterHit) breaks frost and frosted-egg
// shells, leaves eggs as they are and otherwise marks the piece and sends it through
// the removal (a fruit leaves, a coin is collected, a plant or sunflower is hit and
// stays marked until it leaves). Pieces taken by a booster carry isSkillRemove, so the
// scene counts them for their targets without moving the score bar.
// While an effect runs the board stays busy: the hit pieces wait under action tag 100
// (the juicer's wave runs under 103 and its target holds a tag-100 wait as long), and the
// car pauses the per-frame loop while it drives (tag 5555, drive tag 6666). No move is
// spent. preloadEffectPictures decodes every flip-book picture up front, so starting an
// effect decodes nothing.
#include <cstdio>

#include "board/BoardEffects.h"
#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/GameConstants.h"
#include "engine/actions/Actions.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "host/OpJni.h"
#include "ui/SoundController.h"

using namespace engine;

namespace {

constexpr int kTagGlow = 10002;
constexpr int kTagWave = 103;  // the juicer's colour wave on its pieces; the knife's piece tag
constexpr int kPieceZ = 200;
constexpr int kEffectZ = 2000;
constexpr int kOverlayZ = 1200;
constexpr int kWaveZ = 1000;

// The flip-books, as the effects play them.
constexpr const char* kKnife = "EFF/skill1/knife/%d.png";
constexpr int kKnifeFrames = 16;
constexpr float kKnifeStep = 1.0f / 16.0f;
constexpr const char* kCarPicture = "EFF/skill2/car.png";
constexpr const char* kCloud = "EFF/skill2/cloud%d.png";
constexpr int kCloudFrames = 6;
constexpr float kCloudStep = 1.0f / 12.0f;
constexpr const char* kJuicer = "EFF/skill3/juicer_lid/%d.png";
constexpr int kJuicerFrames = 18;
constexpr float kJuicerStep = 1.0f / 12.0f;
constexpr const char* kKettle = "EFF/skill4/kettle/kettle%d.png";
constexpr int kKettleFrames = 25;
constexpr float kKettleStep = 1.1f / 24.0f;
constexpr const char* kSnowman = "EFF/skill5/skill_animation/animation_%d.png";
constexpr int kSnowmanFrames = 17;
constexpr float kSnowmanStep = 1.0f / 24.0f;
constexpr const char* kBurst = "EFF/eff1/2/0%d.png";
constexpr int kBurstFrames = 9;
constexpr float kBurstStep = 1.0f / 60.0f;

void playSound(const char* name) { SoundController::shareSoundController()->effectSound(name); }

void sendEvent(const char* name) { OpJni::onEvent(name, name, 1); }

bool isGrower(const FruitSprite* p) { return p->getFruitType() == FRUIT_PLANT || p->getFruitType() == FRUIT_SUNFLOWER; }

bool youngGrower(const FruitSprite* p) { return isGrower(p) && p->getLevel() < 3; }

bool isEgg(const FruitSprite* p) {
    return p->getFruitType() == FRUIT_BUTTERFLY || p->getFruitType() == FRUIT_FROST_BUTTERFLY;
}

// A piece already on its way out takes no booster.
bool leaving(const FruitSprite* p) { return p->getisRemoiving(); }

}  // namespace

// ---- what each booster accepts ----------------------------------------------------------------

namespace {

// Knife: a plain fruit, or any piece that counts toward a target (so never frost, a young
// plant or sunflower, or a coin).
bool knifeTakes(GameLayer* layer, FruitSprite* p) {
    return p && !leaving(p) && (p->getFruitType() == FRUIT_NORMAL || layer->isTarget(p));
}

// Car and snowman: anything but a plant or sunflower below level 3.
bool sweepTakes(FruitSprite* p) { return p && !leaving(p) && !youngGrower(p); }

// Juicer: a piece other than an egg that counts toward a target.
bool juicerTakes(GameLayer* layer, FruitSprite* p) { return p && !leaving(p) && !isEgg(p) && layer->isTarget(p); }

// Kettle: a fruit that counts toward a target, or a plant or sunflower below level 3.
bool kettleTakes(GameLayer* layer, FruitSprite* p) {
    return p && !leaving(p) && ((p->getFruitType() == FRUIT_NORMAL && layer->isTarget(p)) || youngGrower(p));
}

}  // namespace

// ---- the hit ------------------------------------------------------------------------------------

void GameLayer::boosterHit(FruitSprite* piece, BoosterHit booster) {
    if (!piece || leaving(piece)) return;
    if (booster == BoosterHit::Snowman) {
        piece->SkillUnSelect();
        while (Node* fx = piece->getChildByTag(kTagGlow)) piece->removeChild(fx, true);
    }
    switch (piece->getFruitType()) {
    case FRUIT_FROST:
        piece->setisSkillRemove(false);
        piece->setisSick(false);
        piece->changeFruitType(FRUIT_NORMAL);
        piece->setIgnoreCheck(true);
        piece->setScale(piece->getFruitScale());
        piece->setZOrder(kPieceZ);
        return;
    case FRUIT_BUTTERFLY:
        piece->setisSkillRemove(false);
        piece->setScale(piece->getFruitScale());
        piece->setZOrder(kPieceZ);
        return;
    case FRUIT_FROST_BUTTERFLY:
        piece->setisSkillRemove(false);
        piece->setisSick(false);
        piece->changeFruitType(FRUIT_FROST_BUTTERFLY);
        piece->setIgnoreCheck(true);
        piece->setScale(piece->getFruitScale());
        piece->setZOrder(kPieceZ);
        return;
    default: break;
    }
    piece->setIsNeedRemove(true);
    piece->setRecordNum(piece->getNum());
    piece->setisSkillRemove(true);
    if (booster == BoosterHit::Knife) piece->setisScale(false);
    RemoveNeedRemove(piece, false);
    // A plant or sunflower that only grew stays (marked: later passes hit it again).
    if (!piece->getisRemoiving()) {
        piece->setScale(piece->getFruitScale());
        piece->setZOrder(kPieceZ);
    }
}

void GameLayer::removeOneFruitCallBack(Node* node) { boosterHit(static_cast<FruitSprite*>(node), BoosterHit::Knife); }

void GameLayer::removeHFruitCallBack(Node* node) { boosterHit(static_cast<FruitSprite*>(node), BoosterHit::Car); }

void GameLayer::removeBombFruitCallBack(Node* node) { boosterHit(static_cast<FruitSprite*>(node), BoosterHit::Juicer); }

void GameLayer::removeCrossFruitCallBack(Node* node) {
    boosterHit(static_cast<FruitSprite*>(node), BoosterHit::Snowman);
}

void GameLayer::removeShowHl(Node* node) { static_cast<FruitSprite*>(node)->showHL(); }

void GameLayer::toPalySoundSkill1() { playSound("use_sock"); }

void GameLayer::toPalySoundSkill2() { playSound("use_bell"); }

// ---- 1 knife -------------------------------------------------------------------------------------

void GameLayer::removeOneFruit(const Vec2& point, bool apply) {
    // The event goes first: a drop on an empty or refused cell still sends it.
    if (apply) sendEvent("use_prop1");
    FruitSprite* target = fruitOfPoint(point);
    if (!knifeTakes(this, target)) return;
    if (!apply) {
        target->SkillSelect();
        return;
    }
    target->setZOrder(kEffectZ);
    const Vec2 at = target->getPosition();
    const Size own = target->getContentSize();
    Sprite* knife = boardfx::effectSprite(kKnife, 1);
    knife->setPosition(Vec2(at.x - own.width / 2 + 5, at.y - own.height / 3 + 5));
    addChild(knife, kEffectZ);
    knife->runAction(Sequence::create(boardfx::playFrames(kKnife, 1, kKnifeFrames, kKnifeStep), RemoveSelf::create()));
    knife->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { toPalySoundSkill1(); })));
    target->setTag(kTagWave);
    target->setisSkillRemove(true);
    usePropItem(0);
    runTagged(
        target,
        Sequence::create(DelayTime::create(1.2f), CallFuncN::create([this](Node* n) { removeOneFruitCallBack(n); })),
        board::kTagMove);
}

// ---- 2 car ---------------------------------------------------------------------------------------

void GameLayer::removeHFruit(const Vec2& point, bool apply) {
    if (apply) sendEvent("use_prop2");
    FruitSprite* target = fruitOfPoint(point);
    if (!sweepTakes(target)) return;
    const int col = target->getCol();
    if (!apply) {
        for (int row = 0; row < board::kWidth; ++row)
            if (FruitSprite* p = fruitAt(row, col); sweepTakes(p)) p->SkillSelect();
        return;
    }
    usePropItem(0);
    for (int row = 0; row < board::kWidth; ++row) {
        FruitSprite* p = fruitAt(row, col);
        if (!sweepTakes(p)) continue;
        runTagged(p,
                  Sequence::create(DelayTime::create(row * 0.25f), ScaleTo::create(0.1f, 1.1f * p->getFruitScale()),
                                   CallFuncN::create([this](Node* n) { removeHFruitCallBack(n); })),
                  board::kTagMove);
    }
    Sprite* car = Sprite::create(kCarPicture);
    car->setScale(0.7f);
    car->setTag(kCarTag);
    car->setPosition(positionOfItem(0, col) + Vec2(0, 10));
    addChild(car, kEffectZ);
    auto* drive = Sequence::create(MoveTo::create(2.0f, positionOfItem(board::kWidth - 1, col) + Vec2(0, 10)),
                                   RemoveSelf::create());
    drive->setTag(kCarDriveTag);
    car->runAction(drive);
    setBoosterCar(car);

    const Size carSize = car->getContentSize();
    Sprite* cloud = boardfx::effectSprite(kCloud, 1);
    cloud->setPosition(Vec2(carSize.width / 2 - 3, carSize.height / 2 - 15));
    car->addChild(cloud);
    cloud->runAction(
        RepeatForever::create(static_cast<ActionInterval*>(boardfx::playFrames(kCloud, 1, kCloudFrames, kCloudStep))));
    playSound("use_car");
}

// ---- 3 juicer ------------------------------------------------------------------------------------

void GameLayer::removeBombFruit(const Vec2& point, bool apply) {
    FruitSprite* target = fruitOfPoint(point);
    if (!target || leaving(target)) return;
    if (!apply) {
        if (!juicerTakes(this, target)) return;
        const int key = target->getImgIndex();
        for (FruitSprite* p : m_fruits)
            if (p && p->getImgIndex() == key && isTarget(p) && !leaving(p)) p->SkillSelect();
        return;
    }
    switch (target->getFruitType()) {
    case FRUIT_FROST: return;
    case FRUIT_BUTTERFLY: target->setScale(target->getFruitScale()); return;
    case FRUIT_FROST_BUTTERFLY:
        // The shell breaks for free: no event, nothing paid.
        target->setisSick(false);
        target->changeFruitType(FRUIT_FROST_BUTTERFLY);
        target->setIgnoreCheck(true);
        return;
    default: break;
    }
    if (!juicerTakes(this, target)) return;
    sendEvent("use_prop4");
    const Size visible = Director::shared().getVisibleSize();
    const float W = visible.width, H = visible.height;
    Sprite* lid = boardfx::effectSprite(kJuicer, 1);
    lid->setPosition(Vec2(W / 2 * W / engine::kDesignWidth, H / 2 + H / 720 * 100));
    addChild(lid, kOverlayZ);
    lid->runAction(Sequence::create(boardfx::playFrames(kJuicer, 1, kJuicerFrames, kJuicerStep), RemoveSelf::create()));
    playSound("use_pocket");
    usePropItem(0);
    runTagged(target,
              Sequence::create(DelayTime::create(1.4f), CallFuncN::create([this](Node* n) { removeBombMoveFruit(n); })),
              board::kTagMove);
}

void GameLayer::removeBombMoveFruit(Node* node) {
    auto* target = static_cast<FruitSprite*>(node);
    const int key = target->getImgIndex();
    for (FruitSprite* p : m_fruits) {
        if (!p || p->getImgIndex() != key || leaving(p)) continue;
        p->setZOrder(kWaveZ);
        auto* flash =
            Sequence::create(DelayTime::create(0.7f), CallFuncN::create([this](Node* n) { removeShowHl(n); }));
        flash->setTag(kTagWave);
        p->runAction(flash);
        auto* hit = Sequence::create(DelayTime::create(1.0f),
                                     CallFuncN::create([this](Node* n) { removeBombFruitCallBack(n); }));
        hit->setTag(kTagWave);
        p->runAction(hit);
    }
    // The wave runs under 103, which the per-frame loop does not wait for: the target holds
    // a move-tagged wait as long, so nothing refills, resolves or ends the level meanwhile.
    runTagged(target, DelayTime::create(1.0f), board::kTagMove);
}

// ---- 4 kettle ------------------------------------------------------------------------------------

void GameLayer::removeAddNumFruit(const Vec2& point, bool apply) {
    FruitSprite* target = fruitOfPoint(point);
    if (!kettleTakes(this, target)) return;
    const int key = target->getImgIndex();
    if (!apply) {
        for (FruitSprite* p : m_fruits)
            if (p && p->getImgIndex() == key && p->getLevel() < 3 && !leaving(p)) p->SkillSelect();
        return;
    }
    sendEvent("use_prop3");
    Sprite* kettle = boardfx::effectSprite(kKettle, 1);
    const Size size = kettle->getContentSize();
    kettle->setPosition(target->getPosition() + Vec2(size.width / 4, size.height / 4));
    addChild(kettle, kEffectZ);
    kettle->runAction(Sequence::create(
        DelayTime::create(0.4f), boardfx::playFrames(kKettle, 1, kKettleFrames, kKettleStep), RemoveSelf::create()));
    kettle->runAction(Sequence::create(DelayTime::create(0.6f), CallFunc::create([this] { toPalySoundSkill2(); })));
    usePropItem(0);
    runTagged(
        target,
        Sequence::create(DelayTime::create(1.0f), CallFuncN::create([this](Node* n) { removeAddNumFruitCallBack(n); })),
        board::kTagMove);
}

void GameLayer::removeAddNumFruitCallBack(Node* node) {
    const int key = static_cast<FruitSprite*>(node)->getImgIndex();
    for (FruitSprite* p : m_fruits) {
        if (!p || p->getImgIndex() != key || leaving(p)) continue;
        if (p->getisSick()) p->cureFruit();
        if (!isGrower(p)) {
            p->addNumBySkill();
            p->setRecordNum(p->getNum());
        } else if (p->getLevel() < 3) {
            p->changeFruitType(p->getFruitType());
        }
    }
}

// ---- 5 snowman -----------------------------------------------------------------------------------

void GameLayer::removeCrossFruit(const Vec2& point, bool apply) {
    FruitSprite* target = fruitOfPoint(point);
    if (!sweepTakes(target)) return;
    const int row = target->getRow(), col = target->getCol();
    // Left, below, right, above.
    static const int kAround[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    if (!apply) {
        target->SkillSelect();
        for (const auto& d : kAround)
            if (FruitSprite* p = fruitAt(row + d[0], col + d[1]); sweepTakes(p)) p->SkillSelect();
        return;
    }
    sendEvent("use_skill");
    scene().resetStrawMan();

    const Vec2 cell = positionOfItem(row, col);
    Sprite* snowman = boardfx::effectSprite(kSnowman, 1);
    snowman->setPosition(cell + Vec2(0, 100));
    snowman->setScale(0.7f);
    addChild(snowman, kOverlayZ);
    snowman->runAction(Sequence::create(MoveBy::create(0.4f, Vec2(0, -70)),
                                        boardfx::playFrames(kSnowman, 1, kSnowmanFrames, kSnowmanStep),
                                        DelayTime::create(1.0f), RemoveSelf::create()));

    runTagged(
        target,
        Sequence::create(DelayTime::create(1.1f), CallFuncN::create([this](Node* n) { removeCrossFruitCallBack(n); })),
        board::kTagMove);
    playSound("use_snowman");
    target->SkillSelect();

    for (const auto& d : kAround) {
        FruitSprite* p = fruitAt(row + d[0], col + d[1]);
        if (!sweepTakes(p)) continue;
        p->SkillSelect();
        Sprite* burst = boardfx::effectSprite(kBurst, 1);
        burst->setPosition(cell);
        addChild(burst, kOverlayZ);
        burst->runAction(
            Sequence::create(DelayTime::create(1.3f), MoveTo::create(0.15f, positionOfItem(row + d[0], col + d[1])),
                             boardfx::playFrames(kBurst, 1, kBurstFrames, kBurstStep), RemoveSelf::create()));
        runTagged(p,
                  Sequence::create(DelayTime::create(1.0f), CallFuncN::create([this](Node* n) { animCallBack2(n); }),
                                   DelayTime::create(0.5f),
                                   CallFuncN::create([this](Node* n) { removeCrossFruitCallBack(n); })),
                  board::kTagMove);
    }
}

// ---- paying and preloading -------------------------------------------------------------------------

void GameLayer::usePropItem(int) { scene().updatePropCnt(); }

void GameLayer::preloadEffectPictures() {
    struct Book {
        const char* pattern;
        int frames;
        float step;
    };
    // Every flip-book a booster or a blast plays, with the delay it is played at, so that
    // the frames and their animation are made here too.
    static const Book kBooks[] = {
        {kKnife, kKnifeFrames, kKnifeStep},
        {kCloud, kCloudFrames, kCloudStep},
        {kJuicer, kJuicerFrames, kJuicerStep},
        {kKettle, kKettleFrames, kKettleStep},
        {"EFF/skill4/flood/%d.png", 17, 0.04f},
        {kSnowman, kSnowmanFrames, kSnowmanStep},
        {"EFF/skill5/animation3/animation3_%d.png", 16, 0.1f},
        {"EFF/skill5/fx_light/fx_light_%d.png", 11, 0.1f},
        {kBurst, kBurstFrames, kBurstStep},
        {kBurst, kBurstFrames, 1.0f / 90.0f},
        {"EFF/eff1/1/0%d.png", 7, 0.04f},
        {"EFF/frost/%d.png", 13, 0.02f},
        {"EFF/frost/%d.png", 13, 1.0f / 24.0f},
        {"EFF/egg/egg%d.png", 12, 1.0f / 24.0f},
        {"EFF/cure/cure%d.png", 12, 0.85f / 12.0f},
        {"EFF/eff2/%d.png", 20, 0.04f},
    };
    // The actions and sprites made here are autoreleased; the frames stay cached.
    for (const Book& b : kBooks) {
        boardfx::playFrames(b.pattern, 1, b.frames, b.step);
        boardfx::effectSprite(b.pattern, 1);
    }
    for (const char* picture : {kCarPicture, "EFF/eff1/1.png", "EFF/plant/1.png", "EFF/plant/2.png",
                                "EFF/sunflower/1.png", "EFF/sunflower/2.png"})
        TextureCache::shared().addImage(picture);
}
