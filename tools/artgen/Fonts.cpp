// Read first: the number strips and the text font.
//
// Character-map strips are one row of equal cells starting at "0": the digits,
// then ":" ";" "<" "=" which the screens use as signs. What each sign shows
// depends on the strip: on the piece counter ":" is the "x" of "x3"; on targets
// and goals ":" is the "/" between collected and required; ";" is a plus and
// "<" a minus on the coin and reward labels; "=" is a times sign where the coin
// and pack labels read "=5" as "x5" (the win dialog lays its own "x" picture
// over that place, so its strip leaves "=" blank); the lives countdown and the
// online clock use ":" as a plain colon.
//
// "UI/TaskLayer/ddd.fnt" is a text-format bitmap font (info/common/page/char
// lines) of the printable ASCII range with white glyphs, so that the tutorial
// can tint it; its page is "ddd.png" beside it.
#include "Art.h"
#include "Registry.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace artgen {

namespace {

enum class Sign { Slash, Plus, Minus, Times, Colon, Blank };

struct StripStyle {
    Rgb top, bottom, outline;
    Font font;
    Sign colonSign = Sign::Slash;
    Sign equalsSign = Sign::Times;
    // Narrow the digits to the cell's width instead of shrinking them: the strip keeps its
    // full height (the level number stands beside a "Level" caption of the same height).
    bool condensed = false;
};

void drawSign(cairo_t* cr, Sign s, double cx, double cy, double w, double h, const StripStyle& st) {
    if (s == Sign::Blank) return;
    const double u = std::min(w, h * 0.7);
    const double thick = std::max(2.0, u * 0.2);
    const double ow = std::max(1.2, u * 0.09);
    cairo_new_path(cr);
    switch (s) {
    case Sign::Slash:
        cairo_move_to(cr, cx + u * 0.28, cy - h * 0.32);
        cairo_line_to(cr, cx - u * 0.28, cy + h * 0.32);
        break;
    case Sign::Plus:
        cairo_move_to(cr, cx - u * 0.36, cy);
        cairo_line_to(cr, cx + u * 0.36, cy);
        cairo_move_to(cr, cx, cy - u * 0.36);
        cairo_line_to(cr, cx, cy + u * 0.36);
        break;
    case Sign::Minus:
        cairo_move_to(cr, cx - u * 0.34, cy);
        cairo_line_to(cr, cx + u * 0.34, cy);
        break;
    case Sign::Times:
        cairo_move_to(cr, cx - u * 0.27, cy - u * 0.27);
        cairo_line_to(cr, cx + u * 0.27, cy + u * 0.27);
        cairo_move_to(cr, cx + u * 0.27, cy - u * 0.27);
        cairo_line_to(cr, cx - u * 0.27, cy + u * 0.27);
        break;
    case Sign::Colon:
        pathCircle(cr, cx, cy - h * 0.17, thick * 0.55);
        pathCircle(cr, cx, cy + h * 0.17, thick * 0.55);
        setColor(cr, st.outline);
        cairo_set_line_width(cr, ow * 2);
        cairo_stroke_preserve(cr);
        fillVertical(cr, cy - h * 0.3, cy + h * 0.3, st.top, st.bottom);
        cairo_new_path(cr);
        return;
    case Sign::Blank: return;
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, st.outline);
    cairo_set_line_width(cr, thick + ow * 2);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, thick);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, st.top.r, st.top.g, st.top.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, st.bottom.r, st.bottom.g, st.bottom.b, 1);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
}

void paintStrip(Canvas& c, int cellW, int cellH, const StripStyle& st) {
    cairo_t* cr = c.cr();
    const char* chars = "0123456789:;<=";
    const double ow = std::max(1.2, cellH * 0.07);
    // One font size for all digits: the tallest digit fits the cell with its outline.
    TextStyle ts;
    ts.font = st.font;
    ts.outline = st.outline;
    ts.outlineWidth = ow;
    ts.fill = st.top;
    ts.fill2 = st.bottom;
    ts.shadow = false;
    double size = (cellH - 2 * ow - 2) / 0.74;
    double widest = 0;
    for (int i = 0; i < 10; ++i) {
        ts.size = size;
        widest = std::max(widest, textWidth(std::string(1, chars[i]), ts));
    }
    double squeeze = 1;
    if (widest > cellW - 1) {
        if (st.condensed) squeeze = (cellW - 1) / widest;
        else size *= (cellW - 1) / widest;
    }
    ts.size = size;
    for (int i = 0; i < 14; ++i) {
        const double cx = i * cellW + cellW / 2.0, cy = cellH / 2.0;
        cairo_save(cr);
        cairo_rectangle(cr, i * cellW, 0, cellW, cellH);
        cairo_clip(cr);
        if (i < 10) {
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, squeeze, 1);
            drawText(cr, std::string(1, chars[i]), 0, 0, ts);
        } else {
            Sign s = Sign::Plus;
            if (chars[i] == ':') s = st.colonSign;
            if (chars[i] == '<') s = Sign::Minus;
            if (chars[i] == '=') s = st.equalsSign;
            drawSign(cr, s, cx, cy, cellW, cellH, st);
        }
        cairo_restore(cr);
    }
}

void strip(Registry& r, const std::string& path, int cellW, int cellH, StripStyle st) {
    r.picture(path, cellW * 14, cellH, [cellW, cellH, st](Canvas& c) { paintStrip(c, cellW, cellH, st); });
}

