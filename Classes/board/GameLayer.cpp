// GameLayer: creation of a board, its opening layout, the opening checks and the layout geometry.
//
// Read first: creation loads the piece atlas, measures the screen, builds every cell box
// and starting piece from the level's two grids, makes sure the opening holds no line
// (redrawing single pieces, then reshuffling the whole board at most eight times), sets
// the lawn counters and starts the per-frame loop and the hint timer. The board reaches its
// screen only through BoardScene (board/BoardScene.h); a board without one uses the bare
// screen defined at the end of this file.
#include "board/GameLayer.h"

#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

constexpr const char* kPieceAtlas = "UI/GameUI/game_fruit.plist";
constexpr float kBoardWidth = 446.0f;
// Reshuffles of the opening stop once the check count reaches this.
constexpr int kOpeningCheckLimit = 10;
// A cell that keeps drawing pieces that make a line keeps its last one after this many
// draws (a level whose weights allow only one colour); the opening check and the first
// pass of the loop deal with the line.
constexpr int kMaxRedraws = 64;

}  // namespace

GameLayer* GameLayer::create(BoardScene* owner) {
    auto* layer = new GameLayer();
    layer->autorelease();
    layer->initWithScene(owner);
    return layer;
}

GameLayer::~GameLayer() = default;

bool GameLayer::initWithScene(BoardScene* owner) {
    Layer::init();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kPieceAtlas);
    m_scene = owner;
    m_width = board::kWidth;
    m_height = board::kHeight;

    // The bars of the scene take this much of the screen; tall screens keep 20 more.
    engine::Director& director = engine::Director::shared();
    m_hudHeight = scene().getTopBarHeight() + scene().getBottomBarHeight();
    if (engine::Director::portraitPolicyFor(director.getFrameSize(), engine::Size(480, 800)) ==
        engine::Director::ResolutionPolicy::FixedWidth)
        m_hudHeight += 20;

    const engine::Size visible = director.getVisibleSize();
    const float r = visible.height / visible.width;
    const float h = m_hudHeight;
    if (r > 5.0f / 3.0f) m_boardScale = 1;
    else if (r > 1.5f) m_boardScale = (800 - h - 20) / (800 - h);
    else if (r >= 1.2f) m_boardScale = (800 - h) / (800 - h - 20);
    else m_boardScale = (800 - h - 60) / (800 - h);

    m_cellSize = FruitSprite::getContentWidth();
    m_topRowY = positionOfItem(0, board::kHeight - 1).y;
    m_topEdge = m_topRowY + m_cellSize * m_boardScale / 2;
    m_touchEnabled = true;
    m_fruits.fill(nullptr);
    m_boxes.fill(nullptr);

    initMatrix();
    upMatrix();
    m_levelParams = LevelData::SharedLevelData()->GetProbabilityDataByLevel(UserData::currentLevel);
    m_dropMode = true;
    InitCheck();
    InitFruitNum();

    scheduleUpdate();
    scheduleTipsTimer();
    return true;
}

void GameLayer::initMatrix() {
    const int n = UserData::currentLevel;
    LevelData* data = LevelData::SharedLevelData();
    const std::vector<Level>& kinds = data->GetLevelData();
    const std::vector<Level>& codes = data->GetLevelFruitData();
    m_cellKinds.clear();
    m_pieceCodes.clear();
    // Rows 9n-8 .. 9n-1: the label row of the block is skipped; a block past the end
    // of a table reads as zeros.
    for (int i = 9 * n - 8; i <= 9 * n - 1; ++i) {
        const bool inKinds = i >= 0 && i < static_cast<int>(kinds.size());
        const bool inCodes = i >= 0 && i < static_cast<int>(codes.size());
        m_cellKinds.push_back(inKinds ? kinds[i] : Level{});
        m_pieceCodes.push_back(inCodes ? codes[i] : Level{});
    }
    for (int row = 0; row < board::kWidth; ++row) {
        for (int col = 0; col < board::kHeight; ++col) {
            const int kind = m_cellKinds[7 - col][row];
            m_kinds[board::cellIndex(row, col)] = (kind >= 0 && kind <= 3) ? kind : board::kCellHole;
        }
    }
    for (int row = 0; row < board::kWidth; ++row) {
        for (int col = 0; col < board::kHeight; ++col) {
            switch (m_cellKinds[7 - col][row]) {
            case board::kCellNormal: InitCreateAndDropFruit(row, col, board::kBoxNormal); break;
            case board::kCellLawn: InitCreateAndDropFruit(row, col, board::kBoxLawn); break;
            case board::kCellHole: InitCreateAndDropFruit(row, col, board::kBoxHole); break;
            case board::kCellGap: InitCreateAndDropFruit(row, col, board::kBoxGap); break;
            default: break;  // no cell at all
            }
        }
    }
}

void GameLayer::upMatrix() {
    for (FruitBox* box : m_boxes)
        if (box) box->UpBox();
}

