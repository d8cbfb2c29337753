// Read first: the OpenGL backend (what it supports: GlRendererBackend.h) and its
// factory (GlRenderer.h).
#include "engine/backends/gl/GlRendererBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RendererLifetime.h"

namespace engine {

namespace {

// Adds the time until the end of the scope to a count (the driver's share of a frame);
// a scope inside another one adds nothing of its own.
class DriverTime {
public:
    // The depth goes up in the initialiser itself, so only the scope that finds it at 0 reads the
    // clock. In beginFrame, for example, the scopes opened by applyOutput and applyClip run inside
    // its own and add nothing, so no time is counted twice.
    explicit DriverTime(int64_t& total) : _total(total), _outer(depth()++ == 0) {
        if (_outer) _start = std::chrono::steady_clock::now();
    }
    ~DriverTime() {
        --depth();
        if (_outer)
            _total +=
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    // One depth per thread, whatever total a scope was given: a scope nested inside one with a
    // different total is also left out.
    static int& depth() {
        static thread_local int d = 0;
        return d;
    }
    // Held by reference and written in the destructor, so the total must outlive the scope.
    int64_t& _total;
    bool _outer;
    std::chrono::steady_clock::time_point _start;
};

// One batch holds at most this many quads: its vertices stay within 16-bit indices.
constexpr int kMaxBatchQuads = 16384;

// The mapping is a scale and an offset, with no matrix, so u_map is all that changes between the
// screen and a render target. applyOutput fills it.
const char* kVertexShader = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_map;   // design space -> clip space: scale x, scale y, offset x, offset y
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_map.xy + u_map.zw, 0.0, 1.0);
}
)";

