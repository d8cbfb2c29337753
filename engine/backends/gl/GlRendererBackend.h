// Read first: the renderer backend that issues OpenGL calls into the context current on
// its thread, using only what OpenGL ES 2.0 has (one shader program, a vertex and an
// index buffer, RGBA textures, framebuffer objects), so the same code serves a phone's
// GL surface and a desktop's ES context.
// Supports: the whole Renderer contract. Quads are batched: consecutive quads of the
// same texture and blend go to the GPU in one draw call; pictures up to 512 pixels a
// side share a few page textures (GlTextureAtlas.h), and fills draw with a white pixel
// on a page too, so a screen's quads of many small pictures and fills mostly share one
// texture. A batch is sent when the texture, the blend, the clip or the output
// changes, or at the end of the frame. Alpha and additive
// blending (the SDL backend's equations, so pictures match); scissor clips; render
// targets (framebuffer objects, nested); reading back the frame and any texture.
// Does not: mipmaps (linear filtering, clamped edges: any picture size works on ES
// 2.0), blend modes other than the two, textures larger than GL_MAX_TEXTURE_SIZE (a
// log line, handle 0), more than one context (abandonContext forgets every name when
// the host's context is gone). Without a current context it draws nothing (one line)
// and only counts quads.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backends/gl/GlRenderer.h"
#include "engine/backends/gl/GlTextureAtlas.h"

namespace engine {

class GlRendererBackend : public GlRenderer {
public:
    GlRendererBackend();
    ~GlRendererBackend() override;
    GlRendererBackend(const GlRendererBackend&) = delete;
    GlRendererBackend& operator=(const GlRendererBackend&) = delete;

    void setViewport(const Rect& designVisible, int pixelWidth, int pixelHeight) override;
    TextureHandle createTexture(const Image& image) override;
    void destroyTexture(TextureHandle texture) override;
    void beginFrame(Color4B clear) override;
    void drawQuads(TextureHandle texture, const Quad* quads, int count, BlendMode blend) override;
    void fillQuad(const Vec2 corners[4], Color4B color) override;
    void setClip(const Rect* designRect) override;
    void endFrame() override;
    TextureHandle createTarget(int width, int height) override;
    void beginTarget(TextureHandle target, const Rect& designArea, Color4B clear) override;
    void endTarget() override;
    Image readPixels() override;
    Image readTexture(TextureHandle texture) override;
    int quadsThisFrame() const override { return _quads; }

    void abandonContext() override;
    int drawCallsLastFrame() const override { return _drawCallsLastFrame; }
    int texturePageCount() const override { return _atlas.pageCount(); }
    double driverMicrosLastFrame() const override { return _driverNanosLastFrame / 1000.0; }

private:
    // Design space -> pixels of the current output (y down): px = x * sx + ox, py = y * sy + oy.
    struct Mapping {
        float sx = 1, sy = -1, ox = 0, oy = 0;
        int width = 0, height = 0;
    };
    struct TextureInfo {
        GLuint texture = 0;
        GLuint framebuffer = 0;  // render targets only
        int width = 0, height = 0;
        GlTextureAtlas::Place place;  // where a small picture sits on a shared page
    };
    struct Output {
        GLuint framebuffer = 0;  // 0: the host's
        Mapping mapping;
        bool clipped = false;
        int clip[4] = {0, 0, 0, 0};  // x, y, w, h in output pixels, y down
    };
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };

    bool setUpContext();
    void applyOutput();
    void applyClip();
    void flush();
    void queue(GLuint texture, BlendMode blend, const Vec2 pos[4], const Vec2 uv[4], Color4B color);
    Image readFramebuffer(GLuint framebuffer, int width, int height, bool bottomUp, int x = 0, int y = 0);

    bool _live = false;  // a context was current at construction and is not abandoned
    GLuint _program = 0, _vertexBuffer = 0, _indexBuffer = 0;
    GlTextureAtlas _atlas;
    TextureInfo _white;  // one white pixel that fills are drawn with
    GLint _mapUniform = -1;
    GLint _maxTextureSize = 0;
    Mapping _screen;
    Output _output;
    std::vector<Output> _saved;  // outputs under the current render target
    std::unordered_map<TextureHandle, TextureInfo> _textures;
    TextureHandle _nextHandle = 1;

    std::vector<Vertex> _batch;
    GLuint _batchTexture = 0;
    BlendMode _batchBlend = BlendMode::Alpha;
    BlendMode _currentBlend = BlendMode::Alpha;
    bool _blendSet = false;

    int _quads = 0;
    int _drawCalls = 0, _drawCallsLastFrame = 0;
    int64_t _driverNanos = 0, _driverNanosLastFrame = 0;
};

}  // namespace engine
