// Read first: every effect's numbered pictures, at the frame counts and cell
// sizes the game plays them with (one file per frame, "EFF/..."), the snowman
// atlas "UI/GameScene/snow_man.plist" and the coin animation "EFF/eff5/Gold3".
//
// Each sequence is drawn as a function of its progress t = 0 .. 1 with particles
// whose starting places come from a fixed seed, so the frames flow into each other.
//
// The coin animation "EFF/eff5/Gold3.ExportJson" is a small JSON file of our own
// (the engine's player reads it):
//   {
//     "name": "Gold3",                 animation name the shop asks for
//     "frameRate": 24,                 frames per second
//     "size": [200, 200],              size of every frame picture
//     "movements": [                   the first movement is the one played
//       { "name": "play", "loop": false,
//         "frames": ["Gold3_01.png", ...] }   pictures beside the JSON file, in order
//     ]
//   }
#include "Art.h"
#include "Registry.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace artgen {

namespace {

// Defines how each animation frame looks and registers the frames with the Registry by file name,
// size and paint callback. The sequence painters share one signature (context, width, height,
// progress t, frame number), which lets sequence bind any of them to a numbered series. A painter
// keeps nothing between calls: it reseeds its generator and repeats the same random draws in each
// frame, so a particle is recognised only by its place in the draw order, and adding or moving a
// draw changes the whole effect. ease is the shared slow-down curve, fast at first and flat at the
// end; ease(0.5) is 0.75. The snowman painters are registered twice, as single files and as atlas
// frames, and the two must stay in step.
double ease(double t) { return 1 - (1 - t) * (1 - t); }

// A width of 0 adds no padding: num(3) is "3" and num(3, 2) is "03".
std::string num(int i, int width = 0) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, i);
    return b;
}

// Registers frames 1..n of "prefix%d.png" (or zero-padded) of one size.
void sequence(Registry& r, const std::string& prefix, const std::string& suffix, int n, int w, int h,
              std::function<void(cairo_t*, double, double, double, int)> paint, int pad = 0) {
    for (int i = 1; i <= n; ++i) {
        // File numbers start at 1 while t runs from exactly 0 to exactly 1: with n = 7, frame 1
        // has t = 0, frame 4 has 0.5 and frame 7 has 1. A single frame gets 0, which avoids
        // dividing by zero.
        const double t = n > 1 ? (i - 1) / double(n - 1) : 0;
        // The closure copies everything it uses, so it does not depend on this loop's variables
        // still existing.
        r.picture(prefix + num(i, pad) + suffix, w, h, [paint, t, w, h, i](Canvas& c) { paint(c.cr(), w, h, t, i); });
    }
}

// Throws count dots or sparkles outward from one point, fading them as t grows. gravity is the
// extra downward distance in pixels reached at t = 1.
void particles(cairo_t* cr, double cx, double cy, double t, int count, unsigned seed, double reach, double size,
               const Rgb& c, double gravity = 0, bool stars = false) {
    Rand rnd(seed);
    for (int i = 0; i < count; ++i) {
        // All three draws come before the skip below, so each particle keeps its own angle, speed
        // and size in every frame.
        const double ang = rnd.range(0, 2 * M_PI), speed = rnd.range(0.5, 1.0), s = rnd.range(0.6, 1.0) * size;
        // A particle of speed 1 with reach 40 is already 30 pixels out at t = 0.5 and covers the
        // last 10 in the second half.
        const double d = reach * speed * ease(t);
        const double x = cx + std::cos(ang) * d, y = cy + std::sin(ang) * d + gravity * t * t;
        const double a = c.a * (1 - t);
        if (a <= 0.01) continue;
        if (stars) sparkle(cr, x, y, s * (1 - 0.5 * t), withAlpha(c, a));
        else {
            setColor(cr, withAlpha(c, a));
            pathCircle(cr, x, y, s * (1 - 0.4 * t));
            cairo_fill(cr);
        }
    }
}

