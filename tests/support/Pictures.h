// Pictures: what picture tests read off the headless runner's frames.
//
// Read first: a picture test draws with the software renderer and looks at single pixels
// by design point (one pixel per design unit on a 480 x 800 window, y up as in the scene).
// takePicture captures the frame; with FF_SHOT_DIR set it also writes it there as NAME.png,
// so a person can open every picture a run took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Geometry.h"
#include "platform/headless/HeadlessRunner.h"

namespace testpictures {

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// The pixel under a design point of a frame captured at one pixel per design unit.
inline Rgb pixelAt(const engine::Image& img, engine::Vec2 at) {
    const int x = static_cast<int>(at.x);
    const int y = img.height - 1 - static_cast<int>(at.y);
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    return Rgb{p[0], p[1], p[2]};
}

// Writes the frame to FF_SHOT_DIR/NAME.png when that folder is set.
inline void keepPicture(engine::HeadlessRunner& runner, const std::string& name) {
    if (const char* dir = std::getenv("FF_SHOT_DIR")) runner.screenshot(std::string(dir) + "/" + name + ".png");
}

// The frame as drawn now, kept under its name as above.
inline engine::Image takePicture(engine::HeadlessRunner& runner, const std::string& name) {
    keepPicture(runner, name);
    return runner.capture();
}

}  // namespace testpictures
