// Read first: the one start-up path. Every host (the desktop window, the
// desktop's --headless runs, the headless runner of tests and the bot) and
// every test fixture sets the engine up by making one Bootstrap with its
// options, and tears it down by destroying it; nothing else installs the
// shared clock, audio, settings store, asset search paths or the director's
// renderer.
//
// In order, the constructor:
//   1. puts the asset search paths in place: `searchFirst` (a test's own
//      tables), then the game's assets/ and content/ (AssetRoot.h: --assets, or
//      found next to the program), each unless switched off;
//   2. takes the data folder's lock (DataFolderLock.h) and opens the settings
//      store: `dataDir`/settings.db, or in memory when `dataDir` is empty.
//      When another game holds the folder, the store is an in-memory one
//      that nothing saves and folderInUse() says why: the host must not run
//      the game then (the desktop exits, the JNI host is told);
//   3. installs the clock (a manual one that the host moves, or the system's)
//      and the audio backend (recording, or SDL_mixer);
//   4. installs the picture decoder and text rasterizer (SdlServices.h);
//   5. makes the renderer (none, null or software; a window host attaches its
//      own with useRenderer) and readies the director for a frame of
//      pixelWidth x pixelHeight: the design size with the portrait policy, the
//      renderer, the fixed step (Constants.h).
// The destructor ends the director, drops the renderer, flushes the store and
// puts the clock, audio, store and search paths back as they were before.
// Only one Bootstrap may exist at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Constants.h"
#include "engine/render/Renderer.h"

namespace engine {

class Audio;
class DataFolderLock;
class ManualClock;
class RecordingAudio;
class SettingsStore;

struct BootOptions {
    enum class Screen { None, Null, Software };
    enum class Sound { Recording, SdlMixer };
    enum class Time { Manual, System };

    Screen renderer = Screen::Null;  // None: no renderer (a host attaches one, or a test draws nothing)
    int pixelWidth = kDesignPixelWidth, pixelHeight = kDesignPixelHeight;
    Sound audio = Sound::Recording;
    Time clock = Time::Manual;
    int64_t clockStart = kManualClockStart;  // seconds since the epoch, manual clock only
    std::string dataDir;                     // the settings file's folder; "" = in memory
    std::vector<std::string> searchFirst;    // asset folders searched before the game's
    bool gameAssets = true;                  // search the game's generated assets/ ...
    bool gameContent = true;                 // ... and its content/ tables (off: a test writes its own)
    std::string assetsDir;                   // --assets DIR; "" = find them next to the program
};

class Bootstrap {
public:
    explicit Bootstrap(BootOptions options = BootOptions());
    ~Bootstrap();
    Bootstrap(const Bootstrap&) = delete;
    Bootstrap& operator=(const Bootstrap&) = delete;

    // Ends whatever the director runs and readies it again for a frame of
    // w x h pixels (design size, portrait policy, renderer, fixed step).
    void resetDirector(int pixelWidth, int pixelHeight);
    // Hands the director a renderer the host made (the window's) in place of
    // the one the options asked for.
    void useRenderer(std::unique_ptr<Renderer> renderer, int pixelWidth, int pixelHeight);
    // Hands the director another renderer without touching what it runs (a host whose
    // drawing context was made again); returns the one it drew with before.
    std::unique_ptr<Renderer> swapRenderer(std::unique_ptr<Renderer> renderer);

    Renderer* renderer() const { return _renderer.get(); }
    // The recording audio / manual clock, or nullptr when the options chose another.
    RecordingAudio* recordingAudio() const { return _recording.get(); }
    ManualClock* manualClock() const { return _manualClock.get(); }
    SettingsStore& settings() const { return *_settings; }
    const std::shared_ptr<SettingsStore>& settingsPtr() const { return _settings; }
    const std::shared_ptr<RecordingAudio>& recordingAudioPtr() const { return _recording; }
    const std::shared_ptr<ManualClock>& manualClockPtr() const { return _manualClock; }
    const BootOptions& options() const { return _options; }
    // Why the data folder cannot be used by this game ("" when it can).
    const std::string& folderInUse() const { return _folderInUse; }

private:
    BootOptions _options;
    std::vector<std::string> _savedSearchPaths;
    std::unique_ptr<DataFolderLock> _folderLock;
    std::string _folderInUse;
    std::shared_ptr<SettingsStore> _settings;
    std::shared_ptr<ManualClock> _manualClock;
    std::shared_ptr<RecordingAudio> _recording;
    std::shared_ptr<Audio> _audio;
    std::unique_ptr<Renderer> _renderer;
};

}  // namespace engine
