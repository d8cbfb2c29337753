// EditorSession: what the editor keeps while its screen comes and goes: the tables,
// the level being edited with its history, the chosen brush, the last message, the
// measure run, and the staged tables a play in the window runs on.
//
// Read first: every action of the editor's screen is a method here, so the screen only
// turns touches into calls and the tests can run the same calls. The tables hold the
// files as last saved; the draft lives in the history until save() writes it, which it
// does only when the game's own check (whyGameRefuses) accepts the level. A play swaps
// the game's tables for a staged copy of the edit; the copy stays in use until the
// editor's screen is back on the stage alone (endPlay), since the level's screen reads
// the tables until it is gone.
#pragma once
#include <memory>
#include <string>

#include "Brush.h"
#include "EditHistory.h"
#include "LevelTables.h"
#include "Measure.h"

namespace engine {
class Scene;
}

namespace editor {

class StagedTables;
class TablesInUse;

class EditorSession {
public:
    EditorSession();
    ~EditorSession();

    // Reads the tables of a content folder; false (and the message says why) when it cannot.
    bool load(const std::string& contentDir);
    // Opens a level of the tables, or the next one past the last (a new level). An
    // unsaved change of the open level is dropped; false when the level is neither.
    bool open(int level);
    int level() const { return _history.draft().level; }
    int levelCount() const { return _tables.levelCount(); }
    bool isNewLevel() const { return level() > _tables.levelCount(); }

    EditHistory& history() { return _history; }
    const LevelDraft& draft() const { return _history.draft(); }
    LevelTables& tables() { return _tables; }
    Brush& brush() { return _brush; }

    // Paints a cell into the open stroke (commit() closes it).
    bool paintAt(int x, int y) { return paint(_history.draft(), _brush, x, y); }
    // Steps a value of the per-level table (columns 1 to 19) by delta, never below 0.
    void stepValue(int column, int delta);
    bool undo();
    bool redo();

    // The tables as they would be saved: the last saved files with the draft in place.
    LevelTables edited() const;
    // "" when the game plays the edited level; otherwise why it would refuse it.
    std::string whyRefused() const;
    // Checks, then writes the level's rows into the tables' files in place. False and the
    // message says why when the check refuses it or a file cannot be written.
    bool save();

    // Starts the edited level in the window with the game's own screen; every way out
    // of the level comes back to the editor's screen. False (and why) when it cannot.
    bool play(long seed);
    bool isPlaying() const { return _playTables != nullptr; }
    // Plays started so far: a screen made after the last one started is the one it came back to.
    int playsStarted() const { return _playsStarted; }
    // Puts the game's tables back once the level's screen is gone.
    void endPlay();

    // Starts the bot on the edited level in the background, in a child process of
    // `program` (this program unless setMeasureProgram names another build of it).
    bool measure(int plays);
    void setMeasureProgram(std::string program) { _program = std::move(program); }
    MeasureRun& measureRun() { return _measure; }

    const std::string& message() const { return _message; }
    void say(const std::string& text);

    // The editor's screen for this session (set by the program, so the session can come
    // back to it after a play).
    using SceneMaker = engine::Scene* (*)(EditorSession&);
    void setSceneMaker(SceneMaker maker) { _sceneMaker = maker; }

private:
    LevelTables _tables;
    EditHistory _history;
    Brush _brush;
    std::string _message;
    MeasureRun _measure;
    std::unique_ptr<StagedTables> _playStage;
    std::unique_ptr<TablesInUse> _playTables;
    SceneMaker _sceneMaker = nullptr;
    std::string _program;
    int _playsStarted = 0;
};

}  // namespace editor
