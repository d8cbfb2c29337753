// JniSession: set-up, the surface's first and later creations, and the host check's calls.
#include "JniSession.h"

#include <cstdlib>
#include <sstream>

#include "JniHostServices.h"
#include "app/GameApp.h"
#include "data/UserData.h"
#include "engine/core/Constants.h"
#include "engine/render/RendererLifetime.h"
#include "platform/boot/Bootstrap.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "host/HostServices.h"
#include "host/OpJni.h"
#include "meta/LevelScene.h"
#include "play/GameScene.h"

namespace {

const char s_observer = 0;  // the session's observer identity

}  // namespace

JniSession& JniSession::shared() {
    // Kept to the end of the process on purpose: the host ends it (System.exit) with the
    // engine still running, and nothing may be torn down behind the JVM's back then.
    static JniSession* session = new JniSession();
    return *session;
}

void JniSession::setPaths(const std::string& assetRoot, const std::string& dataDir) {
    if (m_boot) {
        engine::log("jni: paths must be set before the first surface; ignored");
        return;
    }
    m_assetRoot = assetRoot;
    m_dataDir = dataDir;
}

void JniSession::surfaceCreated(int width, int height) {
    ++m_surfaces;
    engine::Director& director = engine::Director::shared();
    if (!m_app) {
        if (m_boot) return;  // booted, but the data folder was in use
        engine::BootOptions options;
        options.renderer = engine::BootOptions::Screen::Null;
        options.pixelWidth = width > 0 ? width : engine::kDesignPixelWidth;
        options.pixelHeight = height > 0 ? height : engine::kDesignPixelHeight;
        options.clock = engine::BootOptions::Time::System;
        options.audio = engine::BootOptions::Sound::Recording;
        options.assetsDir = m_assetRoot;
        if (!m_dataDir.empty()) options.dataDir = m_dataDir.back() == '/' ? m_dataDir : m_dataDir + "/";
        m_boot = std::make_unique<engine::Bootstrap>(options);
        if (!m_boot->folderInUse().empty()) {
            // The game does not start: the host asks "data-folder-in-use" and tells the player.
            engine::log("jni: %s; the game does not start", m_boot->folderInUse().c_str());
            return;
        }
        HostServices::setShared(std::make_shared<JniHostServices>());
        director.setFrameSize(static_cast<float>(options.pixelWidth), static_cast<float>(options.pixelHeight));
        engine::NotificationCenter::shared().addObserver(&s_observer, "event_come_to_foreground",
                                                         [this](intptr_t) { ++m_foregroundPosts; });
        m_app = new GameApp();  // the engine keeps it as its shared application; never deleted
        ++m_appsMade;
        m_app->run();
        return;
    }
    // The GL context was made again: every handle made on the old one is gone, so the
    // textures make theirs again at their next draw.
    engine::log("jni: surface created again (%dx%d); restoring the renderer", width, height);
    if (engine::Renderer* renderer = director.getRenderer()) engine::rendererDestroyed(renderer);
    engine::NotificationCenter::shared().postNotification("event_come_to_foreground");
    director.setAnimationInterval(engine::kFixedStep);
    director.setClearColor(engine::Color4B(0, 0, 0, 255));
}

void JniSession::renderFrame() {
    if (m_app) engine::Director::shared().stepFrame();
}

void JniSession::pause() {
    if (m_app) m_app->applicationDidEnterBackground();
}

void JniSession::resume() {
    if (m_app) m_app->applicationWillEnterForeground();
}

int JniSession::probe(const std::string& what) {
    engine::Director& director = engine::Director::shared();
    if (what == "apps") return m_appsMade;
    if (what == "shared-app") return m_app && engine::Application::getInstance() == m_app ? 1 : 0;
    if (what == "surfaces") return m_surfaces;
    if (what == "foreground") return m_foregroundPosts;
    if (what == "frames") return static_cast<int>(director.getTotalFrames());
    if (what == "ended") return director.hasEnded() ? 1 : 0;
    if (what == "data-folder-in-use") return m_boot && !m_boot->folderInUse().empty() ? 1 : 0;
    if (what == "back") return OpJni::callOnBackPressed() ? 1 : 0;
    if (!m_app) return -1;
    if (what == "gold") return UserData::sharedUserData()->GetUserGold();
    if (what == "map") {
        engine::Scene* running = director.getRunningScene();
        if (!running) return 0;
        for (engine::Node* child : running->getChildren())
            if (dynamic_cast<LevelScene*>(child)) return 1;
        return 0;
    }
    if (what == "moves") {
        GameScene* scene = GameScene::runningGameScene();
        return scene ? scene->getMovesLeft() : -1;
    }
    return -1;
}

bool JniSession::command(const std::string& what) {
    std::istringstream in(what);
    std::string verb, name, arg;
    in >> verb >> name >> arg;
    engine::Director& director = engine::Director::shared();
    if (verb == "repeat") {
        // "repeat N COMMAND...": N times within this one native call (one JNI frame).
        const int times = std::atoi(name.c_str());
        const size_t rest = what.find(name) + name.size();
        if (times < 1 || times > 10000 || rest >= what.size()) return false;
        const std::string inner = what.substr(rest + 1);
        for (int i = 0; i < times; ++i)
            if (!command(inner)) return false;
        return true;
    }
    if (verb == "level" && m_app) {
        const int level = std::atoi(name.c_str());
        if (level < 1) return false;
        UserData::currentLevel = level;
        director.replaceScene(GameScene::scene());
        return true;
    }
    if (verb == "leave-level" && m_app) {
        director.replaceScene(LevelScene::scene());
        return true;
    }
    if (verb == "call") {
        if (name == "callOnBackPressed") OpJni::callOnBackPressed();
        else if (name == "callPause") OpJni::callPause();
        else if (name == "callWin") OpJni::callWin();
        else if (name == "callFail") OpJni::callFail();
        else if (name == "callToMore") OpJni::callToMore();
        else if (name == "callToMarket") OpJni::callToMarket();
        else if (name == "callShare") OpJni::callShare();
        else if (name == "callRank") OpJni::callRank();
        else if (name == "callLaunchPurchaseFlow") OpJni::callLaunchPurchaseFlow(arg.c_str());
        else if (name == "hiddenBanner") OpJni::hiddenBanner();
        else if (name == "onEvent") OpJni::onEvent(arg.c_str(), "host_check", 7);
        else {
            engine::log("jni: no call named %s", name.c_str());
            return false;
        }
        return true;
    }
    engine::log("jni: unknown command \"%s\"", what.c_str());
    return false;
}
