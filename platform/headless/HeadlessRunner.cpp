// Read first: the windowless host (see HeadlessRunner.h).
#include "HeadlessRunner.h"

#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/store/SettingsStore.h"

namespace engine {

namespace {
constexpr double kStep = 1.0 / 60.0;
}

HeadlessRunner::HeadlessRunner() : HeadlessRunner(Options()) {}

HeadlessRunner::HeadlessRunner(Options options) : _options(std::move(options)) {
    auto& d = Director::shared();
    d.end();

    Assets& assets = Assets::shared();
    assets.clearSearchPaths();
    assets.addSearchPath(FF_ASSET_DIR);
    assets.addSearchPath(FF_CONTENT_DIR);

    _settings = _options.dataDir.empty() ? SettingsStore::openInMemory()
                                         : SettingsStore::openFile(_options.dataDir + "/settings.sqlite");
    SettingsStore::setShared(_settings);
    _audio = std::make_shared<RecordingAudio>();
    Audio::setShared(_audio);
    _clock = std::make_shared<ManualClock>();
    Clock::setShared(_clock);

    float w = static_cast<float>(_options.pixelWidth), h = static_cast<float>(_options.pixelHeight);
    d.setFrameSize(w, h);
    d.setDesignResolutionSize(480, 800, Director::portraitPolicyFor(Size(w, h), Size(480, 800)));
    _renderer = _options.software ? createSoftwareRenderer(_options.pixelWidth, _options.pixelHeight)
                                  : createNullRenderer();
    d.setRenderer(_renderer.get());
    d.setAnimationInterval(kStep);
}

HeadlessRunner::~HeadlessRunner() {
    auto& d = Director::shared();
    d.end();
    d.setRenderer(nullptr);
    AutoreleasePool::shared().drain();
    _renderer.reset();
    Clock::setShared(nullptr);
    Audio::setShared(nullptr);
    if (_settings) _settings->flush();
    SettingsStore::setShared(nullptr);
}

void HeadlessRunner::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Whole microseconds per step, without drift: frame n ends at n/60 s.
        ++_steps;
        int64_t us = (_steps * 1000000 + 30) / 60;
        _clock->advance(static_cast<double>(us - _stepMicros) / 1e6);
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
    if (frames < 1) frames = 1;
    for (int i = 1; i <= frames; ++i) touchMove(from + (to - from) * (float(i) / frames));
    touchUp(to);
}

void HeadlessRunner::pressBack() {
    Director::shared().getKeypadDispatcher().queueKey(KeypadDispatcher::Key::Back);
    step();
}

Image HeadlessRunner::capture() { return _renderer ? _renderer->readPixels() : Image(); }

bool HeadlessRunner::screenshot(const std::string& pngPath) {
    Image img = capture();
    if (img.empty()) {
        log("screenshot: no picture to save (the null renderer draws nothing): %s", pngPath.c_str());
        return false;
    }
    return writePng(img, pngPath);
}

} // namespace engine
