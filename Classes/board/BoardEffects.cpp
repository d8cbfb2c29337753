// BoardEffects: flip-book effects built from numbered pictures.
#include "board/BoardEffects.h"

#include <cstdio>
#include <unordered_map>

#include "engine/render/TextureCache.h"

namespace boardfx {

std::vector<std::string> numberedNames(const char* pattern, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        char buf[128];
        std::snprintf(buf, sizeof buf, pattern, i);
        names.emplace_back(buf);
    }
    return names;
}

std::vector<engine::SpriteFrame*> numberedFrames(const char* pattern, int first, int last) {
    // Blasts ask for the same runs many times a frame, so each run is built once and kept
    // while the texture cache still holds the same pictures.
    struct Run {
        std::vector<engine::Ptr<engine::SpriteFrame>> frames;
        std::vector<std::string> names;
    };
    // Never destroyed: the frames must not outlive the engine at exit.
    static auto& runs = *new std::unordered_map<std::string, Run>();
    const std::string key = std::string(pattern) + "|" + std::to_string(first) + "|" + std::to_string(last);
    Run& run = runs[key];
    bool fresh = !run.frames.empty();
    for (size_t i = 0; fresh && i < run.frames.size(); ++i)
        fresh = engine::TextureCache::shared().textureForKey(run.names[i]) == run.frames[i]->getTexture();
    if (!fresh) {
        run.frames.clear();
        run.names = numberedNames(pattern, first, last);
        for (const std::string& name : run.names) {
            engine::Texture* tex = engine::TextureCache::shared().addImage(name);
            const engine::Size size = tex->getContentSize();
            run.frames.emplace_back(engine::SpriteFrame::create(tex, engine::Rect(0, 0, size.width, size.height)));
        }
    }
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(run.frames.size());
    for (const auto& f : run.frames) frames.push_back(f.get());
    return frames;
}

engine::FiniteTimeAction* playFrames(const char* pattern, int first, int last, float perFrame) {
    return engine::Animate::create(engine::Animation::create(numberedFrames(pattern, first, last), perFrame));
}

engine::Sprite* effectSprite(const char* pattern, int first) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, first);
    return engine::Sprite::create(buf);
}

}  // namespace boardfx
