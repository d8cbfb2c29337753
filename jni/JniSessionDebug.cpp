// JniSession's probe and command: the host check's window into the game, in the test
// build of the library only. They read a number (coins, moves, applications made, a
// swap that makes a line...) or act as a player or the host would (open a level, leave
// it, make one OpJni call), and change no rule of the game.
#include <cstdlib>
#include <sstream>
#include <utility>

#include "JniSession.h"
#include "app/GameApp.h"
#include "board/GameLayer.h"
#include "board/MoveSearch.h"
#include "data/UserData.h"
#include "engine/backends/gl/GlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/KeypadDispatcher.h"
#include "host/OpJni.h"
#include "meta/LevelScene.h"
#include "meta/MainScene.h"
#include "platform/boot/Bootstrap.h"
#include "play/GameScene.h"
#include "play/TutorialLayer.h"

namespace {

// Lets a checking host read and steer the game through short texts. probe turns a name into a
// number, with -1 for an unknown name or a value that cannot be had, and command splits its text
// into words, acts on them and returns whether it accepted them. The helpers above them search the
// scene tree, find a playable swap and turn a board cell into a touch position. Both methods reach
// the director and the scenes directly, without the session's queue or a lock, so they have to run
// on the thread that runs the frames.
template <class T>
bool holds(engine::Node* node, int depth = 0) {
    // A null node, such as no running scene, holds nothing. The start node itself is not tested,
    // and the search reaches seven levels below it.
    if (!node || depth > 6) return false;
    for (engine::Node* child : node->getChildren())
        if (dynamic_cast<T*>(child) || holds<T>(child, depth + 1)) return true;
    return false;
}

// A swap of two neighbouring pieces that lines up three, as its two cells.
bool findLineSwap(GameLayer* board, std::pair<int, int>* from, std::pair<int, int>* to) {
    MoveGrid grid;
    board->fillMoveGrid(grid);
    for (int row = 0; row < MoveGrid::kSide; ++row)
        for (int col = 0; col < MoveGrid::kSide; ++col) {
            // Looking only right and down is enough: a cell's left or upper neighbour has already
            // tried the same pair from its own side.
            const int steps[2][2] = {{0, 1}, {1, 0}};
            for (const auto& step : steps) {
                const int row2 = row + step[0], col2 = col + step[1];
                if (!grid.movableAt(row, col) || !grid.movableAt(row2, col2)) continue;
                // Each trial swaps a fresh copy, so a failed one leaves the grid as it was for the
                // next.
                MoveGrid swapped = grid;
                std::swap(swapped.key[MoveGrid::index(row, col)], swapped.key[MoveGrid::index(row2, col2)]);
                // The test is given the grid but not the two cells, so a hit proves the swap made
                // the line only if none stood on the board before.
                if (!hasReadyLine(swapped)) continue;
                *from = {row, col};
                *to = {row2, col2};
                // The first hit in row order wins, so an unchanged board yields the same pair each
                // time. The separate "swap-from" and "swap-to" probes rely on this to describe one
                // swap.
                return true;
            }
        }
    return false;
}

// A cell's centre in surface pixels, packed as x * 65536 + y.
int cellPixels(GameLayer* board, std::pair<int, int> cell) {
    const engine::Vec2 world = board->convertToWorldSpace(board->positionOfItem(cell.first, cell.second));
    const engine::Vec2 px = engine::Director::shared().convertToUI(world);
    // Fractions are dropped: a centre at (360.7, 512.2) gives 360 * 65536 + 512 = 23593472.
    // Dividing by 65536 returns x and the remainder is y, as long as neither is negative and y
    // stays below 65536.
    return static_cast<int>(px.x) * 65536 + static_cast<int>(px.y);
}

}  // namespace