// ---- the bitmap text font -------------------------------------------------------

struct GlyphBox {
    int id, x, y, w, h, xoff, yoff, adv;
};

constexpr double kFntSize = 28;
constexpr int kFntPageW = 512, kFntPageH = 256, kFntLine = 34, kFntBase = 27;

// Lays the glyphs out and optionally draws them; the layout is the same both times.
std::vector<GlyphBox> layoutFont(cairo_t* draw) {
    std::lock_guard<std::mutex> lock(fontMutex());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
    cairo_t* m = cairo_create(s);
    selectFont(m, Font::Round, kFntSize);
    std::vector<GlyphBox> out;
    int x = 1, y = 1, shelf = 0;
    for (int id = 32; id < 127; ++id) {
        const char str[2] = {static_cast<char>(id), 0};
        cairo_text_extents_t e;
        cairo_text_extents(m, str, &e);
        GlyphBox g{};
        g.id = id;
        g.adv = static_cast<int>(std::lround(e.x_advance));
        if (id == 32) {
            out.push_back(g);
            continue;
        }
        const int x0 = static_cast<int>(std::floor(e.x_bearing)) - 1,
                  y0 = static_cast<int>(std::floor(e.y_bearing)) - 1;
        g.w = static_cast<int>(std::ceil(e.x_bearing + e.width)) + 1 - x0;
        g.h = static_cast<int>(std::ceil(e.y_bearing + e.height)) + 1 - y0;
        if (x + g.w + 1 > kFntPageW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        g.xoff = x0;
        g.yoff = kFntBase + y0;
        if (draw) {
            selectFont(draw, Font::Round, kFntSize);
            cairo_set_source_rgb(draw, 1, 1, 1);
            cairo_move_to(draw, x - x0, y - y0);
            cairo_show_text(draw, str);
        }
        x += g.w + 1;
        shelf = std::max(shelf, g.h);
        out.push_back(g);
    }
    cairo_destroy(m);
    cairo_surface_destroy(s);
    return out;
}

bool writeFont(const std::string& fntPath) {
    Canvas page(kFntPageW, kFntPageH);
    std::vector<GlyphBox> glyphs = layoutFont(page.cr());
    const std::string pagePath = fntPath.substr(0, fntPath.size() - 4) + ".png";
    if (!page.savePng(pagePath)) return false;
    std::ostringstream o;
    o << "info face=\"Comfortaa\" size=" << static_cast<int>(kFntSize)
      << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
      << "common lineHeight=" << kFntLine << " base=" << kFntBase << " scaleW=" << kFntPageW << " scaleH=" << kFntPageH
      << " pages=1 packed=0\n"
      << "page id=0 file=\"ddd.png\"\n"
      << "chars count=" << glyphs.size() << "\n";
    for (const GlyphBox& g : glyphs) {
        o << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.w << " height=" << g.h
          << " xoffset=" << g.xoff << " yoffset=" << g.yoff << " xadvance=" << g.adv << " page=0 chnl=15\n";
    }
    o << "kernings count=0\n";
    std::ofstream f(fntPath, std::ios::binary);
    f << o.str();
    return static_cast<bool>(f);
}

}  // namespace

void registerFonts(Registry& r) {
    const Rgb white = hex(0xffffff), ice = hex(0xcfeaff), navy = hex(0x1c2a6a);
    strip(r, "UI/FontUI/font2.png", 22, 34, {white, ice, navy, Font::Round});
    // Strips shown small (scaled to half size or less on screen) use the sturdier bold face.
    // The level number: the colours and the navy outline of the "Level" captions beside it.
    strip(r, "UI/FontUI/font4.png", 18, 26,
          {hex(0xfff6c0), hex(0xffb820), hex(0x2a2058), Font::Bold, Sign::Slash, Sign::Times, true});
    strip(r, "UI/FontUI/win_font.png", 44, 62,
          {hex(0xfff6b0), hex(0xffa818), hex(0x7a2a08), Font::Round, Sign::Slash, Sign::Blank});
    strip(r, "UI/GameScene/game_move_num.png", 24, 36, {white, hex(0xbfe8ff), hex(0x183a80), Font::Round});
    strip(r, "UI/GameScene/game_target_num.png", 20, 28, {white, hex(0xe0f0ff), hex(0x2a1d5a), Font::Bold});
    strip(r, "UI/GameUI/fruit_num.png", 22, 40, {white, hex(0xfff0a0), hex(0x3a1478), Font::Bold, Sign::Times});
    strip(r, "UI/LevelUI/live_num_time.png", 16, 24, {white, hex(0xe8f4ff), hex(0x6a1038), Font::Bold, Sign::Colon});
    strip(r, "UI/OnlineReward/R_number.png", 16, 18,
          {hex(0x2a5ab8), hex(0x183a80), hex(0xffffff), Font::Bold, Sign::Colon});
    strip(r, "UI/OnlineReward/font.png", 27, 36,
          {hex(0xfff0b0), hex(0xff9a18), hex(0x6a2a08), Font::Round, Sign::Colon});
    r.file(FileDef{"UI/TaskLayer/ddd.fnt", "font", writeFont, {"UI/TaskLayer/ddd.png"}});
}

}  // namespace artgen
