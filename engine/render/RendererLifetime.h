// Read first: lets the engine forget what it made on a renderer that is going
// away. Textures create their backend handle lazily on the renderer that draws
// them; when that renderer is destroyed (a test or the host switching
// backends), every backend calls rendererDestroyed(this) from its destructor so
// the handles are dropped and made again on the next renderer. A host whose
// drawing context was lost and made again (a phone's GL surface) calls it too.
#pragma once
#include <functional>

namespace engine {

class Renderer;

using RendererGoneListener = std::function<void(Renderer*)>;

// Returns an id for removeRendererGoneListener.
int addRendererGoneListener(RendererGoneListener listener);
void removeRendererGoneListener(int id);
void rendererDestroyed(Renderer* renderer);

}  // namespace engine