void GameLayer::InitCreateAndDropFruit(int row, int col, int boxType) {
    FruitBox* box = FruitBox::create(row, col, boxType, this);
    box->SetGameLayer(this);
    box->setPosition(positionOfItem(row, col));
    addChild(box, row * 8 - col + 100);
    m_boxes[board::cellIndex(row, col)] = box;
    if (boxType == board::kBoxHole || boxType == board::kBoxGap) return;

    FruitSprite* piece = placeNewFruit(row, col);
    if (piece->GetFruitType(row, col) != FRUIT_NORMAL) return;  // fixed by the layout
    if (!makesLine(piece)) return;
    slot(row, col) = nullptr;
    piece->removeFromParent();
    int redraws = 0;
    while (resetFruit(row, col)) {
        if (++redraws >= kMaxRedraws) {
            placeNewFruit(row, col);
            break;
        }
    }
}

bool GameLayer::resetFruit(int row, int col) {
    FruitSprite* piece = placeNewFruit(row, col);
    if (!makesLine(piece)) return false;
    slot(row, col) = nullptr;
    piece->removeFromParent();
    return true;
}

FruitSprite* GameLayer::placeNewFruit(int row, int col) {
    FruitSprite* piece = FruitSprite::create(row, col, this);
    piece->setPosition(positionOfItem(row, col));
    addChild(piece, 200);
    slot(row, col) = piece;
    return piece;
}

void GameLayer::putFruit(int row, int col, FruitSprite* piece) {
    slot(row, col) = piece;
    if (!piece) return;
    piece->setRow(row);
    piece->setCol(col);
}

bool GameLayer::makesLine(FruitSprite* piece) { return longestChain(piece) >= 3; }

bool GameLayer::hasOpeningLine() {
    for (FruitSprite* piece : m_fruits)
        if (piece && makesLine(piece)) return true;
    return false;
}

void GameLayer::InitCheck() {
    for (;;) {
        ++m_initCheckCount;
        if (!hasOpeningLine() || m_initCheckCount >= kOpeningCheckLimit) return;
        FruitReset();
    }
}

void GameLayer::FruitReset() {
    m_reshufflePool.clear();
    for (FruitSprite* piece : m_fruits)
        if (piece && piece->isCanMove()) m_reshufflePool.push_back(piece);
    for (int row = 0; row < board::kWidth; ++row) {
        for (int col = 0; col < board::kHeight; ++col) {
            FruitSprite* here = fruitAt(row, col);
            if (!here || !here->isCanMove() || m_reshufflePool.empty()) continue;
            const int size = static_cast<int>(m_reshufflePool.size());
            int k = board::boardDrawBelow(size);
            if (k >= size) k = size - 1;
            FruitSprite* moved = m_reshufflePool[k];
            m_reshufflePool.erase(m_reshufflePool.begin() + k);
            putFruit(row, col, moved);
            moved->setPosition(positionOfItem(row, col));
        }
    }
    m_reshuffling = false;
    for (FruitSprite* piece : m_fruits) {
        if (!piece || cellKind(piece->getRow(), piece->getCol()) != board::kCellLawn) continue;
        if (piece->getisSick()) piece->cureFruit();
        if (isTarget(piece)) {
            piece->setRecordNum(piece->getNum());
            piece->setNum(1);
            piece->addNum();
        }
    }
}

void GameLayer::InitFruitNum() {
    for (FruitSprite* piece : m_fruits) {
        if (!piece) continue;
        if (cellKind(piece->getRow(), piece->getCol()) == board::kCellLawn && isTarget(piece)) {
            piece->setNum(1);
            piece->addNum();
            piece->setRecordNum(piece->getNum());
        } else {
            piece->setRecordNum(piece->getNum());
            piece->setNum(1);
        }
    }
}

engine::Vec2 GameLayer::positionOfItem(int row, int col) {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const float s = m_boardScale;
    const float pitch = kBoardWidth * s / 8;
    const float c = m_cellSize;
    const float topBar = scene().getTopBarHeight();
    const float bottomBar = scene().getBottomBarHeight();
    float u = bottomBar - topBar;
    if (H / W > 1.5f) u -= 23.5f;
    else u += 45 - scene().getScoreBarHeight() / 2;
    const float x = (W - kBoardWidth * s) / 2 + pitch * row + s * c / 2;
    float y = (H / 2 - 4 * pitch - u / 2) + pitch * col + c / 2 + 50 * getScaleY();
    // Without the advert banner the board sits lower.
    if (UserData::sharedUserData()->getIsAdFree()) y -= 40;
    return engine::Vec2(x, y);
}

void GameLayer::runTagged(engine::Node* node, engine::Action* action, int tag) {
    action->setTag(tag);
    node->runAction(action);
    ++taggedRuns();
}

uint64_t& GameLayer::taggedRuns() {
    static uint64_t runs = 0;
    return runs;
}

void GameLayer::setBoosterCar(engine::Node* car) { m_boosterCar = car; }

// ---- the screen ------------------------------------------------------------------------------

BoardScene& BoardScene::bare() {
    static BoardScene none;
    return none;
}
