// JniSession: what the JNI library keeps for the Java host's process.
//
// Read first: one session per process, driven by the host's render thread (the thread
// that calls nativeInit and nativeRender, with the host's GL context current).
//   - The first surface boots the engine once (the shared Bootstrap: asset root, the
//     settings store in the player's data folder or in memory, the system clock, the
//     engine's audio), hands the director a GL renderer drawing into the host's
//     context, makes the one GameApp and launches it.
//   - A later surface means a new GL context: the renderer is made afresh and every
//     texture is loaded into the new context at its next draw; "event_come_to_foreground"
//     is posted and the director's defaults are set again; no second GameApp is made.
//     If the game was closed (exitApp), the same GameApp is launched again.
//   - Every other call from Java, from any thread, is queued (HostCallQueue.h) and runs
//     at the start of the next frame, in order. exitApp made on the render thread
//     between frames runs the queue at once, so what came before it is done when it
//     returns.
//   - Purchases go through the journal (PurchaseJournal.h) before paySucc returns; a
//     purchase that arrives while the game is not running is kept until it runs. After
//     each frame the coins credited in it are committed (the profile's flush), marked
//     in the journal, and the host is told through onPurchaseCredited.
// Nothing is torn down: the process ends with the host. The probe and command calls
// (JniSessionDebug.cpp) are in the test build of the library only.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HostCallQueue.h"
#include "PurchaseJournal.h"

namespace engine {
class Bootstrap;
}
class GameApp;

class JniSession {
public:
    static JniSession& shared();

    // ---- any thread ------------------------------------------------------------------
    // The folder holding assets/ and content/, and the player's data folder ("" = in memory).
    void setPaths(const std::string& assetRoot, const std::string& dataDir);
    // Queues one call; a purchase is journaled first. exitApp on the render thread
    // between frames runs the queue at once.
    void post(HostCall call);
    // A purchase reported by the host (journaled, then queued).
    void purchase(const std::string& productId);
    // Whether the game took the Back key as of the last frame (the key itself is queued).
    bool backTaken() const { return m_backTaken.load(); }

    // ---- the render thread -----------------------------------------------------------
    void surfaceCreated(int width, int height);
    void renderFrame();

    // ---- the test build's window into the game (JniSessionDebug.cpp) ------------------
    int probe(const std::string& what);
    bool command(const std::string& what);

private:
    JniSession() = default;
    void boot(int width, int height);
    void startAgain(int width, int height);
    void newContext(int width, int height);
    void launch();
    bool running() const;
    void runQueued();
    void run(const HostCall& call);
    void closeGame();
    // Commits the coins credited since the last commit, marks them in the journal and
    // tells the host.
    void commitCredits();

    struct Credit {
        std::string ticket, productId;
        bool known;
    };

    std::mutex m_pathsMutex;
    std::string m_assetRoot, m_dataDir;
    bool m_pathsSet = false;

    HostCallQueue m_queue;
    PurchaseJournal m_journal;
    std::atomic<bool> m_backTaken{false};
    std::atomic<bool> m_inFrame{false};
    std::atomic<std::thread::id> m_renderThread{};

    std::unique_ptr<engine::Bootstrap> m_boot;
    GameApp* m_app = nullptr;
    std::vector<HostCall> m_held;    // purchases waiting for the game to run
    std::vector<Credit> m_credited;  // credited, not yet committed
    bool m_paused = false;
    bool m_renderBeforeInitReported = false;
    int m_width = 0, m_height = 0;

    // What the host check reads.
    int m_appsMade = 0;
    int m_launches = 0;
    int m_surfaces = 0;
    int m_foregroundPosts = 0;
    int m_creditNotices = 0;
};