void ring(cairo_t* cr, double cx, double cy, double r, double width, const Rgb& c) {
    // Callers animate radius and alpha down to zero, so an invisible ring is left out here.
    if (r <= 0 || c.a <= 0) return;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Draws an uneven four-cornered splinter about its own origin, so angle spins it in place. The
// polygon is added to the current path, which should be empty on entry.
void shard(cairo_t* cr, double x, double y, double s, double angle, const Rgb& c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    pathPolygon(cr, {0, -s, s * 0.6, 0, 0, s * 0.8, -s * 0.5, s * 0.1});
    setColor(cr, c);
    cairo_fill_preserve(cr);
    // The white edge uses the shard's alpha, so both fade together.
    setColor(cr, Rgb{1, 1, 1, c.a});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- board effects ----------------------------------------------------------------

void lineGlow(cairo_t* cr, double w, double h, double, int) {
    glow(cr, w / 2, h / 2, w / 2, Rgb{1, 0.95, 0.6, 0.9});
    sparkle(cr, w / 2, h / 2, w * 0.3, Rgb{1, 1, 1, 0.9});
}

void streak(cairo_t* cr, double w, double h, double t, int) {
    // A bright beam that flashes out from the centre and thins away.
    const double len = w / 2 * ease(std::min(1.0, t * 1.8));
    const double a = t < 0.5 ? 1 : 1 - (t - 0.5) * 2;
    // Half the beam's thickness: in a cell 60 high it shrinks from 25.2 to about 10.
    const double th = h * 0.42 * (1 - 0.6 * t);
    // The gradient runs across the beam, transparent at both edges and brightest in the middle,
    // which gives it soft sides.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h / 2 - th, 0, h / 2 + th);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.3, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.9, a);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.3, 0);
    cairo_set_source(cr, p);
    pathRoundRect(cr, w / 2 - len, h / 2 - th, len * 2, th * 2, th);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    particles(cr, w / 2, h / 2, t, 10, 31, w * 0.45, 3, Rgb{1, 1, 0.8, 1});
}

void blastBall(cairo_t* cr, double w, double h, double t, int) {
    // A spinning ball of light with a frosty ring: it rides out along the line.
    const double r = w * 0.22 * (1 + 0.25 * std::sin(t * M_PI * 3));
    glow(cr, w / 2, h / 2, w * 0.48, Rgb{1, 0.9, 0.5, 0.8});
    glow(cr, w / 2, h / 2, r * 1.3, Rgb{1, 1, 1, 1});
    for (int i = 0; i < 4; ++i) {
        // Four sparkles a quarter turn apart make one full turn over the sequence.
        const double a = t * 2 * M_PI + i * M_PI / 2;
        sparkle(cr, w / 2 + std::cos(a) * r * 1.4, h / 2 + std::sin(a) * r * 1.4, 6, Rgb{1, 1, 0.8, 1});
    }
    ring(cr, w / 2, h / 2, r * 1.8, 2, Rgb{0.7, 0.9, 1, 0.8});
}

void growthSparkle(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    glow(cr, cx, cy, w * 0.45 * (0.6 + 0.4 * std::sin(t * M_PI)), Rgb{0.8, 1, 0.5, 0.6 * (1 - t)});
    Rand rnd(7);
    for (int i = 0; i < 10; ++i) {
        // Each particle has one random starting angle; adding t * 3 turns the whole swarm while it
        // widens from 0.12 to 0.42 of the width and rises 8 pixels.
        const double a = rnd.range(0, 2 * M_PI) + t * 3;
        const double d = w * 0.12 + w * 0.3 * t;
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d - t * 8;
        // Odd particles are twinkles, even ones small leaves turned to their direction of travel
        // around the centre.
        if (i % 2) sparkle(cr, x, y, 5 * (1 - t) + 1, Rgb{1, 1, 0.6, 1 - t});
        else {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            pathEllipse(cr, 0, 0, 5, 2.5);
            setColor(cr, Rgb{0.35, 0.8, 0.3, 1 - t});
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
}

void frostBreak(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    // With 13 frames, t advances by 1/12, so the whole block appears in frames 1 to 3 and the
    // pieces from frame 4.
    if (t < 0.2) {
        // The block flashes and cracks.
        paintIceBlock(cr, cx - 26, cy - 26, 52);
        setColor(cr, Rgb{1, 1, 1, t * 4});
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, cx - 20, cy - 8);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx + 18, cy - 14);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 4, cy + 22);
        cairo_stroke(cr);
        return;
    }
    // Stretches the remaining time to its own 0 to 1 range, so the pieces start from the centre: t
    // = 0.6 gives k = 0.5.
    const double k = (t - 0.2) / 0.8;
    Rand rnd(13);
    for (int i = 0; i < 14; ++i) {
        const double a = rnd.range(0, 2 * M_PI), sp = rnd.range(0.5, 1), s = rnd.range(4, 9);
        const double d = w * 0.45 * sp * ease(k);
        // The pieces slow down as they spread, while the 14 * k * k term makes them sink ever
        // faster.
        shard(cr, cx + std::cos(a) * d, cy + std::sin(a) * d + 14 * k * k, s * (1.3 - 0.5 * k), a + k * 4,
              Rgb{0.6, 0.82, 1, 0.95 * (1 - k * k)});
    }
    particles(cr, cx, cy, k, 12, 14, w * 0.5, 2, Rgb{1, 1, 1, 1});
}

void eggGrow(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    // The sine swells the glow and lets it shrink again; the added 4 keeps a small glow at both
    // ends.
    glow(cr, cx, cy, w * 0.45 * std::sin(t * M_PI) + 4, Rgb{1, 0.8, 0.95, 0.8});
    // The ring thins and fades as it widens from 0.1 to 0.45 of the width.
    ring(cr, cx, cy, w * 0.1 + w * 0.35 * t, 3 * (1 - t) + 0.5, Rgb{1, 0.7, 0.9, 1 - t});
    particles(cr, cx, cy, t, 14, 21, w * 0.45, 5, Rgb{1, 0.85, 1, 1}, 0, true);
}

void cure(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    glow(cr, cx, cy, w * 0.4 * std::sin(t * M_PI) + 3, Rgb{0.6, 1, 0.6, 0.7});
    Rand rnd(5);
    for (int i = 0; i < 12; ++i) {
        const double x = cx + rnd.range(-w * 0.35, w * 0.35);
        const double y0 = cy + rnd.range(0, h * 0.3);
        // Uses the third draw of each particle for its climbing speed. It is made before the
        // choice between cross and sparkle, so both kinds use up equally many numbers.
        const double y = y0 - h * 0.5 * t * rnd.range(0.6, 1);
        // Fades in and out again: full strength comes at t = 0.42, and from about 0.83 on nothing
        // is visible.
        const double a = std::sin(std::min(1.0, t * 1.2) * M_PI);
        if (i % 3 == 0) {
            // Little green crosses: healing.
            setColor(cr, Rgb{0.3, 0.9, 0.4, a});
            // Both bars go into one path and are filled once, so the translucent overlap at the
            // middle is not painted twice.
            cairo_rectangle(cr, x - 1.5, y - 5, 3, 10);
            cairo_rectangle(cr, x - 5, y - 1.5, 10, 3);
            cairo_fill(cr);
        } else {
            sparkle(cr, x, y, 4, Rgb{0.85, 1, 0.7, a});
        }
    }
}

void plantGrowth(cairo_t* cr, double w, double h, double, int i, bool sunflower) {
    // The picture shown while a plant or sunflower grows into level i + 1.
    const int level = std::min(3, i + 1);
    glow(cr, w / 2, h / 2, w / 2, Rgb{0.9, 1, 0.6, 0.55});
    if (sunflower) paintSunflower(cr, w / 2, h / 2, w * 0.42, level, false);
    else paintPlant(cr, w / 2, h / 2, w * 0.42, level, false);
    for (int k = 0; k < 4; ++k) sparkle(cr, w * (0.2 + 0.2 * k), h * ((k % 2) ? 0.2 : 0.35), 4, Rgb{1, 1, 0.7, 1});
}

void flood(cairo_t* cr, double w, double h, double t, int) {
    // A splash of water: drops fly up and fall back.
    const double cx = w / 2, cy = h * 0.65;
    Rand rnd(9);
    for (int i = 0; i < 9; ++i) {
        const double vx = rnd.range(-1, 1) * w * 0.45, vy = -rnd.range(0.6, 1) * h * 1.1;
        // A throw with constant pull. In a cell 56 high the fastest drop starts at -61.6 against a
        // pull of 67.2, so it is highest at t = 0.46 and back at its starting height at 0.92;
        // slower drops fall back sooner.
        const double x = cx + vx * t, y = cy + vy * t + h * 1.2 * t * t;
        const double a = 1 - t * t;
        setColor(cr, Rgb{0.5, 0.8, 1, a});
        pathDrop(cr, x, y, 3.5);
        cairo_fill(cr);
    }
    ring(cr, cx, cy + 6, 4 + w * 0.35 * t, 2.5 * (1 - t), Rgb{0.6, 0.85, 1, 1 - t});
}

// ---- boosters -----------------------------------------------------------------------

void knife(cairo_t* cr, double w, double h, double t, int) {
    // The knife swings down across the piece and leaves a bright slash.
    const double swing = t < 0.6 ? ease(t / 0.6) : 1;
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.55);
    cairo_rotate(cr, -1.1 + 1.9 * swing);
    // The icon is placed above the origin, so the rotation swings it around a point below its
    // centre instead of spinning it on the spot.
    paintBoosterIcon(cr, 2, 0, -h * 0.18, h * 0.55);
    cairo_restore(cr);
    // The slash begins while the blade is still moving, so it seems to follow the cut.
    if (t > 0.35) {
        const double k = (t - 0.35) / 0.65;
        cairo_new_path(cr);
        // The arc's far end sweeps 2.2 radians during the first half of k, while its near end
        // creeps forward by 0.2, so the slash opens quickly and then trails off.
        cairo_arc(cr, w * 0.5, h * 0.55, h * 0.34, -2.6 + 0.2 * k, -2.6 + 2.2 * std::min(1.0, k * 2));
        setColor(cr, Rgb{1, 1, 1, 0.9 * (1 - k)});
        cairo_set_line_width(cr, 6 * (1 - k) + 1);
        cairo_stroke(cr);
        particles(cr, w * 0.55, h * 0.6, k, 10, 41, w * 0.35, 4, Rgb{1, 1, 0.8, 1}, 0, true);
    }
}

