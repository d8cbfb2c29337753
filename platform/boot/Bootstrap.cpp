// Read first: the one start-up path (see Bootstrap.h for the order of steps).
#include "Bootstrap.h"

#include <filesystem>

#include "AssetRoot.h"
#include "DataFolderLock.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/store/SettingsStore.h"

namespace engine {

Bootstrap::Bootstrap(BootOptions options) : _options(std::move(options)) {
    // Whatever the director still runs is ended before the shared services under it are replaced.
    Director::shared().end();

    Assets& assets = Assets::shared();
    // The search paths are shared by the whole process, so a copy is kept for the destructor to
    // put back.
    _savedSearchPaths = assets.searchPaths();
    assets.clearSearchPaths();
    for (const std::string& dir : _options.searchFirst) assets.addSearchPath(dir);
    if (_options.gameAssets || _options.gameContent) {
        const std::string root = findAssetRoot(_options.assetsDir);
        for (const std::string& dir : assetSearchPaths(root)) {
            // "/content" is 8 characters long: for "/opt/g/content" (14) the comparison starts at
            // index 6. Any other folder, including a bare root with neither subfolder, follows the
            // gameAssets switch.
            const bool isContent = dir.size() >= 8 && dir.compare(dir.size() - 8, 8, "/content") == 0;
            if (isContent ? _options.gameContent : _options.gameAssets) assets.addSearchPath(dir);
        }
    }

    if (!_options.dataDir.empty()) {
        std::string why;
        bool held = false;
        _folderLock = DataFolderLock::take(_options.dataDir, &why, &held);
        // A folder that cannot hold a lock file is read-only: the store says so itself.
        if (held) _folderInUse = why;
    }
    // A folder held by another game gets the in-memory store, so this process leaves the other's
    // settings file alone. A failed lock that nobody else holds leaves _folderInUse empty, and the
    // file is still opened.
    _settings = _options.dataDir.empty() || !_folderInUse.empty()
                    ? SettingsStore::openInMemory()
                    : SettingsStore::openFile((std::filesystem::path(_options.dataDir) / kSettingsFileName).string());
    SettingsStore::setShared(_settings);

    if (_options.clock == BootOptions::Time::Manual) {
        _manualClock = std::make_shared<ManualClock>(_options.clockStart, 0);
        Clock::setShared(_manualClock);
    } else {
        Clock::setShared(nullptr);  // the system clock
    }

    if (_options.audio == BootOptions::Sound::SdlMixer) {
        _audio = createSdlMixerAudio();
    } else {
        // Both pointers share one object; _recording stays null with SDL_mixer, which is how
        // recordingAudio() tells the two apart.
        _recording = std::make_shared<RecordingAudio>();
        _audio = _recording;
    }
    Audio::setShared(_audio);

    installSdlServices();

    switch (_options.renderer) {
    case BootOptions::Screen::None: break;
    case BootOptions::Screen::Null: _renderer = createNullRenderer(); break;
    case BootOptions::Screen::Software:
        _renderer = createSoftwareRenderer(_options.pixelWidth, _options.pixelHeight);
        break;
    }
    // Comes last because it hands the director the renderer made above.
    resetDirector(_options.pixelWidth, _options.pixelHeight);
}

Bootstrap::~Bootstrap() {
    Director& d = Director::shared();
    d.end();
    // The callback reaches for the shared settings store, so it is removed before that store goes.
    d.setAfterFrame(nullptr);
    d.setRenderer(nullptr);
    // Drained while the renderer, audio and store still exist, since objects released here may use
    // them as they are destroyed.
    AutoreleasePool::shared().drain();
    _renderer.reset();
    Clock::setShared(nullptr);
    Audio::setShared(nullptr);
    _audio.reset();
    if (_settings) _settings->flush();
    SettingsStore::setShared(nullptr);
    _settings.reset();
    _folderLock.reset();  // only once the store is closed
    Assets& assets = Assets::shared();
    assets.clearSearchPaths();
    for (const std::string& dir : _savedSearchPaths) assets.addSearchPath(dir);
}

void Bootstrap::resetDirector(int pixelWidth, int pixelHeight) {
    Director& d = Director::shared();
    d.end();
    const Size frame(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    const Size design(kDesignWidth, kDesignHeight);
    d.setFrameSize(frame.width, frame.height);
    d.setDesignResolutionSize(design.width, design.height, Director::portraitPolicyFor(frame, design));
    // The director gets a plain pointer while Bootstrap keeps ownership, so it must be given
    // another one before _renderer is destroyed. It is null for Screen::None.
    d.setRenderer(_renderer.get());
    d.setAnimationInterval(kFixedStep);
    // Profile writes made during a frame are committed together once it is drawn.
    d.setAfterFrame([] { SettingsStore::shared().commitFrame(); });
}

void Bootstrap::useRenderer(std::unique_ptr<Renderer> renderer, int pixelWidth, int pixelHeight) {
    // The director lets go of the old renderer first, because the move assignment below destroys
    // it.
    Director::shared().setRenderer(nullptr);
    _renderer = std::move(renderer);
    // The stored options follow the new size, so options() reports the frame in use.
    _options.pixelWidth = pixelWidth;
    _options.pixelHeight = pixelHeight;
    resetDirector(pixelWidth, pixelHeight);
}

std::unique_ptr<Renderer> Bootstrap::swapRenderer(std::unique_ptr<Renderer> renderer) {
    // The old renderer is moved out, not destroyed, and the director already has the new one when
    // the caller receives it. The result is null if there was none; the frame size and the running
    // scene stay as they are.
    std::unique_ptr<Renderer> previous = std::move(_renderer);
    _renderer = std::move(renderer);
    Director::shared().setRenderer(_renderer.get());
    return previous;
}

}  // namespace engine
