// Read first: the engine demo scene (see DemoScene.h). Its pictures are drawn
// here in code, so it runs before any art has been generated.
#include "DemoScene.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTo.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

namespace desktop {

using namespace engine;

namespace {

// A round fruit with a soft edge and a highlight.
Image fruitPicture(int size, Color3B c) {
    Image img;
    img.width = img.height = size;
    img.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    // The radius stops one pixel short of the border, so the soft edge is not cut off: size 64
    // gives r = 31 around the centre 32, 32.
    const float r = size / 2.0f - 1, cx = size / 2.0f, cy = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Coverage falls from 1 to 0 over one pixel around the rim. With r = 31 a pixel is
            // solid up to d = 30.5 and gone from d = 31.5; skipped pixels keep the transparent
            // zeros of assign.
            const float cover = std::fmax(0.0f, std::fmin(1.0f, r - d + 0.5f));
            if (cover <= 0) continue;
            const float hx = dx + r * 0.35f, hy = dy + r * 0.35f;
            // The highlight sits 0.35 r from the middle towards smaller x and y and fades out over
            // half the radius, 15.5 pixels for size 64.
            const float shine = std::fmax(0.0f, 1.0f - std::sqrt(hx * hx + hy * hy) / (r * 0.5f));
            const float shade = 0.75f + 0.25f * (1 - d / r);
            uint8_t* p = &img.pixels[(static_cast<size_t>(y) * size + x) * 4];
            // The highlight can lift a channel past 255, so it is clamped before the cast: a float
            // out of range has no defined uint8_t value.
            p[0] = static_cast<uint8_t>(std::fmin(255.0f, c.r * shade + 200 * shine));
            p[1] = static_cast<uint8_t>(std::fmin(255.0f, c.g * shade + 200 * shine));
            p[2] = static_cast<uint8_t>(std::fmin(255.0f, c.b * shade + 200 * shine));
            p[3] = static_cast<uint8_t>(255 * cover);
        }
    return img;
}

// A rounded button face.
Image buttonPicture(int w, int h, Color3B c) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    const float radius = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The nearest point on the middle line between the two end centres. Distance to it
            // gives straight sides and half-round ends: 300 x 24 has radius 12 and nx runs from 12
            // to 288. This needs w to be at least h.
            const float nx = std::fmin(std::fmax(px, radius), w - radius);
            const float d = std::sqrt((px - nx) * (px - nx) + (py - radius) * (py - radius));
            // The one-pixel fade lies inside the shape here. In the top row of a 24-high picture
            // the straight part has d = 11.5, so cover is 0.5 and alpha 127.
            const float cover = std::fmax(0.0f, std::fmin(1.0f, radius - d));
            // Brightness runs from about 1.1 in the first row to 0.8 in the last, so channels
            // above 231 need the clamp below.
            const float light = 1.1f - 0.3f * py / h;
            uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(std::fmin(255.0f, c.r * light));
            p[1] = static_cast<uint8_t>(std::fmin(255.0f, c.g * light));
            p[2] = static_cast<uint8_t>(std::fmin(255.0f, c.b * light));
            p[3] = static_cast<uint8_t>(255 * cover);
        }
    return img;
}

Texture* cachedPicture(const std::string& key, const std::function<Image()>& make) {
    // make runs only when the key is not cached. A picture drawn with other colours or sizes
    // therefore needs its own key, or the earlier texture comes back.
    if (Texture* t = TextureCache::shared().textureForKey(key)) return t;
    return TextureCache::shared().addImage(make(), key);
}

} // namespace

