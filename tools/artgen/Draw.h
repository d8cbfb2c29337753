// Read first: the small drawing kit every picture of the generator is made with.
// A Canvas is a cairo image surface (premultiplied ARGB, y grows downward) that
// can be saved as PNG or JPEG; the free functions add the shapes and finishes of
// the game's look: one palette, light from the top-left, soft highlights and a
// dark outline.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace artgen {

// A small fixed-seed generator: the same numbers on every machine and every run.
class Rand {
public:
    explicit Rand(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    unsigned next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    double uniform() { return (next() & 0xffffff) / double(0x1000000); }  // [0, 1)
    double range(double a, double b) { return a + (b - a) * uniform(); }

private:
    unsigned state_;
};

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgb hex(unsigned rgb, double alpha = 1.0);
Rgb mix(const Rgb& a, const Rgb& b, double t);  // t = 0 gives a, 1 gives b
Rgb lighter(const Rgb& c, double t);
Rgb darker(const Rgb& c, double t);
Rgb withAlpha(const Rgb& c, double a);
void setColor(cairo_t* cr, const Rgb& c);

// An owned cairo surface with its context.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    bool savePng(const std::string& path) const;
    bool saveJpeg(const std::string& path, int quality) const;
    // Draws another canvas with its top-left corner at (x, y).
    void blit(const Canvas& other, double x, double y, double alpha = 1.0);

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

using CanvasPtr = std::unique_ptr<Canvas>;

// Paths (they only add to the current path).
void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void pathCircle(cairo_t* cr, double cx, double cy, double r);
void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void pathHeart(cairo_t* cr, double cx, double cy, double r);
void pathDrop(cairo_t* cr, double cx, double cy, double r);
void pathTriangle(cairo_t* cr, double cx, double cy, double r);
void pathCrescent(cairo_t* cr, double cx, double cy, double r);
void pathDiamond(cairo_t* cr, double cx, double cy, double r);
void pathPolygon(cairo_t* cr, const std::vector<double>& xy);

// Fills the current path (kept) with a top-left lit radial gradient of the base colour.
void fillLit(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double light = 0.45, double shade = 0.35);
void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
// Strokes the current path (kept) with round joins.
void strokeKeep(cairo_t* cr, const Rgb& c, double width);
// A soft white shine clipped to the current path (the path is consumed).
void shineInPath(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.75);
// A soft round glow (radial gradient from colour to transparent).
void glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c);
// Twinkle: a four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgb& c);
// A six-armed snowflake drawn with strokes.
void snowflake(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double width);
// A glossy rounded panel in the frosty style (for buttons, bars and dialogs).
void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& base, double outline = 3);

// Text through FreeType faces of the Debian fonts.
enum class Font { Bold, Round };
enum class Align { Left, Center, Right };
struct TextStyle {
    Font font = Font::Round;
    double size = 24;
    Rgb fill = hex(0xffffff);
    Rgb fill2 = hex(0xffffff);  // bottom colour of a vertical gradient
    Rgb outline = hex(0x3a2a5a);
    double outlineWidth = 3;
    bool shadow = true;
};
// Draws text whose visual centre line is at cy.
void drawText(cairo_t* cr, const std::string& text, double x, double cy, const TextStyle& st,
              Align align = Align::Center);
// Width in pixels that drawText would take.
double textWidth(const std::string& text, const TextStyle& st);
// Sets the cairo font face of a font (for glyph work in the font and strip makers).
void selectFont(cairo_t* cr, Font font, double size);
// Held while glyphs are laid out or drawn: the FreeType faces are shared by all threads.
std::mutex& fontMutex();

}  // namespace artgen
