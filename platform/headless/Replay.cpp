// Read first: the replay file and the start of a replayed level (see Replay.h).
#include "Replay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/GameLayer.h"
#include "data/UserData.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "play/GameScene.h"
#include "ui/SoundController.h"

namespace replay {

using Phase = engine::TouchDispatcher::Phase;
using nlohmann::json;

const char* phaseName(Phase phase) {
    switch (phase) {
    case Phase::Began: return "began";
    case Phase::Moved: return "moved";
    case Phase::Ended: return "ended";
    case Phase::Cancelled: return "cancelled";
    }
    return "began";
}

namespace {

// Touches lie on the screen; far beyond any window a coordinate is a broken file.
constexpr double kMaxCoordinate = 1e6;
// Bounds of a file that could be a play: a shipped replay is some 6 KB, and no
// level lasts an hour of frames.
constexpr size_t kMaxBytes = 1u << 20;
constexpr int64_t kMaxFrames = 60 * 60 * 60;

bool phaseOf(const std::string& name, Phase* phase) {
    static const Phase all[] = {Phase::Began, Phase::Moved, Phase::Ended, Phase::Cancelled};
    for (Phase p : all)
        if (name == phaseName(p)) {
            *phase = p;
            return true;
        }
    return false;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Reads a whole-number field into `out` (left as it is when the field is absent and not
// required). The JSON reader keeps a number too big for 64 bits as a floating-point value,
// and converting that to an integer is undefined, so the kind and range are checked first.
template <typename T>
bool readInteger(const json& object, const char* key, bool required, T* out, std::string* error) {
    const auto it = object.find(key);
    if (it == object.end()) return required ? fail(error, std::string("no ") + key) : true;
    if (!it->is_number_integer()) return fail(error, std::string(key) + " is not a whole number in range");
    constexpr auto lowest = std::numeric_limits<T>::min();
    constexpr auto highest = std::numeric_limits<T>::max();
    if (it->is_number_unsigned()) {
        const uint64_t value = it->template get<uint64_t>();
        if (value > static_cast<uint64_t>(highest)) return fail(error, std::string(key) + " out of range");
        *out = static_cast<T>(value);
        return true;
    }
    const int64_t value = it->template get<int64_t>();
    if (value < static_cast<int64_t>(lowest) || value > static_cast<int64_t>(highest))
        return fail(error, std::string(key) + " out of range");
    *out = static_cast<T>(value);
    return true;
}

}  // namespace

std::string toJson(const Replay& play) {
    // One touch or check a line keeps the file easy to read and to diff.
    std::ostringstream out;
    out << "{\n  \"format\": " << kFormat << ",\n  \"level\": " << play.level << ",\n  \"seed\": " << play.seed
        << ",\n  \"reseedCounter\": " << play.reseedCounter << ",\n  \"moves\": " << play.moves
        << ",\n  \"endFrame\": " << play.endFrame << ",\n  \"result\": " << json(play.result).dump()
        << ",\n  \"note\": " << json(play.note).dump();
    if (!play.levelRows.empty()) out << ",\n  \"levelRows\": " << json(play.levelRows).dump();
    if (!play.stamp.empty()) {
        json stamp = json::object();
        for (const auto& [key, value] : play.stamp) stamp[key] = value;
        out << ",\n  \"stamp\": " << stamp.dump();
    }
    out << ",\n  \"touches\": [";
    for (size_t i = 0; i < play.touches.size(); ++i) {
        const Touch& t = play.touches[i];
        out << (i ? ",\n    " : "\n    ")
            << json{{"frame", t.frame}, {"phase", phaseName(t.phase)}, {"x", t.x}, {"y", t.y}}.dump();
    }
    out << (play.touches.empty() ? "],\n" : "\n  ],\n") << "  \"checks\": [";
    for (size_t i = 0; i < play.checks.size(); ++i) {
        const Check& c = play.checks[i];
        out << (i ? ",\n    " : "\n    ") << json{{"frame", c.frame}, {"hash", c.hash}}.dump();
    }
    out << (play.checks.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return out.str();
}

bool fromJson(const std::string& text, Replay* play, std::string* error) {
    if (text.size() > kMaxBytes)
        return fail(error, "larger than " + std::to_string(kMaxBytes) + " bytes, more than any play needs");
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail(error, "not a JSON object");
    Replay r;
    try {
        int format = 0;
        if (!readInteger(doc, "format", false, &format, nullptr) || format != kFormat)
            return fail(error, "unknown format (expected 1)");
        if (!readInteger(doc, "level", true, &r.level, error)) return false;
        if (!readInteger(doc, "seed", true, &r.seed, error)) return false;
        if (!readInteger(doc, "reseedCounter", false, &r.reseedCounter, error)) return false;
        if (!readInteger(doc, "moves", false, &r.moves, error)) return false;
        if (!readInteger(doc, "endFrame", false, &r.endFrame, error)) return false;
        r.result = doc.value("result", std::string());
        r.note = doc.value("note", std::string());
        r.levelRows = doc.value("levelRows", std::string());
        if (!r.levelRows.empty() &&
            (r.levelRows.size() != 16 || r.levelRows.find_first_not_of("0123456789abcdef") != std::string::npos))
            return fail(error, "levelRows is not a fingerprint (16 hex digits)");
        if (doc.contains("stamp")) {
            const json& stamp = doc.at("stamp");
            if (!stamp.is_object()) return fail(error, "stamp is not an object");
            for (auto it = stamp.begin(); it != stamp.end(); ++it)
                r.stamp.emplace_back(it.key(),
                                     it.value().is_string() ? it.value().get<std::string>() : it.value().dump());
        }
        if (r.level < 1) return fail(error, "level below 1");
        if (r.reseedCounter < 0) return fail(error, "negative reseed counter");
        if (r.moves < 0) return fail(error, "negative moves");
        if (r.endFrame > kMaxFrames) return fail(error, "end frame past an hour of play");
        int64_t last = 0;
        for (const json& t : doc.value("touches", json::array())) {
            Touch touch;
            if (!t.is_object()) return fail(error, "a touch is not an object");
            if (!readInteger(t, "frame", true, &touch.frame, error)) return false;
            if (!phaseOf(t.at("phase").get<std::string>(), &touch.phase)) return fail(error, "unknown touch phase");
            // Read wide first: a number beyond float range must not become an infinite touch.
            const double x = t.at("x").get<double>(), y = t.at("y").get<double>();
            if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxCoordinate ||
                std::fabs(y) > kMaxCoordinate)
                return fail(error, "touch coordinates out of range");
            touch.x = static_cast<float>(x);
            touch.y = static_cast<float>(y);
            if (touch.frame < last) return fail(error, "touch frames out of order");
            if (touch.frame > kMaxFrames) return fail(error, "a touch frame past an hour of play");
            last = touch.frame;
            r.touches.push_back(touch);
        }
        last = 0;
        for (const json& c : doc.value("checks", json::array())) {
            Check check;
            if (!c.is_object()) return fail(error, "a check is not an object");
            if (!readInteger(c, "frame", true, &check.frame, error)) return false;
            check.hash = c.at("hash").get<std::string>();
            if (check.frame < last) return fail(error, "check frames out of order");
            if (check.frame > kMaxFrames) return fail(error, "a check frame past an hour of play");
            last = check.frame;
            r.checks.push_back(check);
        }
    } catch (const json::exception& e) { return fail(error, std::string("bad field: ") + e.what()); }
    *play = std::move(r);
    return true;
}

bool save(const Replay& play, const std::string& path, std::string* error) {
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << toJson(play);
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail(error, "cannot write " + path);
    }
    return true;
}

bool load(const std::string& path, Replay* play, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    // One byte past the bound is enough to refuse the file (also an endless one, /dev/zero).
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return fail(error, "cannot read " + path);
    return fromJson(text, play, error);
}

engine::Scene* startLevel(int level, long seed, int reseedCounter, int moves) {
    UserData::sharedUserData();
    UserData::currentLevel = level;
    GameLayer::reseedCounter() = reseedCounter;
    // The level's spawn draws read the player's record of it (losses, uses, plays): a play
    // is always a first attempt.
    char key[48];
    for (const char* pattern : {"LIVE_LOSE_%d", "USE_LIVE_%d", "LV_%d_PLAY_TIMES"}) {
        std::snprintf(key, sizeof key, pattern, level);
        engine::SettingsStore::shared().removeKey(key);
    }
    // An effect asked for again draws from the generator, so a play starts with none played.
    SoundController::resetState();
    srand48(seed);
    engine::Scene* scene = GameScene::scene();
    if (moves > 0)
        if (auto* game = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kSceneTag)))
            game->setMovesLeft(moves);
    return scene;
}

}  // namespace replay