void carCloud(cairo_t* cr, double w, double h, double t, int) {
    // Exhaust puffs drifting back from the car, looping over six frames.
    for (int i = 0; i < 3; ++i) {
        // Three puffs run a third of a cycle apart. Each is fully transparent when its phase wraps
        // from 1 to 0, so the jump back to the car is not seen, and t = 0 and t = 1 show the same
        // picture.
        const double k = std::fmod(t + i / 3.0, 1.0);
        const double x = w * 0.75 - k * w * 0.6, y = h * 0.6 - k * h * 0.2;
        const double s = 8 + k * 16;
        setColor(cr, Rgb{1, 1, 1, 0.85 * (1 - k)});
        // The three circles form one path with a single fill, so the cloud has an even tone where
        // they overlap.
        pathCircle(cr, x, y, s);
        pathCircle(cr, x + s * 0.7, y + s * 0.2, s * 0.7);
        pathCircle(cr, x - s * 0.6, y + s * 0.3, s * 0.6);
        cairo_fill(cr);
    }
}

void juicer(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    // The shaking dies down to nothing exactly at t = 0.5, when the juice bursts out, so the two
    // phases join without a jerk.
    const double shake = t < 0.5 ? std::sin(t * 40) * 0.12 * (1 - t * 2) : 0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 6);
    cairo_rotate(cr, shake);
    paintBoosterIcon(cr, 6, 0, 0, w * 0.62);
    cairo_restore(cr);
    if (t > 0.5) {
        const double k = (t - 0.5) / 0.5;
        glow(cr, cx, cy - 20, w * 0.45 * k, Rgb{1, 0.7, 0.2, 0.6 * (1 - k)});
        Rand rnd(17);
        for (int i = 0; i < 10; ++i) {
            // Angles from -2.6 to -0.5 radians point upward, since y grows downward, so the juice
            // fans out above the juicer.
            const double a = rnd.range(-2.6, -0.5), d = w * 0.45 * ease(k) * rnd.range(0.6, 1);
            // Takes colours 0 to 6 in turn, so the last three of the ten drops repeat the first
            // three.
            setColor(cr, withAlpha(fruitColor(i % 7), 1 - k));
            pathCircle(cr, cx + std::cos(a) * d, cy - 20 + std::sin(a) * d + 20 * k * k, 5 * (1 - 0.5 * k));
            cairo_fill(cr);
        }
    }
}

