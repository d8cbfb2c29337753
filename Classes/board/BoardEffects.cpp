// BoardEffects: flip-book effects built from numbered pictures.
#include "board/BoardEffects.h"

#include <cstdio>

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
    std::vector<engine::SpriteFrame*> frames;
    for (const std::string& name : numberedNames(pattern, first, last)) {
        engine::Texture* tex = engine::TextureCache::shared().addImage(name);
        const engine::Size size = tex->getContentSize();
        frames.push_back(engine::SpriteFrame::create(tex, engine::Rect(0, 0, size.width, size.height)));
    }
    return frames;
}

engine::FiniteTimeAction* playFrames(const char* pattern, int first, int last, float perFrame) {
    // One step per picture: show it, then hold it for perFrame seconds. The frames are
    // kept alive by the callbacks that show them.
    std::vector<engine::FiniteTimeAction*> steps;
    for (engine::SpriteFrame* frame : numberedFrames(pattern, first, last)) {
        engine::Ptr<engine::SpriteFrame> keep(frame);
        steps.push_back(engine::CallFuncN::create([keep](engine::Node* node) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setDisplayFrame(keep.get());
        }));
        steps.push_back(engine::DelayTime::create(perFrame));
    }
    return engine::Sequence::create(steps);
}

engine::Sprite* effectSprite(const char* pattern, int first) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, first);
    return engine::Sprite::create(buf);
}

}  // namespace boardfx