int JniSession::probe(const std::string& what) {
    engine::Director& director = engine::Director::shared();
    if (what == "data-folder-in-use") return m_boot && !m_boot->folderInUse().empty() ? 1 : 0;
    if (what == "apps") return m_appsMade;
    if (what == "launches") return m_launches;
    if (what == "shared-app") return m_app && engine::Application::getInstance() == m_app ? 1 : 0;
    if (what == "surfaces") return m_surfaces;
    if (what == "foreground") return m_foregroundPosts;
    if (what == "credited") return m_creditNotices;
    if (what == "journal") return static_cast<int>(m_journal.outstanding().size());
    if (what == "frames") return static_cast<int>(director.getTotalFrames());
    if (what == "ended") return director.hasEnded() ? 1 : 0;
    if (what == "animating") return director.isAnimating() ? 1 : 0;
    // Unlike the reads around it, this one makes a call through OpJni.
    if (what == "back") return OpJni::callOnBackPressed() ? 1 : 0;
    if (what == "drawcalls" || what == "quads") {
        auto* gl = dynamic_cast<engine::GlRenderer*>(director.getRenderer());
        if (!gl) return -1;
        return what == "quads" ? gl->quadsThisFrame() : gl->drawCallsLastFrame();
    }
    // The probes above can answer before the game is made; those below need it.
    if (!m_app) return -1;
    if (what == "gold") return UserData::sharedUserData()->GetUserGold();
    engine::Scene* running = director.getRunningScene();
    if (what == "map" || what == "menu") {
        // A fade counts as not there yet, so a host that polls gets 1 only once the scene change
        // is over.
        if (!running || director.isFading()) return 0;
        for (engine::Node* child : running->getChildren())
            if (what == "map" ? dynamic_cast<LevelScene*>(child) != nullptr
                              : dynamic_cast<MainScene*>(child) != nullptr)
                return 1;
        return 0;
    }
    if (what == "tutorial") return holds<TutorialLayer>(running) ? 1 : 0;
    if (what == "moves") {
        GameScene* scene = GameScene::runningGameScene();
        return scene ? scene->getMovesLeft() : -1;
    }
    if (what == "swap-from" || what == "swap-to") {
        GameScene* scene = GameScene::runningGameScene();
        GameLayer* board = scene ? scene->getGameLayer() : nullptr;
        std::pair<int, int> from, to;
        if (!board || !findLineSwap(board, &from, &to)) return -1;
        return cellPixels(board, what == "swap-from" ? from : to);
    }
    return -1;
}

bool JniSession::command(const std::string& what) {
    std::istringstream in(what);
    std::string verb, name, arg;
    in >> verb >> name >> arg;
    engine::Director& director = engine::Director::shared();
    if (verb == "repeat") {
        // "repeat N COMMAND...": N times within this one native call (one JNI frame).
        const int times = std::atoi(name.c_str());
        // In "repeat 20 call callShare" the number is found at 7, so rest is 9, the space, and the
        // inner command starts at 10. The word "repeat" has no digit that could match first.
        const size_t rest = what.find(name) + name.size();
        if (times < 1 || times > 10000 || rest >= what.size()) return false;
        const std::string inner = what.substr(rest + 1);
        // Stops at the first refusal; the passes already made are not undone.
        for (int i = 0; i < times; ++i)
            if (!command(inner)) return false;
        return true;
    }
    // With the game closed, this and "leave-level" fall through to the unknown-command log and
    // return false.
    if (verb == "level" && running()) {
        const int level = std::atoi(name.c_str());
        if (level < 1) return false;
        // Set before GameScene::scene() runs, so the new scene is built with the chosen level
        // already in place.
        UserData::currentLevel = level;
        director.replaceScene(GameScene::scene());
        return true;
    }
    if (verb == "leave-level" && running()) {
        director.replaceScene(LevelScene::scene());
        return true;
    }
    // There is no running() check here, so these calls go out with the game closed too. True means
    // the name was known, not that the host acted on it.
    if (verb == "call") {
        if (name == "callOnBackPressed") OpJni::callOnBackPressed();
        else if (name == "callPause") OpJni::callPause();
        else if (name == "callWin") OpJni::callWin();
        else if (name == "callFail") OpJni::callFail();
        else if (name == "callToMore") OpJni::callToMore();
        else if (name == "callToMarket") OpJni::callToMarket();
        else if (name == "callShare") OpJni::callShare();
        else if (name == "callRank") OpJni::callRank();
        else if (name == "callLaunchPurchaseFlow") OpJni::callLaunchPurchaseFlow(arg.c_str());
        else if (name == "hiddenBanner") OpJni::hiddenBanner();
        else if (name == "onEvent") OpJni::onEvent(arg.c_str(), "host_check", 7);
        else {
            engine::log("jni: no call named %s", name.c_str());
            return false;
        }
        return true;
    }
    engine::log("jni: unknown command \"%s\"", what.c_str());
    return false;
}
