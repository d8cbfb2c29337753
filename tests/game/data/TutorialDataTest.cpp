// Read first: how the tutorial script is read: the schema's defaults, cell
// positions, repeated levels and broken files.
#include <gtest/gtest.h>

#include <cstring>

#include "DataFixture.h"
#include "engine/core/Log.h"

namespace {

// One step that uses each element the reader knows, plus an unknown one that must not make the
// load fail. Three tests share it: one parses it directly, one loads it whole as a file and one
// loads only its first half, so a change here moves the expectations of all three.
const char* kFullStep = R"(<?xml version="1.0" encoding="utf-8"?>
<tutorials>
  <level id="3">
    <step index="1">
      <frame posX="3" posY="2">true</frame>
      <finger posX="2" posY="1" targetPosX="2" targetPosY="2" url="UI/GameUI/fruit_hint.png" flip="true">1</finger>
      <grid isShow="true">f1,f2,N,+3,4,f3</grid>
      <box>SSC;HV,G</box>
      <panel isShow="true">
        <txt>Swap two fruits &amp; line up three!</txt>
        <pic url="UI/TutorialLayer/pic.png" posX="40.5" posY="-12.25"/>
      </panel>
      <unknown>ignored</unknown>
    </step>
  </level>
</tutorials>)";

}  // namespace

// Frame and finger positions are cells and come out as points 56 apart: column 2 gives 96 and
// column 3 gives 152, row 1 gives 40 and row 2 gives 96. In numbers, 56 * 3 - 16 = 152. The panel
// picture's position is no cell and is taken over as written, fractions included.
TEST_F(DataTest, AFullStepIsReadFieldByField) {
    TutorialData* td = TutorialData::shareTutorialData();
    ASSERT_TRUE(td->loadTutorialText(kFullStep, std::strlen(kFullStep)));
    ASSERT_TRUE(td->isTutorial(3));
    auto steps = td->getTutorialData(3);
    // An ASSERT, not an EXPECT: the test has to stop here when the step is absent, because
    // steps[0] on an empty vector is undefined behaviour.
    ASSERT_EQ(steps.size(), 1u);
    const _TD& s = steps[0];
    EXPECT_EQ(s.index, 1);
    EXPECT_TRUE(s.showGrid);
    EXPECT_TRUE(s.showPanel);
    EXPECT_TRUE(s.showFrame);
    EXPECT_TRUE(s.showFinger);
    EXPECT_TRUE(s.flip);
    EXPECT_EQ(s.framePos, engine::Vec2(152, 96));
    EXPECT_EQ(s.fingerPos, engine::Vec2(96, 40));
    EXPECT_EQ(s.fingerTargetPos, engine::Vec2(96, 96));
    EXPECT_EQ(s.fingerPic, "UI/GameUI/fruit_hint.png");
    EXPECT_EQ(s.panelText, "Swap two fruits & line up three!");
    EXPECT_EQ(s.panelPic, "UI/TutorialLayer/pic.png");
    // Both numbers are exact in binary floating point, so comparing for equality is sound here. A
    // value such as 0.1 would depend on how the text is converted.
    EXPECT_EQ(s.panelPicPos, engine::Vec2(40.5f, -12.25f));
    EXPECT_EQ(s.gridText, "f1,f2,N,+3,4,f3");
    EXPECT_EQ(s.boxText, "SSC;HV,G");
    EXPECT_FALSE(td->isTutorial(4));
    EXPECT_TRUE(td->getTutorialData(4).empty());
}

// Only "false" and "0" hide the element; other text, even "maybe", shows it. The same text goes
// into frame and finger, so one row checks that both follow the same rule.
TEST_F(DataTest, TheFrameAndFingerTextsSayWhetherTheyShow) {
    struct Case {
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {"", true},  // no text: shown
        {"true", true}, {"false", false}, {"0", false}, {"1", true}, {"2", true}, {"maybe", true},
    };
    for (const auto& c : cases) {
        std::string xml = std::string("<t><level id=\"1\"><step index=\"1\"><frame posX=\"1\" posY=\"1\">") + c.text +
                          "</frame><finger posX=\"1\" posY=\"1\">" + c.text + "</finger></step></level></t>";
        // Each row loads its own XML as level 1, so the instance is dropped first and no steps
        // from the row before can answer for this one.
        TutorialData::destroyInstance();
        TutorialData* td = TutorialData::shareTutorialData();
        ASSERT_TRUE(td->loadTutorialText(xml.data(), xml.size()));
        auto steps = td->getTutorialData(1);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].showFrame, c.shown) << "\"" << c.text << "\"";
        EXPECT_EQ(steps[0].showFinger, c.shown) << "\"" << c.text << "\"";
    }
}

