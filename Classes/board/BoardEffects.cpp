// BoardEffects: flip-book effects built from numbered pictures.
#include "board/BoardEffects.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <utility>

#include "engine/render/TextureCache.h"

namespace boardfx {

namespace {

// One run of numbered pictures, loaded once. Blasts ask for the same runs many times a
// frame, so the frames (and the animations made of them, one per frame delay) are kept
// while the texture cache still holds the same pictures.
struct Run {
    const char* literal;  // the pattern as first asked for (callers pass string literals)
    std::string pattern;
    int first = 0, last = 0;
    std::vector<std::string> names;
    std::vector<engine::Ptr<engine::SpriteFrame>> frames;
    std::vector<std::pair<float, engine::Ptr<engine::Animation>>> animations;
};

Run& runFor(const char* pattern, int first, int last) {
    // Never destroyed: the frames must not outlive the engine at exit.
    static auto& runs = *new std::deque<Run>();  // stable references
    Run* run = nullptr;
    for (Run& r : runs) {  // the same literal: no string compare
        if (r.literal == pattern && r.first == first && r.last == last) {
            run = &r;
            break;
        }
    }
    for (size_t i = 0; !run && i < runs.size(); ++i)
        if (runs[i].first == first && runs[i].last == last && runs[i].pattern == pattern) run = &runs[i];
    if (!run) {
        runs.push_back(Run{pattern, pattern, first, last, numberedNames(pattern, first, last), {}, {}});
        run = &runs.back();
    }
    // The cache is emptied as a whole, so the first picture tells for the run.
    const bool fresh = !run->frames.empty() &&
                       engine::TextureCache::shared().textureForKey(run->names[0]) == run->frames[0]->getTexture();
    if (!fresh) {
        run->frames.clear();
        run->animations.clear();
        for (const std::string& name : run->names) {
            engine::Texture* tex = engine::TextureCache::shared().addImage(name);
            const engine::Size size = tex->getContentSize();
            run->frames.emplace_back(engine::SpriteFrame::create(tex, engine::Rect(0, 0, size.width, size.height)));
        }
    }
    return *run;
}

}  // namespace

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
    const Run& run = runFor(pattern, first, last);
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(run.frames.size());
    for (const auto& f : run.frames) frames.push_back(f.get());
    return frames;
}

engine::FiniteTimeAction* playFrames(const char* pattern, int first, int last, float perFrame) {
    Run& run = runFor(pattern, first, last);
    for (const auto& [delay, animation] : run.animations)
        if (delay == perFrame) return engine::Animate::create(animation.get());
    engine::Animation* animation = engine::Animation::create(numberedFrames(pattern, first, last), perFrame);
    // Line blasts use a delay per reach, so only a few delays ever come up.
    if (run.animations.size() < 16) run.animations.emplace_back(perFrame, animation);
    return engine::Animate::create(animation);
}

engine::Sprite* effectSprite(const char* pattern, int first) {
    const Run& run = runFor(pattern, first, first);
    return engine::Sprite::createWithSpriteFrame(run.frames[0].get());
}

}  // namespace boardfx
