// Read first: a frame animation shows each frame for its delay, loops, and
// can put the original picture back.
#include "EngineFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Cuts four frames from one strip texture and plays some of them on a sprite, stepping at 60 steps
// a second and asking after each stretch which frame is on show. Frame 0 is the sprite's own
// picture and stays out of the animations, so it can be told from them. The fixture holds its own
// references to the frames and gives them back before the engine is taken down.
class EngineAnimate : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Image img;
        img.width = 64;
        img.height = 16;
        img.pixels.assign(64 * 16 * 4, 255);
        Texture* tex = Texture::createWithImage(img, "strip");
        for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(tex, Rect(16.0f * i, 0, 16, 16)));
        // Stepping drains the autorelease pool, which would otherwise free frames that nothing
        // else holds.
        for (auto* f : frames) f->retain();
    }
    void TearDown() override {
        for (auto* f : frames) f->release();
        frames.clear();
        EngineTest::TearDown();
    }
    int shownIndex(Sprite* s) {
        for (size_t i = 0; i < frames.size(); ++i)
            if (s->isFrameDisplayed(frames[i])) return static_cast<int>(i);
        // Not one of the fixture's frames is on show.
        return -1;
    }
    std::vector<SpriteFrame*> frames;
};

TEST_F(EngineAnimate, EachFrameShowsForItsDelayAndLoops) {
    Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(s);
    Animation* anim = Animation::create({frames[1], frames[2], frames[3]}, 0.1f, 2);
    // Three frames of 0.1 s, played twice.
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.6f);
    s->runAction(Animate::create(anim));
    step(1);
    EXPECT_EQ(shownIndex(s), 1);
    step(5);
    EXPECT_EQ(shownIndex(s), 2) << "after 6 steps (0.1 s) the second frame shows";
    step(6);
    EXPECT_EQ(shownIndex(s), 3);
    step(6);
    EXPECT_EQ(shownIndex(s), 1) << "second loop";
    // These bring the total to 36 steps, the full 0.6 s.
    step(18);
    EXPECT_EQ(shownIndex(s), 3) << "ends on the last frame";
    EXPECT_EQ(s->getNumberOfRunningActions(), 0);
}

TEST_F(EngineAnimate, RestoresTheOriginalFrameWhenAsked) {
    Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(s);
    Animation* anim = Animation::create({frames[1], frames[2]}, 0.05f);
    anim->setRestoreOriginalFrame(true);
    s->runAction(Animate::create(anim));
    step(3);
    EXPECT_EQ(shownIndex(s), 2);
    // Each frame lasts 3 steps, so step 6 ends the animation and brings frame 0 back.
    step(3);
    EXPECT_EQ(shownIndex(s), 0);
}

TEST_F(EngineAnimate, FlipActionsMirrorASprite) {
    Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(s);
    s->runAction(Sequence::create(FlipX::create(true), DelayTime::create(0.05f), FlipY::create(true)));
    step(1);
    EXPECT_TRUE(s->isFlipX());
    EXPECT_FALSE(s->isFlipY());
    // The wait ends on step 3, so the second flip has happened by step 4.
    step(3);
    EXPECT_TRUE(s->isFlipY());
}

}  // namespace
