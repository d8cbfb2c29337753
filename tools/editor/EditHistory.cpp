// Read first: see EditHistory.h. _steps[_at] is the draft as of the last commit.
#include "EditHistory.h"

namespace editor {

void EditHistory::reset(const LevelDraft& start) {
    _steps.assign(1, start);
    _at = 0;
    _draft = _saved = start;
}

bool EditHistory::commit() {
    if (_draft == _steps[_at]) return false;
    _steps.resize(_at + 1);
    _steps.push_back(_draft);
    ++_at;
    return true;
}

bool EditHistory::undo() {
    commit();
    if (_at == 0) return false;
    _draft = _steps[--_at];
    return true;
}

bool EditHistory::redo() {
    if (!canRedo()) return false;
    _draft = _steps[++_at];
    return true;
}

}  // namespace editor
