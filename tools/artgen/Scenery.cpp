// Read first: the snowy landscapes behind the screens: a sky, soft hills, pines,
// a few houses' lights and falling snow. Each variant is a mood of one world so
// the menu, the level and the map pages feel like the same place.
#include "Art.h"

#include <cmath>

namespace artgen {

// The tree stands on baseY, centred on x, and all its sizes scale with h. Three overlapping tiers
// are painted from the top down, so each lower one covers the foot of the one above.
void paintPine(cairo_t* cr, double x, double baseY, double h, const Rgb& c) {
    cairo_save(cr);
    const double w = h * 0.55;
    cairo_new_path(cr);
    setColor(cr, hex(0x5a3a24));
    // The trunk runs from 0.12h above the base to 0.02h below it. The lowest tier, painted later,
    // ends about 0.06h above the base and hides the trunk's upper part.
    cairo_rectangle(cr, x - h * 0.05, baseY - h * 0.12, h * 0.1, h * 0.14);
    cairo_fill(cr);
    for (int t = 0; t < 3; ++t) {
        const double top = baseY - h + t * h * 0.26;
        // Tiers widen downward: for h = 100, w is 55 and the tiers are about 30, 42 and 54 wide.
        const double bw = w * (0.55 + 0.22 * t);
        const double bottom = top + h * 0.42;
        cairo_new_path(cr);
        cairo_move_to(cr, x, top);
        cairo_curve_to(cr, x + bw * 0.2, top + h * 0.15, x + bw * 0.35, bottom - h * 0.08, x + bw * 0.5, bottom);
        cairo_curve_to(cr, x + bw * 0.2, bottom - h * 0.03, x - bw * 0.2, bottom - h * 0.03, x - bw * 0.5, bottom);
        cairo_curve_to(cr, x - bw * 0.35, bottom - h * 0.08, x - bw * 0.2, top + h * 0.15, x, top);
        cairo_close_path(cr);
        fillVertical(cr, top, bottom, lighter(c, 0.15), darker(c, 0.25));
        // The outline thins with the tree but stops at one pixel, which takes effect below h = 50.
        strokeKeep(cr, darker(c, 0.55), std::max(1.0, h * 0.02));
        // The stroke leaves the tier's path in place, so it must be cleared or the snow fill would
        // cover the whole tier.
        cairo_new_path(cr);
        // Snow on the branch tips.
        cairo_move_to(cr, x - bw * 0.45, bottom - 1);
        cairo_curve_to(cr, x - bw * 0.2, bottom - h * 0.06, x + bw * 0.2, bottom - h * 0.06, x + bw * 0.45, bottom - 1);
        cairo_curve_to(cr, x + bw * 0.2, bottom - h * 0.02, x - bw * 0.2, bottom - h * 0.02, x - bw * 0.45, bottom - 1);
        cairo_close_path(cr);
        setColor(cr, Rgb{1, 1, 1, 0.95});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

namespace {

// Fills everything from a wavy crest down to h, so a later hill hides whatever was painted below
// its crest. The crest stays within 1.35 * amp of y, and phase shifts both waves so that the
// ridges differ.
void hill(cairo_t* cr, double w, double h, double y, double amp, double phase, const Rgb& top, const Rgb& bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // The crest is 49 points joined by straight lines, from the left edge to the right one
    // inclusive.
    for (int i = 0; i <= 48; ++i) {
        const double x = w * i / 48.0;
        const double yy = y + std::sin(x / w * 2 * M_PI * 1.3 + phase) * amp +
                          std::sin(x / w * 2 * M_PI * 3.1 + phase * 2) * amp * 0.35;
        cairo_line_to(cr, x, yy);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillVertical(cr, y - amp, h, top, bottom);
    cairo_new_path(cr);
}

}  // namespace

// Paints strictly back to front, since nothing is sorted by depth. All random values come from one
// generator in drawing order, so adding or removing a draw shifts everything painted after it. The
// two sky branches use different numbers of draws, so one seed gives different hills and trees in
// each.
void paintWinterScene(cairo_t* cr, double w, double h, unsigned seed, int variant) {
    Rand rnd(seed);
    cairo_save(cr);
    // Sky.
    Rgb skyTop = hex(0x3a7ee0), skyBottom = hex(0xbfe6ff);
    // Only 1 selects the night sky; any other value falls back to day.
    if (variant == 1) {
        skyTop = hex(0x1c2a78);
        skyBottom = hex(0x9a7ad8);
    }
    cairo_rectangle(cr, 0, 0, w, h);
    // The gradient may end at 0.7h because the back hill's crest lies no lower than about 0.59h
    // and covers the sky beneath.
    fillVertical(cr, 0, h * 0.7, skyTop, skyBottom);
    cairo_new_path(cr);
    if (variant == 1) {
        // Northern lights.
        for (int b = 0; b < 3; ++b) {
            cairo_new_path(cr);
            // Ribbons sit at 0.12h, 0.19h and 0.26h; b also shifts each wave so they do not run
            // parallel.
            const double y0 = h * (0.12 + b * 0.07);
            cairo_move_to(cr, 0, y0);
            for (int i = 0; i <= 24; ++i) {
                const double x = w * i / 24.0;
                cairo_line_to(cr, x, y0 + std::sin(i * 0.6 + b) * h * 0.03);
            }
            cairo_set_line_width(cr, h * 0.04);
            setColor(cr, b == 1 ? Rgb{0.5, 1, 0.8, 0.22} : Rgb{0.4, 0.9, 1, 0.16});
            cairo_stroke(cr);
        }
        for (int i = 0; i < 60; ++i) {
            const double x = rnd.range(0, w), y = rnd.range(0, h * 0.5);
            setColor(cr, Rgb{1, 1, 1, rnd.range(0.4, 0.9)});
            pathCircle(cr, x, y, rnd.range(0.6, 1.6));
            cairo_fill(cr);
        }
        glow(cr, w * 0.8, h * 0.1, h * 0.08, Rgb{1, 1, 0.9, 0.7});
        // The disc comes after the stars and its own glow, so no star shows through it.
        pathCircle(cr, w * 0.8, h * 0.1, h * 0.035);
        setColor(cr, hex(0xfffbe0));
        cairo_fill(cr);
    } else {
        glow(cr, w * 0.82, h * 0.08, h * 0.12, Rgb{1, 1, 0.85, 0.8});
        for (int i = 0; i < 4; ++i) {
            // Soft clouds.
            const double cx = rnd.range(0, w), cy = rnd.range(h * 0.05, h * 0.3), s = rnd.range(30, 60);
            setColor(cr, Rgb{1, 1, 1, 0.45});
            pathEllipse(cr, cx, cy, s, s * 0.35);
            pathEllipse(cr, cx + s * 0.5, cy - s * 0.15, s * 0.6, s * 0.35);
            pathEllipse(cr, cx - s * 0.5, cy + s * 0.02, s * 0.5, s * 0.28);
            // The three ellipses are filled together, so the translucent white does not build up
            // where they overlap.
            cairo_fill(cr);
        }
    }
    // Hills back to front.
    hill(cr, w, h, h * 0.55, h * 0.03, rnd.range(0, 6), hex(0xd8ecff), hex(0xa8cdf0));
    for (int i = 0; i < 7; ++i)
        paintPine(cr, rnd.range(0, w), h * rnd.range(0.58, 0.62), rnd.range(40, 70), hex(0x2f7a5a));
    // This crest rises to about 0.633h at most, below the far pines' bases at 0.58h to 0.62h, so
    // it does not bury them.
    hill(cr, w, h, h * 0.68, h * 0.035, rnd.range(0, 6), hex(0xf2f9ff), hex(0xc4def6));
    for (int i = 0; i < 5; ++i)
        paintPine(cr, rnd.range(0, w), h * rnd.range(0.72, 0.76), rnd.range(70, 110), hex(0x2a8a52));
    // The front crest peaks near 0.78h, just under the nearer pines' lowest base at 0.76h. Moving
    // either row means checking this gap again.
    hill(cr, w, h, h * 0.82, h * 0.03, rnd.range(0, 6), hex(0xffffff), hex(0xdcecfb));
    // Falling snow.
    for (int i = 0; i < 90; ++i) {
        const double x = rnd.range(0, w), y = rnd.range(0, h), s = rnd.range(0.8, 2.6);
        // Each dot has its own opacity, so it needs its own fill. Drawn after the hills, the snow
        // falls in front of them.
        setColor(cr, Rgb{1, 1, 1, rnd.range(0.45, 0.9)});
        pathCircle(cr, x, y, s);
        cairo_fill(cr);
    }
    // The larger flakes keep to the upper 60 percent of the picture.
    for (int i = 0; i < 8; ++i)
        snowflake(cr, rnd.range(0, w), rnd.range(0, h * 0.6), rnd.range(4, 9), Rgb{1, 1, 1, 0.5}, 1.2);
    cairo_restore(cr);
}

}  // namespace artgen
