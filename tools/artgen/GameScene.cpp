// Read first: the pictures of the level screen: background, top bar with its moves
// well, score bar and stars, the booster buttons with their bases, tags, badges
// and lock, the snowman meter layers, the coin panel and the help button; and the
// booster icons and close button of "UI/SpinLayer/".
//
// Layout of the 480 x 110 top bar (y measured up from its bottom, as the scene
// places things): moves number at (35, 55) in a round well, level number at
// (161, 30) after a small "Level" caption, score bar centred at (325, 30),
// target icons along y = 82, pause button at (446, 71).
#include "Art.h"
#include "Registry.h"

#include <cmath>

namespace artgen {

namespace {

void topBar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Frosted band with icicles on its lower edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h - 14);
    for (int i = 0; i <= 24; ++i) {
        const double x = w - w * i / 24.0;
        const double drip = (i % 3 == 1) ? 12 : ((i % 2) ? 4 : 7);
        cairo_line_to(cr, x + 8, h - 14);
        cairo_line_to(cr, x, h - 14 + drip);
        cairo_line_to(cr, x - 8, h - 14);
    }
    cairo_line_to(cr, 0, h - 14);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, hex(0x4a9af0), hex(0x2a5ec0));
    strokeKeep(cr, hex(0x14306e), 2.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.4);
    fillVertical(cr, 0, h * 0.4, Rgb{1, 1, 1, 0.3}, Rgb{1, 1, 1, 0.0});
    cairo_new_path(cr);
    // Snow along the top.
    cairo_move_to(cr, 0, 0);
    for (int i = 0; i <= 12; ++i) cairo_line_to(cr, w * i / 12.0, 4 + 3 * ((i * 7) % 3));
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    setColor(cr, Rgb{1, 1, 1, 0.95});
    cairo_fill(cr);
    // Inner sheet behind the target icons.
    pathRoundRect(cr, 76, 6, w - 76 - 70, 58, 14);
    fillVertical(cr, 6, 64, Rgb{1, 1, 1, 0.28}, Rgb{1, 1, 1, 0.12});
    strokeKeep(cr, Rgb{1, 1, 1, 0.5}, 1.5);
    cairo_new_path(cr);
    // Moves well at (35, 55) from the bottom = (35, h - 55) in picture space.
    const double my = h - 55;
    pathCircle(cr, 36, my + 2, 33);
    setColor(cr, Rgb{0.05, 0.05, 0.2, 0.35});
    cairo_fill(cr);
    pathCircle(cr, 35, my, 33);
    fillVertical(cr, my - 33, my + 33, hex(0xfff4c0), hex(0xffb838));
    strokeKeep(cr, hex(0x8a4a08), 3);
    cairo_new_path(cr);
    pathCircle(cr, 35, my, 27);
    fillVertical(cr, my - 27, my + 27, hex(0x2a5ec0), hex(0x183a80));
    strokeKeep(cr, hex(0xffffff, 0.6), 1.5);
    cairo_new_path(cr);
    TextStyle cap;
    cap.size = 10;
    cap.outlineWidth = 1.5;
    cap.outline = hex(0x183a80);
    cap.shadow = false;
    drawText(cr, "moves", 35, my + 20, cap);
    // "Level" caption left of the level number at (161, 30).
    // As tall as the level number's digits beside it (font4 at scale 0.6).
    TextStyle lv;
    lv.size = 16;
    lv.outline = hex(0x183a80);
    lv.outlineWidth = 2;
    lv.fill2 = hex(0xd8f0ff);
    drawText(cr, "Level", 143, h - 30, lv, Align::Right);
}

void progressBg(Canvas& c) {
    cairo_t* cr = c.cr();
    pathRoundRect(cr, 1, 1, c.width() - 2, c.height() - 2, (c.height() - 2) / 2);
    fillVertical(cr, 0, c.height(), hex(0x14306e), hex(0x2a4a90));
    strokeKeep(cr, hex(0xffffff, 0.85), 2);
    cairo_new_path(cr);
}

