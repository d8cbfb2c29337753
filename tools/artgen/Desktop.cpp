// Read first: what the desktop build shows outside the game's own screens: the
// application icon (one drawing in a 512-unit square, written as PNG at the
// hicolor sizes under "icons/hicolor/NxN/apps/" and as an SVG under
// "icons/hicolor/scalable/apps/"), and the coin shop's note for a desktop that
// has no store ("UI/BuyUI/buy_no_store.png").
#include "Art.h"
#include "Registry.h"

#include <cairo-svg.h>

#include <cmath>

namespace artgen {

namespace {

constexpr double kIconUnits = 512;
constexpr int kIconSizes[] = {48, 64, 128, 256, 512};

// A frosted fruit on a night-blue tile with a snow drift: the game in one glance.
// Drawn with vector operations only, so the SVG is the same picture.
void paintAppIcon(cairo_t* cr, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / kIconUnits, size / kIconUnits);
    const double m = 20, s = kIconUnits - 2 * m, r = 96;
    // The tile: a shadow, then a sky from deep blue to ice.
    cairo_new_path(cr);
    pathRoundRect(cr, m + 2, m + 8, s - 4, s - 4, r);
    setColor(cr, Rgb{0.02, 0.05, 0.2, 0.35});
    cairo_fill(cr);
    pathRoundRect(cr, m, m, s, s - 6, r);
    fillVertical(cr, m, m + s, hex(0x1a3c8c), hex(0x5ab4f0));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // A moon glow at the top left and a few snowflakes.
    glow(cr, 150, 140, 150, Rgb{0.75, 0.9, 1, 0.5});
    snowflake(cr, 120, 120, 34, Rgb{1, 1, 1, 0.9}, 7);
    snowflake(cr, 404, 112, 24, Rgb{1, 1, 1, 0.75}, 6);
    snowflake(cr, 420, 250, 16, Rgb{1, 1, 1, 0.6}, 5);
    // The snow drift along the foot of the tile.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 400);
    cairo_curve_to(cr, 120, 350, 250, 420, 360, 380);
    cairo_curve_to(cr, 430, 356, 480, 370, kIconUnits, 360);
    cairo_line_to(cr, kIconUnits, kIconUnits);
    cairo_line_to(cr, 0, kIconUnits);
    cairo_close_path(cr);
    fillVertical(cr, 350, kIconUnits, hex(0xffffff), hex(0xc8e4fa));
    cairo_new_path(cr);
    cairo_restore(cr);
    // The tile's rim.
    cairo_new_path(cr);
    pathRoundRect(cr, m + 4, m + 4, s - 8, s - 14, r - 4);
    setColor(cr, Rgb{1, 1, 1, 0.55});
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // The fruit, with a frosted shine and a sparkle.
    paintFruit(cr, 0, 262, 272, 138, FruitLook::Plain);
    sparkle(cr, 360, 176, 40, Rgb{1, 1, 0.85, 1});
    sparkle(cr, 180, 360, 22, Rgb{1, 1, 1, 0.95});
    cairo_restore(cr);
}

bool writeSvgIcon(const std::string& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kIconUnits, kIconUnits);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_t* cr = cairo_create(surface);
    paintAppIcon(cr, kIconUnits);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// Shown on the coin shop's panel when a pack is tapped on a desktop with no store.
void noStoreNote(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    glossyPanel(cr, 4, 4, w - 8, h - 8, 22, hex(0xe8f4ff), 4);
    cairo_new_path(cr);
    paintCoin(cr, 52, h / 2, 26);
    paintCross(cr, 72, h / 2 + 20, 22, hex(0xe83a4a));
    TextStyle st;
    st.font = Font::Bold;
    st.size = 25;
    st.fill = st.fill2 = hex(0x24408a);
    st.outlineWidth = 0;
    st.shadow = false;
    drawText(cr, "No coin store here", w / 2 + 34, h * 0.36, st);
    st.font = Font::Round;
    st.size = 18;
    st.fill = st.fill2 = hex(0x3a5aa8);
    drawText(cr, "Win coins by playing levels!", w / 2 + 34, h * 0.66, st);
}

}  // namespace

void registerDesktop(Registry& r) {
    for (int size : kIconSizes) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        r.picture("icons/hicolor/" + dir + "/apps/frostfruit.png", size, size,
                  [size](Canvas& c) { paintAppIcon(c.cr(), size); });
    }
    r.file({"icons/hicolor/scalable/apps/frostfruit.svg", "svg", writeSvgIcon, {}});
    r.picture("UI/BuyUI/buy_no_store.png", 400, 120, noStoreNote);
}

}  // namespace artgen
