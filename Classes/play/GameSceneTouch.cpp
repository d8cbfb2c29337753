// GameScene: touch routing between the board and the booster bar.
//
// Read first: the scene's receiver (priority 0) claims every touch it is offered. While
// the opening banner holds input, during bonus time, after the end, or while the board
// keeps touches off, a touch does nothing. A touch that begins between the coin panel's
// line and the top bar goes to the board, and its moves and lift follow it there; only
// the finger that began it counts. Touches elsewhere belong to the booster bar.
#include "board/GameLayer.h"
#include "engine/core/Director.h"
#include "play/GameScene.h"

using engine::Vec2;

bool GameScene::onTouchBegan(engine::Touch* touch) {
    // One finger plays on the board at a time; a second one is claimed and ignored.
    if (m_forwardToBoard || m_dragIcon) return true;
    if (m_inputBlocked || m_bonusPhase || m_gameOver) return true;
    if (!m_gameLayer || !m_gameLayer->GetIsTouchEnable()) return true;

    const float H = engine::Director::shared().getVisibleSize().height;
    const Vec2 at = touch->getLocation();
    if (at.y > m_boardTouchFloor && at.y < H - getTopBarUnscaledHeight()) {
        m_forwardToBoard = true;
        m_forwardedTouchId = touch->getId();
        m_gameLayer->onTouchBegan(touch);
    } else {
        propsTouchBegan(touch);  // may start a booster drag
    }
    return true;
}

void GameScene::onTouchMoved(engine::Touch* touch) {
    if (m_forwardToBoard && touch->getId() == m_forwardedTouchId && m_gameLayer) m_gameLayer->onTouchMoved(touch);
    else if (m_dragIcon) propsTouchMoved(touch);
}

void GameScene::onTouchEnded(engine::Touch* touch) {
    if (m_forwardToBoard && touch->getId() == m_forwardedTouchId) {
        m_forwardToBoard = false;
        if (m_gameLayer) m_gameLayer->onTouchEnded(touch);
    } else if (m_selectedProp && m_dragIcon) {
        propsTouchEnded(touch);
    }
}

void GameScene::onTouchCancelled(engine::Touch* touch) {
    // A lost touch ends the board's touch like a lift, so no selection is left half-made;
    // a booster drag is dropped unused.
    if (m_dragIcon && !(m_forwardToBoard && touch->getId() == m_forwardedTouchId)) {
        propsTouchCancelled(touch);
        return;
    }
    onTouchEnded(touch);
}