void progressValue(Canvas& c) {
    cairo_t* cr = c.cr();
    const double h = c.height();
    pathRoundRect(cr, 0.5, 0.5, c.width() - 1, h - 1, (h - 1) / 2);
    fillVertical(cr, 0, h, hex(0xfff06a), hex(0xff9a18));
    cairo_new_path(cr);
    pathRoundRect(cr, 3, 2, c.width() - 6, h * 0.35, h * 0.2);
    setColor(cr, Rgb{1, 1, 1, 0.55});
    cairo_fill(cr);
    // Candy stripes.
    cairo_save(cr);
    pathRoundRect(cr, 0.5, 0.5, c.width() - 1, h - 1, (h - 1) / 2);
    cairo_clip(cr);
    setColor(cr, Rgb{1, 1, 1, 0.22});
    for (double x = -h; x < c.width(); x += 14) { pathPolygon(cr, {x, h, x + 6, h, x + 6 + h, 0, x + h, 0}); }
    cairo_fill(cr);
    cairo_restore(cr);
}

void propsBase(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // An ice pedestal seen from the front.
    pathEllipse(cr, w / 2, h * 0.62, w / 2 - 2, h * 0.34);
    fillVertical(cr, h * 0.3, h, hex(0x8ec8f8), hex(0x3a7ad0));
    strokeKeep(cr, hex(0x183a80), 2);
    cairo_new_path(cr);
    pathEllipse(cr, w / 2, h * 0.42, w / 2 - 4, h * 0.3);
    fillVertical(cr, h * 0.1, h * 0.72, hex(0xf4fbff), hex(0xb8dcfa));
    strokeKeep(cr, hex(0x5a8ad0), 1.5);
    cairo_new_path(cr);
}

void coinPanel(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    pathRoundRect(cr, 18, 5, w - 22, h - 10, (h - 10) / 2);
    fillVertical(cr, 5, h - 5, hex(0x2a4a90), hex(0x14306e));
    strokeKeep(cr, hex(0xffffff, 0.9), 2);
    cairo_new_path(cr);
    paintCoin(cr, 0.28 * w - 20, h / 2, h / 2 - 2);
}

void priceTag(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    pathRoundRect(cr, 6, 2, w - 8, h - 4, (h - 4) / 2);
    fillVertical(cr, 2, h - 2, hex(0xff6a7a), hex(0xd8243a));
    strokeKeep(cr, hex(0xffffff), 1.8);
    cairo_new_path(cr);
    paintCoin(cr, 11, h / 2, h / 2 - 2);
}

void countBadge(Canvas& c) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    pathCircle(cr, s / 2, s / 2, s / 2 - 1.5);
    fillLit(cr, s / 2, s / 2, s / 2, hex(0x3ccc48));
    strokeKeep(cr, hex(0xffffff), 2);
    cairo_new_path(cr);
}

// The snowman meter: the fill (behind) is the lit snowman, the frame (icon) is its
// glassy outline so the fill shows through as it rises; the overlay adds the face.
// The meter's fill: the snowman's body and head in bright ice blue, so that the part filled
// so far stands out from the pale, see-through frame and the snowy floor behind it.
void snowmanFill(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double full = h - 14, top = h / 2.0 + 6 - full / 2;
    const double bodyR = full * 0.26, headR = full * 0.17;
    const double bodyY = top + full - bodyR - full * 0.02, headY = bodyY - bodyR - headR * 0.75;
    cairo_new_path(cr);
    pathCircle(cr, w / 2, bodyY, bodyR);
    pathCircle(cr, w / 2, headY, headR);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, headY - headR, bodyY + bodyR, hex(0xbfeeff), hex(0x2f9be8));
    cairo_new_path(cr);
    pathCircle(cr, w / 2, bodyY, bodyR);
    shineInPath(cr, w / 2 - bodyR * 0.4, bodyY - bodyR * 0.45, bodyR * 0.4, bodyR * 0.3, 0.7);
}

void snowmanFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double full = h - 14, top = h / 2.0 + 6 - full / 2;
    const double bodyR = full * 0.26, headR = full * 0.17;
    const double bodyY = top + full - bodyR - full * 0.02, headY = bodyY - bodyR - headR * 0.75;
    cairo_new_path(cr);
    pathCircle(cr, w / 2, bodyY, bodyR);
    pathCircle(cr, w / 2, headY, headR);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, Rgb{0.75, 0.88, 1.0, 0.28});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x183a80), 2.6);
    cairo_new_path(cr);
    pathCircle(cr, w / 2, bodyY, bodyR);
    shineInPath(cr, w / 2 - bodyR * 0.4, bodyY - bodyR * 0.45, bodyR * 0.4, bodyR * 0.3, 0.6);
}

void snowmanOverlay(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double full = h - 14, top = h / 2.0 + 6 - full / 2;
    const double bodyR = full * 0.26, headR = full * 0.17;
    const double bodyY = top + full - bodyR - full * 0.02, headY = bodyY - bodyR - headR * 0.75;
    // Face, scarf and hat on top of whatever the meter shows.
    setColor(cr, hex(0x2a2a3a));
    pathCircle(cr, w / 2 - headR * 0.35, headY - headR * 0.15, headR * 0.11);
    pathCircle(cr, w / 2 + headR * 0.35, headY - headR * 0.15, headR * 0.11);
    pathCircle(cr, w / 2, bodyY - bodyR * 0.3, bodyR * 0.09);
    pathCircle(cr, w / 2, bodyY + bodyR * 0.15, bodyR * 0.09);
    cairo_fill(cr);
    cairo_move_to(cr, w / 2, headY + headR * 0.05);
    cairo_line_to(cr, w / 2 + headR * 0.75, headY + headR * 0.2);
    cairo_line_to(cr, w / 2, headY + headR * 0.3);
    cairo_close_path(cr);
    setColor(cr, hex(0xff8a1c));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x9a4a08), 1);
    cairo_new_path(cr);
    const Rgb scarf = hex(0xe8283a), hat = hex(0x2f3a6a);
    pathRoundRect(cr, w / 2 - headR, headY + headR * 0.72, headR * 2, headR * 0.45, headR * 0.2);
    fillLit(cr, w / 2, headY + headR, headR, scarf);
    strokeKeep(cr, darker(scarf, 0.6), 1.5);
    cairo_new_path(cr);
    pathRoundRect(cr, w / 2 - headR * 1.05, headY - headR * 0.95, headR * 2.1, headR * 0.3, headR * 0.12);
    fillLit(cr, w / 2, headY - headR * 0.8, headR, hat);
    strokeKeep(cr, darker(hat, 0.6), 1.5);
    cairo_new_path(cr);
    pathRoundRect(cr, w / 2 - headR * 0.65, headY - headR * 1.85, headR * 1.3, headR * 1.0, headR * 0.15);
    fillLit(cr, w / 2, headY - headR * 1.4, headR, hat);
    strokeKeep(cr, darker(hat, 0.6), 1.5);
    cairo_new_path(cr);
    setColor(cr, scarf);
    cairo_rectangle(cr, w / 2 - headR * 0.65, headY - headR * 1.12, headR * 1.3, headR * 0.2);
    cairo_fill(cr);
}

void snowmanLight(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double full = h - 14, top = h / 2.0 + 6 - full / 2;
    const double bodyR = full * 0.26, headR = full * 0.17;
    const double bodyY = top + full - bodyR - full * 0.02, headY = bodyY - bodyR - headR * 0.75;
    cairo_new_path(cr);
    pathCircle(cr, w / 2, bodyY, bodyR + 3);
    pathCircle(cr, w / 2, headY, headR + 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + full);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.5, 0.45);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void iconCard(Canvas& c, int item) {
    paintBoosterIcon(c.cr(), item, c.width() / 2.0, c.height() / 2.0, c.width() * 0.86);
}

}  // namespace

