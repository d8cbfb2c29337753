// Read first: see EditorSession.h. Every message also goes to the log, so a designer
// running from a terminal keeps a record of what was checked, saved and measured.
#include "EditorSession.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "DesignRules.h"
#include "Staging.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/headless/Replay.h"
#include "ui/Navigator.h"

namespace editor {

namespace {

// Whether the tutorial script of a content folder has steps for a level.
bool hasTutorial(const std::string& contentDir, int level) {
    // A file that cannot be opened yields empty text, so the level counts as having no tutorial.
    std::ifstream in(contentDir + "/Tutorial.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The closing quote is part of the search, so level 1 does not match the entry of level 12.
    // The id must directly follow the tag name for this plain text search to find it.
    return text.str().find("<level id=\"" + std::to_string(level) + "\"") != std::string::npos;
}

}  // namespace

// Defined here, like the destructor, because the header only declares StagedTables and
// TablesInUse, and the unique_ptr members need the full types.
EditorSession::EditorSession() = default;

EditorSession::~EditorSession() {
    // The detour set by play() holds this session's pointer, so it must not outlive the session.
    Navigator::setLevelExitDetour(nullptr);
    _measure.stop();
}

void EditorSession::say(const std::string& text) {
    _message = text;
    engine::log("editor: %s", text.c_str());
}

bool EditorSession::load(const std::string& contentDir) {
    std::string error;
    if (!_tables.load(contentDir, &error)) {
        say(error);
        return false;
    }
    return true;
}

bool EditorSession::open(int level) {
    // With 30 levels, 1 to 31 are accepted, 31 being the new one. A refusal returns before the
    // history is touched, so the open draft stays.
    if (level < 1 || level > _tables.levelCount() + 1) {
        say("level " + std::to_string(level) + " is not in the tables (1 to " + std::to_string(_tables.levelCount()) +
            ", or " + std::to_string(_tables.levelCount() + 1) + " for a new one)");
        return false;
    }
    _history.reset(_tables.draft(level));
    say(level > _tables.levelCount() ? "new level " + std::to_string(level) : "level " + std::to_string(level));
    return true;
}

void EditorSession::stepValue(int column, int delta) {
    if (column < 1 || column >= kParamColumns) return;
    ProbabilityAndTarget& p = _history.draft().params;
    // Clamped at 0, so a weight of 5 stepped by -10 becomes 0.
    setParamColumn(p, column, std::max(0, paramColumn(p, column) + delta));
    _history.commit();
}

bool EditorSession::undo() { return _history.undo(); }
bool EditorSession::redo() { return _history.redo(); }

// The error from put() is dropped here; play() and measure() call whyRefused() first, which makes
// the same put() and reports it.
LevelTables EditorSession::edited() const {
    LevelTables copy = _tables;
    std::string error;
    copy.put(_history.draft(), &error);
    return copy;
}

// Works on a copy, so asking never alters the saved tables. A draft that cannot be put into the
// tables is reported before the game's own check runs.
std::string EditorSession::whyRefused() const {
    LevelTables copy = _tables;
    std::string error;
    if (!copy.put(_history.draft(), &error)) return error;
    return whyGameRefuses(copy, level());
}

bool EditorSession::save() {
    // Closes an open stroke first, so the history is settled before the draft is checked and
    // written.
    _history.commit();
    const std::string why = whyRefused();
    if (!why.empty()) {
        say("not saved: level " + std::to_string(level()) + " would be refused: " + why);
        return false;
    }
    // The rows are written from a copy, and _tables takes it over only after writeTo succeeds; on
    // failure the session still holds the last saved tables and the unsaved mark.
    LevelTables next = _tables;
    std::string error;
    if (!next.put(_history.draft(), &error) || !next.writeTo(_tables.contentDir(), &error)) {
        say("not saved: " + error);
        return false;
    }
    // Must be taken before _tables is replaced, or the comparison below would set the draft
    // against itself.
    const LevelDraft before = _tables.draft(level());
    _tables = next;
    _history.markSaved();
    std::vector<std::string> warnings = designWarnings(_history.draft());
    // A tutorial shows a part of its level's board piece for piece: an edited board may no
    // longer match what the tutorial draws and the swap it shows.
    const LevelDraft& now = _history.draft();
    if (hasTutorial(_tables.contentDir(), level()) && (now.kinds != before.kinds || now.pieces != before.pieces))
        warnings.push_back("level " + std::to_string(level()) +
                           " has a tutorial; check that its board still shows what the tutorial draws");
    // Every warning goes to the log, but the message has room for the first: three warnings end in
    // "(and 2 more)".
    for (const std::string& w : warnings) engine::log("editor: level %d: %s", level(), w.c_str());
    if (warnings.empty()) say("level " + std::to_string(level()) + " saved");
    else
        say("level " + std::to_string(level()) + " saved; the level tool would warn: " + warnings[0] +
            (warnings.size() > 1 ? " (and " + std::to_string(warnings.size() - 1) + " more)" : ""));
    return true;
}

bool EditorSession::play(long seed) {
    if (_playTables) return false;
    _history.commit();
    const std::string why = whyRefused();
    if (!why.empty()) {
        say("cannot play: level " + std::to_string(level()) + " would be refused: " + why);
        return false;
    }
    std::string error;
    // The stage must exist before TablesInUse can point the game at its folder, and both before
    // startLevel, because the level's screen reads the tables.
    _playStage = StagedTables::make(edited(), &error);
    if (!_playStage) {
        say("cannot play: " + error);
        return false;
    }
    _playTables = std::make_unique<TablesInUse>(_playStage->dir());
    // Raised before the game's screen starts, so the editor screen made on the way back records a
    // higher count than the one that was left.
    ++_playsStarted;
    Navigator::setLevelExitDetour([this] {
        Navigator::setLevelExitDetour(nullptr);
        if (_sceneMaker) engine::Director::shared().replaceAllScenesWithFade(_sceneMaker(*this));
    });
    engine::Director::shared().replaceScene(replay::startLevel(level(), seed, 0));
    say("playing level " + std::to_string(level()));
    return true;
}

void EditorSession::endPlay() {
    // The game is taken off the staged tables before the stage itself goes. Calling this with no
    // play under way does nothing.
    _playTables.reset();
    _playStage.reset();
}

bool EditorSession::measure(int plays) {
    _history.commit();
    const std::string why = whyRefused();
    if (!why.empty()) {
        say("cannot measure: level " + std::to_string(level()) + " would be refused: " + why);
        return false;
    }
    std::string error;
    // The run gets the tables with the draft in place, so unsaved edits are measured too.
    if (!_measure.start(_program.empty() ? ownProgram() : _program, edited(), level(), plays, &error)) {
        say("cannot measure: " + error);
        return false;
    }
    say("measuring level " + std::to_string(level()) + " with " + std::to_string(plays) + " plays");
    return true;
}

}  // namespace editor
