// Read first: see EditorApp.h.
#include "EditorApp.h"

#include "EditorScene.h"
#include "EditorSession.h"

namespace editor {

engine::Scene* EditorApp::createFirstScene() {
    _session.setSceneMaker(&EditorScene::scene);
    return EditorScene::scene(_session);
}

}  // namespace editor