void kettle(cairo_t* cr, double w, double h, double t, int) {
    // The kettle tilts, pours a stream of water, and rights itself.
    const double tilt = t < 0.3 ? t / 0.3 : (t > 0.8 ? (1 - t) / 0.2 : 1);
    cairo_save(cr);
    cairo_translate(cr, w * 0.42, h * 0.4);
    cairo_rotate(cr, 0.6 * tilt);
    paintBoosterIcon(cr, 5, 0, 0, w * 0.6);
    cairo_restore(cr);
    // Water starts just before the full tilt and stops while the kettle is turning back.
    if (t > 0.25 && t < 0.9) {
        const double k = (t - 0.25) / 0.65;
        Rand rnd(23);
        for (int i = 0; i < 14; ++i) {
            // Each drop runs down the stream three times during the pour, and the offsets of i /
            // 14 spread the drops evenly along it. The random sideways shift is the same for a
            // drop in every frame.
            const double ph = std::fmod(k * 3 + i / 14.0, 1.0);
            const double x = w * 0.78 + rnd.range(-6, 6) + ph * 8, y = h * 0.32 + ph * h * 0.6;
            setColor(cr, Rgb{0.5, 0.8, 1, 0.9});
            pathDrop(cr, x, y, 4);
            cairo_fill(cr);
        }
    }
}

