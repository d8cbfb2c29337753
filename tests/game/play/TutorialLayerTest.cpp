// The tutorial overlay: how a step of the script is drawn, and stepping through it.
#include <gtest/gtest.h>

#include "board/GameLayer.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/meta/MetaFixture.h"
#include "play/GameScene.h"
#include "play/TargetFruit.h"
#include "play/TutorialLayer.h"
#include "support/Pictures.h"

using engine::Vec2;
using metatest::MetaTest;

// The tutorial shown over a level, from the map fixture that opens one.
class PlayTutorialInLevel : public MetaTest {};

namespace {

// Builds one step element of the tutorial script. The defaults give a step with everything shown
// and a finger moving from cell (2,1) to (2,2). Two tests patch the returned text by searching for
// "Hello there" and for the panel's opening tag, so changing either literal here breaks them.
std::string step(const std::string& grid, const std::string& box, bool showGrid = true, bool frame = true,
                 bool finger = true,
                 const std::string& fingerAttrs = R"(posX="2" posY="1" targetPosX="2" targetPosY="2")",
                 bool panel = true) {
    // The index is "1" and the frame stands on cell (1,1) in whatever this returns, so a test with
    // several steps relies on the order in which they are joined, not on the index.
    return std::string("<step index=\"1\"><grid isShow=\"") + (showGrid ? "true" : "false") + "\">" + grid +
           "</grid><box>" + box + "</box><frame posX=\"1\" posY=\"1\">" + (frame ? "true" : "false") +
           "</frame><finger " + fingerAttrs + ">" + (finger ? "true" : "false") + "</finger><panel isShow=\"" +
           (panel ? "true" : "false") + "\"><txt>Hello there</txt><pic/></panel></step>";
}

// Base for the tests that feed the overlay a made-up script: play() loads the steps and starts the
// overlay, at() and frame() then let a test compare what was drawn with the pictures it expects.
class PlayTutorialLayer : public MetaTest {
protected:
    // An overlay on the running scene playing the given steps as level 1.
    TutorialLayer* play(const std::vector<std::string>& steps) {
        // The id must match the number given to startTutorial() below, and the text must be loaded
        // before that call, since the steps reach the overlay through the shared TutorialData and
        // not as an argument.
        std::string xml = "<tutorials><level id=\"1\">";
        for (const std::string& s : steps) xml += s;
        xml += "</level></tutorials>";
        TutorialData::shareTutorialData()->loadTutorialText(xml.data(), xml.size());
        engine::Scene* scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        overlay = TutorialLayer::create();
        keep = overlay;  // held, so that the test can look at it after it removed itself
        scene->addChild(overlay, TutorialLayer::kSceneZ);
        overlay->startTutorial(1);
        // One frame is run before the test looks, so a moving finger has already left its starting
        // point by a little when play() returns.
        runner->step();
        return overlay;
    }
    // The grid's children drawn at z (1 boxes, 2 pieces), with their frame names.
    std::vector<std::pair<engine::Vec2, engine::SpriteFrame*>> at(int z) const {
        // Only the drawing order tells boxes and pieces apart here. The static_cast holds as long
        // as the grid's children at the z asked for are sprites; z 100, for instance, belongs to
        // the frame.
        std::vector<std::pair<engine::Vec2, engine::SpriteFrame*>> out;
        for (engine::Node* c : overlay->getGrid()->getChildren())
            if (c->getZOrder() == z)
                out.emplace_back(c->getPosition(), static_cast<engine::Sprite*>(c)->getDisplayFrame());
        return out;
    }
    // Frames are compared by pointer, which works because a picture's name leads to the one frame
    // object held in the shared cache.
    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
    }
    // The overlay is released before the base fixture tears down. Left to the member's destructor,
    // it would outlive that teardown, as members go only when the fixture object itself is
    // destroyed.
    void TearDown() override {
        keep = nullptr;
        MetaTest::TearDown();
    }
    // Plain pointer for convenience. After the overlay removes itself from the scene it stays
    // valid only through keep, so the two are set together.
    TutorialLayer* overlay = nullptr;
    engine::Ptr<TutorialLayer> keep;
};

}  // namespace

