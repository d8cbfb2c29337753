// Read first: the EGL steps of an offscreen ES 2.0 context (see OffscreenGl.h).
#include "platform/offscreen/OffscreenGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "engine/core/Log.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
// Lets the file build with EGL headers that do not define this name.
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace engine {

OffscreenGl::OffscreenGl(int width, int height) : _width(width), _height(height) {
    _ok = make();
    if (!_ok) log("offscreen GL: %s", _error.c_str());
}

OffscreenGl::~OffscreenGl() { destroy(); }

// Each handle is stored in its member as soon as it exists, so after a failure at any later step
// destroy() can still release what was made.
bool OffscreenGl::make() {
    EGLDisplay display = EGL_NO_DISPLAY;
    // Without a display this asks for the client extensions; EGL returns null where it does not
    // support that query, hence the null test below.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The extension string has to be checked too, since eglGetProcAddress may return a non-null
    // pointer for a function that is not supported.
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") && getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        _error = "no EGL display";
        return false;
    }
    // Stored only once eglInitialize has succeeded, because destroy() takes a set _display to mean
    // there is something to terminate.
    _display = display;
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig can succeed with zero matches, so the count is tested as well.
    if (!eglChooseConfig(display, attributes, &config, 1, &found) || found < 1) {
        _error = "no RGBA8 pbuffer config for OpenGL ES 2.0";
        return false;
    }
    _config = config;
    const EGLint size[] = {EGL_WIDTH, _width, EGL_HEIGHT, _height, EGL_NONE};
    _surface = eglCreatePbufferSurface(display, config, size);
    if (_surface == EGL_NO_SURFACE) {
        _error = "cannot make a pbuffer";
        return false;
    }
    // eglCreateContext makes a context for the API bound on this thread, so the binding must come
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    _context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    if (_context == EGL_NO_CONTEXT || !eglMakeCurrent(display, _surface, _surface, _context)) {
        _error = "cannot make an OpenGL ES 2.0 context current";
        return false;
    }
    return true;
}

void OffscreenGl::destroy() {
    if (!_display) return;
    // Released first, because EGL puts off destroying a context or surface while it is current.
    // The display goes last, as the other calls need it, and clearing it makes a second destroy()
    // do nothing.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context) eglDestroyContext(_display, _context);
    if (_surface) eglDestroySurface(_display, _surface);
    _context = _surface = nullptr;
    eglTerminate(_display);
    _display = nullptr;
}

bool OffscreenGl::remake() {
    // The old context goes before the new one is made, so if make() fails there is no earlier
    // context to fall back on.
    destroy();
    _ok = make();
    return _ok;
}

void OffscreenGl::finish() {
    // glFinish needs a current context, which a failed make() does not leave.
    if (_ok) glFinish();
}

}  // namespace engine