void snowmanAct(cairo_t* cr, double w, double h, double t, int) {
    // The snowman hops, then bursts into a flurry of snow.
    const double hop = std::fabs(std::sin(t * M_PI * 2)) * 10 * (1 - t);
    const double a = t < 0.7 ? 1 : 1 - (t - 0.7) / 0.3;
    // The snowman is painted into a temporary group and faded as one picture. Fading its parts one
    // by one would let those behind show through. The push and pop must stay paired.
    cairo_push_group(cr);
    paintSnowman(cr, w / 2, h / 2 + 8 - hop, h * 0.8, true);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, a);
    if (t > 0.5) {
        const double k = (t - 0.5) / 0.5;
        glow(cr, w / 2, h * 0.6, w * 0.5 * k + 4, Rgb{0.6, 0.85, 1, 0.7 * (1 - k)});
        ring(cr, w / 2, h * 0.6, 8 + w * 0.42 * ease(k), 4 * (1 - k) + 0.5, Rgb{0.55, 0.8, 1, 1 - k});
        particles(cr, w / 2, h * 0.6, k, 18, 51, w * 0.6, 5, Rgb{0.7, 0.9, 1, 1}, 0, true);
        for (int i = 0; i < 4; ++i) {
            // Each flake is stroked twice at the same place, wide blue below and narrow white on
            // top, which gives the white arms a blue edge. Steps of 1.6 radians are close to a
            // quarter turn.
            snowflake(cr, w / 2 + std::cos(i * 1.6) * w * 0.4 * k, h * 0.6 + std::sin(i * 1.6) * h * 0.3 * k, 7,
                      Rgb{0.35, 0.6, 0.95, 1 - k}, 2.2);
            snowflake(cr, w / 2 + std::cos(i * 1.6) * w * 0.4 * k, h * 0.6 + std::sin(i * 1.6) * h * 0.3 * k, 7,
                      Rgb{1, 1, 1, 1 - k}, 1.1);
        }
    }
}

void snowmanCharged(cairo_t* cr, double w, double h, double t, int) {
    // The full meter: the snowman glows and twinkles (loops).
    const double pulse = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
    glow(cr, w / 2, h / 2, w * (0.42 + 0.08 * pulse), Rgb{1, 1, 0.6, 0.5 + 0.3 * pulse});
    paintSnowman(cr, w / 2, h / 2 + 6, h * 0.8, true);
    for (int i = 0; i < 3; ++i) {
        const double a = t * 2 * M_PI + i * 2.1;
        sparkle(cr, w / 2 + std::cos(a) * w * 0.38, h / 2 + std::sin(a) * h * 0.3, 5 + 2 * pulse, Rgb{1, 1, 0.8, 1});
    }
}