// The texel is multiplied by the vertex colour. A white texel therefore gives the colour itself,
// which is how fillQuad draws plain areas with this same program.
const char* kFragmentShader = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Returns 0 after logging when the source does not compile. GL never uses 0 as a shader name, so
// callers can test for it.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[512] = {0};
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        log("gl: the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Makes a texture of its own (not on an atlas page) and leaves it bound; flush binds its own
// texture before each draw, so that does no harm. Null pixels reserve the storage with undefined
// contents, as createTarget does.
GLuint makeTexture(int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete, so this line is needed for more than looks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The context may carry another row alignment. With 8, a 3-pixel row of 12 bytes would be read
    // as 16 and the picture would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

}  // namespace

std::unique_ptr<GlRenderer> createGlRenderer() { return std::make_unique<GlRendererBackend>(); }

// Needs a current GL context. If the set-up fails, _live stays false and the object remains
// usable: handles and sizes are still kept, but no GL drawing is done.
GlRendererBackend::GlRendererBackend() {
    _live = setUpContext();
    _batch.reserve(1024);
}

// Deletes GL objects by name, so the renderer's context must be current here unless abandonContext
// was called first; then _live is false and no GL call is made.
GlRendererBackend::~GlRendererBackend() {
    rendererDestroyed(this);
    if (!_live) return;
    for (auto& entry : _textures) {
        if (entry.second.place.page >= 0) continue;  // on a page, deleted below
        glDeleteTextures(1, &entry.second.texture);
        if (entry.second.framebuffer) glDeleteFramebuffers(1, &entry.second.framebuffer);
    }
    // The white pixel is either on an atlas page, which deleteAll covers, or in a texture of its
    // own; a page below 0 marks the second case.
    if (_white.place.page < 0) glDeleteTextures(1, &_white.texture);
    _atlas.deleteAll();
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteProgram(_program);
}

// Builds what stays the same for the renderer's life: program, index buffer, vertex buffer name
// and white pixel. State that the host may disturb is set in beginFrame instead.
bool GlRendererBackend::setUpContext() {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        log("gl: no GL context is current on this thread; drawing nothing");
        return false;
    }
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    // Locations take effect at link time, so they are bound before it. Numbers 0, 1 and 2 must
    // match the arrays enabled in beginFrame and the pointers set in flush.
    glBindAttribLocation(_program, 0, "a_position");
    glBindAttribLocation(_program, 1, "a_uv");
    glBindAttribLocation(_program, 2, "a_color");
    glLinkProgram(_program);
    // The program keeps attached shaders alive; this only lets them go together with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        log("gl: the shader program does not link; drawing nothing");
        return false;
    }
    _mapUniform = glGetUniformLocation(_program, "u_map");
    glUseProgram(_program);
    // The sampler reads texture unit 0, the unit beginFrame makes active.
    glUniform1i(glGetUniformLocation(_program, "u_texture"), 0);

    // Every batch uses the same quad indices: 0 1 2, 2 1 3 per quad.
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxBatchQuads) * 6);
    // Quad 1 gets 4 5 6, 6 5 7. The last quad, 16383, starts at 65532 and ends at 65535, the
    // largest 16-bit index, so a larger batch limit would wrap around. The two triangles share
    // corners 1 and 2: a quad's corners come in zigzag order, not round its edge.
    for (int q = 0; q < kMaxBatchQuads; ++q) {
        const uint16_t base = static_cast<uint16_t>(q * 4);
        uint16_t* idx = &indices[static_cast<size_t>(q) * 6];
        idx[0] = base, idx[1] = base + 1, idx[2] = base + 2, idx[3] = base + 2, idx[4] = base + 1, idx[5] = base + 3;
    }
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &_vertexBuffer);

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    _atlas.setMaxTextureSize(_maxTextureSize);
    // Solid fills sample this one pixel. When it fits on an atlas page, fills can share a batch
    // with alpha-blended pictures of that page.
    Image white;
    white.width = white.height = 1;
    white.pixels = {255, 255, 255, 255};
    if (_atlas.add(white, &_white.place)) {
        _white.texture = _white.place.texture;
    } else {
        _white.texture = makeTexture(1, 1, white.pixels.data());
    }
    log("gl: drawing with %s (%s)", reinterpret_cast<const char*>(version),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Forgets every GL name without a GL call. Old texture handles are then unknown, so drawing with
// them does nothing; _nextHandle is not reset, so handles made later do not repeat them.
void GlRendererBackend::abandonContext() {
    // The names belong to a context that is gone; deleting them could hit the new one's.
    _live = false;
    _textures.clear();
    _atlas.abandon();
    _batch.clear();
    _program = _vertexBuffer = _indexBuffer = 0;
    _white = TextureInfo();
}

// Computes pixel = design * scale + offset, with pixels counted from the top. For a visible area
// of 800x480 at origin 0 in a 1600x1200 window, the scale is min(2, 2.5) = 2, padX is 0, padY is
// 120 and oy is 1080: design y 0 lands on pixel row 1080 and y 480 on row 120.
void GlRendererBackend::setViewport(const Rect& designVisible, int pixelWidth, int pixelHeight) {
    Mapping m;
    m.width = pixelWidth;
    m.height = pixelHeight;
    const float dw = designVisible.size.width, dh = designVisible.size.height;
    if (dw > 0 && dh > 0 && pixelWidth > 0 && pixelHeight > 0) {
        // One scale for both axes; spare pixels split evenly (letterbox), as the SDL backend.
        const float scale = std::min(pixelWidth / dw, pixelHeight / dh);
        const float padX = (pixelWidth - dw * scale) / 2, padY = (pixelHeight - dh * scale) / 2;
        m.sx = scale;
        // Negative because design y grows upwards and pixel rows grow downwards.
        m.sy = -scale;
        m.ox = padX - designVisible.origin.x * scale;
        m.oy = pixelHeight - padY + designVisible.origin.y * scale;
    }
    _screen = m;  // the next frame starts with it
}

// Returns 0 for an empty picture, one with fewer bytes than its size needs, or one too large for
// the GPU. Without a live context it still hands out a handle and keeps the size.
TextureHandle GlRendererBackend::createTexture(const Image& image) {
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) return 0;
    const TextureHandle h = _nextHandle++;
    if (!_live) {
        _textures[h] = TextureInfo{0, 0, image.width, image.height, {}};
        return h;
    }
    if (image.width > _maxTextureSize || image.height > _maxTextureSize) {
        log("gl: a %dx%d picture is larger than this GPU's textures (%d)", image.width, image.height, _maxTextureSize);
        return 0;
    }
    flush();  // a page may be written over where an earlier picture sat
    TextureInfo info;
    info.width = image.width;
    info.height = image.height;
    if (_atlas.add(image, &info.place)) info.texture = info.place.texture;
    else info.texture = makeTexture(image.width, image.height, image.pixels.data());
    _textures[h] = info;
    return h;
}

// An unknown handle is ignored, so destroying twice is harmless.
void GlRendererBackend::destroyTexture(TextureHandle texture) {
    auto it = _textures.find(texture);
    if (it == _textures.end()) return;
    if (_live) {
        // Queued quads still refer to this texture and must be drawn before it goes. For a picture
        // on a page the name is the page's, so quads of its neighbours may be drawn early too;
        // their order does not change.
        if (_batchTexture == it->second.texture) flush();
        if (it->second.place.page >= 0) {
            _atlas.remove(it->second.place);
        } else {
            glDeleteTextures(1, &it->second.texture);
            if (it->second.framebuffer) glDeleteFramebuffers(1, &it->second.framebuffer);
        }
    }
    _textures.erase(it);
}