TEST(PlayTutorialSplit, TokensUpToEachCommaAndTheRest) {
    // A comma in the middle yields an empty token, which later keeps a cell free, but a trailing
    // comma adds none and an empty text gives no tokens at all.
    EXPECT_EQ(TutorialLayer::split("a,b,c", ","), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(TutorialLayer::split("a,b,", ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TutorialLayer::split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(TutorialLayer::split("", ","), (std::vector<std::string>{}));
    // Cells count from 1, five to a row, 56 apart, rows going upwards from the bottom: cell 5 is
    // at x = 40 + 4 * 56 = 264, and cell 6 is back at x = 40 with y = 40 + 56 = 96.
    EXPECT_EQ(TutorialLayer::cellCentre(1), Vec2(40, 40));
    EXPECT_EQ(TutorialLayer::cellCentre(5), Vec2(264, 40));
    EXPECT_EQ(TutorialLayer::cellCentre(6), Vec2(40, 96));
}

// With a single step there is nothing to go on to, so the first tap takes the overlay out of its
// parent and plays the click once.
TEST_F(PlayTutorialLayer, AOneStepTutorialGoesAtTheFirstTap) {
    play({step("f1", "")});
    EXPECT_EQ(overlay->getStepCount(), 1);
    EXPECT_NE(overlay->getParent(), nullptr);
    runner->tap(Vec2(240, 100));
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_EQ(runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/btn_click.mp3"), 1);
}

TEST_F(PlayTutorialLayer, EachTapDrawsTheNextStepAndSwallowsTheTouch) {
    // The second step hides its grid, so a grid left over from the first would show up both in
    // getGrid() and in the backdrop's child count.
    play({step("f1", ""), step("f2", "", false)});
    engine::Sprite* firstGrid = overlay->getGrid();
    ASSERT_NE(firstGrid, nullptr);
    runner->tap(Vec2(240, 100));
    EXPECT_EQ(overlay->getStepIndex(), 1);
    EXPECT_EQ(overlay->getGrid(), nullptr);
    EXPECT_EQ(overlay->getBackdrop()->getChildrenCount(), 1) << "only the second step's panel";
    runner->tap(Vec2(240, 100));
    EXPECT_EQ(overlay->getParent(), nullptr);
}

TEST_F(PlayTutorialLayer, AStepWithoutTheGridDrawsNoBoardFrameFingerOrPiecesButItsPanel) {
    // Pieces, boxes, frame and finger are all asked for here; the hidden grid alone must suppress
    // them.
    play({step("f1,f2,f3", "CHV", false, true, true)});
    EXPECT_EQ(overlay->getGrid(), nullptr);
    EXPECT_EQ(overlay->getFinger(), nullptr);
    ASSERT_NE(overlay->getPanel(), nullptr);
    EXPECT_EQ(overlay->getBackdrop()->getChildrenCount(), 1);
    // The text is looked up as the panel's last child, so adding another child after it in the
    // overlay makes this cast fail.
    auto* text = dynamic_cast<engine::LabelBMFont*>(overlay->getPanel()->getChildren().back());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello there");
    EXPECT_FLOAT_EQ(text->getScale(), 0.7f);
    EXPECT_EQ(text->getColor().r, 173);
    EXPECT_EQ(text->getColor().g, 80);
    EXPECT_EQ(text->getColor().b, 58);
}

namespace {

// Whether a point of the screen lies under one of the backdrop's dark parts.
bool dimmedAt(TutorialLayer* overlay, Vec2 p) {
    // Dimming comes in two forms: the backdrop's own opacity, which darkens the whole screen, or a
    // clear backdrop with dark bands as children. Both must be checked to know whether a point is
    // dark.
    engine::LayerColor* backdrop = overlay->getBackdrop();
    if (backdrop->getOpacity() > 0) return true;
    for (engine::Node* c : backdrop->getChildren()) {
        // The backdrop also holds children that are not bands, such as the panel sprite; the cast
        // skips them.
        auto* band = dynamic_cast<engine::LayerColor*>(c);
        if (band && band->getOpacity() > 0 && band->getBoundingBox().containsPoint(p)) return true;
    }
    return false;
}

}  // namespace

TEST_F(PlayTutorialLayer, TheTextPanelStandsBelowTheWholeBoardOnEveryScreenShape) {
    for (auto [w, h] : {std::pair{480, 800}, std::pair{360, 780}, std::pair{768, 1024}, std::pair{480, 640}}) {
        start(w, h);
        play({step("f1,f2,f3,f4,f5,f1,f2,f3,f4,f5,f1,f2,f3,f4,f5,f1,f2,f3,f4,f5,f1,f2,f3,f4,f5", "")});
        // The 25 tokens fill five rows of five, so the grid's box is measured with a full
        // demonstration board.
        const engine::Rect grid = overlay->getGrid()->getBoundingBox();
        const engine::Rect panel = overlay->getPanel()->getBoundingBox();
        EXPECT_LE(panel.maxY(), grid.minY()) << w << "x" << h << ": the panel covers the board's bottom row";
        EXPECT_GE(panel.minY(), 0) << w << "x" << h << ": the panel stays on the screen";
    }
}

TEST_F(PlayTutorialLayer, ALongTextFitsInsideItsPanel) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Four in a row leave a line blast where your fruit landed. ";
    std::string xml = step("f1", "");
    // 11 is the length of "Hello there". The replacement runs to 12 * 58 = 696 characters, far
    // more than fits at the usual scale of 0.7.
    xml.replace(xml.find("Hello there"), 11, text);
    play({xml});
    engine::Sprite* panel = overlay->getPanel();
    auto* label = dynamic_cast<engine::LabelBMFont*>(panel->getChildren().back());
    ASSERT_NE(label, nullptr);
    // The label is a child of the panel, so its box is in the panel's own coordinates and is held
    // against 0 and the content size.
    const engine::Rect box = label->getBoundingBox();
    EXPECT_GE(box.minY(), 0);
    EXPECT_LE(box.maxY(), panel->getContentSize().height);
    EXPECT_GE(box.minX(), 0);
    EXPECT_LE(box.maxX(), panel->getContentSize().width);
    EXPECT_LT(label->getScale(), 0.7f) << "so long a text is drawn smaller";
}

TEST_F(PlayTutorialLayer, AStepThatSpeaksOfTheTargetsLeavesTheirAreaUndimmed) {
    std::string lit = step("", "", false, false, false);
    // 21 is the length of the opening tag being replaced. The light attribute goes on the second
    // step only, so the first serves as the contrast.
    lit.replace(lit.find("<panel isShow=\"true\">"), 21, "<panel isShow=\"true\" light=\"targets\">");
    std::string xml = "<tutorials><level id=\"1\">" + step("f1", "") + lit + "</level></tutorials>";
    TutorialData::shareTutorialData()->loadTutorialText(xml.data(), xml.size());
    ASSERT_TRUE(TutorialData::shareTutorialData()->getTutorialData(1).at(1).lightTargets);
    EXPECT_FALSE(TutorialData::shareTutorialData()->getTutorialData(1).at(0).lightTargets);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    overlay = TutorialLayer::create();
    keep = overlay;
    // play() leaves no room for this call, hence the setup by hand: the area is given before
    // startTutorial(). It spans x 100 to 300 and y 700 to 760.
    overlay->setTargetArea(engine::Rect(100, 700, 200, 60));
    scene->addChild(overlay, TutorialLayer::kSceneZ);
    overlay->startTutorial(1);
    runner->step();
    EXPECT_TRUE(dimmedAt(overlay, Vec2(150, 730))) << "the first step dims everything";
    runner->tap(Vec2(240, 100));
    EXPECT_FALSE(dimmedAt(overlay, Vec2(150, 730))) << "the targets are lit";
    // Just inside the far corner (300, 760), so the gap must reach the area's full width and
    // height.
    EXPECT_FALSE(dimmedAt(overlay, Vec2(299, 759)));
    // One point each to the left, right, below and above the lit area, then one far down the
    // screen, so that a missing band on any side is noticed.
    for (Vec2 p : {Vec2(50, 730), Vec2(350, 730), Vec2(150, 650), Vec2(150, 780), Vec2(240, 300)})
        EXPECT_TRUE(dimmedAt(overlay, p)) << p.x << "," << p.y << " stays dark";
}

TEST_F(PlayTutorialLayer, BoxLettersSkipTheirSeparatorsAndFillTheBottomRow) {
    play({step("", "C,H;V")});
    // The comma and the semicolon neither draw a box nor use up a cell: C, H and V land on cells
    // 1, 2 and 3, at x = 40, 96 and 152.
    const auto boxes = at(1);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].first, Vec2(40, 40));
    EXPECT_EQ(boxes[1].first, Vec2(96, 40));
    EXPECT_EQ(boxes[2].first, Vec2(152, 40));
    EXPECT_EQ(boxes[0].second, frame("game_box_color.png"));
    EXPECT_EQ(boxes[1].second, frame("game_box_h.png"));
    EXPECT_EQ(boxes[2].second, frame("game_box_v.png"));
}

TEST_F(PlayTutorialLayer, TheSixthTokenStartsTheSecondRowAndUnknownOrEmptyTokensLeaveCellsEmpty) {
    play({step("f1,zz,,ff2,if3,e2", "")});
    // Six tokens give four pieces: "zz" and the empty token use up cells 2 and 3 without drawing.
    // So ff2 stands on cell 4 at x = 40 + 3 * 56 = 208, and e2, the sixth, opens the second row at
    // y = 96.
    const auto pieces = at(2);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].first, Vec2(40, 40));
    EXPECT_EQ(pieces[0].second, frame("fruit_1.png"));
    EXPECT_EQ(pieces[1].first, Vec2(208, 40));
    EXPECT_EQ(pieces[1].second, frame("fruit_frost_2.png"));
    EXPECT_EQ(pieces[2].second, frame("fruit_rot_3.png"));
    EXPECT_EQ(pieces[3].first, Vec2(40, 96));
    EXPECT_EQ(pieces[3].second, frame("game_butterfly_2.png"));
}

