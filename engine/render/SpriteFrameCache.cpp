// Read first: the sprite-frame cache (see SpriteFrameCache.h).
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
// Loads sprite sheets into one table of frames by name and answers lookups from it. A load finds
// and reads the plist, lets parseSpriteSheet turn it into frames, gets the picture from the
// TextureCache and wraps each entry in a SpriteFrame. A failed file load raises a counter, and
// that counter decides whether an unknown name later gives the placeholder or null. Frames from
// different sheets share the table, so a repeated name replaces the earlier frame.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
std::string withPngExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: v1.2/sheet becomes v1.2/sheet.png, while
    // ui/a.plist becomes ui/a.png.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) { addSpriteFramesWithFile(plistPath, ""); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile) {
    if (_loadedSheets.count(plistPath)) return;
    std::string full = Assets::shared().fullPath(plistPath);
    std::optional<std::string> bytes = full.empty() ? std::nullopt : readWholeFile(full);
    if (!bytes) {
        log("missing sprite sheet: %s; its frames show as placeholders", plistPath.c_str());
        _loadedSheets.insert(plistPath);  // one line per sheet, not one per call
        ++_failedSheets;
        return;
    }
    std::string error;
    std::optional<SpriteSheet> sheet = parseSpriteSheet(bytes->data(), bytes->size(), &error);
    // Marked before the result is checked, so a broken sheet is not parsed and logged again on
    // each call.
    _loadedSheets.insert(plistPath);
    if (!sheet) {
        log("broken sprite sheet %s: %s; its frames show as placeholders", plistPath.c_str(), error.c_str());
        ++_failedSheets;
        return;
    }
    if (!error.empty()) log("sprite sheet %s: %s (skipped)", plistPath.c_str(), error.c_str());
    std::string picture = textureFile;
    // A picture named by the caller is used as given, whereas a name from the metadata is taken
    // relative to the plist: ui/a.plist naming b.png gives ui/b.png.
    if (picture.empty())
        picture = sheet->textureFileName.empty() ? withPngExtension(plistPath)
                                                 : directoryOf(plistPath) + sheet->textureFileName;
    Texture* texture = TextureCache::shared().addImage(picture);
    for (const SpriteSheetFrame& f : sheet->frames)
        _frames[f.name] = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
}

int SpriteFrameCache::addSpriteFramesWithData(const std::string& plistBytes, Texture* texture,
                                              const std::string& nameForLog) {
    std::string error;
    std::optional<SpriteSheet> sheet = parseSpriteSheet(plistBytes.data(), plistBytes.size(), &error);
    // Unlike a failed file, this does not raise _failedSheets, so on its own it does not switch
    // lookups to the placeholder.
    if (!sheet) {
        log("broken sprite sheet %s: %s", nameForLog.c_str(), error.c_str());
        return 0;
    }
    if (!error.empty()) log("sprite sheet %s: %s (skipped)", nameForLog.c_str(), error.c_str());
    for (const SpriteSheetFrame& f : sheet->frames)
        _frames[f.name] = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
    return static_cast<int>(sheet->frames.size());
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it != _frames.end()) return it->second.get();
    if (_failedSheets > 0) {
        // Most likely a frame of the sheet that failed, whose line was written:
        // show the checker where the picture would be, silently.
        if (!_placeholder) {
            Texture* checker = TextureCache::shared().addImage(TextureCache::placeholderImage(), kPlaceholderKey);
            checker->markPlaceholder();
            const Size size = checker->getContentSize();
            _placeholder = SpriteFrame::create(checker, Rect(0, 0, size.width, size.height), false, Vec2(), size);
        }
        return _placeholder.get();
    }
    // insert reports true only for a name not yet in the set, which gives one line per name.
    if (_unknownLogged.insert(name).second) log("unknown sprite frame: %s", name.c_str());
    return nullptr;
}

// The sheet stays marked as loaded, so adding it again does not bring the frame back until
// removeSpriteFrames clears the marks.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _loadedSheets.clear();
    _unknownLogged.clear();
    _failedSheets = 0;
    _placeholder = nullptr;
}

}  // namespace engine
