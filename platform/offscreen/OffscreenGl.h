// Read first: an OpenGL ES 2.0 context with no window, for the GL renderer's tests and
// benchmark: EGL on Mesa's surfaceless platform (no display server needed; llvmpipe
// draws on the CPU when there is no GPU), with a pbuffer of the given size as the
// default framebuffer, current on the calling thread. A machine without EGL or an ES
// 2.0 driver gives an OffscreenGl that is not ok() and says why in one line.
#pragma once
#include <string>

namespace engine {

class OffscreenGl {
public:
    OffscreenGl(int width, int height);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }
    // Waits until the GPU has drawn everything sent so far.
    void finish();
    // Makes a new context current in place of this one, as a phone does when its GL
    // surface is made again (the old context and everything made on it are gone).
    bool remake();

private:
    bool make();
    void destroy();

    int _width, _height;
    bool _ok = false;
    std::string _error;
    void* _display = nullptr;
    void* _config = nullptr;
    void* _surface = nullptr;
    void* _context = nullptr;
};

}  // namespace engine