// The first step has its elements but no attributes or text, the second has no elements. An empty
// frame or finger still counts as shown, while grid and panel need isShow and stay hidden without
// it.
TEST_F(DataTest, MissingElementsAndAttributesReadAsFalseZeroOrEmpty) {
    const char* xml = R"(<root>
      <level id="7">
        <step><frame/><finger/><grid/><panel/></step>
        <step index="4"/>
      </level>
    </root>)";
    TutorialData* td = TutorialData::shareTutorialData();
    ASSERT_TRUE(td->loadTutorialText(xml, std::strlen(xml)));
    auto steps = td->getTutorialData(7);
    ASSERT_EQ(steps.size(), 2u);
    const _TD& a = steps[0];
    EXPECT_EQ(a.index, 0);
    EXPECT_TRUE(a.showFrame);  // present without text
    EXPECT_TRUE(a.showFinger);
    EXPECT_FALSE(a.flip);
    EXPECT_FALSE(a.showGrid);
    EXPECT_FALSE(a.showPanel);
    // The empty frame still goes through the cell conversion, as cell 0,0. The step without a
    // frame further down keeps a plain zero vector instead.
    EXPECT_EQ(a.framePos, TutorialData::cellPoint(0, 0));  // absent integers are 0
    EXPECT_EQ(a.fingerPic, "");
    EXPECT_EQ(a.panelText, "");
    EXPECT_EQ(a.panelPic, "");
    EXPECT_EQ(a.panelPicPos, engine::Vec2(0, 0));
    const _TD& b = steps[1];  // no elements at all
    EXPECT_EQ(b.index, 4);
    EXPECT_FALSE(b.showFrame);
    EXPECT_FALSE(b.showFinger);
    EXPECT_EQ(b.framePos, engine::Vec2(0, 0));
    EXPECT_EQ(b.gridText, "");
    EXPECT_EQ(b.boxText, "");
}

// Replacing means the old steps go as a whole: level 2 first has steps 1 and 2, and after its
// second entry only step 7 is left, not three steps.
TEST_F(DataTest, ALaterLevelWithTheSameIdReplacesTheEarlierOne) {
    const char* xml = R"(<root>
      <level id="2"><step index="1"/><step index="2"/></level>
      <level id="5"><step index="9"/><step index="3"/><step index="20"/></level>
      <level id="2"><step index="7"/></level>
      <level id="6"></level>
    </root>)";
    TutorialData* td = TutorialData::shareTutorialData();
    ASSERT_TRUE(td->loadTutorialText(xml, std::strlen(xml)));
    auto two = td->getTutorialData(2);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].index, 7);
    auto five = td->getTutorialData(5);  // file order, whatever the indexes
    ASSERT_EQ(five.size(), 3u);
    EXPECT_EQ(five[0].index, 9);
    EXPECT_EQ(five[1].index, 3);
    EXPECT_EQ(five[2].index, 20);
    EXPECT_FALSE(td->isTutorial(6));  // a level without steps has no tutorial
}

// The "\n" is a real line break inside the element. Neither the outer spaces nor the break may be
// trimmed or folded, since the panel text is compared character by character.
TEST_F(DataTest, WhitespaceInTextsIsKept) {
    const char* xml =
        "<r><level id=\"1\"><step><panel isShow=\"1\"><txt>  two\nlines </txt></panel></step></level></r>";
    TutorialData* td = TutorialData::shareTutorialData();
    ASSERT_TRUE(td->loadTutorialText(xml, std::strlen(xml)));
    EXPECT_EQ(td->getTutorialData(1)[0].panelText, "  two\nlines ");
    EXPECT_TRUE(td->getTutorialData(1)[0].showPanel);
}

TEST_F(DataTest, TheTutorialFileIsReadThroughTheAssets) {
    write("Tutorial.xml", kFullStep);
    TutorialData* td = TutorialData::shareTutorialData();
    td->loadTutorialData();
    EXPECT_TRUE(td->isTutorial(3));
}

// Half of the text ends before the closing tags, so the XML is not well formed. The load then has
// to leave level 3 out entirely instead of keeping what was read up to the cut.
TEST_F(DataTest, ATruncatedTutorialFileGivesNoTutorialsAndOneLine) {
    std::string text(kFullStep);
    write("Tutorial.xml", text.substr(0, text.size() / 2));
    engine::LogCapture log;
    TutorialData* td = TutorialData::shareTutorialData();
    td->loadTutorialData();
    EXPECT_FALSE(td->isTutorial(3));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Tutorial.xml cannot be read"));
}

// A missing file is reported differently from a broken one, and the whole line is compared, so a
// second message from the parser would fail the test.
TEST_F(DataTest, AMissingTutorialFileGivesNoTutorialsAndOneLine) {
    engine::LogCapture log;
    TutorialData* td = TutorialData::shareTutorialData();
    td->loadTutorialData();
    EXPECT_FALSE(td->isTutorial(1));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "missing file: Tutorial.xml");
}
