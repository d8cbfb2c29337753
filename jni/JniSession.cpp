// JniSession: start-up, the surface's later creations, the queue of host calls and the
// frame (what it keeps: JniSession.h).
#include "JniSession.h"

#include "JniHostServices.h"
#include "app/GameApp.h"
#include "app/HostCallbacks.h"
#include "engine/backends/gl/GlRenderer.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/store/SettingsStore.h"
#include "host/HostServices.h"
#include "host/OpJni.h"
#include "platform/boot/Bootstrap.h"
#include "store/BuyGoldData.h"

namespace {

const char g_observer = 0;  // the session's observer identity

}  // namespace

JniSession& JniSession::shared() {
    // Kept to the end of the process on purpose: the host ends it (System.exit) with the
    // engine still running, and nothing may be torn down behind the JVM's back then.
    static JniSession* session = new JniSession();
    return *session;
}

void JniSession::setPaths(const std::string& assetRoot, const std::string& dataDir) {
    std::lock_guard<std::mutex> lock(m_pathsMutex);
    if (m_pathsSet) {
        engine::log("jni: nativeSetPaths is called once, before the first surface; ignored");
        return;
    }
    m_pathsSet = true;
    m_assetRoot = assetRoot;
    m_dataDir = dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + "/";
    // Purchases an earlier run reported and did not see credited wait for the game.
    for (const PurchaseJournal::Entry& entry : m_journal.open(m_dataDir)) {
        HostCall call{HostCall::Kind::PaySucc};
        call.productId = entry.productId;
        call.ticket = entry.ticket;
        m_queue.push(std::move(call));
    }
}

void JniSession::purchase(const std::string& productId) {
    PurchaseJournal::Entry entry;
    if (!m_journal.record(productId, &entry)) return;
    HostCall call{HostCall::Kind::PaySucc};
    call.productId = entry.productId;
    call.ticket = entry.ticket;
    post(std::move(call));
}

void JniSession::post(HostCall call) {
    const bool exiting = call.kind == HostCall::Kind::ExitApp;
    m_queue.push(std::move(call));
    // On the render thread between frames the game may be touched right here, so the
    // purchases before an exitApp are credited and committed when it returns.
    if (exiting && m_boot && !m_inFrame.load() && m_renderThread.load() == std::this_thread::get_id()) runQueued();
}

bool JniSession::running() const { return m_app && !engine::Director::shared().hasEnded(); }

// ---- the surface ------------------------------------------------------------------------

void JniSession::surfaceCreated(int width, int height) {
    m_renderThread.store(std::this_thread::get_id());
    ++m_surfaces;
    m_width = width > 0 ? width : engine::kDesignPixelWidth;
    m_height = height > 0 ? height : engine::kDesignPixelHeight;
    if (!m_boot) {
        boot(m_width, m_height);
        return;
    }
    if (!m_boot->folderInUse().empty()) return;  // the game never started
    if (running()) {
        newContext(m_width, m_height);
        return;
    }
    startAgain(m_width, m_height);
}

void JniSession::boot(int width, int height) {
    engine::BootOptions options;
    {
        std::lock_guard<std::mutex> lock(m_pathsMutex);
        if (!m_pathsSet) {
            engine::log("jni: nativeSetPaths(assetRoot, dataDir) was not called before the first frame: "
                        "the game's pictures and tables are not found and its progress is not kept");
            m_pathsSet = true;  // later calls come too late
            m_journal.open("");
        }
        options.assetsDir = m_assetRoot;
        options.dataDir = m_dataDir;
    }
    // An empty asset root would send the bootstrap looking next to the JVM's program.
    options.gameAssets = options.gameContent = !options.assetsDir.empty();
    options.renderer = engine::BootOptions::Screen::None;
    options.pixelWidth = width;
    options.pixelHeight = height;
    options.clock = engine::BootOptions::Time::System;
    options.audio = engine::BootOptions::Sound::SdlMixer;
    m_boot = std::make_unique<engine::Bootstrap>(options);
    if (!m_boot->folderInUse().empty()) {
        // The host asks "data-folder-in-use" and tells the player; nothing is written there.
        engine::log("jni: %s; the game does not start", m_boot->folderInUse().c_str());
        return;
    }
    m_boot->swapRenderer(engine::createGlRenderer());
    HostServices::setShared(std::make_shared<JniHostServices>());
    engine::NotificationCenter::shared().addObserver(&g_observer, "event_come_to_foreground",
                                                     [this](intptr_t) { ++m_foregroundPosts; });
    BuyGoldData::setCreditedListener([this](const std::string& ticket, const std::string& productId, bool known) {
        m_credited.push_back(Credit{ticket, productId, known});
        // The ticket goes into the profile beside the coins at once: the credit's own
        // commit then holds both, so no commit has the coins without their ticket.
        if (ticket.empty()) return;
        engine::SettingsStore& store = engine::SettingsStore::shared();
        const std::string noted = store.getStringForKey(PurchaseJournal::kCreditedKey);
        store.setStringForKey(PurchaseJournal::kCreditedKey, noted.empty() ? ticket : noted + " " + ticket);
    });
    // Tickets whose coins an earlier run committed but did not mark in the journal.
    engine::SettingsStore& store = m_boot->settings();
    std::string committed;
    if (store.findString(PurchaseJournal::kCreditedKey, &committed)) {
        m_journal.markCommitted(committed);
        store.removeKey(PurchaseJournal::kCreditedKey);
        store.flush();
    }
    m_app = new GameApp();  // the engine keeps it as its shared application; never deleted
    ++m_appsMade;
    launch();
}

void JniSession::launch() {
    engine::Director& director = engine::Director::shared();
    director.setFrameSize(static_cast<float>(m_width), static_cast<float>(m_height));
    if (m_launches == 0) m_app->run();
    else m_app->applicationDidFinishLaunching();
    ++m_launches;
    if (m_paused) m_app->applicationDidEnterBackground();
}

