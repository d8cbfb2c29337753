// Read first: painters shared between the generator's modules: the pieces, the
// coin, the snowman and the common button and panel looks. Each paints into a
// cairo context at a given place and size, so one look is reused everywhere
// (board frames, target icons, shop art, map decorations).
#pragma once

#include "Draw.h"

#include <string>

namespace artgen {

// The eight fruit colours (index 0..7 = "fruit_1" .. "fruit_8").
Rgb fruitColor(int colour);

enum class FruitLook { Plain, Highlight, Rotten };
// A fruit of the colour's shape, centred at (cx, cy), about 2r across.
void paintFruit(cairo_t* cr, int colour, double cx, double cy, double r, FruitLook look);
// The clear ice block laid over frosted pieces, in the square (x, y, s, s).
void paintIceBlock(cairo_t* cr, double x, double y, double s);
void paintEgg(cairo_t* cr, double cx, double cy, double r, int stage, bool highlight);
void paintPlant(cairo_t* cr, double cx, double cy, double r, int level, bool highlight);
void paintSunflower(cairo_t* cr, double cx, double cy, double r, int level, bool highlight);
void paintCoin(cairo_t* cr, double cx, double cy, double r, double turn = 0);  // turn 0..1 squeezes the coin sideways
void paintSnowman(cairo_t* cr, double cx, double cy, double h, bool withHat);
void paintHeart(cairo_t* cr, double cx, double cy, double r, const Rgb& c);
void paintStar(cairo_t* cr, double cx, double cy, double r, bool lit);
void paintLock(cairo_t* cr, double cx, double cy, double s);
void paintFinger(cairo_t* cr, double cx, double cy, double s);
void paintTick(cairo_t* cr, double cx, double cy, double s);
void paintCross(cairo_t* cr, double cx, double cy, double s, const Rgb& c);

// Booster icons: 1 coin bag, 2 knife, 3 bell, 4 car, 5 kettle, 6 juicer.
void paintBoosterIcon(cairo_t* cr, int item, double cx, double cy, double s);

// Buttons and panels (all fill the canvas they are given).
enum class ButtonColor { Green, Orange, Blue, Pink, Grey, Red, Purple };
Rgb buttonColor(ButtonColor c);
void paintButton(Canvas& c, ButtonColor color, const std::string& label, double textSize = 0);
void paintRoundButton(Canvas& c, ButtonColor color);  // a round glossy face; icons go on top
void paintPanel(Canvas& c, const std::string& title, bool ribbon = true);
void paintRibbon(cairo_t* cr, double cx, double cy, double w, double h, const Rgb& color, const std::string& text,
                 double textSize);
// A title word in the game's lettering, centred on the canvas.
void paintTitle(Canvas& c, const std::string& text, double size, const Rgb& top, const Rgb& bottom);

// Icons drawn on small round buttons.
enum class Glyph {
    Close,
    Pause,
    Play,
    Sound,
    SoundOff,
    Music,
    MusicOff,
    Share,
    Like,
    Rank,
    More,
    Help,
    Plus,
    Back,
    Replay,
    Menu,
    Next
};
void paintGlyph(cairo_t* cr, Glyph g, double cx, double cy, double s, const Rgb& c);

// Scenery: a snowy landscape filling (0, 0, w, h). variant picks the mood:
// 0 day (game), 1 twilight (menu), 2..5 the four map pages.
void paintWinterScene(cairo_t* cr, double w, double h, unsigned seed, int variant);
void paintPine(cairo_t* cr, double x, double baseY, double h, const Rgb& c);

}  // namespace artgen
