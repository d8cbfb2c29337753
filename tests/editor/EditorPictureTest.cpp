// What the editor's board looks like after painting: each cell kind drawn as the game
// draws it (a pixel a design unit, one off the cell's centre so a "?" mark is missed).
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "support/Pictures.h"

using editor::EditorScene;
using editortest::EditorTest;
using testpictures::Rgb;

TEST_F(EditorTest, EditorBoardDrawsEachPaintedCellKindInItsOwnLook) {
    open(5);  // a full board of normal cells with random fruit
    struct Case {
        int brush, x, y;
        const char* look;
        bool (*holds)(Rgb);
    };
    const Case cases[] = {
        {0, 1, 1, "a normal cell is a light tile", [](Rgb c) { return c.sum() > 500; }},
        {1, 2, 1, "a hole shows the dark sheet under the board", [](Rgb c) { return c.sum() < 450; }},
        {3, 3, 1, "lawn is green", [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; }},
        {5, 4, 1, "fruit 1 is red", [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }},
    };
    for (const Case& c : cases) {
        tap(EditorScene::brushPoint(c.brush));
        tap(EditorScene::cellPoint(c.x, c.y));
    }
    const engine::Image shot = testpictures::takePicture(*runner, "editor-cell-kinds");
    ASSERT_FALSE(shot.empty());
    for (const Case& c : cases) {
        const engine::Vec2 at = EditorScene::cellPoint(c.x, c.y) + engine::Vec2(8, -8);
        const Rgb px = testpictures::pixelAt(shot, at);
        EXPECT_TRUE(c.holds(px)) << c.look << ": " << px.r << "," << px.g << "," << px.b;
    }
}