void JniSession::newContext(int width, int height) {
    // Every name made on the old context is gone: a new renderer, and the textures load
    // their pixels into the new context at their next draw.
    engine::log("jni: surface created again (%dx%d); restoring the renderer", width, height);
    if (auto* gl = dynamic_cast<engine::GlRenderer*>(engine::Director::shared().getRenderer())) gl->abandonContext();
    m_boot->swapRenderer(engine::createGlRenderer());
    engine::Director& director = engine::Director::shared();
    director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    engine::NotificationCenter::shared().postNotification("event_come_to_foreground");
    director.setAnimationInterval(engine::kFixedStep);
    director.setClearColor(engine::Color4B(0, 0, 0, 255));
}

void JniSession::startAgain(int width, int height) {
    engine::log("jni: the game was closed; starting it again (%dx%d)", width, height);
    if (auto* gl = dynamic_cast<engine::GlRenderer*>(engine::Director::shared().getRenderer())) gl->abandonContext();
    m_boot->swapRenderer(engine::createGlRenderer());
    m_boot->resetDirector(width, height);
    launch();
}

// ---- the frame --------------------------------------------------------------------------

void JniSession::renderFrame() {
    m_renderThread.store(std::this_thread::get_id());
    if (!m_boot) {
        if (!m_renderBeforeInitReported) engine::log("jni: nativeRender before nativeInit; nothing is drawn");
        m_renderBeforeInitReported = true;
        return;
    }
    m_inFrame.store(true);
    runQueued();
    if (running()) engine::Director::shared().stepFrame();
    commitCredits();
    m_backTaken.store(running() && engine::Director::shared().getKeypadDispatcher().handlerCount() > 0);
    m_inFrame.store(false);
}

void JniSession::runQueued() {
    for (const HostCall& call : m_queue.takeAll()) run(call);
    if (!running() || m_held.empty()) return;
    std::vector<HostCall> held;
    held.swap(m_held);
    for (const HostCall& call : held) run(call);
}

void JniSession::run(const HostCall& call) {
    using Kind = HostCall::Kind;
    engine::Director& director = engine::Director::shared();
    if (call.kind == Kind::PaySucc) {
        if (!running()) {
            m_held.push_back(call);
            return;
        }
        // One an earlier run committed but did not mark is credited already.
        if (m_journal.isOutstanding(call.ticket)) HostCallbacks::paySucc(call.productId.c_str(), call.ticket.c_str());
        else engine::log("purchases: %s was credited by an earlier run; not again", call.productId.c_str());
        return;
    }
    switch (call.kind) {
    case Kind::Pause:
        if (!m_paused && running()) m_app->applicationDidEnterBackground();
        m_paused = true;
        return;
    case Kind::Resume:
        if (m_paused && running()) m_app->applicationWillEnterForeground();
        m_paused = false;
        return;
    case Kind::SurfaceChanged:
        m_width = static_cast<int>(call.x);
        m_height = static_cast<int>(call.y);
        if (m_width > 0 && m_height > 0) director.setFrameSize(call.x, call.y);
        return;
    default: break;
    }
    if (!running()) {
        if (call.kind != Kind::TouchMoved) engine::log("jni: a host call arrived while the game is closed; ignored");
        return;
    }
    engine::TouchDispatcher& touches = director.getTouchDispatcher();
    const engine::Vec2 at = director.convertToGL(engine::Vec2(call.x, call.y));
    switch (call.kind) {
    case Kind::SignSucc: HostCallbacks::signSucc(); break;
    case Kind::ExitApp: closeGame(); break;
    case Kind::CoinsReward: HostCallbacks::coinsReward(call.id); break;
    case Kind::CoinsRewardByTapjoy: HostCallbacks::coinsRewardByTapjoy(call.id); break;
    case Kind::CoinsRewardFail: HostCallbacks::coinsRewardFail(); break;
    case Kind::TouchBegan: touches.queueTouch(engine::TouchDispatcher::Phase::Began, call.id, at); break;
    case Kind::TouchMoved: touches.queueTouch(engine::TouchDispatcher::Phase::Moved, call.id, at); break;
    case Kind::TouchEnded: touches.queueTouch(engine::TouchDispatcher::Phase::Ended, call.id, at); break;
    case Kind::TouchCancelled: touches.queueTouch(engine::TouchDispatcher::Phase::Cancelled, call.id, at); break;
    case Kind::Back: director.getKeypadDispatcher().queueKey(engine::KeypadDispatcher::Key::Back); break;
    default: break;
    }
}

void JniSession::closeGame() {
    // The director's end drops the crediting timers: every purchase waiting is credited
    // and committed first.
    BuyGoldData::SharedBuyGoldData()->creditAllPending();
    commitCredits();
    HostCallbacks::exitApp();
    engine::SettingsStore::shared().flush();
}

void JniSession::commitCredits() {
    if (m_credited.empty()) return;
    std::vector<Credit> credited;
    credited.swap(m_credited);
    std::vector<std::string> tickets;
    for (const Credit& c : credited)
        if (!c.ticket.empty()) tickets.push_back(c.ticket);
    // The coins and the tickets they came from are committed together...
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setStringForKey(PurchaseJournal::kCreditedKey, PurchaseJournal::joinTickets(tickets));
    store.flush();
    // ... then marked in the journal, after which the profile's list is not needed.
    m_journal.markCredited(tickets);
    store.removeKey(PurchaseJournal::kCreditedKey);
    for (const Credit& c : credited) {
        if (!c.known) continue;
        ++m_creditNotices;
        HostServices::shared().purchaseCredited(c.productId);
    }
}
