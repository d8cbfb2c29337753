// EditorApp: the game's application object with the level editor as its first screen.
//
// Read first: the launch is the game's own (design size, music, tutorial script,
// analytics), so a level played from the editor runs exactly as in the game; only the
// first scene differs. The session outlives every screen the app shows.
#pragma once
#include "app/GameApp.h"

namespace editor {

class EditorSession;

class EditorApp : public GameApp {
public:
    explicit EditorApp(EditorSession& session) : _session(session) {}

protected:
    engine::Scene* createFirstScene() override;

private:
    EditorSession& _session;
};

}  // namespace editor
