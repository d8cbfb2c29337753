// Read first: what the browser test may read of the running game, through
// one exported function, ff_probe(), which answers a line of JSON: the frames
// drawn, the screen on show (menu, map, dialog, coinShop, level or other),
// where a player would tap next, as canvas pixels from the top left (the
// menu's Play and sound switch; the map's level 1, coin button and start
// dialog's Play; the coin shop's first pack, and whether its no-store note
// shows; on a level one swap that lines up three), a level's moves left,
// whether its play has ended and whether a tutorial is up, and the profile's
// main values (coins, lives, levels, switches).
// It only reads; the test taps through the browser like a player.
#include <emscripten.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "board/GameLayer.h"
#include "board/MoveSearch.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "meta/LevelScene.h"
#include "meta/LevelSprite.h"
#include "meta/MainScene.h"
#include "meta/PlayLayer.h"
#include "play/GameScene.h"
#include "play/TutorialLayer.h"
#include "store/BuyGoldLayer.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Vec2;
using nlohmann::json;

template <class T>
T* running() {
    engine::Scene* s = Director::shared().getRunningScene();
    if (!s) return nullptr;
    for (Node* child : s->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

json pixelOf(const Node* node) {
    const Vec2 world =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const Vec2 p = Director::shared().convertToUI(world);
    return json::array({p.x, p.y});
}

json pixelOfWorld(Vec2 world) {
    const Vec2 p = Director::shared().convertToUI(world);
    return json::array({p.x, p.y});
}

// The first swap of two neighbouring movable pieces that lines up three.
bool lineSwap(GameLayer* board, int* r1, int* c1, int* r2, int* c2) {
    MoveGrid grid;
    board->fillMoveGrid(grid);
    for (int row = 0; row < MoveGrid::kSide; ++row)
        for (int col = 0; col < MoveGrid::kSide; ++col) {
            if (!grid.movableAt(row, col)) continue;
            for (const auto& step : {std::pair<int, int>{1, 0}, {0, 1}}) {
                const int row2 = row + step.first, col2 = col + step.second;
                if (!grid.movableAt(row2, col2)) continue;
                MoveGrid swapped = grid;
                std::swap(swapped.key[MoveGrid::index(row, col)], swapped.key[MoveGrid::index(row2, col2)]);
                if (!hasReadyLine(swapped)) continue;
                *r1 = row, *c1 = col, *r2 = row2, *c2 = col2;
                return true;
            }
        }
    return false;
}

json describe() {
    json out;
    out["frames"] = Director::shared().getTotalFrames();
    out["animating"] = Director::shared().isAnimating();  // false while in the background
    out["screen"] = "other";
    if (MainScene* menu = running<MainScene>()) {
        out["screen"] = "menu";
        if (menu->getMenu() && !menu->getMenu()->getChildren().empty())
            out["play"] = pixelOf(menu->getMenu()->getChildren().front());
        if (menu->getSoundSwitch()) out["soundSwitch"] = pixelOf(menu->getSoundSwitch());
    } else if (LevelScene* map = running<LevelScene>()) {
        auto* dialog = dynamic_cast<PlayLayer*>(map->getChildByTag(LevelScene::kPlayLayerTag));
        if (dialog && dialog->getMenu()) {
            out["screen"] = "dialog";
            out["level"] = dialog->getLevel();
            if (Node* play = dialog->getMenu()->getChildByTag(PlayLayer::kPlayTag)) out["play"] = pixelOf(play);
        } else {
            out["screen"] = "map";
        }
        if (LevelSprite* one = map->getLevelNode(1); one && one->getItem()) out["level1"] = pixelOf(one->getItem());
        if (map->getAddGoldButton()) out["addGold"] = pixelOf(map->getAddGoldButton());
        if (BuyGoldLayer* shop = map->getBuyGoldLayer()) {
            out["screen"] = "coinShop";
            if (shop->getMenu())
                if (Node* pack = shop->getMenu()->getChildByTag(BuyGoldLayer::kFirstButtonTag))
                    out["pack"] = pixelOf(pack);
            out["noStoreShown"] =
                shop->getPanel() && shop->getPanel()->getChildByTag(BuyGoldLayer::kNoStoreTag) != nullptr;
        }
    } else if (GameScene* scene = GameScene::runningGameScene()) {
        out["screen"] = "level";
        out["moves"] = scene->getMovesLeft();
        out["inputBlocked"] = scene->getInputBlocked();
        out["ended"] = scene->getGameOver() || scene->getBonusPhase();
        bool tutorial = false;
        for (Node* c : scene->getChildren()) tutorial |= dynamic_cast<TutorialLayer*>(c) != nullptr;
        out["tutorial"] = tutorial;
        // A tap near the top of the screen puts a tutorial away.
        if (tutorial) out["tutorialTap"] = pixelOfWorld(Vec2(240, 60));
        GameLayer* board = scene->getGameLayer();
        int r1, c1, r2, c2;
        if (board && lineSwap(board, &r1, &c1, &r2, &c2)) {
            out["swapFrom"] = pixelOfWorld(board->convertToWorldSpace(board->positionOfItem(r1, c1)));
            out["swapTo"] = pixelOfWorld(board->convertToWorldSpace(board->positionOfItem(r2, c2)));
        }
    }
    UserData* user = UserData::sharedUserData();
    out["profile"] = {{"gold", user->GetUserGold()},        {"lives", user->GetUserLives()},
                      {"unlocked", user->GetUnlockLevel()}, {"level1Plays", user->GetLevelUseCount(1)},
                      {"sound", user->GetIsSoundOn()},      {"music", user->GetIsMusicOn()}};
    return out;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* ff_probe() {
    static std::string text;
    text = describe().dump();
    return text.c_str();
}
