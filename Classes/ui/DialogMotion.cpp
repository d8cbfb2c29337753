// DialogMotion: the shared entry, landing and closing moves of the level's dialogs.
//
// Read first: only actions are started here; the dialog owns every node it passes in.
#include "ui/DialogMotion.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"

using engine::Vec2;

namespace DialogMotion {

engine::LayerColor* makeDim(uint8_t opacity) {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    return engine::LayerColor::create(engine::Color4B(0, 0, 0, opacity), visible.width, visible.height);
}

void darkenDim(engine::LayerColor* dim, uint8_t opacity, float wait) {
    if (!dim) return;
    // The zero-length fade clears the dim as the sequence's first step, so the later fade rises
    // from 0 whatever opacity the layer was made with.
    std::vector<engine::FiniteTimeAction*> steps{engine::FadeOut::create(0)};
    if (wait > 0) steps.push_back(engine::DelayTime::create(wait));
    steps.push_back(engine::FadeTo::create(0.5f, opacity));
    dim->runAction(engine::Sequence::create(steps));
}

void slideIn(engine::Node* dialog) {
    // The target is absolute, so the caller must place the dialog at its starting point first.
    if (dialog) dialog->runAction(engine::MoveTo::create(kSlideIn, Vec2(0, 0)));
}

void shakePanel(engine::Node* panel, float delay) {
    if (!panel) return;
    // The three relative moves add up to zero (-20 + 30 - 10), so the panel ends where it stood,
    // 0.15 s after the delay.
    panel->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::MoveBy::create(0.05f, Vec2(0, -20)),
        engine::MoveBy::create(0.05f, Vec2(0, 30)), engine::MoveBy::create(0.05f, Vec2(0, -10))));
}

// The dim and the panel may be null and are then skipped, but the dialog must exist because it
// carries the sequence that ends in the callback.
void close(engine::Node* dialog, engine::Node* panel, engine::LayerColor* dim, std::function<void()> then) {
    if (dim) dim->runAction(engine::FadeTo::create(0.2f, 0));
    // The dip lasts 0.2 s, just inside the 0.22 s wait, and leaves the panel 20 units lower.
    if (panel)
        panel->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, -40)),
                                                  engine::MoveBy::create(0.1f, Vec2(0, 20))));
    const float H = engine::Director::shared().getVisibleSize().height;
    // The callback comes last, about 0.52 s after the call (0.22 + 0.3), once the dialog has
    // reached its place above.
    dialog->runAction(engine::Sequence::create(engine::DelayTime::create(kCloseWait),
                                               engine::MoveTo::create(kSlideOut, Vec2(0, H)),
                                               engine::CallFunc::create(std::move(then))));
}

}  // namespace DialogMotion
