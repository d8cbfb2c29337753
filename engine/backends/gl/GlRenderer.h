// Read first: the renderer that draws with OpenGL into whatever context is current
// when it is called (a Java host's GL surface, an offscreen context). It makes no
// window and no context of its own. What it supports: GlRendererBackend.h.
#pragma once
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer : public Renderer {
public:
    // The context the host made is gone (and a new one may be current): forget every
    // GL name without deleting it. The renderer draws nothing afterwards; the host makes
    // a new one, and the textures are loaded into the new context at their next draw.
    virtual void abandonContext() = 0;
    // Draw calls issued by the last finished frame (benchmarks, the host check).
    virtual int drawCallsLastFrame() const = 0;
    // Time the last finished frame spent inside the GL driver's calls that draw
    // (benchmarks: the rest of a frame's time is the renderer's own).
    virtual double driverMicrosLastFrame() const = 0;
    // Shared page textures holding small pictures (tests).
    virtual int texturePageCount() const = 0;
};

// A renderer for the context current on this thread; without one (no GL context), it
// says so in one line and draws nothing, counting quads as every backend does.
std::unique_ptr<GlRenderer> createGlRenderer();

}  // namespace engine