void lightBurst(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    // Brightens to full at t = 0.3, then fades to zero at the end: t = 0.65 gives 0.5.
    const double a = t < 0.3 ? t / 0.3 : 1 - (t - 0.3) / 0.7;
    glow(cr, cx, cy, w * 0.25 + w * 0.2 * t, Rgb{1, 1, 0.7, 0.9 * a});
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, t * 0.8);
    for (int i = 0; i < 12; ++i) {
        // The rotation adds up inside the loop, twelve steps of 30 degrees making a full circle,
        // so every ray can be drawn along the same x axis. The outer restore undoes all of it.
        cairo_rotate(cr, M_PI / 6);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w * 0.5, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 0.75 * a);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.8, 0);
        cairo_set_source(cr, p);
        // A ray widens from 6 pixels at the centre to a tenth of the width at its end. In a cell
        // of 232 its length grows from about 67 to 111, staying inside the 116 over which the
        // gradient fades out.
        pathPolygon(cr, {0, -3, w * 0.48 * (0.6 + 0.4 * t), -w * 0.05, w * 0.48 * (0.6 + 0.4 * t), w * 0.05, 0, 3});
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
    particles(cr, cx, cy, t, 14, 61, w * 0.45, 7, Rgb{1, 1, 0.85, 1}, 0, true);
}

// ---- map effects -----------------------------------------------------------------------

void nodeGlow(cairo_t* cr, double w, double h, double t, int) {
    // A soft breathing halo under a level node (loops).
    const double pulse = 0.5 - 0.5 * std::cos(t * 2 * M_PI);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Squeezes the round glow into the cell's proportions, which makes it lie flat like a halo on
    // the ground.
    cairo_scale(cr, 1, h / w);
    glow(cr, 0, 0, w * (0.36 + 0.12 * pulse), Rgb{1, 0.95, 0.5, 0.55 + 0.35 * pulse});
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        const double a = t * 2 * M_PI + i * 2.1;
        sparkle(cr, w / 2 + std::cos(a) * w * 0.38, h / 2 + std::sin(a) * h * 0.32, 3 + 2 * pulse, Rgb{1, 1, 0.8, 0.9});
    }
}

void unlockBurst(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    // The added 0.5 keeps the ring's line visible while it thins, so it is the alpha that makes it
    // vanish.
    ring(cr, cx, cy, 10 + w * 0.4 * ease(t), 6 * (1 - t) + 0.5, Rgb{1, 0.9, 0.4, 1 - t});
    glow(cr, cx, cy, w * 0.3 * (1 - t) + 5, Rgb{1, 1, 0.8, 0.8 * (1 - t)});
    particles(cr, cx, cy, t, 16, 71, w * 0.48, 7, Rgb{1, 0.95, 0.6, 1}, 0, true);
}

void goldFountain(cairo_t* cr, double w, double h, double t, int) {
    // Coins burst up from the centre, spin and fall.
    const double cx = w / 2, cy = h * 0.6;
    Rand rnd(81);
    glow(cr, cx, cy, w * 0.35 * (1 - t) + 4, Rgb{1, 0.9, 0.4, 0.7 * (1 - t)});
    for (int i = 0; i < 12; ++i) {
        const double vx = rnd.range(-1, 1) * w * 0.5, vy = -rnd.range(0.7, 1.2) * h * 0.9;
        // The same kind of throw as in flood: in the 200-pixel cell the fastest coin is highest
        // near t = 0.49, about 53 above its start.
        const double x = cx + vx * t, y = cy + vy * t + h * 1.1 * t * t;
        // Each coin makes three turns over the sequence, and the offset by i keeps them from all
        // facing the same way at once.
        const double turn = std::fmod(t * 3 + i * 0.13, 1.0);
        if (y < h + 20) paintCoin(cr, x, y, 11, turn);
    }
    particles(cr, cx, cy, t, 10, 82, w * 0.5, 6, Rgb{1, 1, 0.8, 1}, 0, true);
}

bool writeGoldJson(const std::string& path) {
    std::ostringstream o;
    o << "{\n  \"name\": \"Gold3\",\n  \"frameRate\": 24,\n  \"size\": [200, 200],\n  \"movements\": [\n"
      << "    {\n      \"name\": \"play\",\n      \"loop\": false,\n      \"frames\": [";
    // The names and the count of 24 must agree with the Gold3_ sequence registered in
    // registerEffects, which uses two-digit numbers for the same reason.
    for (int i = 1; i <= 24; ++i) o << (i > 1 ? ", " : "") << "\"Gold3_" << num(i, 2) << ".png\"";
    o << "]\n    }\n  ]\n}\n";
    std::ofstream f(path, std::ios::binary);
    f << o.str();
    // A path that cannot be opened leaves the stream failed, so the result is false.
    return static_cast<bool>(f);
}

}  // namespace

