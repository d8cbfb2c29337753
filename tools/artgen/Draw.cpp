// Read first: implementation of the drawing kit (see Draw.h). Fonts are loaded once
// through FreeType from fixed Debian paths so that the output never depends on the
// font configuration of the machine.
#include "Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace artgen {

// Cairo drawing helpers: colour arithmetic, shape outlines, gradient finishes, text, and a surface
// that can be written out as PNG or JPEG. The path functions only append an outline; a fill or
// stroke helper then paints it, and the helpers that keep the path let several finishes be laid on
// one shape. shineInPath uses the path up, and glow, sparkle and snowflake clear whatever path is
// pending when they draw, so they belong after the shape's other finishes. Text uses font faces
// that are loaded once and shared: drawText and textWidth take the lock from fontMutex themselves,
// while selectFont takes none and relies on its caller.
Rgb hex(unsigned rgb, double alpha) {
    return Rgb{((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}
// Interpolates all four channels, alpha included. t is not clamped, so a value outside 0 to 1 runs
// past the two colours.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white end carries c's own alpha, so only the colour moves and the transparency stays as it
// was; darker works the same way.
Rgb lighter(const Rgb& c, double t) { return mix(c, Rgb{1, 1, 1, c.a}, t); }
// Shades towards a deep violet rather than black, which keeps shadows coloured. Even t = 1 gives
// (0.08, 0.05, 0.18), never pure black.
Rgb darker(const Rgb& c, double t) { return mix(c, Rgb{0.08, 0.05, 0.18, c.a}, t); }
Rgb withAlpha(const Rgb& c, double a) { return Rgb{c.r, c.g, c.b, a}; }
void setColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The surface is at least 1 by 1 pixel, while width_ and height_ keep the values that were passed
// in. Round joins and caps become the default for everything drawn through this context.
Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// The context holds its own reference to the surface, so the pixels are freed once both references
// are gone.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::savePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Writes the surface row by row as RGB, since JPEG has no alpha channel. It returns false if the
// file cannot be opened or closed properly; an error inside libjpeg goes to the standard handler,
// which ends the process instead of returning.
bool Canvas::saveJpeg(const std::string& path, int quality) const {
    // Pending drawing must reach the pixel buffer before it is read directly below.
    cairo_surface_flush(surface_);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = width_;
    cinfo.image_height = height_;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Cairo may pad its rows, so the source advances by the stride while the output row is packed
    // at three bytes per pixel.
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> row(width_ * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < width_; ++x) {
            // Map pages are opaque; any transparency is flattened on white.
            const uint32_t p = px[x];
            // ARGB32 is a native-endian 32-bit word with alpha in the top byte, so these shifts
            // work on either byte order.
            const int a = p >> 24;
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // The channels are already multiplied by alpha, so flattening on white only adds the
            // uncovered share. Half-covered red has a = 128 and r = 128, giving 128 + 127 = 255
            // for red and 0 + 127 = 127 for the other two.
            row[x * 3 + 0] = static_cast<unsigned char>(r + (255 - a));
            row[x * 3 + 1] = static_cast<unsigned char>(g + (255 - a));
            row[x * 3 + 2] = static_cast<unsigned char>(b + (255 - a));
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

// x and y pass through this canvas's current transform and clip. The save and restore pair keeps
// the other canvas from staying behind as the source.
void Canvas::blit(const Canvas& other, double x, double y, double alpha) {
    cairo_save(cr_);
    cairo_set_source_surface(cr_, other.surface(), x, y);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so the corner arcs cannot overlap: a 40 by 20
    // box asked for radius 16 gets 10 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, the first arc would be joined by a line to the point where the
    // previous shape ended. The arcs then run clockwise from the top right, and cairo adds the
    // straight sides between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void pathCircle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Draws a unit circle under a scaled transform. The transform is restored before any stroke, so a
// later outline has even width. rx and ry must not be zero, because a zero scale puts the cairo
// context into an error state.
void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate at half-steps, starting straight up: five points give
        // ten corners, 36 degrees apart.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Begins at the bottom tip, climbs the left side to the notch at cy - 0.5 r, and mirrors the same
// two curves down the right side.
void pathHeart(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + r * 0.95);
    cairo_curve_to(cr, cx - r * 0.25, cy + r * 0.7, cx - r * 1.05, cy + r * 0.25, cx - r * 1.0, cy - r * 0.3);
    cairo_curve_to(cr, cx - r * 0.95, cy - r * 0.95, cx - r * 0.15, cy - r * 1.05, cx, cy - r * 0.5);
    cairo_curve_to(cr, cx + r * 0.15, cy - r * 1.05, cx + r * 0.95, cy - r * 0.95, cx + r * 1.0, cy - r * 0.3);
    cairo_curve_to(cr, cx + r * 1.05, cy + r * 0.25, cx + r * 0.25, cy + r * 0.7, cx, cy + r * 0.95);
    cairo_close_path(cr);
}

void pathDrop(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    // The round belly is a half circle centred slightly below cy. The side curves end exactly at
    // its two ends, 0.78 r to either side, so the outline has no step.
    const double by = cy + r * 0.3;
    cairo_move_to(cr, cx, cy - r * 1.05);
    cairo_curve_to(cr, cx + r * 0.25, cy - r * 0.6, cx + r * 0.8, cy - r * 0.2, cx + r * 0.78, by);
    cairo_arc(cr, cx, by, r * 0.78, 0, M_PI);
    cairo_curve_to(cr, cx - r * 0.8, cy - r * 0.2, cx - r * 0.25, cy - r * 0.6, cx, cy - r * 1.05);
    cairo_close_path(cr);
}

void pathTriangle(cairo_t* cr, double cx, double cy, double r) {
    // Rounded corners: arcs at the three corners.
    const double rr = r * 0.22;
    double px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 3;
        // Corner centres sit rr inside the radius, so the rounded tips reach exactly r. With r =
        // 100 the centres are 78 away and the arcs have radius 22; the whole shape is also moved
        // down by 12 to look centred.
        px[i] = cx + std::cos(a) * (r - rr);
        py[i] = cy + 0.12 * r + std::sin(a) * (r - rr);
    }
    cairo_new_sub_path(cr);
    for (int i = 0; i < 3; ++i) {
        // Each arc covers 120 degrees centred on its corner's direction, for the top one from -150
        // to -30 degrees. Cairo joins one arc to the next with the straight side.
        const double a0 = -M_PI / 2 + i * 2 * M_PI / 3 - M_PI / 3;
        cairo_arc(cr, px[i], py[i], rr, a0, a0 + 2 * M_PI / 3);
    }
    cairo_close_path(cr);
}

void pathCrescent(cairo_t* cr, double cx, double cy, double r) {
    // Outer circle minus an offset inner circle, as one closed outline.
    const double ox = cx + r * 0.42, oy = cy - r * 0.18, ir = r * 0.78;
    // Intersection angles found numerically once for these proportions.
    const double dx = ox - cx, dy = oy - cy;
    // d is the distance between the two centres and a divisor below, so r must be greater than
    // zero.
    const double d = std::sqrt(dx * dx + dy * dy);
    // The crossing points follow from the two-circle formula on each call: a is the distance from
    // the outer centre to the chord through them, h half the chord's length. For r = 1, d is about
    // 0.457, a about 0.657 and h about 0.754.
    const double a = (r * r - ir * ir + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r * r - a * a));
    const double mx = cx + a * dx / d, my = cy + a * dy / d;
    const double p1x = mx + h * dy / d, p1y = my - h * dx / d;
    const double p2x = mx - h * dy / d, p2y = my + h * dx / d;
    // Each crossing point is turned into an angle twice, once about each centre, because the two
    // arcs have different centres.
    const double o1 = std::atan2(p1y - cy, p1x - cx), o2 = std::atan2(p2y - cy, p2x - cx);
    const double i1 = std::atan2(p1y - oy, p1x - ox), i2 = std::atan2(p2y - oy, p2x - ox);
    cairo_new_sub_path(cr);
    // Takes the long way round the outer circle, from about 26 degrees through the bottom and left
    // to about 288. Without the added full turn, o1 would lie below o2.
    cairo_arc(cr, cx, cy, r, o2, o1 + (o1 < o2 ? 2 * M_PI : 0));
    // Returns along the left side of the inner circle in the opposite direction, which carves the
    // bite out of the upper right.
    cairo_arc_negative(cr, ox, oy, ir, i1, i2);
    cairo_close_path(cr);
}

void pathDiamond(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r * 0.8, cy - r * 0.15);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r * 0.8, cy - r * 0.15);
    cairo_close_path(cr);
}

void pathPolygon(cairo_t* cr, const std::vector<double>& xy) {
    cairo_new_sub_path(cr);
    // Takes coordinates in x, y pairs. Testing i + 1 avoids subtracting from an unsigned size, so
    // an empty list adds no points and an odd last value is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0) cairo_move_to(cr, xy[0], xy[1]);
        else cairo_line_to(cr, xy[i], xy[i + 1]);
    }
    cairo_close_path(cr);
}

