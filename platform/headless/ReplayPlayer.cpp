// Read first: stepping a stored play (see ReplayPlayer.h).
#include "ReplayPlayer.h"

#include "BoardHash.h"
#include "data/TableFingerprint.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "play/GameScene.h"

namespace replay {

// Rewinds the cursors and counters before startLevel seeds the generator and builds the scene. Any
// random draw slipped in between this call and the first beforeStep() would shift the whole play.
engine::Scene* ReplayPlayer::makeScene() {
    _frame = 0;
    _nextTouch = _nextCheck = 0;
    _passed = _mismatches = 0;
    _firstMismatch = -1;
    return startLevel(_play.level, _play.seed, _play.reseedCounter, _play.moves);
}

std::string ReplayPlayer::whyRefused() const {
    if (_play.levelRows.empty()) return "";  // made before plays kept it: the hashes alone check it
    const tables::TableText text = tables::TableText::read();
    // Asked first, so a level absent from the tables gets its own message instead of being
    // reported as edited.
    const std::string missing = text.whyMissing(_play.level);
    if (!missing.empty()) return "level " + std::to_string(_play.level) + " is not in the tables: " + missing;
    const std::string now = text.levelRows(_play.level);
    if (now != _play.levelRows)
        return "level " + std::to_string(_play.level) +
               " was edited since the play was made (its rows' fingerprint is " + now + ", the play's " +
               _play.levelRows + ")";
    return "";
}

bool ReplayPlayer::start() {
    const std::string refused = whyRefused();
    if (!refused.empty()) {
        engine::log("replay: refused: %s", refused.c_str());
        return false;
    }
    engine::Director& director = engine::Director::shared();
    // A scene on the stage leaves it first, so nothing it does then draws after the seed.
    if (director.getRunningScene()) {
        director.replaceScene(engine::Scene::create());
        director.stepFrame();
    }
    engine::Scene* scene = makeScene();
    if (director.getRunningScene()) director.replaceScene(scene);
    else director.runWithScene(scene);
    return true;
}

bool ReplayPlayer::finished() const {
    // The end frame alone is not enough: with endFrame 100 and a last check at frame 100, _frame
    // reads 100 after 100 calls to beforeStep(), but that check is compared only in the 101st.
    return _nextTouch >= _play.touches.size() && _nextCheck >= _play.checks.size() && _frame >= _play.endFrame;
}

void ReplayPlayer::beforeStep() {
    // Checks come before touches because a hash describes the board at the start of the frame. The
    // <= lets an entry whose frame has passed be consumed, and counted as a mismatch, rather than
    // block those behind it.
    while (_nextCheck < _play.checks.size() && _play.checks[_nextCheck].frame <= _frame) {
        const Check& check = _play.checks[_nextCheck++];
        GameScene* scene = GameScene::runningGameScene();
        // With no running game scene or no layer, a plain text takes the hash's place, so the
        // check fails without a null pointer being followed.
        const std::string got = scene && scene->getGameLayer()
                                    ? hashText(boardHash(*scene->getGameLayer(), scene->getMovesLeft()))
                                    : std::string("no board");
        if (check.frame == _frame && got == check.hash) {
            ++_passed;
        } else {
            ++_mismatches;
            // -1 means no mismatch so far; later ones leave the first frame in place.
            if (_firstMismatch < 0) _firstMismatch = _frame;
            engine::log("replay: the board differs at frame %lld: expected %s, found %s",
                        static_cast<long long>(check.frame), check.hash.c_str(), got.c_str());
        }
    }
    engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
    while (_nextTouch < _play.touches.size() && _play.touches[_nextTouch].frame <= _frame) {
        const Touch& t = _play.touches[_nextTouch++];
        touches.queueTouch(t.phase, 0, engine::Vec2(t.x, t.y));
    }
    // Counts calls, not engine steps, so the host must step exactly once after each call to keep
    // the two in line.
    ++_frame;
}

}  // namespace replay
