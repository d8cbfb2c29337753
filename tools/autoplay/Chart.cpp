// Read first: drawing the report chart (see Chart.h).
#include "Chart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>

#include "levelgen/DifficultyCurve.h"

namespace autoplay {

namespace {

constexpr int kWidth = 1600, kHeight = 600;
constexpr double kLeft = 70, kRight = 20, kTop = 50, kBottom = 60;

}  // namespace

bool writeChart(const std::string& path, const std::vector<LevelReport>& rows, const std::string& title,
                std::string* error) {
    int first = 1, last = levelgen::kCurveLevels;
    if (!rows.empty()) {
        first = std::min(first, rows.front().level);
        for (const LevelReport& r : rows) last = std::max(last, r.level);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    auto x = [&](double level) { return kLeft + (level - first + 0.5) / (last - first + 1) * plotW; };
    auto y = [&](double rate) { return kTop + (1 - rate) * plotH; };

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Bands: the first ten levels' floor, the later levels' 25-75 % band.
    cairo_set_source_rgba(cr, 0.2, 0.6, 0.2, 0.10);
    cairo_rectangle(cr, x(first - 0.5), y(1.0), x(levelgen::kGentleLevels + 0.5) - x(first - 0.5), y(0.9) - y(1.0));
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 0.08);
    cairo_rectangle(cr, x(levelgen::kGentleLevels + 0.5), y(0.75), x(last + 0.5) - x(levelgen::kGentleLevels + 0.5),
                    y(0.25) - y(0.75));
    cairo_fill(cr);

    // Axes and grid.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_line_width(cr, 1);
    char text[64];
    for (int pct = 0; pct <= 100; pct += 10) {
        cairo_set_source_rgb(cr, pct % 50 == 0 ? 0.6 : 0.85, pct % 50 == 0 ? 0.6 : 0.85, pct % 50 == 0 ? 0.6 : 0.85);
        cairo_move_to(cr, kLeft, y(pct / 100.0) + 0.5);
        cairo_line_to(cr, kWidth - kRight, y(pct / 100.0) + 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        std::snprintf(text, sizeof text, "%d %%", pct);
        cairo_move_to(cr, 18, y(pct / 100.0) + 4);
        cairo_show_text(cr, text);
    }
    const int tick = last - first > 100 ? 10 : last - first > 30 ? 5 : 1;
    for (int l = first; l <= last; ++l) {
        if (l % tick != 0 && l != first) continue;
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, x(l) + 0.5, y(0));
        cairo_line_to(cr, x(l) + 0.5, y(0) + 5);
        cairo_stroke(cr);
        if (l % (tick * 2) == 0 || l == first) {
            std::snprintf(text, sizeof text, "%d", l);
            cairo_text_extents_t ext;
            cairo_text_extents(cr, text, &ext);
            cairo_move_to(cr, x(l) - ext.width / 2, y(0) + 20);
            cairo_show_text(cr, text);
        }
    }
    cairo_move_to(cr, kLeft + plotW / 2 - 20, kHeight - 15);
    cairo_show_text(cr, "level");

    // The designed curve.
    cairo_set_source_rgb(cr, 0.95, 0.55, 0.1);
    cairo_set_line_width(cr, 1.8);
    for (int l = first; l <= last; ++l) {
        if (l == first) cairo_move_to(cr, x(l), y(levelgen::designedWinRate(l)));
        else cairo_line_to(cr, x(l), y(levelgen::designedWinRate(l)));
    }
    cairo_stroke(cr);

    // Measured win rates with their intervals.
    const double dot = std::max(1.8, std::min(4.0, plotW / (last - first + 1) / 2.5));
    for (const LevelReport& r : rows) {
        const bool off = r.offCurve;
        cairo_set_source_rgba(cr, off ? 0.85 : 0.15, off ? 0.1 : 0.3, off ? 0.1 : 0.7, 0.5);
        cairo_set_line_width(cr, std::max(1.0, dot * 0.6));
        cairo_move_to(cr, x(r.level), y(r.winLow));
        cairo_line_to(cr, x(r.level), y(r.winHigh));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, off ? 0.85 : 0.1, off ? 0.1 : 0.25, off ? 0.1 : 0.65);
        cairo_arc(cr, x(r.level), y(r.winRate), dot, 0, 6.2832);
        cairo_fill(cr);
    }

    // Title and legend.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 17);
    cairo_move_to(cr, kLeft, 30);
    cairo_show_text(cr, title.c_str());
    cairo_set_font_size(cr, 13);
    const double lx = kWidth - kRight - 470;
    cairo_set_source_rgb(cr, 0.95, 0.55, 0.1);
    cairo_move_to(cr, lx, 25);
    cairo_line_to(cr, lx + 30, 25);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, lx + 36, 30);
    cairo_show_text(cr, "designed");
    cairo_set_source_rgb(cr, 0.1, 0.25, 0.65);
    cairo_arc(cr, lx + 125, 25, 4, 0, 6.2832);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, lx + 135, 30);
    cairo_show_text(cr, "measured, 95 % interval");
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_arc(cr, lx + 320, 25, 4, 0, 6.2832);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, lx + 330, 30);
    cairo_show_text(cr, "off the curve");

    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // The text was set through fontconfig: hand its caches back, so that a leak check
    // of the program sees none.
    cairo_debug_reset_static_data();
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace autoplay
