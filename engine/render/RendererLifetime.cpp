// Read first: the listeners told when a renderer goes away (see RendererLifetime.h).
#include "engine/render/RendererLifetime.h"

#include <map>

namespace engine {

namespace {
struct Listeners {
    int nextId = 1;
    std::map<int, RendererGoneListener> byId;
};
// Never destroyed: renderers owned by statics may go away during exit.
Listeners& listeners() {
    static auto* l = new Listeners();
    return *l;
}
}  // namespace

int addRendererGoneListener(RendererGoneListener listener) {
    Listeners& l = listeners();
    int id = l.nextId++;
    l.byId[id] = std::move(listener);
    return id;
}

void removeRendererGoneListener(int id) { listeners().byId.erase(id); }

void rendererDestroyed(Renderer* renderer) {
    // Copy first: a listener may remove itself.
    auto copy = listeners().byId;
    for (auto& entry : copy) entry.second(renderer);
}

}  // namespace engine
