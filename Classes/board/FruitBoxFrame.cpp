// FruitBoxFrame: the outline of the playable area, drawn once on the cell boxes.
//
// Read first: board/BoardFrame.h decides which pictures a box carries; this file
// places them as children of the box. GameLayer::upMatrix runs it for every box once
// all boxes exist, because each box looks at its neighbours.
#include "board/BoardFrame.h"
#include "board/FruitBox.h"
#include "board/GameLayer.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

// Playable: a box exists and it is neither a hole nor a gap.
PlayableGrid playableCells(const GameLayer* layer) {
    PlayableGrid grid{};
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const FruitBox* box = layer ? layer->boxAt(row, col) : nullptr;
            grid[board::cellIndex(row, col)] =
                box && box->gettype() != board::kBoxHole && box->gettype() != board::kBoxGap;
        }
    }
    return grid;
}

void place(FruitBox* box, const std::vector<FramePlacement>& placements) {
    const Size boxSize = box->getContentSize();
    for (const FramePlacement& p : placements) {
        Sprite* piece = Sprite::create(p.frame);
        const Size own = piece->getContentSize();
        piece->setPosition(Vec2(p.wx * boxSize.width + p.px * own.width, p.hy * boxSize.height + p.py * own.height));
        box->addChild(piece, p.z);
    }
}

}  // namespace

void FruitBox::createPiece(int row, int col) { place(this, frameQuarters(playableCells(gameLayer), row, col)); }

void FruitBox::createCorner(int row, int col) { place(this, frameCorners(playableCells(gameLayer), row, col)); }

void FruitBox::UpBox() {
    if (isBarrier(getRow(), getCol())) createPiece(getRow(), getCol());
    createCorner(getRow(), getCol());
}
