// Read first: the windowless host (see HeadlessRunner.h).
#include "HeadlessRunner.h"

#include "engine/backends/image/SdlImageIO.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/WheelDispatcher.h"

namespace engine {

HeadlessRunner::HeadlessRunner() : HeadlessRunner(Options()) {}

// Static because it runs while the members are still being initialised, so it may read only the
// options passed in.
BootOptions HeadlessRunner::bootOptions(const Options& options) {
    BootOptions boot;
    boot.renderer = options.software ? BootOptions::Screen::Software : BootOptions::Screen::Null;
    boot.pixelWidth = options.pixelWidth;
    boot.pixelHeight = options.pixelHeight;
    boot.dataDir = options.dataDir;
    boot.assetsDir = options.assetsDir;
    boot.searchFirst = options.searchFirst;
    return boot;
}

// _options is declared before _boot in the header, so it is already filled when bootOptions reads
// it here; that declaration order has to stay.
HeadlessRunner::HeadlessRunner(Options options) : _options(std::move(options)), _boot(bootOptions(_options)) {}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Whole microseconds per step, without drift: frame n ends at n steps.
        ++_steps;
        // Rounds the total time to the nearest microsecond and advances by the difference, so
        // rounding errors don't add up. At 60 steps a second, for example, the totals are 16667,
        // 33333 and 50000, and the clock moves by 16667, 16666 and 16667.
        int64_t us = (_steps * 1000000 + kStepsPerSecond / 2) / kStepsPerSecond;
        clock().advance(static_cast<double>(us - _stepMicros) / 1e6);
        _stepMicros = us;
        Director::shared().stepFrame();
    }
}

void HeadlessRunner::touchDown(Vec2 p, int id) {
    Director::shared().getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Began, id, p);
    step();
}

void HeadlessRunner::touchMove(Vec2 p, int id) {
    Director::shared().getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Moved, id, p);
    step();
}

void HeadlessRunner::touchUp(Vec2 p, int id) {
    Director::shared().getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Ended, id, p);
    step();
}

void HeadlessRunner::touchCancel(Vec2 p, int id) {
    Director::shared().getTouchDispatcher().queueTouch(TouchDispatcher::Phase::Cancelled, id, p);
    step();
}

void HeadlessRunner::tap(Vec2 p) {
    touchDown(p);
    touchUp(p);
}

void HeadlessRunner::drag(Vec2 from, Vec2 to, int frames) {
    touchDown(from);
    // At least one move is made, which also keeps the division below off zero.
    if (frames < 1) frames = 1;
    // Starts at 1 because touchDown already covered `from`; the last fraction is 1, so the final
    // move lands on `to`. With 4 frames the moves fall at 0.25, 0.5, 0.75 and 1, and the whole
    // drag takes 6 steps.
    for (int i = 1; i <= frames; ++i) touchMove(from + (to - from) * (float(i) / frames));
    touchUp(to);
}

void HeadlessRunner::pressBack() {
    Director::shared().getKeypadDispatcher().queueKey(KeypadDispatcher::Key::Back);
    step();
}

void HeadlessRunner::wheel(Vec2 design, float dy, float dx) {
    // The dispatcher takes dx first, while this method takes dy first.
    Director::shared().getWheelDispatcher().queueWheel(design, dx, dy);
    step();
}

Image HeadlessRunner::capture() { return _boot.renderer() ? _boot.renderer()->readPixels() : Image(); }

bool HeadlessRunner::screenshot(const std::string& pngPath) {
    Image img = capture();
    if (img.empty()) {
        log("screenshot: no picture to save (the null renderer draws nothing): %s", pngPath.c_str());
        return false;
    }
    return writePng(img, pngPath);
}

}  // namespace engine
