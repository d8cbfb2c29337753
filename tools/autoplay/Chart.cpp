// Read first: drawing the report chart (see Chart.h).
#include "Chart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>

#include "levelgen/DifficultyCurve.h"

namespace autoplay {

namespace {

// Draws the chart on an image in memory, then writes it out as a PNG. The level range is settled
// first, because the two lambdas that turn a level and a rate into pixels depend on it. Cairo
// paints over what is already there, so the order is from back to front: bands, grid, designed
// curve, measured dots, then the texts around the plot. The legend spells out the plot's colours a
// second time, so the two must be changed together.
constexpr int kWidth = 1600, kHeight = 600;
constexpr double kLeft = 80, kRight = 20, kTop = 70, kBottom = 80;

void legendSwatch(cairo_t* cr, double x, double y, const char* label) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    // The baseline sits 5 pixels under y, which roughly centres the text on a sample drawn at y.
    // The caller draws that sample, and must set its own colour again after this call.
    cairo_move_to(cr, x, y + 5);
    cairo_show_text(cr, label);
}

}  // namespace

bool writeChart(const std::string& path, const std::vector<LevelReport>& rows, const ChartText& chart,
                std::string* error) {
    int first = chart.firstLevel, last = chart.lastLevel;
    // A range left at 0, or one that runs backwards, is replaced by the lowest and highest level
    // of the rows, which need not be sorted. No rows give 1 to 1, so x never divides by zero.
    if (first <= 0 || last < first) {
        first = rows.empty() ? 1 : rows.front().level;
        last = first;
        for (const LevelReport& r : rows) {
            first = std::min(first, r.level);
            last = std::max(last, r.level);
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Each level sits in the middle of a slot of equal width. For levels 1 to 230 the plot is 1500
    // wide and a slot about 6.5, so x(1) is about 83.3 and x(0.5) is 80, the left margin.
    auto x = [&](double level) { return kLeft + (level - first + 0.5) / (last - first + 1) * plotW; };
    // Pixels count downwards: a rate of 1 lands at 70 and a rate of 0 at 520.
    auto y = [&](double rate) { return kTop + (1 - rate) * plotH; };

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Bands: the first ten levels' floor, the later levels' 25-75 % band, where the run has them.
    const double gentleEnd = std::min<double>(last, levelgen::kGentleLevels) + 0.5;
    // Half a level less puts the edge between two slots, where the earlier band stops, so the two
    // shades do not overlap.
    const double laterStart = std::max<double>(first, levelgen::kGentleLevels + 1) - 0.5;
    if (first <= levelgen::kGentleLevels) {
        cairo_set_source_rgba(cr, 0.2, 0.6, 0.2, 0.10);
        cairo_rectangle(cr, x(first - 0.5), y(1.0), x(gentleEnd) - x(first - 0.5), y(0.9) - y(1.0));
        cairo_fill(cr);
    }
    if (last > levelgen::kGentleLevels) {
        cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 0.08);
        cairo_rectangle(cr, x(laterStart), y(0.75), x(last + 0.5) - x(laterStart), y(0.25) - y(0.75));
        cairo_fill(cr);
    }

    // Axes and grid.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_line_width(cr, 1);
    char text[64];
    for (int pct = 0; pct <= 100; pct += 10) {
        cairo_set_source_rgb(cr, pct % 50 == 0 ? 0.6 : 0.85, pct % 50 == 0 ? 0.6 : 0.85, pct % 50 == 0 ? 0.6 : 0.85);
        // The steps are 45 pixels each, and the added half centres the one pixel line on a pixel
        // row instead of smearing it over two.
        cairo_move_to(cr, kLeft, y(pct / 100.0) + 0.5);
        cairo_line_to(cr, kWidth - kRight, y(pct / 100.0) + 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        std::snprintf(text, sizeof text, "%d %%", pct);
        cairo_move_to(cr, 36, y(pct / 100.0) + 4);
        cairo_show_text(cr, text);
    }
    // Levels 1 to 230 span 229, so ticks come every 10 levels and numbers every 20; 1 to 40 gives
    // 5 and 10. The first level gets both whatever its number.
    const int tick = last - first > 100 ? 10 : last - first > 30 ? 5 : 1;
    for (int l = first; l <= last; ++l) {
        if (l % tick != 0 && l != first) continue;
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, x(l) + 0.5, y(0));
        cairo_line_to(cr, x(l) + 0.5, y(0) + 5);
        cairo_stroke(cr);
        if (tick == 1 || l % (tick * 2) == 0 || l == first) {
            std::snprintf(text, sizeof text, "%d", l);
            cairo_text_extents_t ext;
            cairo_text_extents(cr, text, &ext);
            cairo_move_to(cr, x(l) - ext.width / 2, y(0) + 20);
            cairo_show_text(cr, text);
        }
    }
    cairo_move_to(cr, kLeft + plotW / 2 - 20, y(0) + 40);
    cairo_show_text(cr, "level");
    // The y axis's name, upright along it.
    cairo_save(cr);
    cairo_move_to(cr, 22, kTop + plotH / 2 + 55);
    // The start point was set before the turn and keeps its place on the image, so the text runs
    // upwards from there.
    cairo_rotate(cr, -1.5708);
    cairo_show_text(cr, "win rate of the plays");
    cairo_restore(cr);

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

    // Title, legend and footer.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 17);
    cairo_move_to(cr, kLeft, 28);
    cairo_show_text(cr, chart.title.c_str());
    cairo_set_font_size(cr, 13);
    double lx = kLeft, ly = 52;
    cairo_set_source_rgb(cr, 0.95, 0.55, 0.1);
    cairo_set_line_width(cr, 1.8);
    cairo_move_to(cr, lx, ly);
    cairo_line_to(cr, lx + 30, ly);
    cairo_stroke(cr);
    legendSwatch(cr, lx + 36, ly, "designed win rate");
    // The steps of lx are fixed to fit the labels; a longer label needs a larger step.
    lx += 180;
    cairo_set_source_rgb(cr, 0.1, 0.25, 0.65);
    cairo_arc(cr, lx + 5, ly, 4, 0, 6.2832);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.15, 0.3, 0.7, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, lx + 5, ly - 8);
    cairo_line_to(cr, lx + 5, ly + 8);
    cairo_stroke(cr);
    legendSwatch(cr, lx + 16, ly, "measured, with its 95 % interval");
    lx += 250;
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_arc(cr, lx + 5, ly, 4, 0, 6.2832);
    cairo_fill(cr);
    legendSwatch(cr, lx + 16, ly, "off the curve");
    lx += 120;
    cairo_set_source_rgba(cr, 0.2, 0.6, 0.2, 0.25);
    cairo_rectangle(cr, lx, ly - 7, 24, 14);
    cairo_fill(cr);
    legendSwatch(cr, lx + 30, ly, "first ten levels: 90 % floor");
    lx += 220;
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 0.2);
    cairo_rectangle(cr, lx, ly - 7, 24, 14);
    cairo_fill(cr);
    legendSwatch(cr, lx + 30, ly, "later levels: 25-75 % band");
    cairo_set_font_size(cr, 11);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_move_to(cr, kLeft, kHeight - 12);
    cairo_show_text(cr, chart.footer.c_str());

    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // The text was set through fontconfig: hand its caches back, so that a leak check
    // of the program sees none.
    cairo_debug_reset_static_data();
    // This follows the reset because cairo's cached fonts hold fontconfig objects. Both calls act
    // on the whole process, so no cairo object may still be in use anywhere when they run.
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace autoplay
