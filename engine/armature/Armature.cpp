// Armature: reading the animation files and playing their movements as frame animations.
#include "engine/armature/Armature.h"

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Loads JSON animation descriptions into a shared registry and plays their movements on a node. A
// file is read, parsed and stored under the name given inside it, not under its path.
// Armature::create looks that name up once, so the animation must be registered first. Playing a
// movement builds a frame animation from its image paths and runs it under one fixed tag, which is
// how the next play finds and replaces it.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Keeps the slash, so a file name can be appended directly: "a/b/c.json" gives "a/b/". A path
    // without a slash gives an empty prefix.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ArmatureDataManager& ArmatureDataManager::shared() {
    static ArmatureDataManager manager;
    return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    // Failures are remembered too, so a file that could not be loaded is not tried again until
    // removeAll.
    if (auto seen = _files.find(path); seen != _files.end()) return seen->second;
    const std::optional<std::string> text = engine::Assets::shared().readFile(path);
    bool ok = false;
    if (!text) engine::log("animation: cannot read %s", path.c_str());
    else ok = addArmatureFromText(*text, path);
    _files[path] = ok;
    return ok;
}

bool ArmatureDataManager::addArmatureFromText(const std::string& text, const std::string& path) {
    // The false argument turns off exceptions; a syntax error comes back as a discarded value,
    // which the next test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::log("animation: %s is not a JSON object", path.c_str());
        return false;
    }
    ArmatureAnimation anim;
    const auto name = doc.find("name");
    // The name is the registry key, so it is the one required field. Other missing or unsuitable
    // fields keep their defaults or are skipped.
    if (name == doc.end() || !name->is_string() || name->get<std::string>().empty()) {
        engine::log("animation: %s has no name", path.c_str());
        return false;
    }
    anim.name = name->get<std::string>();
    // Only a rate above 0 and up to 240 is accepted, because playByIndex divides by it; otherwise
    // the default stays.
    if (auto rate = doc.find("frameRate");
        rate != doc.end() && rate->is_number() && rate->get<double>() > 0 && rate->get<double>() <= 240)
        anim.frameRate = rate->get<float>();
    if (auto size = doc.find("size");
        size != doc.end() && size->is_array() && size->size() == 2 && (*size)[0].is_number() && (*size)[1].is_number())
        anim.size = engine::Size((*size)[0].get<float>(), (*size)[1].get<float>());

    const std::string folder = folderOf(path);
    const auto movements = doc.find("movements");
    if (movements != doc.end() && movements->is_array()) {
        for (const nlohmann::json& m : *movements) {
            if (!m.is_object()) continue;
            ArmatureMovement movement;
            if (auto n = m.find("name"); n != m.end() && n->is_string()) movement.name = n->get<std::string>();
            if (auto loop = m.find("loop"); loop != m.end() && loop->is_boolean()) movement.loop = loop->get<bool>();
            // Unsuitable entries are dropped without failing the file. In "hero/hero.json", the
            // frame "run1.png" is stored as "hero/run1.png".
            if (auto frames = m.find("frames"); frames != m.end() && frames->is_array())
                for (const nlohmann::json& f : *frames)
                    // Frames stay inside the animation's folder: no absolute or parent paths.
                    if (f.is_string() && !f.get<std::string>().empty() && f.get<std::string>()[0] != '/' &&
                        f.get<std::string>().find("..") == std::string::npos)
                        movement.framePaths.push_back(folder + f.get<std::string>());
            // An empty movement is logged but still added, so those after it keep their indices;
            // playByIndex refuses to play it.
            if (movement.framePaths.empty())
                engine::log("animation: %s: movement \"%s\" has no frames", path.c_str(), movement.name.c_str());
            anim.movements.push_back(std::move(movement));
        }
    }
    if (anim.movements.empty()) engine::log("animation: %s has no movements", path.c_str());
    // Copied first, because anim.name cannot be relied on once anim has been moved from. A later
    // animation with the same name replaces the earlier one.
    const std::string key = anim.name;
    _animations[key] = std::move(anim);
    return true;
}

const ArmatureAnimation* ArmatureDataManager::animation(const std::string& name) const {
    auto it = _animations.find(name);
    // Points at the entry inside _animations, so it must not be used after removeAll.
    return it == _animations.end() ? nullptr : &it->second;
}

void ArmatureDataManager::removeAll() {
    _animations.clear();
    // Must be cleared together with the animations; otherwise a remembered success would keep a
    // file from being loaded again.
    _files.clear();
}

Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    armature->autorelease();
    armature->init();
    armature->_animation = ArmatureDataManager::shared().animation(name);
    // An unknown name still gives a valid node, but its play calls return false.
    if (!armature->_animation) engine::log("animation: \"%s\" is not registered", name.c_str());
    else armature->setContentSize(armature->_animation->size);
    return armature;
}

bool Armature::play(const std::string& movementName) {
    if (!_animation) return false;
    // If several movements share a name, the first one is played.
    for (size_t i = 0; i < _animation->movements.size(); ++i)
        if (_animation->movements[i].name == movementName) return playByIndex(static_cast<int>(i));
    return false;
}

bool Armature::playByIndex(int index) {
    if (!_animation || index < 0 || index >= static_cast<int>(_animation->movements.size())) return false;
    const ArmatureMovement& movement = _animation->movements[index];
    // Needed for front() below, which requires at least one frame.
    if (movement.framePaths.empty()) return false;
    engine::Animation* animation = engine::Animation::create();
    for (const std::string& path : movement.framePaths) {
        engine::Texture* texture = engine::TextureCache::shared().addImage(path);
        // The whole image becomes one frame, so each path stands for a single picture rather than
        // a sheet.
        const engine::Size size = texture->getContentSize();
        animation->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, size.width, size.height)));
    }
    // Turns frames per second into seconds per frame: a rate of 20 gives 0.05.
    animation->setDelayPerUnit(1.0f / _animation->frameRate);
    // The old movement is stopped only after the checks have passed and the new animation is
    // built, so a refused request leaves it running.
    stopActionByTag(kPlayTag);
    // Shows the first frame at once instead of leaving the old picture up until the action first
    // updates.
    setDisplayFrame(animation->getFrames().front());
    engine::Action* action =
        movement.loop ? static_cast<engine::Action*>(engine::RepeatForever::create(engine::Animate::create(animation)))
                      : engine::Animate::create(animation);
    // Without this tag the next play could not find this action, and two movements would compete
    // for the displayed frame.
    action->setTag(kPlayTag);
    runAction(action);
    _movement = index;
    return true;
}

}  // namespace engine
