// Read first: the root of one screen. A scene fills the visible area; the
// director shows one scene at a time (plus the one it fades from).
#pragma once
#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
};

}  // namespace engine