void fillLit(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double light, double shade) {
    // The small inner circle is shifted up and left to place the highlight, and still lies inside
    // the outer one. Beyond 1.15 r the gradient continues in its last, shaded colour.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.15);
    const Rgb a = lighter(base, light), c = darker(base, shade);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context keeps its own reference to the pattern, so it remains the current source after
    // this release.
    cairo_pattern_destroy(p);
}

// Above y0 and below y1 the end colours simply continue, so the path may reach past the gradient.
void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void strokeKeep(cairo_t* cr, const Rgb& c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}

void shineInPath(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    // Clipping empties the path, and the restore below brings back the clip and transform but not
    // the path. A caller that still needs the outline has to add it again.
    cairo_clip(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c) {
    if (r <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // The middle stop falls to 45 percent at 0.4 of the radius, giving a bright core with a long
    // faint edge.
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgb& c) {
    if (r <= 0) return;
    glow(cr, cx, cy, r * 0.7, withAlpha(c, c.a * 0.6));
    cairo_new_path(cr);
    // The control points lie close to the centre and pull the sides inward. For r = 10, k is 1.8,
    // so the curve from the top tip to the right one bends through controls at (0.54, -1.8) and
    // (1.8, -0.54).
    const double k = r * 0.18;
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + k * 0.3, cy - k, cx + k, cy - k * 0.3, cx + r, cy);
    cairo_curve_to(cr, cx + k, cy + k * 0.3, cx + k * 0.3, cy + k, cx, cy + r);
    cairo_curve_to(cr, cx - k * 0.3, cy + k, cx - k, cy + k * 0.3, cx - r, cy);
    cairo_curve_to(cr, cx - k, cy - k * 0.3, cx - k * 0.3, cy - k, cx, cy - r);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void snowflake(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double width) {
    cairo_save(cr);
    cairo_new_path(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3 - M_PI / 2;
        const double ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        // Side twigs leave each arm at 0.6 r, about 40 degrees to either side and 0.3 r long.
        const double bx = cx + std::cos(a) * r * 0.6, by = cy + std::sin(a) * r * 0.6;
        for (int s = -1; s <= 1; s += 2) {
            const double b = a + s * 0.7;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::cos(b) * r * 0.3, by + std::sin(b) * r * 0.3);
        }
    }
    // One stroke covers all arms together, so a translucent colour does not build up where they
    // meet.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& base, double outline) {
    cairo_save(cr);
    // Drop shadow.
    cairo_new_path(cr);
    // The shadow is painted first and ends at y + h + 1. With an outline of 3 the body's outer
    // edge ends at y + h - 3, leaving a four-pixel strip of shadow visible below it.
    pathRoundRect(cr, x + 1, y + 3, w - 2, h - 2, r);
    setColor(cr, Rgb{0.05, 0.05, 0.2, 0.35});
    cairo_fill(cr);
    // Body.
    pathRoundRect(cr, x + outline / 2, y + outline / 2, w - outline - 1, h - outline - 3, r);
    fillVertical(cr, y, y + h, lighter(base, 0.35), darker(base, 0.2));
    strokeKeep(cr, darker(base, 0.6), outline);
    // The body path was kept by the fill and stroke. It has to go before the gloss outline is
    // added, or the white gradient would cover the whole body too.
    cairo_new_path(cr);
    // Glossy top half.
    pathRoundRect(cr, x + outline + 2, y + outline + 1, w - 2 * outline - 4, (h - 2 * outline) * 0.48,
                  std::max(1.0, r - outline));
    fillVertical(cr, y, y + h * 0.5, Rgb{1, 1, 1, 0.55}, Rgb{1, 1, 1, 0.08});
    cairo_new_path(cr);
    cairo_restore(cr);
}

// ---- fonts -------------------------------------------------------------------

namespace {

// One set of faces for the process, filled by faces(). A null face means no candidate file could
// be opened.
struct FontFaces {
    FT_Library lib = nullptr;
    cairo_font_face_t* bold = nullptr;
    cairo_font_face_t* round = nullptr;
};

// Tries the paths in order and returns the first that opens. The list must end in a null pointer
// and hold at least one path, since the failure message prints the first.
cairo_font_face_t* loadFace(FT_Library lib, const char* const* paths) {
    for (int i = 0; paths[i]; ++i) {
        FT_Face face;
        if (FT_New_Face(lib, paths[i], 0, &face) == 0) {
            return cairo_ft_font_face_create_for_ft_face(face, 0);  // lives for the whole run
        }
    }
    std::fprintf(stderr, "artgen: no font found (first tried %s)\n", paths[0]);
    return nullptr;
}

FontFaces& faces() {
    static FontFaces f;
    static std::once_flag once;
    // The first caller loads the fonts while other threads wait here, so nobody sees a half-filled
    // set.
    std::call_once(once, [] {
        FT_Init_FreeType(&f.lib);
        static const char* boldPaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr};
        static const char* roundPaths[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr};
        f.bold = loadFace(f.lib, boldPaths);
        f.round = loadFace(f.lib, roundPaths);
    });
    return f;
}

}  // namespace

