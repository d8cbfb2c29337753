// Read first: the cost of one headless frame of a busy screen: 500 sprites,
// each running a three-step sequence over and over (a move, a scale and a
// callback), drawn through the null renderer. Target: at most 50 us a frame.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "platform/headless/HeadlessRunner.h"

using namespace engine;

static void BM_EngineFrame500Sprites(benchmark::State& state) {
    HeadlessRunner runner;
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    Image img;
    img.width = img.height = 8;
    img.pixels.assign(8 * 8 * 4, 200);
    Texture* tex = Texture::createWithImage(img, "bench");
    long callbacks = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(static_cast<float>(i % 25) * 19, static_cast<float>(i / 25) * 40);
        scene->addChild(s);
        float d = 0.1f + 0.05f * static_cast<float>(i % 4);
        s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(d, Vec2(0, (i % 2) ? 3.0f : -3.0f)),
                                                            ScaleTo::create(d, (i % 3) ? 1.1f : 0.9f),
                                                            CallFuncN::create([&callbacks](Node*) { ++callbacks; }))));
    }
    runner.step(2);  // past the first-step set-up
    for (auto _ : state) runner.step();
    state.counters["callbacks"] = static_cast<double>(callbacks);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineFrame500Sprites)->Arg(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
