// The coin animation player: the generated "Gold3" file plays its first movement
// frame by frame; bad files give one log line and an armature that shows nothing.
#include "game/store/StoreFixture.h"

#include "engine/armature/Armature.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace {

// Checks how an animation file becomes a moving picture on the stage. Text or a file goes into the
// shared data manager, which stores animations by name; an armature created with that name then
// plays one of its movements by index, and the tests step the runner to watch its texture change.
// Because the manager is shared, TearDown empties it before the base fixture is taken down, so a
// name registered in one test can't be found in the next.
class EngineArmature : public storetest::StoreFixture {
protected:
    void TearDown() override {
        engine::ArmatureDataManager::shared().removeAll();
        storetest::StoreFixture::TearDown();
    }
};

TEST_F(EngineArmature, TheGeneratedCoinAnimationIsReadAndPlayed) {
    ASSERT_TRUE(engine::ArmatureDataManager::shared().addArmatureFileInfo("EFF/eff5/Gold3.ExportJson"));
    const engine::ArmatureAnimation* data = engine::ArmatureDataManager::shared().animation("Gold3");
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->movements.empty());
    const engine::ArmatureMovement& first = data->movements[0];
    ASSERT_FALSE(first.framePaths.empty());
    EXPECT_EQ(first.framePaths[0].rfind("EFF/eff5/", 0), 0u) << "frames are found beside the file";
    for (const std::string& path : first.framePaths) EXPECT_TRUE(engine::Assets::shared().exists(path)) << path;

    engine::Armature* coins = engine::Armature::create("Gold3");
    scene->addChild(coins);
    ASSERT_TRUE(coins->playByIndex(0));
    engine::Texture* shown = coins->getTexture();
    const int frames = static_cast<int>(first.framePaths.size());
    // Steps run at 60 a second, so this lasts three animation frames plus one step: at a rate of
    // 24 it is 7.5, cut to 7, plus 1, or 8 steps.
    runner->step(static_cast<int>(60.0f / data->frameRate * 3) + 1);
    EXPECT_NE(coins->getTexture(), shown) << "the frames move on";
    // A movement that does not loop ends after its frames.
    runner->step(static_cast<int>(60.0f * frames / data->frameRate) + 2);
    EXPECT_EQ(coins->getNumberOfRunningActionsByTag(engine::Armature::kPlayTag), first.loop ? 1 : 0);
    // Indices start at 0, so the movement count is the first index out of range.
    EXPECT_FALSE(coins->playByIndex(static_cast<int>(data->movements.size())));
}

TEST_F(EngineArmature, BadFilesLogOneLineAndPlayNothing) {
    engine::ArmatureDataManager& m = engine::ArmatureDataManager::shared();
    struct Bad {
        const char* text;
        bool registers;
        const char* line;
    } cases[] = {
        {"{ not json", false, "not a JSON object"},
        {"[1, 2]", false, "not a JSON object"},
        {"{\"frameRate\": 24}", false, "has no name"},
        {"{\"name\": \"Empty\"}", true, "has no movements"},
        {"{\"name\": \"Escape\", \"movements\": [{\"name\": \"a\", \"frames\": [\"../x.png\", \"/etc/y.png\", 3]}]}",
         true, "has no frames"},
    };
    // An animation can register and still log a complaint. The last case is one: a path that
    // climbs out, an absolute path and a number leave it without a frame.
    for (const Bad& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(m.addArmatureFromText(c.text, "EFF/test/bad.ExportJson"), c.registers) << c.text;
        EXPECT_TRUE(log.contains(c.line)) << c.text;
    }
    engine::LogCapture log;
    EXPECT_FALSE(m.addArmatureFileInfo("EFF/none/Missing.ExportJson"));
    EXPECT_TRUE(log.contains("cannot read"));
    engine::Armature* none = engine::Armature::create("NotThere");
    EXPECT_FALSE(none->hasAnimation());
    EXPECT_FALSE(none->playByIndex(0));
    // "Escape" was registered by the loop above, so this armature has a known name but nothing to
    // play.
    engine::Armature* empty = engine::Armature::create("Escape");
    EXPECT_FALSE(empty->playByIndex(0));
}

}  // namespace
