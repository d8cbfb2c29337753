// Read first: the four map pages "UI/LevelUI/map_1.jpg" .. "map_4.jpg", 480 x 800.
// The map stacks them bottom to top and repeats them, so every page enters at
// the middle of its bottom edge and leaves at the middle of its top edge, and the
// snow colour at both edges is the same. A trail runs through the level positions
// of "CSV/Point.csv" (page 1 holds positions 1-8 and 41-48, page 2 9-21, page 3
// 22-31, page 4 32-40); without the table a default winding layout is used.
// Decorations keep clear of the trail.
#include "Art.h"
#include "Registry.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace artgen {

namespace {

constexpr double kW = 480, kH = 800;

struct Pt {
    double x, y;  // picture space, y downward
};

std::map<int, Pt> loadPoints(const std::string& contentDir) {
    std::map<int, Pt> pts;
    if (!contentDir.empty()) {
        std::ifstream in(contentDir + "/CSV/Point.csv");
        std::string line;
        bool header = true;
        while (std::getline(in, line)) {
            if (header) {
                header = false;
                continue;
            }
            std::istringstream ls(line);
            std::string a, b, c;
            if (!std::getline(ls, a, ',') || !std::getline(ls, b, ',') || !std::getline(ls, c, ',')) continue;
            const int id = std::atoi(a.c_str());
            if (id < 1 || id > 48) continue;
            pts[id] = Pt{std::atof(b.c_str()), kH - std::atof(c.c_str())};
        }
    }
    if (pts.size() < 48) {
        // Default: each page's positions wind from the bottom to the top.
        const int firsts[5] = {1, 9, 22, 32, 41};
        const int counts[5] = {8, 13, 10, 9, 8};
        for (int p = 0; p < 5; ++p) {
            for (int j = 0; j < counts[p]; ++j) {
                const double f = (j + 0.5) / counts[p];
                if (!pts.count(firsts[p] + j)) {
                    pts[firsts[p] + j] = Pt{240 + 140 * std::sin(f * 2 * M_PI * 1.25), kH - (100 + 620 * f)};
                }
            }
        }
    }
    return pts;
}

// A Catmull-Rom curve through the points, sampled.
std::vector<Pt> trail(const std::vector<Pt>& p) {
    std::vector<Pt> out;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const Pt& p0 = p[i ? i - 1 : 0];
        const Pt& p1 = p[i];
        const Pt& p2 = p[i + 1];
        const Pt& p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
        for (int s = 0; s < 24; ++s) {
            const double t = s / 24.0, t2 = t * t, t3 = t2 * t;
            out.push_back(Pt{0.5 * ((2 * p1.x) + (-p0.x + p2.x) * t + (2 * p0.x - 5 * p1.x + 4 * p2.x - p3.x) * t2 +
                                    (-p0.x + 3 * p1.x - 3 * p2.x + p3.x) * t3),
                             0.5 * ((2 * p1.y) + (-p0.y + p2.y) * t + (2 * p0.y - 5 * p1.y + 4 * p2.y - p3.y) * t2 +
                                    (-p0.y + 3 * p1.y - 3 * p2.y + p3.y) * t3)});
        }
    }
    out.push_back(p.back());
    return out;
}

double distToTrail(const std::vector<Pt>& tr, double x, double y) {
    double d = 1e9;
    for (const Pt& p : tr) d = std::min(d, std::hypot(p.x - x, p.y - y));
    return d;
}

