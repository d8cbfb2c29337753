// Read first: a picture the renderer can draw. A texture keeps its pixels in
// memory (RGBA32, rows top first) and makes its backend handle lazily, on the
// renderer that first draws it, so textures can be loaded before any renderer
// exists (tests, bots on the null renderer). One texture pixel is one design
// unit. Render-target textures (RenderTexture) keep no pixels: they live only
// on the renderer that made them.
#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture : public Ref {
public:
    // Autoreleased. The name is used in log lines (usually the file path).
    static Texture* createWithImage(Image image, const std::string& name);
    // A render target of the given pixel size on `renderer` (autoreleased).
    static Texture* createTarget(Renderer& renderer, int pixelWidth, int pixelHeight, const std::string& name);
    ~Texture() override;

    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    const std::string& getName() const { return _name; }
    // The pixels as loaded (empty for render targets).
    const Image& getImage() const { return _image; }
    bool isRenderTarget() const { return _target; }
    // True for the checker shown in place of a picture that could not be loaded.
    bool isPlaceholder() const { return _placeholder; }
    void markPlaceholder() { _placeholder = true; }

    // The backend handle on `renderer`, made on first use (0 when it cannot be drawn there).
    TextureHandle handleFor(Renderer& renderer) { return _renderer == &renderer ? _handle : makeHandleFor(renderer); }
    // The renderer holding the handle, or nullptr.
    Renderer* boundRenderer() const { return _renderer; }
    // The handle already made on `renderer`, if there is one (a draw's fast path).
    bool hasHandleOn(const Renderer& renderer) const { return _renderer == &renderer; }
    TextureHandle boundHandle() const { return _handle; }

    // Called when a renderer goes away: every handle made on it is forgotten.
    static void forgetRenderer(Renderer* renderer);

private:
    Texture() = default;
    void releaseHandle();
    TextureHandle makeHandleFor(Renderer& renderer);

    Image _image;
    std::string _name;
    int _width = 0, _height = 0;
    bool _target = false;
    bool _placeholder = false;
    Renderer* _renderer = nullptr;
    TextureHandle _handle = 0;
};

}  // namespace engine
