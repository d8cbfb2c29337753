// Read first: one play of a level, frame by frame (see LevelBot.h).
#include "LevelBot.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "PlayOutcome.h"
#include "WatchedScene.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/UserData.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "platform/headless/BoardHash.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"

namespace autoplay {

namespace {

using Phase = engine::TouchDispatcher::Phase;

// 90 s of game time without a spent move or an end: the play has hung.
constexpr int64_t kStallFrames = 90 * 60;
// Frames the finger rests on the neighbour at most.
constexpr int kDragFrames = 4;
// After every swap was turned back, this long (2 s) before trying them again.
constexpr int64_t kRetryFrames = 2 * 60;

bool runs(engine::Node* node, int tag) { return node->getActionByTag(tag) != nullptr; }

// Why the board is not still as a careful player waits for it (why == nullptr when it
// is): something moves, falls, is marked or being removed, a cell can still be fed, a
// piece flies to its icon, or the board reshuffles. Asked every frame, so it only reads;
// the text is made when a play is given up.
struct Blocker {
    const char* why = nullptr;
    int row = -1, col = -1;  // the piece, when it is one
    std::string text() const {
        if (row < 0) return why;
        char out[96];
        std::snprintf(out, sizeof out, "piece (%d, %d) %s", row, col, why);
        return out;
    }
};

Blocker restBlocker(GameScene& scene, GameLayer& board) {
    if (board.isReshuffling()) return {"reshuffling"};
    // A flag or tag no piece and no node has is not asked of each piece.
    const bool moving = FruitSprite::flaggedMoving() > 0;
    const bool move = engine::ActionManager::slotsWithTag(board::kTagMove) > 0;
    const bool drop = engine::ActionManager::slotsWithTag(board::kTagDrop) > 0;
    const bool busy = engine::ActionManager::slotsWithTag(board::kTagBusy) > 0;
    for (int row = 0; row < board::kWidth; ++row)
        for (int col = 0; col < board::kHeight; ++col) {
            FruitSprite* p = board.fruitAt(row, col);
            if (!p) continue;
            const char* why = moving && p->getisMoiving()        ? "moving"
                              : p->getIsNeedRemove()             ? "marked"
                              : p->getisRemoiving()              ? "being removed"
                              : move && runs(p, board::kTagMove) ? "runs a move"
                              : drop && runs(p, board::kTagDrop) ? "drops"
                              : busy && runs(p, board::kTagBusy) ? "busy"
                                                                 : nullptr;
            if (why) return {why, row, col};
        }
    if (board.isMoveOn()) return {"an empty cell can still be fed"};
    for (engine::Node* child : scene.getChildren())
        if (runs(child, board::kTagFlyToTarget)) return {"a piece flies to its target"};
    return {};
}

}  // namespace

long playSeed(long runSeed, int level, int index) {
    unsigned long long z = static_cast<unsigned long long>(runSeed) * 1000003ull + level * 7919ull + index;
    z = (z ^ (z >> 33)) * 0xff51afd7ed558ccdull;
    z = (z ^ (z >> 33)) * 0xc4ceb9fe1a85ec53ull;
    return static_cast<long>((z ^ (z >> 33)) & 0x7fffffff);
}

namespace {

engine::HeadlessRunner::Options runnerOptions(const std::string& assetsDir) {
    engine::HeadlessRunner::Options options;
    options.assetsDir = assetsDir;
    return options;
}

}  // namespace

LevelBot::LevelBot(const std::string& assetsDir)
    : _runner(std::make_unique<engine::HeadlessRunner>(runnerOptions(assetsDir))), _tables(tables::TableText::read()) {
    UserData::sharedUserData();
    // Nobody looks at the bot's frames: with no renderer the director skips the draw walk,
    // which is most of a frame's cost. Drawing changes nothing the game decides.
    engine::Director::shared().setRenderer(nullptr);
}

LevelBot::~LevelBot() = default;

PlayResult LevelBot::play(const PlaySpec& request) {
    PlayResult result;
    engine::Director& director = engine::Director::shared();
    engine::TouchDispatcher& touches = director.getTouchDispatcher();
    replay::Replay& rec = result.replay;
    rec.level = request.level;
    rec.seed = request.seed;
    rec.reseedCounter = 0;
    rec.moves = request.movesOverride;
    if (request.record) {
        rec.levelRows = _tables.levelRows(request.level);
        rec.stamp = request.stamp;
    }

    // The last play's scene leaves the stage first: what its teardown does (it may still be
    // busy, it may ask for sounds) must not touch the generator after the new seed.
    if (director.getRunningScene()) {
        director.replaceScene(engine::Scene::create());
        _runner->step();
    }
    // Nobody listens to the bot's sounds: a play starts with the record empty, so a long
    // table keeps no memory per play.
    _runner->audio().clear();
    engine::Scene* next = replay::startLevel(request.level, request.seed, 0, request.movesOverride);
    if (director.getRunningScene()) director.replaceScene(next);
    else director.runWithScene(next);

    int64_t frame = 0;
    auto step = [&] {
        _runner->step();
        ++frame;
    };
    auto touch = [&](Phase phase, engine::Vec2 p) {
        if (request.record) rec.touches.push_back(replay::Touch{frame, phase, p.x, p.y});
        touches.queueTouch(phase, 0, p);
        step();
    };

    step();  // the new scene takes the stage
    GameScene* scene = GameScene::runningGameScene();
    if (!scene || !scene->getGameLayer()) {
        result.hungReason = "no game scene";
        return result;
    }
    GameLayer& board = *scene->getGameLayer();
    TargetCounts targets;
    const ProbabilityAndTarget& params = board.getLevelParams();
    for (int i = 0; i < 10; ++i) targets.required[i] = std::max(0, params.targetCounts[i]);
    WatchedScene watched(*scene, &targets);
    board.SetGameScene(&watched);
    result.movesGiven = scene->getMovesLeft();

    unsigned long long rng = static_cast<unsigned long long>(request.seed) ^ 0x5deece66dull;
    bool wasReshuffling = false, metTargets = false;
    int64_t lastProgress = 0;
    int lastMoves = 0;
    // Swaps tried since the last spent move; one that did not stand is not tried again.
    std::vector<Swap> tried;
    int64_t lastTry = 0;
    auto cellPoint = [&](int row, int col) { return board.convertToWorldSpace(board.positionOfItem(row, col)); };

    for (;;) {
        if (board.isReshuffling() && !wasReshuffling) ++result.reshuffles;
        wasReshuffling = board.isReshuffling();
        if (watched.moves != lastMoves) {
            lastMoves = watched.moves;
            lastProgress = frame;
            tried.clear();
        }
        if (!metTargets && targets.allMet()) {
            metTargets = true;
            result.movesLeft = scene->getMovesLeft();
            result.movesUsed = result.movesGiven - result.movesLeft;
            if (request.stopAtTargets) {
                result.ended = result.won = true;
                break;
            }
        }
        const LevelState state = levelState(*scene, watched.wonByScene);
        if (state == LevelState::Won || state == LevelState::Lost) {
            result.ended = true;
            result.won = state == LevelState::Won;
            if (!result.won) result.movesUsed = result.movesGiven;
            result.stars = levelStars(*scene);
            break;
        }
        if (frame - lastProgress > kStallFrames) {
            const Blocker blocker = restBlocker(*scene, board);
            result.hungReason = blocker.why     ? "the board never came to rest (" + blocker.text() + ")"
                                : tried.empty() ? "no legal swap and no reshuffle"
                                                : "every swap the bot tried was turned back";
            break;
        }
        // The cheap questions first; the look over the board only when they all say go.
        if (state != LevelState::Playing || board.getIdleFrames() < board::kIdleFrames || !board.GetIsTouchEnable() ||
            scene->getInputBlocked() || scene->getGameOver() || scene->getBonusPhase() ||
            restBlocker(*scene, board).why) {
            step();
            continue;
        }
        const std::vector<Swap> legal = legalSwaps(readBoard(board, targets.open()));
        std::vector<Swap> swaps = legal;
        swaps.erase(std::remove_if(swaps.begin(), swaps.end(),
                                   [&](const Swap& s) {
                                       for (const Swap& t : tried)
                                           if (t.row == s.row && t.col == s.col && t.row2 == s.row2 && t.col2 == s.col2)
                                               return true;
                                       return false;
                                   }),
                    swaps.end());
        // Every swap that makes a line was tried and turned back, yet the board does not
        // reshuffle (it sees the same lines): a person tries them again after a while, and so
        // does the bot. A board that really turns them all back is still caught as hung.
        if (swaps.empty() && !legal.empty() && frame - lastTry > kRetryFrames) {
            tried.clear();
            swaps = legal;
        }
        Swap swap;
        if (!chooseSwap(request.policy, swaps, &rng, &swap)) {
            step();  // a stalemate: the board reshuffles by itself
            continue;
        }
        tried.push_back(swap);
        lastTry = frame;
        if (request.record)
            rec.checks.push_back(
                replay::Check{frame, replay::hashText(replay::boardHash(board, scene->getMovesLeft()))});
        // A piece left selected by the last swap would swap with a neighbour the drag starts
        // on: tap it away first. After a swap that was turned back the next touch drops the
        // selection by itself (and a tap would select the piece again).
        FruitSprite* selected = board.getSelected();
        if (selected && !board.getSwapFailed()) {
            const engine::Vec2 p = cellPoint(selected->getRow(), selected->getCol());
            touch(Phase::Began, p);
            touch(Phase::Ended, p);
            if (board.getSelected()) {  // the board did not take the tap: try again later
                tried.pop_back();
                continue;
            }
        }
        // The finger goes down on the piece and onto its neighbour, and stays there for a few
        // frames as a person's does, so a frame on which the board takes no touches does not
        // lose the swap.
        const engine::Vec2 from = cellPoint(swap.row, swap.col), to = cellPoint(swap.row2, swap.col2);
        touch(Phase::Began, from);
        FruitSprite* picked = board.getSelected();
        if (!picked || picked->getRow() != swap.row || picked->getCol() != swap.col) {
            touch(Phase::Ended, from);  // not taken: try again later
            tried.pop_back();
            continue;
        }
        for (int k = 0; k < kDragFrames; ++k) {
            touch(Phase::Moved, to);
            if (watched.moves != lastMoves || board.getSwapFailed() || board.getSwapTarget()) break;
        }
        touch(Phase::Ended, to);
        // The board took the target but neither swapped nor turned the swap back: something
        // on it was still moving that frame. A person tries again; so does the bot.
        if (watched.moves == lastMoves && !board.getSwapFailed()) tried.pop_back();
    }
    board.SetGameScene(scene);
    result.frames = frame;
    if (request.record) {
        rec.checks.push_back(replay::Check{frame, replay::hashText(replay::boardHash(board, scene->getMovesLeft()))});
        rec.endFrame = frame;
        rec.result = !result.ended ? "" : result.won ? "won" : "lost";
        rec.note = request.note.empty() ? std::string("frostfruit-autoplay, policy ") + policyName(request.policy)
                                        : request.note;
    }
    return result;
}

}  // namespace autoplay
