// Read first: steps every running action once a frame.
//
// Each node keeps its own list of actions (no lookup by node per frame); the
// manager keeps the list of nodes that have any. A node with running actions
// is retained by the manager, and an action is retained while it steps, so a
// node removed from the stage by its own action's callback lives until the
// callback has returned. Actions of a node that is off the stage (or paused)
// wait. Actions finished or stopped are released at once; the node is let go
// at the end of the next step.
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int numberOfRunningActionsInTarget(const Node* target) const;
    int numberOfRunningActionsByTag(const Node* target, int tag) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Drops every action and node (director end).
    void removeAllActions();

    void update(float dt);
    // How many action slots, on every node, hold an action with the tag (the invalid tag
    // is not counted). 0 answers "does any node run an action with this tag" without
    // looking at the nodes.
    static int slotsWithTag(int tag);
    unsigned long long tick() const { return _tick; }
    int targetCount() const { return static_cast<int>(_targets.size()); }

private:
    void releaseSlot(Node* target, size_t index);
    // An action goes into, or out of, a node's slot.
    static void slotted(Action* action);
    static void unslotted(Action* action);
    void compactTarget(Node* target);

    std::vector<Node*> _targets;
    std::vector<Node*> _released;    // reused each step
    std::vector<Action*> _deferred;  // stopped during the step, released after it
    bool _needsSweep = false;
    unsigned long long _tick = 0;
    int _updating = 0;
};

}  // namespace engine
