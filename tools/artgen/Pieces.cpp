// Read first: the board's pictures. The piece atlas "UI/GameUI/game_fruit.plist"
// holds every piece, cell tile and marker overlay as a 56 x 56 frame (the cell
// pitch of the 446-wide board is 446 / 8, so a frame just covers its cell); the
// loose pictures of "UI/GameUI/" used by the board and its banners come here too.
// Pieces sit inside a 44-pixel circle so the marker overlay under them shows
// round their edges. The cell tiles are opaque to their edges.
#include "Art.h"
#include "Registry.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr int kCell = 56;
constexpr double kR = 21.5;  // piece radius inside its frame

// The grout between the cells: cells are opaque, so the scenery never shows through
// the board, and the seams read as part of it.
const Rgb kGrout = hex(0x7fa8d8);

void tile(Canvas& c, const Rgb& fill) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, kCell, kCell);
    setColor(cr, kGrout);
    cairo_fill(cr);
    pathRoundRect(cr, 1, 1, kCell - 2, kCell - 2, 7);
    fillVertical(cr, 0, kCell, lighter(fill, 0.25), fill);
    cairo_new_path(cr);
    pathRoundRect(cr, 2.5, 2.5, kCell - 5, kCell - 5, 6);
    strokeKeep(cr, Rgb{1, 1, 1, 0.45}, 1.2);
    cairo_new_path(cr);
}

void lawn(Canvas& c) {
    cairo_t* cr = c.cr();
    const Rgb g = hex(0x6ccc3c);
    pathRoundRect(cr, 3, 3, kCell - 6, kCell - 6, 10);
    fillVertical(cr, 3, kCell - 3, lighter(g, 0.2), darker(g, 0.15));
    strokeKeep(cr, darker(g, 0.45), 2);
    cairo_new_path(cr);
    // Grass blades and a few snow dots.
    setColor(cr, withAlpha(darker(g, 0.35), 0.8));
    cairo_set_line_width(cr, 1.6);
    const double blades[][2] = {{12, 40}, {22, 20}, {34, 44}, {44, 24}, {16, 28}, {38, 14}, {28, 32}, {46, 42}};
    for (const auto& b : blades) {
        cairo_move_to(cr, b[0], b[1]);
        cairo_line_to(cr, b[0] - 2, b[1] - 6);
        cairo_move_to(cr, b[0], b[1]);
        cairo_line_to(cr, b[0] + 2.5, b[1] - 5);
    }
    cairo_stroke(cr);
    setColor(cr, Rgb{1, 1, 1, 0.9});
    pathCircle(cr, 10, 12, 2.2);
    pathCircle(cr, 45, 34, 1.8);
    pathCircle(cr, 26, 48, 1.6);
    cairo_fill(cr);
}

// Marker overlays lie under the piece, so they speak at the cell's rim.
void arrowHead(cairo_t* cr, double x, double y, double angle, double s, const Rgb& c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    pathPolygon(cr, {s * 0.55, 0, -s * 0.35, -s * 0.5, -s * 0.15, 0, -s * 0.35, s * 0.5});
    fillLit(cr, 0, 0, s * 0.6, c, 0.6, 0.2);
    strokeKeep(cr, darker(c, 0.65), 1.6);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void lineMarker(Canvas& c, bool horizontal, bool vertical) {
    cairo_t* cr = c.cr();
    const Rgb beam = hex(0xffb020);
    const double m = kCell / 2.0;
    auto band = [&](bool h) {
        cairo_save(cr);
        cairo_new_path(cr);
        if (h) pathRoundRect(cr, 2, m - 7, kCell - 4, 14, 7);
        else pathRoundRect(cr, m - 7, 2, 14, kCell - 4, 7);
        cairo_pattern_t* p =
            h ? cairo_pattern_create_linear(0, m - 7, 0, m + 7) : cairo_pattern_create_linear(m - 7, 0, m + 7, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.6, 0.1, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.95, 0.6, 1.0);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.1, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    };
    glow(cr, m, m, 27, Rgb{1, 0.75, 0.2, 0.5});
    if (horizontal) band(true);
    if (vertical) band(false);
    if (horizontal) {
        arrowHead(cr, 7.5, m, M_PI, 14, beam);
        arrowHead(cr, kCell - 7.5, m, 0, 14, beam);
    }
    if (vertical) {
        arrowHead(cr, m, 7.5, -M_PI / 2, 14, beam);
        arrowHead(cr, m, kCell - 7.5, M_PI / 2, 14, beam);
    }
}

void colorMarker(Canvas& c) {
    cairo_t* cr = c.cr();
    const double m = kCell / 2.0;
    glow(cr, m, m, 28, Rgb{1, 1, 1, 0.5});
    // A rainbow ring of the eight fruit colours round the rim.
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8, a1 = (i + 1) * M_PI / 8;
        cairo_new_path(cr);
        cairo_arc(cr, m, m, 25.5, a0, a1 + 0.02);
        cairo_arc_negative(cr, m, m, 19.5, a1 + 0.02, a0);
        cairo_close_path(cr);
        setColor(cr, lighter(fruitColor(i % 8), 0.15));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    pathCircle(cr, m, m, 25.5);
    strokeKeep(cr, hex(0x2a1d4a), 1.6);
    cairo_new_path(cr);
    pathCircle(cr, m, m, 19.5);
    strokeKeep(cr, hex(0xffffff, 0.9), 1.4);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2 + M_PI / 4;
        sparkle(cr, m + std::cos(a) * 25, m + std::sin(a) * 25, 5, Rgb{1, 1, 1, 1});
    }
}