TEST_F(PlayTutorialLayer, ANumberedFruitCarriesItsCountInABox) {
    play({step("+3x5", "")});
    const auto pieces = at(2);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].second, frame("fruit_5.png"));
    // Starts from the last child so that the pointer is not null; the loop then settles on the
    // piece by its z.
    engine::Node* fruit = overlay->getGrid()->getChildren().back();
    for (engine::Node* c : overlay->getGrid()->getChildren())
        if (c->getZOrder() == 2) fruit = c;
    ASSERT_EQ(fruit->getChildrenCount(), 1);
    engine::Node* box = fruit->getChildren()[0];
    auto* label = dynamic_cast<engine::LabelAtlas*>(box->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    // In "+3x5" the 3 is the count and the 5 the fruit; the label puts a colon before the count.
    EXPECT_EQ(label->getString(), ":3");
    EXPECT_FLOAT_EQ(label->getScale(), 0.4f);
}

TEST_F(PlayTutorialLayer, TheFingerMovesToItsTargetAndBackUnlessTheyAreTheSame) {
    play({step("", "", true, true, true, R"(posX="2" posY="1" targetPosX="2" targetPosY="2")"),
          step("", "", true, true, true, R"(posX="2" posY="1" targetPosX="2" targetPosY="1")"),
          step("", "", true, true, true, R"(posX="2" posY="1" targetPosX="2" targetPosY="1" flip="true")")});
    engine::Sprite* finger = overlay->getFinger();
    ASSERT_NE(finger, nullptr);
    // Cell (2,1) has its centre at (96, 40), and an unflipped finger stands 28 right of and 28
    // below it, at (124, 12). Its target (2,2) is one row up, so y ends at 96 - 28 = 68.
    EXPECT_FLOAT_EQ(finger->getPositionX(), 96 + 28);
    EXPECT_NEAR(finger->getPositionY(), 40 - 28, 1.5f);  // one frame into its move up
    EXPECT_FLOAT_EQ(finger->getScale(), 0.5f);
    EXPECT_EQ(finger->getNumberOfRunningActions(), 1);
    runner->step(42);  // 0.7 s: at the target
    EXPECT_NEAR(finger->getPositionY(), 96 - 28, 1.5f);

    runner->tap(Vec2(240, 100));
    // Fetched again after the tap, since the earlier pointer belongs to the step just left.
    finger = overlay->getFinger();
    ASSERT_NE(finger, nullptr);
    // Start and target are the same cell, so no action runs, and the position after 42 more frames
    // must be exact.
    EXPECT_EQ(finger->getNumberOfRunningActions(), 0);
    runner->step(42);
    EXPECT_EQ(finger->getPosition(), Vec2(96 + 28, 40 - 28));

    runner->tap(Vec2(240, 100));
    finger = overlay->getFinger();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->isFlipX());
    // A flipped finger has another offset, 22 to the left and none in height, which puts it at
    // (74, 40).
    EXPECT_EQ(finger->getPosition(), Vec2(96 - 22, 40));
    // The frame stands on its cell.
    bool frameDrawn = false;
    for (engine::Node* c : overlay->getGrid()->getChildren())
        frameDrawn |= c->getZOrder() == 100 && c->getPosition() == Vec2(40, 40);
    EXPECT_TRUE(frameDrawn);
}

