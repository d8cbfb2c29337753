// Read first: the board as the game draws it at rest: the checkered tiles of normal and
// lawn cells (the game's FruitBox, with its lawn), nothing over a hole, an empty frame
// marked with an arrow over a gap, and each starting piece in its own picture. A random
// fruit is left empty but for a small question mark, as the game draws it only at play.
#include <cstdio>

#include "EditorScene.h"
#include "EditorSession.h"
#include "board/FruitBox.h"
#include "engine/core/Node.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace editor {

namespace {

constexpr const char* kPieceAtlas = "UI/GameUI/game_fruit.plist";

// The picture of a starting piece; "" for a random fruit.
std::string pieceFrame(int code) {
    char name[48] = "";
    if (code > piece::kFruit && code <= piece::kFruit + 7) std::snprintf(name, sizeof name, "fruit_%d.png", code - 300);
    else if (code > piece::kFrosted && code <= piece::kFrosted + 7)
        std::snprintf(name, sizeof name, "fruit_frost_%d.png", code - 200);
    else if (code == piece::kPlant) return "game_plant_1.png";
    else if (code == piece::kSunflower) return "game_sunflower_1.png";
    else if (code == piece::kEgg) return "game_butterfly_1.png";
    else if (code == piece::kFrostedEgg) return "game_frost_butterfly.png";
    return name;
}

// Scales a node so its content fits a square of `side`.
void fit(engine::Node* node, float side) {
    const engine::Size s = node->getContentSize();
    const float big = std::max(s.width, s.height);
    if (big > 0) node->setScale(side / big);
}

}  // namespace

engine::Vec2 EditorScene::cellPoint(int x, int y) {
    return engine::Vec2(kBoardLeft + (x + 0.5f) * kCell, kBoardBottom + (y + 0.5f) * kCell);
}

bool EditorScene::cellUnder(engine::Vec2 p, int* x, int* y) const {
    const float fx = (p.x - kBoardLeft) / kCell, fy = (p.y - kBoardBottom) / kCell;
    if (fx < 0 || fy < 0 || fx >= kBoardSize || fy >= kBoardSize) return false;
    *x = static_cast<int>(fx);
    *y = static_cast<int>(fy);
    return true;
}

void EditorScene::buildBoard() {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kPieceAtlas);
    if (_board) _board->removeFromParent();
    _board = engine::Node::create();
    addChild(_board, 1);
    // A dim sheet under the board, so holes read as holes on the picture behind.
    auto* sheet =
        engine::LayerColor::create(engine::Color4B(10, 20, 45, 150), kCell * kBoardSize + 8, kCell * kBoardSize + 8);
    sheet->setPosition(kBoardLeft - 4, kBoardBottom - 4);
    _board->addChild(sheet, 0);
    const LevelDraft& d = _session.draft();
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            const engine::Vec2 at = cellPoint(x, y);
            const int kind = d.kind(x, y);
            if (kind == cell::kNormal || kind == cell::kLawn || kind == cell::kGap) {
                // The game's own cell picture (the same checkerboard as on the board).
                FruitBox* box = FruitBox::create(x, y, kind, nullptr);
                fit(box, kCell);
                box->setPosition(at);
                if (kind == cell::kGap) box->setOpacity(90);
                _board->addChild(box, 1);
            }
            if (kind == cell::kGap) {
                // Pieces fall through a gap: a faint cell with an arrow down.
                auto* shade = engine::LayerColor::create(engine::Color4B(150, 190, 240, 60), kCell - 6, kCell - 6);
                shade->setPosition(at.x - kCell / 2 + 3, at.y - kCell / 2 + 3);
                _board->addChild(shade, 1);
                auto* arrow = engine::LabelTTF::create("\u2193", "Arial", 24);
                arrow->setPosition(at);
                arrow->setColor(engine::Color3B(170, 210, 255));
                _board->addChild(arrow, 3);
                continue;
            }
            if (kind != cell::kNormal && kind != cell::kLawn) continue;
            const std::string frame = pieceFrame(d.pieceAt(x, y));
            if (frame.empty()) {
                auto* mark = engine::LabelTTF::create("?", "Arial", 14);
                mark->setPosition(at);
                mark->setColor(engine::Color3B(120, 140, 170));
                _board->addChild(mark, 3);
                continue;
            }
            if (auto* p = engine::Sprite::createWithSpriteFrameName(frame)) {
                fit(p, kCell * 0.88f);
                p->setPosition(at);
                _board->addChild(p, 2);
            }
        }
}

}  // namespace editor