Scene* createDemoScene() {
    Scene* scene = Scene::create();
    const Size vs = Director::shared().getVisibleSize();
    const Vec2 vo = Director::shared().getVisibleOrigin();

    scene->addChild(LayerColor::create(Color4B(18, 40, 78, 255)));

    const Color3B colours[] = {{230, 60, 60}, {250, 170, 40}, {240, 220, 60}, {90, 200, 80}, {70, 150, 240}, {170, 90, 220}};
    // The 6 here and in the column width below must match the number of colours.
    for (int i = 0; i < 6; ++i) {
        const Color3B c = colours[i];
        // The key depends on the column alone, so both rows share one texture.
        Texture* t = cachedPicture("demo/fruit" + std::to_string(i) + ".png", [c] { return fruitPicture(64, c); });
        for (int row = 0; row < 2; ++row) {
            Sprite* fruit = Sprite::createWithTexture(t);
            // The half step centres each fruit in its column: at width 480 and origin 0 they stand
            // at 40, 120 and so on to 440.
            const float x = vo.x + vs.width * (i + 0.5f) / 6;
            const float y = vo.y + vs.height * (0.62f + 0.12f * row);
            fruit->setPosition(x, y);
            // The two moves cancel out, so the endless repeat does not drift. Each column takes
            // 0.1 s longer per move than the one before, which puts the columns out of step.
            fruit->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.6f + 0.1f * i, Vec2(0, -14)), MoveBy::create(0.6f + 0.1f * i, Vec2(0, 14)))));
            if (row == 1) fruit->runAction(RepeatForever::create(RotateBy::create(3.0f, 360)));
            scene->addChild(fruit);
        }
    }

    LabelTTF* title = LabelTTF::create("Frostfruit", "DejaVu Sans Bold", 56);
    title->setPosition(vo.x + vs.width / 2, vo.y + vs.height * 0.88f);
    title->setColor(Color3B(235, 245, 255));
    scene->addChild(title);
    LabelTTF* subtitle = LabelTTF::create("engine demo: sprites, labels, a progress bar and a button", "DejaVu Sans", 18,
                                          Size(vs.width * 0.8f, 0), TextAlign::Center);
    subtitle->setPosition(vo.x + vs.width / 2, vo.y + vs.height * 0.82f);
    subtitle->setColor(Color3B(180, 210, 240));
    scene->addChild(subtitle);

    Texture* track = cachedPicture("demo/track.png", [] { return buttonPicture(300, 24, Color3B(40, 60, 100)); });
    // Same size as the track, and placed at the same position below, so a full bar covers the
    // track exactly.
    Texture* fill = cachedPicture("demo/fill.png", [] { return buttonPicture(300, 24, Color3B(120, 220, 255)); });
    Sprite* trackSprite = Sprite::createWithTexture(track);
    trackSprite->setPosition(vo.x + vs.width / 2, vo.y + vs.height * 0.45f);
    scene->addChild(trackSprite);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(fill));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(trackSprite->getPosition());
    // Two seconds up to 100 and half a second back to 0, so each repeat starts from where the last
    // one ended.
    bar->runAction(RepeatForever::create(Sequence::create(ProgressTo::create(2.0f, 100), ProgressTo::create(0.5f, 0))));
    scene->addChild(bar);

    LabelTTF* counter = LabelTTF::create("Click the button", "DejaVu Sans", 24);
    counter->setPosition(vo.x + vs.width / 2, vo.y + vs.height * 0.36f);
    scene->addChild(counter);

    Texture* face = cachedPicture("demo/button.png", [] { return buttonPicture(220, 72, Color3B(60, 170, 90)); });
    Texture* pressed = cachedPicture("demo/button_down.png", [] { return buttonPicture(220, 72, Color3B(40, 120, 60)); });
    // The count is shared with the callback, which runs long after this function has returned; a
    // reference to a local int would dangle.
    auto clicks = std::make_shared<int>(0);
    MenuItemSprite* button = MenuItemSprite::create(
        Sprite::createWithTexture(face), Sprite::createWithTexture(pressed), nullptr, [counter, clicks](Ref* sender) {
            ++*clicks;
            counter->setString("Clicked " + std::to_string(*clicks) + (*clicks == 1 ? " time" : " times"));
            // A click during the previous bounce would otherwise leave two sequences driving the
            // scale at once. Stopping alone could leave the label partly enlarged, so the scale is
            // reset before the new bounce starts. This also ends any other action put on the
            // label.
            counter->stopAllActions();
            counter->setScale(1.0f);
            counter->runAction(Sequence::create(ScaleTo::create(0.08f, 1.3f), ScaleTo::create(0.12f, 1.0f)));
            log("demo button clicked (%d)", *clicks);
        });
    LabelTTF* caption = LabelTTF::create("Press me", "DejaVu Sans Bold", 26);
    // Half of the 220 x 72 face, so these numbers must change along with the picture size.
    caption->setPosition(110, 36);
    button->addChild(caption, 1);
    Menu* menu = Menu::create(button);
    menu->setPosition(vo.x + vs.width / 2, vo.y + vs.height * 0.24f);
    scene->addChild(menu);
    return scene;
}

bool DemoApp::applicationDidFinishLaunching() {
    Director& d = Director::shared();
    const Size frame = d.getFrameSize();
    // Has to come before createDemoScene, which reads the visible size and origin once and works
    // out its positions from them.
    d.setDesignResolutionSize(480, 800, Director::portraitPolicyFor(frame, Size(480, 800)));
    d.runWithScene(createDemoScene());
    return true;
}

// The desktop host calls this when the window loses focus. Its loop goes on polling events, and it
// feeds no replay input until startAnimation is called on return.
void DemoApp::applicationDidEnterBackground() { Director::shared().stopAnimation(); }

void DemoApp::applicationWillEnterForeground() { Director::shared().startAnimation(); }

} // namespace desktop