namespace {
TutorialLayer* overlayOf(GameScene* scene) {
    // Looks at the scene's direct children only and gives null when no tutorial is open. The scene
    // keeps ownership of what is returned.
    for (engine::Node* c : scene->getChildren())
        if (auto* t = dynamic_cast<TutorialLayer*>(c)) return t;
    return nullptr;
}
}  // namespace

TEST_F(PlayTutorialInLevel, ALevelTheScriptNamesOpensItsTutorialTwoSecondsAfterTheOpeningBannerEveryTime) {
    // Level 5 is the control without a script entry. Level 1 comes twice to show that having seen
    // the tutorial once does not suppress it.
    for (int level : {1, 5, 1}) {
        start();
        TutorialData::shareTutorialData()->loadTutorialData();
        ASSERT_TRUE(TutorialData::shareTutorialData()->isTutorial(1));
        ASSERT_FALSE(TutorialData::shareTutorialData()->isTutorial(5));
        UserData::currentLevel = level;
        engine::Director::shared().runWithScene(GameScene::scene());
        runner->step();
        GameScene* scene = GameScene::runningGameScene();
        ASSERT_NE(scene, nullptr);
        runner->step(100);  // 1.67 s
        EXPECT_EQ(overlayOf(scene), nullptr) << level;
        // That makes 141 frames in all, about 2.35 s, safely past the two seconds.
        runner->step(40);
        TutorialLayer* overlay = overlayOf(scene);
        EXPECT_EQ(overlay != nullptr, level == 1) << level;
        if (!overlay) continue;
        EXPECT_EQ(overlay->getZOrder(), TutorialLayer::kSceneZ);
        EXPECT_EQ(overlay->getStepCount(),
                  static_cast<int>(TutorialData::shareTutorialData()->getTutorialData(1).size()));
        EXPECT_NE(overlay->getGrid(), nullptr) << "level 1 opens with its demonstration board";
    }
}