void registerEffects(Registry& r) {
    r.picture("EFF/eff1/1.png", 80, 80, [](Canvas& c) { lineGlow(c.cr(), 80, 80, 0, 1); });
    sequence(r, "EFF/eff1/1/", ".png", 7, 200, 60, streak, 2);
    sequence(r, "EFF/eff1/2/", ".png", 9, 80, 80, blastBall, 2);
    sequence(r, "EFF/eff2/", ".png", 20, 61, 61, growthSparkle);
    // These pictures count from 0, unlike the sequences, so they are registered one by one with
    // the index captured by value.
    for (int i = 0; i <= 3; ++i) {
        r.picture("EFF/plant/" + std::to_string(i) + ".png", 64, 64,
                  [i](Canvas& c) { plantGrowth(c.cr(), 64, 64, 0, i, false); });
        r.picture("EFF/sunflower/" + std::to_string(i) + ".png", 64, 64,
                  [i](Canvas& c) { plantGrowth(c.cr(), 64, 64, 0, i, true); });
    }
    sequence(r, "EFF/frost/", ".png", 13, 80, 80, frostBreak);
    sequence(r, "EFF/egg/egg", ".png", 12, 100, 100, eggGrow);
    sequence(r, "EFF/cure/cure", ".png", 12, 100, 100, cure);
    sequence(r, "EFF/skill1/knife/", ".png", 16, 160, 160, knife);
    // The car is a single still picture; its exhaust is the separate cloud sequence.
    r.picture("EFF/skill2/car.png", 140, 100, [](Canvas& c) { paintBoosterIcon(c.cr(), 4, 70, 54, 120); });
    sequence(r, "EFF/skill2/cloud", ".png", 6, 150, 70, carCloud);
    sequence(r, "EFF/skill3/juicer_lid/", ".png", 18, 133, 133, juicer);
    sequence(r, "EFF/skill4/kettle/kettle", ".png", 25, 150, 152, kettle);
    sequence(r, "EFF/skill4/flood/", ".png", 17, 56, 56, flood);
    sequence(r, "EFF/skill5/skill_animation/animation_", ".png", 17, 100, 130, snowmanAct);
    sequence(r, "EFF/skill5/animation3/animation3_", ".png", 16, 100, 130, snowmanCharged);
    sequence(r, "EFF/skill5/fx_light/fx_light_", ".png", 11, 232, 232, lightBurst);
    sequence(r, "EFF/eff3/", ".png", 16, 127, 80, nodeGlow);
    sequence(r, "EFF/eff4/", ".png", 14, 133, 133, unlockBurst);
    sequence(r, "EFF/eff5/Gold3_", ".png", 24, 200, 200, goldFountain, 2);
    r.file(FileDef{"EFF/eff5/Gold3.ExportJson", "text", writeGoldJson, {}});

    // The snowman's frames also as an atlas, under their file names and their bare names.
    AtlasDef& sm = r.atlas("UI/GameScene/snow_man.plist");
    for (int i = 1; i <= 16; ++i) {
        // Divides by the frame count minus one, as sequence does, so atlas frame i equals the
        // single file with the same number. The count of 16, the divisor and the 100 by 130 cell
        // have to change together with the animation3 sequence above.
        const double t = (i - 1) / 15.0;
        // Both names get the same painter, so a lookup by full path or by bare file name finds the
        // same picture.
        for (const std::string& name :
             {"EFF/skill5/animation3/animation3_" + num(i) + ".png", "animation3_" + num(i) + ".png"}) {
            r.frame(sm, name, 100, 130, [t, i](Canvas& c) { snowmanCharged(c.cr(), 100, 130, t, i); });
        }
    }
    for (int i = 1; i <= 17; ++i) {
        // Seventeen frames here, hence 16 steps, matching the skill_animation sequence.
        const double t = (i - 1) / 16.0;
        for (const std::string& name :
             {"EFF/skill5/skill_animation/animation_" + num(i) + ".png", "animation_" + num(i) + ".png"}) {
            r.frame(sm, name, 100, 130, [t, i](Canvas& c) { snowmanAct(c.cr(), 100, 130, t, i); });
        }
    }
}

}  // namespace artgen