void selectMark(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb gold = hex(0xffd21e);
    cairo_new_path(cr);
    pathRoundRect(cr, 2, 2, w - 4, h - 4, 9);
    strokeKeep(cr, Rgb{1, 1, 0.7, 0.35}, 5);
    cairo_new_path(cr);
    // Four bright corner brackets.
    const double L = w * 0.3;
    const double pts[4][6] = {{3, 3 + L, 3, 3, 3 + L, 3},
                              {w - 3 - L, 3, w - 3, 3, w - 3, 3 + L},
                              {3, h - 3 - L, 3, h - 3, 3 + L, h - 3},
                              {w - 3 - L, h - 3, w - 3, h - 3, w - 3, h - 3 - L}};
    for (const auto& p : pts) {
        cairo_move_to(cr, p[0], p[1]);
        cairo_line_to(cr, p[2], p[3]);
        cairo_line_to(cr, p[4], p[5]);
    }
    setColor(cr, darker(gold, 0.6));
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColor(cr, gold);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

void numBadge(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    pathRoundRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
    fillVertical(cr, 0, h, hex(0x8a4af0), hex(0x4a1ab0));
    strokeKeep(cr, hex(0xffffff), 2);
    cairo_new_path(cr);
}

}  // namespace

void registerPieces(Registry& r) {
    AtlasDef& a = r.atlas("UI/GameUI/game_fruit.plist");
    const double m = kCell / 2.0;
    for (int c = 0; c < 8; ++c) {
        const std::string n = std::to_string(c + 1);
        r.frame(a, "fruit_" + n + ".png", kCell, kCell,
                [c, m](Canvas& cv) { paintFruit(cv.cr(), c, m, m - 1, kR, FruitLook::Plain); });
        r.frame(a, "fruit_" + n + "_hl.png", kCell, kCell,
                [c, m](Canvas& cv) { paintFruit(cv.cr(), c, m, m - 1, kR, FruitLook::Highlight); });
        r.frame(a, "fruit_rot_" + n + ".png", kCell, kCell,
                [c, m](Canvas& cv) { paintFruit(cv.cr(), c, m, m - 1, kR, FruitLook::Rotten); });
        r.frame(a, "fruit_frost_" + n + ".png", kCell, kCell, [c, m](Canvas& cv) {
            paintFruit(cv.cr(), c, m, m - 1, kR * 0.92, FruitLook::Plain);
            paintIceBlock(cv.cr(), 3, 3, kCell - 6);
        });
    }
    for (int lv = 1; lv <= 3; ++lv) {
        const std::string n = std::to_string(lv);
        r.frame(a, "game_plant_" + n + ".png", kCell, kCell,
                [lv, m](Canvas& cv) { paintPlant(cv.cr(), m, m, 24, lv, false); });
        r.frame(a, "game_plant_" + n + "_hl.png", kCell, kCell,
                [lv, m](Canvas& cv) { paintPlant(cv.cr(), m, m, 24, lv, true); });
        r.frame(a, "game_sunflower_" + n + ".png", kCell, kCell,
                [lv, m](Canvas& cv) { paintSunflower(cv.cr(), m, m, 24, lv, false); });
        r.frame(a, "game_sunflower_" + n + "_hl.png", kCell, kCell,
                [lv, m](Canvas& cv) { paintSunflower(cv.cr(), m, m, 24, lv, true); });
        r.frame(a, "game_butterfly_" + n + ".png", kCell, kCell,
                [lv, m](Canvas& cv) { paintEgg(cv.cr(), m, m, 23, lv, false); });
        r.frame(a, "game_butterfly_" + n + "_hl.png", kCell, kCell,
                [lv, m](Canvas& cv) { paintEgg(cv.cr(), m, m, 23, lv, true); });
    }
    r.frame(a, "game_frost_butterfly.png", kCell, kCell, [m](Canvas& cv) {
        paintEgg(cv.cr(), m, m, 21, 1, false);
        paintIceBlock(cv.cr(), 3, 3, kCell - 6);
    });
    // The empty overlay: holes are drawn transparent.
    r.frame(a, "game_box.png", kCell, kCell, [](Canvas&) {});
    r.frame(a, "game_box_1.png", kCell, kCell, [](Canvas& cv) { tile(cv, hex(0xcfe6fb)); });
    r.frame(a, "game_box_2.png", kCell, kCell, [](Canvas& cv) { tile(cv, hex(0xa9cdf3)); });
    r.frame(a, "game_lawn.png", kCell, kCell, lawn);
    r.frame(a, "game_box_h.png", kCell, kCell, [](Canvas& cv) { lineMarker(cv, true, false); });
    r.frame(a, "game_box_v.png", kCell, kCell, [](Canvas& cv) { lineMarker(cv, false, true); });
    r.frame(a, "game_box_h_v.png", kCell, kCell, [](Canvas& cv) { lineMarker(cv, true, true); });
    r.frame(a, "game_box_color.png", kCell, kCell, colorMarker);
    r.frame(a, "game_box_select.png", kCell, kCell, selectMark);
    r.frame(a, "fruit_num_box.png", 30, 24, numBadge);
    r.frame(a, "game_gold.png", kCell, kCell, [m](Canvas& cv) { paintCoin(cv.cr(), m, m, 19); });

    // Loose pictures of the board and its banners.
    r.picture("UI/GameUI/game_gold.png", kCell, kCell, [m](Canvas& cv) { paintCoin(cv.cr(), m, m, 19); });
    r.picture("UI/GameUI/game_lawn.png", kCell, kCell, lawn);
    r.picture("UI/GameUI/game_box_select.png", kCell, kCell, selectMark);
    r.picture("UI/GameUI/yes.png", 32, 32, [](Canvas& cv) { paintTick(cv.cr(), 16, 16, 30); });
    r.picture("UI/GameUI/no.png", 32, 32, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        pathCircle(cr, 16, 16, 14);
        fillLit(cr, 16, 16, 14, hex(0xf0403a));
        strokeKeep(cr, hex(0x6a1010), 2);
        cairo_new_path(cr);
        paintCross(cr, 16, 16, 18, hex(0xffffff));
    });
    r.picture("UI/GameUI/shock.png", 64, 64, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        glow(cr, 32, 32, 31, Rgb{0.6, 0.9, 1, 0.9});
        snowflake(cr, 32, 32, 20, hex(0xffffff), 3.2);
        sparkle(cr, 32, 32, 14, Rgb{1, 1, 1, 1});
    });
    r.picture("UI/GameUI/target.png", 180, 48,
              [](Canvas& cv) { paintTitle(cv, "Targets", 34, hex(0xfff6c0), hex(0xffb820)); });
    r.picture("UI/GameUI/target_complete.png", 400, 96, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        glow(cr, 200, 48, 180, Rgb{1, 0.95, 0.6, 0.55});
        for (int i = 0; i < 6; ++i) sparkle(cr, 30 + i * 68, (i % 2) ? 16 : 80, 8, Rgb{1, 1, 0.85, 1});
        TextStyle st;
        st.size = 40;
        st.fill = hex(0xfffbe0);
        st.fill2 = hex(0xffb820);
        st.outline = hex(0x8a2a10);
        st.outlineWidth = 4;
        drawText(cr, "Targets complete!", 200, 48, st);
    });
}