TEST_F(PlayTutorialInLevel, LevelOnesSecondTutorialStepLightsTheTargetPanel) {
    TutorialData::shareTutorialData()->loadTutorialData();
    UserData::currentLevel = 1;
    engine::Director::shared().runWithScene(GameScene::scene());
    runner->step();
    GameScene* scene = GameScene::runningGameScene();
    ASSERT_NE(scene, nullptr);
    runner->step(140);
    TutorialLayer* overlay = overlayOf(scene);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getBackdrop()->getOpacity(), 150) << "the first step dims the whole level";
    runner->tap(Vec2(240, 100));
    ASSERT_EQ(overlay->getStepIndex(), 1);
    ASSERT_FALSE(scene->getTargetList().empty());
    const Vec2 icon = scene->getTargetList().front()->convertToWorldSpaceAR(Vec2(0, 0));
    EXPECT_TRUE(scene->snapshot().targetArea.containsPoint(icon));
    // The backdrop's own opacity must drop to 0 here, because it would lie over the icon whatever
    // the bands leave open.
    EXPECT_EQ(overlay->getBackdrop()->getOpacity(), 0);
    for (engine::Node* c : overlay->getBackdrop()->getChildren())
        if (auto* band = dynamic_cast<engine::LayerColor*>(c))
            EXPECT_FALSE(band->getBoundingBox().containsPoint(icon)) << "a dark band lies over the target icon";
}

TEST_F(PlayTutorialInLevel, TheTutorialDarkensTheLevelOutsideWhatItShows) {
    start(480, 800, true);
    TutorialData::shareTutorialData()->loadTutorialData();
    UserData::currentLevel = 1;
    engine::Director::shared().runWithScene(GameScene::scene());
    runner->step();
    GameScene* scene = GameScene::runningGameScene();
    ASSERT_NE(scene, nullptr);
    runner->step(140);
    ASSERT_NE(overlayOf(scene), nullptr);
    engine::Director::shared().drawScene();
    const engine::Image shown = testpictures::takePicture(*runner, "tutorial-step-1");
    // A board cell at the left edge, outside the demonstration board: the dark backdrop lies over it.
    const Vec2 cell = scene->getGameLayer()->convertToWorldSpace(scene->getGameLayer()->positionOfItem(0, 4));
    const testpictures::Rgb under = testpictures::pixelAt(shown, cell + Vec2(0, 20));
    // The sum covers three channels, so the limit means an average below 140 each.
    EXPECT_LT(under.sum(), 3 * 140) << "the level shows through undimmed: " << under.r << "," << under.g << ","
                                    << under.b;
    runner->tap(Vec2(240, 100));
    // Drawn again after the tap, so that the second picture shows the second step.
    engine::Director::shared().drawScene();
    const engine::Image second = testpictures::takePicture(*runner, "tutorial-step-2-targets-lit");
    const Vec2 icon = scene->getTargetList().front()->convertToWorldSpaceAR(Vec2(0, 0));
    const testpictures::Rgb lit = testpictures::pixelAt(second, icon + Vec2(0, -20));
    const testpictures::Rgb dark = testpictures::pixelAt(second, cell + Vec2(0, 20));
    // Both samples come from the same picture, and 60 over three channels asks for a lead of more
    // than 20 a channel on average.
    EXPECT_GT(lit.sum(), dark.sum() + 60) << "the target panel is lit, the board dark";
}
