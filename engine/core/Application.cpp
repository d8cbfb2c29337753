// Read first: the shared application object (see Application.h).
#include "engine/core/Application.h"

namespace engine {

namespace {
Application* g_instance = nullptr;
}

Application::Application() { g_instance = this; }

Application::~Application() {
    if (g_instance == this) g_instance = nullptr;
}

bool Application::run() {
    if (_launched) return true;
    _launched = true;
    return applicationDidFinishLaunching();
}

Application* Application::getInstance() { return g_instance; }

}  // namespace engine