void registerGameScene(Registry& r) {
    r.picture("UI/GameScene/game_bg_1.jpg", 480, 800, [](Canvas& c) {
        paintWinterScene(c.cr(), c.width(), c.height(), 11, 0);
        // A soft icy floor under the booster bar.
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 800 - 250, 480, 250);
        fillVertical(cr, 800 - 250, 800, Rgb{0.85, 0.93, 1, 0.0}, Rgb{0.55, 0.75, 0.95, 0.55});
        cairo_new_path(cr);
    });
    r.picture("UI/GameScene/game_top.png", 480, 110, topBar);
    r.picture("UI/GameScene/game_progress_bg.png", 200, 24, progressBg);
    r.picture("UI/GameScene/game_progress_value.png", 192, 16, progressValue);
    r.picture("UI/GameScene/game_star.png", 26, 26, [](Canvas& c) { paintStar(c.cr(), 13, 14, 11.5, false); });
    r.picture("UI/GameScene/game_star_lighten.png", 30, 30, [](Canvas& c) {
        glow(c.cr(), 15, 15, 15, Rgb{1, 1, 0.6, 0.7});
        paintStar(c.cr(), 15, 16, 12.5, true);
    });
    r.picture("UI/GameScene/game_pause.png", 56, 56, [](Canvas& c) {
        paintRoundButton(c, ButtonColor::Orange);
        paintGlyph(c.cr(), Glyph::Pause, 28, 28, 30, hex(0xffffff));
    });
    r.picture("UI/GameScene/game_props.png", 80, 80, [](Canvas& c) {
        cairo_t* cr = c.cr();
        pathCircle(cr, 40, 40, 37);
        setColor(cr, Rgb{1, 1, 1, 0.18});
        cairo_fill_preserve(cr);
        strokeKeep(cr, Rgb{1, 1, 1, 0.4}, 2);
        cairo_new_path(cr);
    });
    r.picture("UI/GameScene/di.png", 84, 34, propsBase);
    r.picture("UI/GameScene/game_props_gold.png", 150, 40, coinPanel);
    r.picture("UI/GameScene/props_gold.png", 64, 24, priceTag);
    r.picture("UI/GameScene/props_cnt.png", 28, 28, countBadge);
    r.picture("UI/GameScene/game_props_lock.png", 40, 44, [](Canvas& c) { paintLock(c.cr(), 20, 22, 40); });
    r.picture("UI/GameScene/props_finger.png", 80, 90, [](Canvas& c) { paintFinger(c.cr(), 44, 46, 86); });
    r.picture("UI/GameScene/game_props51.png", 100, 120, snowmanFrame);
    r.picture("UI/GameScene/game_props52.png", 100, 120, snowmanOverlay);
    r.picture("UI/GameScene/game_props_5_2.png", 100, 120, snowmanFill);
    r.picture("UI/GameScene/light.png", 100, 120, snowmanLight);
    r.picture("UI/GameScene/game_target_ok.png", 28, 28, [](Canvas& c) { paintTick(c.cr(), 14, 14, 26); });
    r.picture("UI/btn_help.png", 48, 48, [](Canvas& c) {
        paintRoundButton(c, ButtonColor::Blue);
        paintGlyph(c.cr(), Glyph::Help, 24, 24, 30, hex(0xffffff));
    });
    for (int item = 1; item <= 6; ++item) {
        r.picture("UI/SpinLayer/item_" + std::to_string(item) + ".png", 64, 64,
                  [item](Canvas& c) { iconCard(c, item); });
    }
    r.picture("UI/SpinLayer/close.png", 52, 52, [](Canvas& c) {
        paintRoundButton(c, ButtonColor::Red);
        paintGlyph(c.cr(), Glyph::Close, 26, 26, 28, hex(0xffffff));
    });
}

}  // namespace artgen