// ---- the frame round the playable area ------------------------------------------

namespace {

constexpr double kBand = 8;  // width of the frame band outside the playable cells

struct Box {
    double x0, y0, x1, y1;
};

double distToBox(double x, double y, const Box& b) {
    const double dx = std::max({b.x0 - x, 0.0, x - b.x1});
    const double dy = std::max({b.y0 - y, 0.0, y - b.y1});
    return std::sqrt(dx * dx + dy * dy);
}

// Paints the band by its distance d from the playable cells: a dark rim at the
// cells, white snow-ice in the middle, a blue edge on the outside, nothing
// inside the cells or beyond the band. Three-by-three samples smooth the edges.
void bandPainter(Canvas& c, const std::vector<Box>& playable) {
    cairo_surface_flush(c.surface());
    unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    for (int y = 0; y < c.height(); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < c.width(); ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 3; ++sy) {
                for (int sx = 0; sx < 3; ++sx) {
                    const double px = x + (sx + 0.5) / 3, py = y + (sy + 0.5) / 3;
                    double d = 1e9;
                    for (const Box& bx : playable) d = std::min(d, distToBox(px, py, bx));
                    if (d <= 0 || d > kBand) continue;
                    Rgb col;
                    if (d < 2.0) col = hex(0x1c3a84);
                    else if (d > kBand - 1.6) col = hex(0x4f86d8);
                    else col = mix(hex(0xffffff), hex(0xa9d6ff), (d - 2.0) / (kBand - 3.6));
                    r += col.r;
                    g += col.g;
                    b += col.b;
                    a += 1;
                }
            }
            if (a == 0) continue;
            const double cov = a / 9.0;
            // Premultiplied ARGB.
            const int A = static_cast<int>(cov * 255 + 0.5);
            const int R = static_cast<int>(r / a * cov * 255 + 0.5), G = static_cast<int>(g / a * cov * 255 + 0.5),
                      B = static_cast<int>(b / a * cov * 255 + 0.5);
            row[x] = (static_cast<uint32_t>(A) << 24) | (R << 16) | (G << 8) | B;
        }
    }
    cairo_surface_mark_dirty(c.surface());
}

