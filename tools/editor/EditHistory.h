// EditHistory: the draft being edited with its undo and redo steps.
//
// Read first: the history keeps whole copies of the draft, one per finished change (a
// paint stroke from press to release, one value step in the panel). draft() is the
// working copy a stroke paints into; commit() closes the change, and undo() closes an
// open one first, so an undo right after a stroke takes the whole stroke back.
#pragma once
#include <vector>

#include "LevelDraft.h"

namespace editor {

class EditHistory {
public:
    EditHistory() = default;
    explicit EditHistory(const LevelDraft& start) { reset(start); }

    // Starts over on a draft (a level opened or saved): no undo, no redo.
    void reset(const LevelDraft& start);
    LevelDraft& draft() { return _draft; }
    const LevelDraft& draft() const { return _draft; }

    // Closes the open change; true when it changed anything (a redo is then gone).
    bool commit();
    bool undo();
    bool redo();
    bool canUndo() const { return _at > 0 || _draft != _steps[_at]; }
    bool canRedo() const { return _at + 1 < _steps.size() && _draft == _steps[_at]; }

    // True when the draft differs from the one last marked as saved.
    bool changedSinceSave() const { return _draft != _saved; }
    void markSaved() { _saved = _draft; }

private:
    std::vector<LevelDraft> _steps{LevelDraft()};
    size_t _at = 0;
    LevelDraft _draft, _saved;
};

}  // namespace editor