// The mutex is not recursive: calling drawText or textWidth while already holding it would
// deadlock.
std::mutex& fontMutex() {
    static std::mutex m;
    return m;
}

void selectFont(cairo_t* cr, Font font, double size) {
    FontFaces& f = faces();
    cairo_font_face_t* face = font == Font::Bold ? f.bold : f.round;
    // If no font file was found, the context keeps its present face, so text can still be drawn.
    if (face) cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* opt = cairo_font_options_create();
    // With hinting off, for outlines as well as metrics, glyph shapes and advances are not snapped
    // to the pixel grid and scale evenly with the size.
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
}

double textWidth(const std::string& text, const TextStyle& st) {
    std::lock_guard<std::mutex> lock(fontMutex());
    // Cairo measures text only through a context, so a tiny scratch surface provides one; its size
    // does not affect the result.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
    cairo_t* cr = cairo_create(s);
    selectFont(cr, st.font, st.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return e.x_advance + st.outlineWidth;
}

void drawText(cairo_t* cr, const std::string& text, double x, double cy, const TextStyle& st, Align align) {
    // FreeType faces are shared between threads; cairo guards its own caches but the
    // face's glyph loading is serialised here.
    std::lock_guard<std::mutex> lock(fontMutex());
    cairo_save(cr);
    selectFont(cr, st.font, st.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double left = x;
    if (align == Align::Center) left = x - e.x_advance / 2;
    if (align == Align::Right) left = x - e.x_advance;
    // Centre the capital height on cy.
    const double capH = st.size * 0.72;
    const double base = cy + capH / 2;
    cairo_new_path(cr);
    if (st.shadow) {
        cairo_move_to(cr, left + 1, base + 2);
        cairo_text_path(cr, text.c_str());
        setColor(cr, Rgb{0.05, 0.03, 0.15, 0.35});
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, left, base);
    cairo_text_path(cr, text.c_str());
    // The outline is stroked at twice its width and before the fill, which then covers the inner
    // half. A width of 3 is stroked as 6 and shows 3 outside the letters.
    if (st.outlineWidth > 0) {
        setColor(cr, st.outline);
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // The gradient spans only the capital height, so descenders below the baseline take the plain
    // bottom colour fill2.
    fillVertical(cr, base - capH, base, st.fill, st.fill2);
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace artgen