void framePiece(Registry& r, const std::string& name, int w, int h, std::vector<Box> playable) {
    r.picture("UI/Piece/" + name, w, h, [playable](Canvas& c) { bandPainter(c, playable); });
}

}  // namespace

void registerBoardFrame(Registry& r) {
    // Coordinates are the piece's own pixels, y downward; the cells the band wraps
    // are given as boxes around it (a cell is 56, a quarter 28).
    const double Q = 28, C = 56, F = 1000;
    framePiece(r, "Piece_C.png", 28, 28, {});
    framePiece(r, "Piece_1.png", 28, 28, {{0, -C, C, 0}, {-C, 0, 0, C}});      // above and left are playable
    framePiece(r, "Piece_2.png", 28, 28, {{-Q, -C, Q, 0}, {Q, 0, Q + C, C}});  // above and right
    framePiece(r, "Piece_3.png", 28, 28, {{0, Q, C, Q + C}, {-C, -Q, 0, Q}});  // below and left
    framePiece(r, "Piece_4.png", 28, 28, {{-Q, Q, Q, Q + C}, {Q, -Q, Q + C, Q}});
    framePiece(r, "Piece_C_1.png", 28, 28, {{-F, -C, F, 0}});             // cell above
    framePiece(r, "Piece_C_2.png", 28, 28, {{-F, Q, F, Q + C}});          // cell below
    framePiece(r, "Piece_C_3.png", 28, 28, {{-C, -F, 0, F}});             // cell to the left
    framePiece(r, "Piece_C_4.png", 28, 28, {{Q, -F, Q + C, F}});          // cell to the right
    framePiece(r, "Piece_Corner_4.png", 28, 28, {{-C, -C, 0, 0}});        // diagonal cell top-left
    framePiece(r, "Piece_Corner_3.png", 28, 28, {{Q, -C, Q + C, 0}});     // top-right
    framePiece(r, "Piece_Corner_2.png", 28, 28, {{-C, Q, 0, Q + C}});     // bottom-left
    framePiece(r, "Piece_Corner_1.png", 28, 28, {{Q, Q, Q + C, Q + C}});  // bottom-right
    const int t = static_cast<int>(kBand);
    const double T = kBand;
    framePiece(r, "Piece_C_3_1.png", 28, t, {{-F, T, F, T + C}});    // strip above the top row
    framePiece(r, "Piece_C_3_2.png", 28, t, {{-F, -C, F, 0}});       // strip below the bottom row
    framePiece(r, "Piece_C_3_3.png", t, 28, {{-C, -F, 0, F}});       // strip right of the right column
    framePiece(r, "Piece_C_3_4.png", t, 28, {{T, -F, T + C, F}});    // strip left of the left column
    framePiece(r, "Piece_C_4_1.png", t, t, {{T, T, T + C, T + C}});  // outer corner, cell at bottom-right
    framePiece(r, "Piece_C_4_2.png", t, t, {{-C, T, 0, T + C}});     // cell at bottom-left
    framePiece(r, "Piece_C_4_3.png", t, t, {{T, -C, T + C, 0}});     // cell at top-right
    framePiece(r, "Piece_C_4_4.png", t, t, {{-C, -C, 0, 0}});        // cell at top-left
}

}  // namespace artgen
