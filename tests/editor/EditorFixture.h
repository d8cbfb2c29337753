// Read first: the fixture of the level editor's tests. Each test edits a private copy
// of the shipped content folder (so the files it checks start as the shipped ones),
// on a fresh headless engine with the software renderer (pictures can be kept with
// FF_SHOT_DIR), a recording host and fresh game singletons; open() runs the editor's
// screen on a level and steps its first frame.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EditorScene.h"
#include "EditorSession.h"
#include "data/LevelData.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "host/HostServices.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/GameReset.h"
#include "support/RecordingHostServices.h"
#include "support/TempDir.h"
#include "ui/SoundController.h"

namespace editortest {

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file's lines, split at line feeds (the last piece after the final feed included).
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    for (;;) {
        const size_t end = text.find('\n', pos);
        out.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

constexpr const char* kTables[] = {"CSV/level.csv", "CSV/levelfruit.csv", "CSV/probability.csv",
                                   "CSV/Point.csv", "CSV/reward.csv",     "Tutorial.xml"};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kTables) {
            original[name] = readAll(std::string(FF_CONTENT_DIR) + "/" + name);
            content.write(name, original[name]);
        }
        testsupport::resetGameSingletons();
        engine::HeadlessRunner::Options options;
        options.software = true;
        runner = std::make_unique<engine::HeadlessRunner>(options);
        host = std::make_shared<RecordingHostServices>();
        HostServices::setShared(host);
        UserData::sharedUserData();
        session = std::make_unique<editor::EditorSession>();
        session->setSceneMaker(&editor::EditorScene::scene);
        ASSERT_TRUE(session->load(content.path())) << session->message();
    }
    void TearDown() override {
        session.reset();
        runner.reset();
        testsupport::resetGameSingletons();
        HostServices::setShared(nullptr);
    }

    void open(int level) {
        ASSERT_TRUE(session->open(level)) << session->message();
        engine::Director::shared().runWithScene(editor::EditorScene::scene(*session));
        runner->step();
    }
    void tap(engine::Vec2 p) {
        runner->tap(p);
        runner->step();
    }
    std::string file(const char* name) const { return readAll(content.file(name)); }
    // The lines of a table that differ from the shipped file, by line number (0 first).
    std::map<int, std::string> changedLines(const char* name) const {
        const auto now = linesOf(file(name)), was = linesOf(original.at(name));
        std::map<int, std::string> out;
        for (size_t i = 0; i < std::max(now.size(), was.size()); ++i) {
            const std::string a = i < now.size() ? now[i] : "<none>", b = i < was.size() ? was[i] : "<none>";
            if (a != b) out[static_cast<int>(i)] = a;
        }
        return out;
    }

    testsupport::TempDir content;
    std::map<std::string, std::string> original;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<RecordingHostServices> host;
    std::unique_ptr<editor::EditorSession> session;
};

}  // namespace editortest
