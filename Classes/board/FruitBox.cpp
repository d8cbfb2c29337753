// FruitBox: the cell picture, the lawn, the marker overlay and the barrier test.
//
// Read first: normal and lawn cells alternate two tiles like a checkerboard; holes and
// gaps show the empty frame, so nothing of them is seen. The overlay child shows the
// cell's special marker and is swapped by changeBoxType.
#include "board/FruitBox.h"

#include "board/GameLayer.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

engine::SpriteFrame* frameNamed(const char* name) {
    return engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
}

// The overlay picture of a marker, or null for a value that has none.
const char* overlayFrame(FruitBoxType type) {
    switch (type) {
    case BOX_SKILL_NONE: return "game_box.png";
    case BOX_SKILL_H: return "game_box_h.png";
    case BOX_SKILL_V: return "game_box_v.png";
    case BOX_SKILL_HV: return "game_box_h_v.png";
    case BOX_SKILL_COLOR: return "game_box_color.png";
    }
    return nullptr;
}

}  // namespace

FruitBox* FruitBox::create(int row, int col, int type, GameLayer* layer) {
    auto* box = new FruitBox();
    box->autorelease();
    box->row = row;
    box->col = col;
    box->type = type;
    box->gameLayer = layer;
    box->InitBox(row, col);
    box->setScale(layer ? layer->getBoardScale() : 1.0f);
    return box;
}

void FruitBox::InitBox(int r, int c) {
    row = r;
    col = c;
    if (type == board::kBoxHole || type == board::kBoxGap) {
        setDisplayFrame(frameNamed("game_box.png"));
    } else if (type == board::kBoxNormal || type == board::kBoxLawn) {
        const bool differ = (r % 2) != (c % 2);
        setDisplayFrame(frameNamed(differ ? "game_box_2.png" : "game_box_1.png"));
        if (type == board::kBoxLawn) {
            engine::Sprite* lawn = engine::Sprite::createWithSpriteFrameName("game_lawn.png");
            const engine::Size own = getContentSize();
            lawn->setPosition(own.width / 2 - 4, own.height / 2 + 4);
            addChild(lawn, 1);
        }
    }
    overlay = engine::Sprite::createWithSpriteFrameName("game_box.png");
    const engine::Size own = getContentSize();
    overlay->setPosition(own.width / 2, own.height / 2);
    // The empty overlay is a clear picture: it is not drawn until a marker shows.
    overlay->setVisible(false);
    addChild(overlay, 2);
}

void FruitBox::changeBoxType(FruitBoxType t) {
    fruitBoxType = t;
    if (const char* name = overlayFrame(t)) {
        overlay->setDisplayFrame(frameNamed(name));
        overlay->setVisible(t != BOX_SKILL_NONE);
    }
}

bool FruitBox::isBarrier(int r, int c) {
    FruitBox* box = gameLayer ? gameLayer->boxAt(r, c) : nullptr;
    if (!box) return false;
    return box->type == board::kBoxHole || box->type == board::kBoxGap;
}

float FruitBox::getContentWidth() {
    static float width = 0;
    if (width <= 0) {
        if (engine::SpriteFrame* frame = frameNamed("game_box_1.png")) width = frame->getOriginalSize().width;
    }
    return width;
}
