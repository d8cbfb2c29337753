// Read first: steps every running action (see ActionManager.h).
//
// Slots of actions stopped during a step are set to null and swept after
// the node's turn; nodes whose list became empty are released at the end of
// the step. Every slot filled or emptied is counted by the action's tag, so a
// question like "is anything running tag 100" is answered without a walk. Everything is walked by index because callbacks may start new
// actions (which makes the vectors grow).
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// Tag and count of the tags outside the table below, a short list searched in order.
// Never destroyed: a manager torn down at exit still counts its slots out.
std::vector<std::pair<int, int>>& tagCounts() {
    static auto& counts = *new std::vector<std::pair<int, int>>();
    return counts;
}

// The small tags (the board asks about 100, 101 and 600 several times a frame) are counted
// in a plain table; any other tag in the list.
constexpr int kTableTags = 1024;
int g_smallTagCounts[kTableTags];

}  // namespace

void countTaggedSlots(int tag, int delta) {
    if (tag == Action::kInvalidTag || delta == 0) return;
    if (tag >= 0 && tag < kTableTags) {
        g_smallTagCounts[tag] += delta;
        return;
    }
    for (auto& [t, n] : tagCounts())
        if (t == tag) {
            n += delta;
            return;
        }
    tagCounts().emplace_back(tag, delta);
}

int ActionManager::slotsWithTag(int tag) {
    if (tag >= 0 && tag < kTableTags) return g_smallTagCounts[tag];
    for (const auto& [t, n] : tagCounts())
        if (t == tag) return n;
    return 0;
}

void ActionManager::slotted(Action* action) {
    ++action->_slots;
    countTaggedSlots(action->_tag, 1);
}

void ActionManager::unslotted(Action* action) {
    --action->_slots;
    countTaggedSlots(action->_tag, -1);
}

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    action->retain();
    action->_startTick = _tick + 1;
    action->startWithTarget(target);
    target->actionSlots().push_back(action);
    slotted(action);
    if (!target->inActionManager()) {
        target->inActionManager() = true;
        target->retain();
        _targets.push_back(target);
    }
}

void ActionManager::releaseSlot(Node* target, size_t index) {
    auto& slots = target->actionSlots();
    Action* a = slots[index];
    if (!a) return;
    unslotted(a);
    _needsSweep = true;
    if (_updating) {
        // Stopped from inside a step: the action may be the one running, so it
        // is let go only when the step is over.
        slots[index] = nullptr;
        _deferred.push_back(a);
        return;
    }
    slots.erase(slots.begin() + static_cast<long>(index));
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    if (!target) return;
    auto& slots = target->actionSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == action) {
            action->stop();
            releaseSlot(target, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    auto& slots = target->actionSlots();
    // Stopping may run code that touches the list; walk by index from the end.
    for (size_t i = slots.size(); i-- > 0;) {
        if (i >= slots.size()) continue;
        if (Action* a = slots[i]) {
            a->retain();
            a->stop();
            releaseSlot(target, i);
            a->release();
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target) return;
    auto& slots = target->actionSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        Action* a = slots[i];
        if (a && a->getTag() == tag) {
            a->stop();
            releaseSlot(target, i);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target) return nullptr;
    for (Action* a : const_cast<Node*>(target)->actionSlots())
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    if (!target) return 0;
    int n = 0;
    for (Action* a : const_cast<Node*>(target)->actionSlots()) n += a ? 1 : 0;
    return n;
}

int ActionManager::numberOfRunningActionsByTag(const Node* target, int tag) const {
    if (!target) return 0;
    int n = 0;
    for (Action* a : const_cast<Node*>(target)->actionSlots()) n += (a && a->getTag() == tag) ? 1 : 0;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) target->actionsPaused() = true;
}
void ActionManager::resumeTarget(Node* target) {
    if (target) target->actionsPaused() = false;
}
bool ActionManager::isTargetPaused(const Node* target) const { return target && target->actionsPaused(); }

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    targets.swap(_targets);
    for (Node* t : targets) {
        auto& slots = t->actionSlots();
        std::vector<Action*> acts;
        acts.swap(slots);
        for (Action* a : acts) {
            if (!a) continue;
            unslotted(a);
            a->stop();
            if (_updating) _deferred.push_back(a);  // may be the one stepping now
            else a->release();
        }
        t->inActionManager() = false;
    }
    if (_updating) {
        _released.insert(_released.end(), targets.begin(), targets.end());
        _needsSweep = true;
        return;
    }
    for (Node* t : targets) t->release();
}

void ActionManager::compactTarget(Node* target) {
    auto& slots = target->actionSlots();
    slots.erase(std::remove(slots.begin(), slots.end(), nullptr), slots.end());
}

void ActionManager::update(float dt) {
    ++_tick;
    ++_updating;
    for (size_t i = 0; i < _targets.size(); ++i) {
        Node* node = _targets[i];
        if (node->actionsPaused() || !node->isRunning()) continue;
        auto& slots = node->actionSlots();
        for (size_t j = 0; j < slots.size(); ++j) {
            Action* a = slots[j];
            if (!a || a->_startTick > _tick) continue;
            // A callback inside the step may stop this action or free the
            // node's other references; both stay alive until the step is over
            // (stopped actions go to _deferred, the node is held by _targets).
            a->step(dt);
            // Still in its slot (not stopped by the step) and finished: retire it.
            if (j < slots.size() && slots[j] == a && a->isDone()) {
                a->stop();
                slots[j] = nullptr;
                unslotted(a);
                _deferred.push_back(a);
                _needsSweep = true;
            }
        }
    }
    --_updating;
    for (size_t i = 0; i < _deferred.size(); ++i) _deferred[i]->release();
    _deferred.clear();
    if (!_needsSweep) return;
    _needsSweep = false;

    // Sweep: drop empty slots, let go of nodes with nothing left to run.
    size_t keep = 0;
    for (size_t i = 0; i < _targets.size(); ++i) {
        Node* node = _targets[i];
        compactTarget(node);
        if (node->actionSlots().empty()) {
            node->inActionManager() = false;
            _released.push_back(node);
        } else {
            _targets[keep++] = node;
        }
    }
    _targets.resize(keep);
    // Release once the list is consistent: a destructor may start actions elsewhere.
    for (size_t i = 0; i < _released.size(); ++i) _released[i]->release();
    _released.clear();
}

}  // namespace engine
