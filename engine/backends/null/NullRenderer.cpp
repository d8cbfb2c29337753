// Read first: the renderer that draws nothing. Bots and benchmarks run on it.
// Supports: the whole Renderer contract as bookkeeping: it hands out texture
// and target handles, forgets destroyed ones and counts the quads and fills it
// was given, so code that draws behaves exactly as on a real backend.
// Does not: make pixels (readPixels and readTexture are empty), clip, blend.
// Needs no SDL and no display. Pictures are decoded by the services the
// bootstrap installs, not by this backend (their sizes drive the layout).
#include "engine/backends/null/NullRenderer.h"

#include <unordered_set>

#include "engine/render/RendererLifetime.h"

namespace engine {

namespace {

class NullRenderer : public Renderer {
public:
    ~NullRenderer() override { rendererDestroyed(this); }

    void setViewport(const Rect&, int, int) override {}
    TextureHandle createTexture(const Image& image) override {
        if (image.empty()) return 0;
        TextureHandle h = _next++;
        _live.insert(h);
        return h;
    }
    void destroyTexture(TextureHandle texture) override { _live.erase(texture); }
    void beginFrame(Color4B) override { _quads = 0; }
    void drawQuads(TextureHandle, const Quad*, int count, BlendMode) override { _quads += count > 0 ? count : 0; }
    void fillQuad(const Vec2*, Color4B) override { ++_quads; }
    void setClip(const Rect*) override {}
    void endFrame() override {}
    TextureHandle createTarget(int width, int height) override {
        if (width <= 0 || height <= 0) return 0;
        TextureHandle h = _next++;
        _live.insert(h);
        return h;
    }
    void beginTarget(TextureHandle, const Rect&, Color4B) override {}
    void endTarget() override {}
    Image readPixels() override { return {}; }
    Image readTexture(TextureHandle) override { return {}; }
    int quadsThisFrame() const override { return _quads; }

private:
    TextureHandle _next = 1;
    std::unordered_set<TextureHandle> _live;
    int _quads = 0;
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace engine