void strokeTrail(cairo_t* cr, const std::vector<Pt>& tr, double width, const Rgb& c) {
    cairo_new_path(cr);
    for (size_t i = 0; i < tr.size(); ++i) {
        if (i == 0) cairo_move_to(cr, tr[i].x, tr[i].y);
        else cairo_line_to(cr, tr[i].x, tr[i].y);
    }
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void house(cairo_t* cr, double x, double y, double s, const Rgb& wall) {
    cairo_new_path(cr);
    pathRoundRect(cr, x - s * 0.5, y - s * 0.55, s, s * 0.55, 3);
    fillLit(cr, x, y - s * 0.3, s * 0.6, wall);
    strokeKeep(cr, darker(wall, 0.6), 1.8);
    cairo_new_path(cr);
    pathPolygon(cr, {x - s * 0.65, y - s * 0.5, x, y - s * 1.05, x + s * 0.65, y - s * 0.5});
    fillVertical(cr, y - s * 1.05, y - s * 0.5, hex(0xffffff), hex(0xcfe4f8));
    strokeKeep(cr, hex(0x6a8ac0), 1.8);
    cairo_new_path(cr);
    pathRoundRect(cr, x - s * 0.15, y - s * 0.38, s * 0.3, s * 0.22, 2);
    setColor(cr, hex(0xffe07a));
    cairo_fill(cr);
    glow(cr, x, y - s * 0.27, s * 0.35, Rgb{1, 0.9, 0.4, 0.5});
}

void candyCane(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - s * 0.7);
    cairo_arc(cr, x + s * 0.18, y - s * 0.7, s * 0.18, M_PI, 2 * M_PI);
    setColor(cr, hex(0x8a1a24));
    cairo_set_line_width(cr, s * 0.16);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, s * 0.11);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xe8283a));
    const double dash[] = {s * 0.08, s * 0.08};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void gift(cairo_t* cr, double x, double y, double s, const Rgb& c) {
    cairo_new_path(cr);
    pathRoundRect(cr, x - s / 2, y - s, s, s, 3);
    fillLit(cr, x, y - s / 2, s * 0.6, c);
    strokeKeep(cr, darker(c, 0.6), 1.6);
    cairo_new_path(cr);
    setColor(cr, hex(0xffd21e));
    cairo_rectangle(cr, x - s * 0.08, y - s, s * 0.16, s);
    cairo_rectangle(cr, x - s / 2, y - s * 0.58, s, s * 0.16);
    cairo_fill(cr);
}