void GlRendererBackend::beginFrame(Color4B clear) {
    while (!_saved.empty()) endTarget();
    // Reset after the leftover targets are closed, so their last draws do not count towards the
    // new frame.
    _quads = 0;
    _drawCalls = 0;
    _driverNanos = 0;
    _output = Output();
    _output.mapping = _screen;
    if (!_live) return;
    DriverTime driver(_driverNanos);
    // The host's context may have been used for something else since the last frame.
    glUseProgram(_program);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // The host may have changed the blend function, so the remembered one no longer counts and the
    // first flush sets it again.
    _blendSet = false;
    applyOutput();
    // glClear obeys the scissor box; with it off, the clear covers the whole framebuffer,
    // letterbox bars included.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Sends _output to GL: framebuffer, viewport, mapping and clip. Quads queued for the earlier
// output must be flushed before this runs, or they would land in the new one.
void GlRendererBackend::applyOutput() {
    if (!_live) return;
    DriverTime driver(_driverNanos);
    const Mapping& m = _output.mapping;
    glBindFramebuffer(GL_FRAMEBUFFER, _output.framebuffer);
    glViewport(0, 0, m.width, m.height);
    // An empty output would divide by zero below; the old uniform stays, as there are no pixels to
    // draw.
    if (m.width > 0 && m.height > 0) {
        // Pixels (y down) to clip space. The host's framebuffer holds its bottom row first;
        // a render target keeps the picture's top row first, as textures do.
        const float w = static_cast<float>(m.width), h = static_cast<float>(m.height);
        const float flip = _output.framebuffer == 0 ? -1.0f : 1.0f;
        // Puts pixel = design * s + o into clip = 2 * pixel / size - 1. On the screen with h 1200,
        // sy -2 and oy 1080, the y scale is 4 / 1200 and the offset -0.8: design y 0 gives -0.8
        // and y 480 gives 0.8, which leaves 120 pixels free at each end.
        glUniform4f(_mapUniform, 2 * m.sx / w, flip * 2 * m.sy / h, 2 * m.ox / w - 1, flip * (2 * m.oy / h - 1));
    }
    applyClip();
}

void GlRendererBackend::applyClip() {
    if (!_live) return;
    DriverTime driver(_driverNanos);
    if (!_output.clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    const int* c = _output.clip;
    // The clip is stored from the top row, while glScissor counts from the framebuffer's first
    // row. On the screen that is the bottom: in a height of 1200, a clip at 100 that is 200 high
    // starts at 1200 - 100 - 200 = 900. In a target the top row is first and the value is used as
    // it is.
    const int y = _output.framebuffer == 0 ? _output.mapping.height - c[1] - c[3] : c[1];
    glScissor(c[0], y, std::max(0, c[2]), std::max(0, c[3]));
}

// Adds one quad to the batch and draws the batch first when texture or blend mode changes or it is
// full. Quads are never reordered, so later ones still cover earlier ones.
void GlRendererBackend::queue(GLuint texture, BlendMode blend, const Vec2 pos[4], const Vec2 uv[4], Color4B color) {
    if (!_batch.empty() &&
        (texture != _batchTexture || blend != _batchBlend || _batch.size() >= static_cast<size_t>(kMaxBatchQuads) * 4))
        flush();
    // Set after the flush above, which still needs the old batch's texture and blend mode.
    _batchTexture = texture;
    _batchBlend = blend;
    for (int k = 0; k < 4; ++k)
        _batch.push_back(Vertex{pos[k].x, pos[k].y, uv[k].x, uv[k].y, color.r, color.g, color.b, color.a});
}

// Draws the queued quads in one call and empties the batch. Call it before changing anything they
// depend on: clip, framebuffer, mapping or the pixels of their texture. An empty batch costs
// nothing, so extra calls are fine.
void GlRendererBackend::flush() {
    if (_batch.empty()) return;
    if (!_live) {
        _batch.clear();
        return;
    }
    DriverTime driver(_driverNanos);
    if (!_blendSet || _currentBlend != _batchBlend) {
        // The SDL backend's equations: "blend" keeps the destination's alpha growing
        // towards opaque, "add" leaves it alone.
        if (_batchBlend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _currentBlend = _batchBlend;
        _blendSet = true;
    }
    glBindTexture(GL_TEXTURE_2D, _batchTexture);
    // A fresh store each batch lets the driver keep drawing from the last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batch.size() * sizeof(Vertex)), _batch.data(),
                 GL_STREAM_DRAW);
    // The pointers refer to the buffer bound to GL_ARRAY_BUFFER, which beginFrame binds; the
    // upload above goes into the same one.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    // Four vertices make six indices: 400 vertices draw 600. The null pointer is an offset of 0
    // into the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_batch.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;

    _batch.clear();
}

void GlRendererBackend::drawQuads(TextureHandle texture, const Quad* quads, int count, BlendMode blend) {
    if (count <= 0 || !quads) return;
    // Counted before the texture is looked up, so the number tells what was asked for, even when
    // the handle is unknown or there is no context.
    _quads += count;
    auto it = _textures.find(texture);
    if (it == _textures.end() || !_live) return;
    const TextureInfo& info = it->second;
    if (info.place.page < 0) {
        for (int q = 0; q < count; ++q) queue(info.texture, blend, quads[q].pos, quads[q].uv, quads[q].color);
        return;
    }
    // On a shared page: the picture's coordinates map into its place (clamped to it, as
    // a texture of its own clamps).
    const GlTextureAtlas::Place& p = info.place;
    for (int q = 0; q < count; ++q) {
        Vec2 uv[4];
        for (int k = 0; k < 4; ++k) {
            const float u = std::clamp(quads[q].uv[k].x, 0.0f, 1.0f), v = std::clamp(quads[q].uv[k].y, 0.0f, 1.0f);
            // With u0 0.25 and su 0.5, a u of 1 gives 0.75. A u of 1.5 is clamped to the same
            // place; unclamped it would give 1.0 and show a neighbour on the page.
            uv[k] = Vec2(p.u0 + u * p.su, p.v0 + v * p.sv);
        }
        queue(info.texture, blend, quads[q].pos, uv, quads[q].color);
    }
}

void GlRendererBackend::fillQuad(const Vec2 corners[4], Color4B color) {
    ++_quads;
    if (!_live) return;
    const GlTextureAtlas::Place& p = _white.place;
    // All four corners take the middle of the white pixel, so linear filtering does not mix in
    // whatever lies beside it on the page.
    const Vec2 centre(p.u0 + 0.5f * p.su, p.v0 + 0.5f * p.sv);
    const Vec2 uv[4] = {centre, centre, centre, centre};
    queue(_white.texture, BlendMode::Alpha, corners, uv, color);
}

// Null removes the clip. The rectangle is turned into pixels at once with the current output's
// mapping. It is part of _output, so beginTarget sets it aside and endTarget brings it back.
void GlRendererBackend::setClip(const Rect* designRect) {
    flush();
    if (!designRect) {
        _output.clipped = false;
    } else {
        const Mapping& m = _output.mapping;
        const float ax = designRect->origin.x * m.sx + m.ox, ay = designRect->origin.y * m.sy + m.oy;
        const float bx = designRect->maxX() * m.sx + m.ox, by = designRect->maxY() * m.sy + m.oy;
        // The negative y scale swaps the edges, hence min and max: design y 0 to 480 becomes rows
        // 1080 to 120, stored as start 120 and height 960. Edges are rounded rather than sizes, so
        // rectangles that share an edge meet without a gap.
        const int x0 = static_cast<int>(std::lround(std::min(ax, bx))),
                  x1 = static_cast<int>(std::lround(std::max(ax, bx)));
        const int y0 = static_cast<int>(std::lround(std::min(ay, by))),
                  y1 = static_cast<int>(std::lround(std::max(ay, by)));
        _output.clipped = true;
        _output.clip[0] = x0, _output.clip[1] = y0, _output.clip[2] = std::max(0, x1 - x0),
        _output.clip[3] = std::max(0, y1 - y0);
    }
    applyClip();
}

void GlRendererBackend::endFrame() {
    while (!_saved.empty()) endTarget();
    flush();
    // Copied once all draws are done, so the last frame's figures stay readable while the next
    // frame counts.
    _drawCallsLastFrame = _drawCalls;
    _driverNanosLastFrame = _driverNanos;
}

// Makes an empty texture with a framebuffer that draws into it. The contents are undefined until
// beginTarget clears them. Returns 0 for a bad size or when GL refuses the framebuffer.
TextureHandle GlRendererBackend::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const TextureHandle h = _nextHandle++;
    if (!_live) {
        _textures[h] = TextureInfo{0, 0, width, height, {}};
        return h;
    }
    if (width > _maxTextureSize || height > _maxTextureSize) {
        log("gl: a %dx%d render target is larger than this GPU's textures (%d)", width, height, _maxTextureSize);
        return 0;
    }
    flush();
    TextureInfo info{makeTexture(width, height, nullptr), 0, width, height, {}};
    glGenFramebuffers(1, &info.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, info.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, info.texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Puts the current output's framebuffer back before the status is judged, so drawing goes on
    // undisturbed on success and failure alike.
    glBindFramebuffer(GL_FRAMEBUFFER, _output.framebuffer);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("gl: cannot draw into a %dx%d target (status 0x%x)", width, height, status);
        glDeleteFramebuffers(1, &info.framebuffer);
        glDeleteTextures(1, &info.texture);
        return 0;
    }
    _textures[h] = info;
    return h;
}

void GlRendererBackend::beginTarget(TextureHandle target, const Rect& designArea, Color4B clear) {
    auto it = _textures.find(target);
    // Picture textures have no framebuffer, so with a live context only handles from createTarget
    // pass.
    if (it == _textures.end() || (_live && !it->second.framebuffer)) {
        log("render target %u does not exist", target);
        return;
    }
    flush();
    // The whole output is stacked, so targets can nest.
    _saved.push_back(_output);
    Output out;
    out.framebuffer = it->second.framebuffer;
    Mapping& m = out.mapping;
    m.width = it->second.width;
    m.height = it->second.height;
    // Each axis is stretched to the target; a negative height turns the picture upside
    // down (bottom row first, as GL framebuffers hold it), as the SDL backend does.
    const float dw = designArea.size.width, dh = designArea.size.height;
    // An area of 100x50 at origin 0 on a 200x200 target gives sx 2, sy -4 and oy 200: y 0 is the
    // bottom row and y 50 the top. With origin y 50 and height -50, sy is 4 and oy 0, so y 0 is at
    // the top instead.
    if (dw != 0 && dh != 0) {
        m.sx = m.width / dw;
        m.sy = -m.height / dh;
        m.ox = -designArea.origin.x * m.sx;
        m.oy = m.height - designArea.origin.y * m.sy;
    }
    _output = out;
    if (!_live) return;
    applyOutput();
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRendererBackend::endTarget() {
    if (_saved.empty()) return;
    // Must run while the target is still the output, or its last quads would be drawn into the one
    // below.
    flush();
    _output = _saved.back();
    _saved.pop_back();
    applyOutput();
}

// Reads a block of pixels starting at x, y into an image; bottomUp says the rows arrive bottom
// first and need turning over. Empty without a live context or for an empty size.
Image GlRendererBackend::readFramebuffer(GLuint framebuffer, int width, int height, bool bottomUp, int x, int y) {
    Image img;
    if (!_live || width <= 0 || height <= 0) return img;
    // Draws what is queued, so it shows in the result; this comes before the binding below because
    // the quads belong to the current output.
    flush();
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, _output.framebuffer);
    if (bottomUp) {
        const size_t row = static_cast<size_t>(width) * 4;
        std::vector<uint8_t> swap(row);
        // Swaps rows from both ends; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
        // stays. This y is a row of the image and hides the parameter.
        for (int y = 0; y < height / 2; ++y) {
            uint8_t* a = &img.pixels[y * row];
            uint8_t* b = &img.pixels[(height - 1 - y) * row];
            std::memcpy(swap.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, swap.data(), row);
        }
    }
    return img;
}

// Reads the host's framebuffer even while a render target is open. After a buffer swap GL may
// leave its contents undefined, so read before swapping.
Image GlRendererBackend::readPixels() { return readFramebuffer(0, _screen.width, _screen.height, true); }

// Rows come back top first without turning, since both pictures and targets are stored that way.
Image GlRendererBackend::readTexture(TextureHandle texture) {
    auto it = _textures.find(texture);
    if (it == _textures.end() || !_live) return {};
    const TextureInfo& info = it->second;
    if (info.framebuffer) return readFramebuffer(info.framebuffer, info.width, info.height, false);
    // A picture texture is read through a framebuffer made for the moment.
    flush();
    // The flush above has to come before this framebuffer is bound. Otherwise the one inside
    // readFramebuffer would draw the waiting quads into the very texture being read.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, info.texture, 0);
    Image img;
    // For a picture on a page the whole page is attached, so the read starts at the picture's own
    // place on it.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        img = readFramebuffer(framebuffer, info.width, info.height, false, info.place.x, info.place.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _output.framebuffer);
    glDeleteFramebuffers(1, &framebuffer);
    return img;
}

}  // namespace engine
