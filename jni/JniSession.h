// JniSession: what the JNI library keeps for the Java host's process.
//
// Read first: one session per process. At the first surface it boots the engine once
// (the shared Bootstrap: asset root, the settings store in the player's data folder or
// in memory, the system clock, a silent recording audio, the null renderer standing in
// for GL) and installs the JNI host; it owns the one GameApp and follows the GL
// surface's life: the first surface launches the game, a later one restores the GL
// side (see JniEntry.cpp). Nothing is torn down: the process ends with the host. The
// probe and command calls are the host check's window into the game: they read a
// number (coins, moves, applications made...) or act as a player or the host would
// (open a level, leave it, make one OpJni call), and change no rule of the game.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Bootstrap;
}
class GameApp;

class JniSession {
public:
    static JniSession& shared();

    // The folder holding assets/ and content/, and the player's data folder ("" = in memory).
    void setPaths(const std::string& assetRoot, const std::string& dataDir);
    void surfaceCreated(int width, int height);
    void renderFrame();
    void pause();
    void resume();

    // "gold", "moves" (-1 outside a level), "apps" (GameApp objects made), "shared-app" (1
    // when the engine's shared application is the session's GameApp), "surfaces",
    // "foreground" ("event_come_to_foreground" posts seen), "back" (the host's answer to
    // the Back press, 0 or 1), "ended", "frames", "map" (1 while the level map is on the
    // screen), "data-folder-in-use" (1 when another game holds the data folder: the game
    // did not start and wrote nothing). Unknown: -1.
    int probe(const std::string& what);
    // "level N", "leave-level" (to the level map), "call NAME [ARG]" with NAME one of OpJni's calls into the
    // host, "repeat N COMMAND" (N times in one native call). False (and a log line) for
    // anything else.
    bool command(const std::string& what);

private:
    JniSession() = default;
    std::string m_assetRoot, m_dataDir;
    std::unique_ptr<engine::Bootstrap> m_boot;
    GameApp* m_app = nullptr;
    int m_appsMade = 0;
    int m_surfaces = 0;
    int m_foregroundPosts = 0;
};