void paintPage(Canvas& c, int page, const std::map<int, Pt>& pts) {
    cairo_t* cr = c.cr();
    // Snowfield: the same soft white at both edges so the pages join.
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kH);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.91, 0.96, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.5, page == 1 ? 0.80 : 0.86, page == 1 ? 0.92 : 0.93, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.91, 0.96, 1.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rand rnd(100 + page);
    // Gentle snow drifts.
    for (int i = 0; i < 14; ++i) {
        const double x = rnd.range(-40, kW + 40), y = rnd.range(40, kH - 40);
        pathEllipse(cr, x, y, rnd.range(60, 140), rnd.range(14, 30));
        setColor(cr, Rgb{1, 1, 1, 0.55});
        cairo_fill(cr);
        pathEllipse(cr, x + 6, y + 8, rnd.range(50, 120), rnd.range(6, 12));
        setColor(cr, Rgb{0.6, 0.75, 0.95, 0.18});
        cairo_fill(cr);
    }
    // The trail through this page's positions, entering and leaving at the middle.
    std::vector<std::vector<int>> runs;
    if (page == 0) runs = {{1, 2, 3, 4, 5, 6, 7, 8}, {41, 42, 43, 44, 45, 46, 47, 48}};
    if (page == 1) runs = {{9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}};
    if (page == 2) runs = {{22, 23, 24, 25, 26, 27, 28, 29, 30, 31}};
    if (page == 3) runs = {{32, 33, 34, 35, 36, 37, 38, 39, 40}};
    std::vector<std::vector<Pt>> trails;
    for (size_t ri = 0; ri < runs.size(); ++ri) {
        // Straight up through the middle of both edges, so that where two pages meet the
        // trail crosses the seam at the same place and in the same direction on each:
        // the curve is straight between collinear points and leaves the last of them upright.
        std::vector<Pt> via = {Pt{240, kH + 60}, Pt{240, kH + 30}, Pt{240, kH}, Pt{240, kH - 30}};
        for (int id : runs[ri]) via.push_back(pts.at(id));
        for (double y : {30.0, 0.0, -30.0, -60.0}) via.push_back(Pt{240, y});
        // The second run of page 1 is drawn only where it differs from the first.
        if (ri == 1) {
            bool same = true;
            for (size_t k = 0; k < runs[0].size(); ++k) {
                const Pt& a = pts.at(runs[0][k]);
                const Pt& b = pts.at(runs[1][k]);
                if (std::hypot(a.x - b.x, a.y - b.y) > 4) same = false;
            }
            if (same) continue;
        }
        trails.push_back(trail(via));
    }
    auto clear = [&](double x, double y, double margin) {
        for (const auto& t : trails) {
            if (distToTrail(t, x, y) < margin) return false;
        }
        return true;
    };
    // Page themes: forest, frozen lake, village, ice peaks.
    if (page == 1) {
        // Frozen ponds at the page's sides, where the trail does not go.
        for (int i = 0; i < 12; ++i) {
            const double x = (i % 2) ? rnd.range(-30, 70) : rnd.range(410, 510), y = rnd.range(120, 680);
            if (!clear(x, y, 105)) continue;
            pathEllipse(cr, x, y, 90, 40);
            fillVertical(cr, y - 40, y + 40, hex(0xb8e4ff), hex(0x7ab8f0));
            strokeKeep(cr, hex(0xffffff), 4);
            cairo_new_path(cr);
            setColor(cr, Rgb{1, 1, 1, 0.6});
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, x - 50, y - 10);
            cairo_line_to(cr, x - 10, y - 22);
            cairo_move_to(cr, x + 10, y + 12);
            cairo_line_to(cr, x + 45, y + 2);
            cairo_stroke(cr);
        }
    }
    if (page == 3) {
        for (int i = 0; i < 16; ++i) {
            const double x = (i % 2) ? rnd.range(-20, 90) : rnd.range(390, 500), y = rnd.range(120, 780);
            if (!clear(x, y - 40, 70)) continue;
            const double s = rnd.range(60, 100);
            pathPolygon(cr, {x - s * 0.7, y, x, y - s * 1.2, x + s * 0.7, y});
            fillVertical(cr, y - s * 1.2, y, hex(0xdff0ff), hex(0x8ab8e8));
            strokeKeep(cr, hex(0x4a78c0), 2);
            cairo_new_path(cr);
            pathPolygon(cr, {x - s * 0.25, y - s * 0.78, x, y - s * 1.2, x + s * 0.25, y - s * 0.78, x, y - s * 0.7});
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
        }
    }
    // Scatter decorations (drawn bottom to top so nearer ones overlap farther ones).
    struct Deco {
        double x, y;
        int kind;
        double s;
    };
    std::vector<Deco> decos;
    for (int i = 0; i < 240 && decos.size() < 42; ++i) {
        const double x = rnd.range(15, kW - 15), y = rnd.range(30, kH - 10);
        const double s = rnd.range(0.7, 1.2);
        // Whole on its page: a pine or a snowman reaching over the top edge would be cut
        // flat where the next page begins.
        if (y - 82 * s < 0) continue;
        int kind = 0;  // pine
        const double roll = rnd.uniform();
        if (page == 0) kind = roll < 0.75 ? 0 : (roll < 0.9 ? 3 : 4);
        if (page == 1) kind = roll < 0.55 ? 0 : (roll < 0.8 ? 4 : 3);
        if (page == 2) kind = roll < 0.35 ? 1 : (roll < 0.6 ? 2 : (roll < 0.85 ? 3 : 0));
        if (page == 3) kind = roll < 0.6 ? 0 : (roll < 0.8 ? 4 : 3);
        if (!clear(x, y - 25 * s, 50)) continue;
        decos.push_back({x, y, kind, s});
    }
    std::sort(decos.begin(), decos.end(), [](const Deco& a, const Deco& b) { return a.y < b.y; });
    for (const Deco& d : decos) {
        switch (d.kind) {
        case 0: paintPine(cr, d.x, d.y, 64 * d.s, page == 3 ? hex(0x2f7a6a) : hex(0x2a8a52)); break;
        case 1: house(cr, d.x, d.y, 46 * d.s, d.x > 240 ? hex(0xe86a4a) : hex(0xc8844a)); break;
        case 2: candyCane(cr, d.x, d.y, 40 * d.s); break;
        case 3: gift(cr, d.x, d.y, 20 * d.s, fruitColor(static_cast<int>(d.x) % 7)); break;
        default: paintSnowman(cr, d.x, d.y - 26 * d.s, 52 * d.s, true); break;
        }
    }
    for (const auto& t : trails) {
        strokeTrail(cr, t, 40, Rgb{0.35, 0.5, 0.8, 0.35});
        strokeTrail(cr, t, 34, hex(0xf6e6c8));
        cairo_new_path(cr);
        for (size_t i = 0; i < t.size(); ++i) {
            if (i == 0) cairo_move_to(cr, t[i].x, t[i].y);
            else cairo_line_to(cr, t[i].x, t[i].y);
        }
        const double dash[] = {6, 12};
        cairo_set_dash(cr, dash, 2, 0);
        setColor(cr, hex(0xd8b888));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // Snowfall over everything.
    for (int i = 0; i < 70; ++i) {
        setColor(cr, Rgb{1, 1, 1, rnd.range(0.5, 0.9)});
        pathCircle(cr, rnd.range(0, kW), rnd.range(0, kH), rnd.range(0.8, 2.2));
        cairo_fill(cr);
    }
}

}  // namespace

void registerMaps(Registry& r) {
    const std::map<int, Pt> pts = loadPoints(r.options().contentDir);
    for (int page = 0; page < 4; ++page) {
        r.picture("UI/LevelUI/map_" + std::to_string(page + 1) + ".jpg", static_cast<int>(kW), static_cast<int>(kH),
                  [page, pts](Canvas& c) { paintPage(c, page, pts); });
    }
}

}  // namespace artgen
