// Read first: the named sprite frames of every sprite sheet loaded so far.
// A sheet is an XML property list listing frames by name; its picture is the
// sheet's metadata textureFileName (next to the .plist) or, failing that, the
// .plist path with ".png". A sheet that is missing or cannot be read writes one
// log line and adds no frames; from then on an unknown frame name yields the
// texture cache's checker placeholder (no further line), so the screen shows
// where the pictures are missing. With every sheet whole, an unknown frame
// name logs once (per name) and yields nullptr.
#pragma once
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Loading a sheet that is already loaded does nothing.
    void addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile);
    // Adds the frames of a sheet held in memory (tests, fuzzers); returns how many.
    int addSpriteFramesWithData(const std::string& plistBytes, Texture* texture, const std::string& nameForLog);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    SpriteFrame* spriteFrameByName(const std::string& name) const { return getSpriteFrameByName(name); }
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }
    bool isSheetLoaded(const std::string& plistPath) const { return _loadedSheets.count(plistPath) != 0; }
    int frameCount() const { return static_cast<int>(_frames.size()); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, Ptr<SpriteFrame>> _frames;
    std::set<std::string> _loadedSheets;
    int _failedSheets = 0;
    mutable std::set<std::string> _unknownLogged;
    mutable Ptr<SpriteFrame> _placeholder;
    static constexpr const char* kPlaceholderKey = "<missing sprite frame>";
};

}  // namespace engine
