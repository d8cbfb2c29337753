// Read first: the shared painters of Art.h. Every piece uses the same recipe so
// the set reads as one family: a soft drop shadow, a body lit from the top-left,
// a dark outline of the body's own hue and a white shine at the top-left. The
// fruits differ by SHAPE as well as colour, so they can be told apart without
// colour vision.
#include "Art.h"

#include <cmath>

namespace artgen {

namespace {

// Shared by the butterfly's body edge and its antennae in paintEgg. The other outlines come from
// darker() on the body colour or from a literal beside the shape.
const Rgb kOutline = hex(0x2a1d4a);

// Appends the outline for one colour index to the current path, so the shadow, body, clip and
// shine passes all trace the same shape. It doesn't clear the path; callers must arrive with an
// empty one. Keep colour in 0 to 7: 8 lands on the diamond here, while fruitColor masks it to
// entry 0 and fruitDetails adds nothing.
void shapePath(cairo_t* cr, int colour, double cx, double cy, double r) {
    switch (colour) {
    case 0: pathCircle(cr, cx, cy + r * 0.05, r * 0.9); break;                                  // round berry
    case 1: pathStar(cr, cx, cy + r * 0.08, r * 1.02, r * 0.5, 5); break;                       // star
    case 2: pathHeart(cr, cx, cy + r * 0.02, r * 0.95); break;                                  // heart
    case 3: pathDrop(cr, cx, cy + r * 0.02, r * 0.98); break;                                   // drop
    // The box runs from cy - 0.76r to cy + 0.84r, so its middle is cy + 0.04r. The spokes in
    // fruitDetails start from that same point; move the two together.
    case 4: pathRoundRect(cr, cx - r * 0.8, cy - r * 0.76, r * 1.6, r * 1.6, r * 0.36); break;  // square
    case 5: pathTriangle(cr, cx, cy, r * 1.05); break;                                          // triangle
    case 6: pathCrescent(cr, cx, cy, r * 0.95); break;                                          // crescent
    default: pathDiamond(cr, cx, cy, r * 1.0); break;                                           // diamond
    }
}

// Traces the same outline at the same r, moved right by 0.05r and down by 0.12r, away from the
// top-left light. It must run before the body is painted, which then covers all but the offset
// edge. cairo_fill consumes the path, so nothing is left over.
void shadowOf(cairo_t* cr, int colour, double cx, double cy, double r) {
    cairo_new_path(cr);
    shapePath(cr, colour, cx + r * 0.05, cy + r * 0.12, r);
    setColor(cr, Rgb{0.05, 0.03, 0.2, 0.28});
    cairo_fill(cr);
}

// Small details that make each fruit look like a fruit, kept inside its outline.
void fruitDetails(cairo_t* cr, int colour, double cx, double cy, double r, const Rgb& base, bool rotten) {
    // The berry crown and the triangle's leaf share this tint. It is chosen separately because
    // only base has been dulled by the caller, and the leaf isn't derived from base.
    const Rgb leaf = rotten ? hex(0x6b6a2a) : hex(0x3fbf4a);
    switch (colour) {
    case 0: {  // berry: seeds and a leaf crown
        // The cairo_fill below paints everything on the current path, so the path has to be empty
        // on entry. No clip is active during these details either: the offsets alone decide how
        // far they reach.
        setColor(cr, withAlpha(lighter(base, 0.7), 0.8));
        for (int i = 0; i < 6; ++i) {
            // Six steps of 1.05 rad make 6.3, close to a full turn of 6.283, so the seeds sit
            // evenly in the ring. The 0.4 turns the ring so that no seed lies exactly on the
            // horizontal axis.
            const double a = i * 1.05 + 0.4;
            pathEllipse(cr, cx + std::cos(a) * r * 0.45, cy + r * 0.12 + std::sin(a) * r * 0.4, r * 0.05, r * 0.08);
        }
        cairo_fill(cr);
        cairo_new_path(cr);
        // The crown's centre is 0.78r above cy and its outer radius is 0.32r, so it can reach
        // 1.10r, past the berry's own top at 0.85r. That is why it must not be drawn under a clip
        // to the outline.
        pathStar(cr, cx, cy - r * 0.78, r * 0.32, r * 0.12, 5);
        fillLit(cr, cx, cy - r * 0.78, r * 0.3, leaf);
        strokeKeep(cr, darker(leaf, 0.5), 1.2);
        cairo_new_path(cr);
        break;
    }
    case 1: {  // star: a little face-less sparkle centre
        sparkle(cr, cx + r * 0.02, cy + r * 0.1, r * 0.22, withAlpha(lighter(base, 0.8), 0.9));
        break;
    }
    case 3: {  // drop: a stem
        cairo_new_path(cr);
        break;
    }
    case 4: {  // square: a cut-lime pattern
        setColor(cr, withAlpha(lighter(base, 0.55), 0.55));
        cairo_set_line_width(cr, r * 0.08);
        for (int i = 0; i < 4; ++i) {
            // Gives 45, 135, 225 and 315 degrees, so the spokes aim at the square's corners. Each
            // ends about 0.35r away on both axes (0.5r times 0.707), well short of the 0.8r side.
            const double a = i * M_PI / 2 + M_PI / 4;
            // Going back to the centre for each spoke starts a new subpath; without it the spoke
            // ends would be joined to one another.
            cairo_move_to(cr, cx, cy + r * 0.04);
            cairo_line_to(cr, cx + std::cos(a) * r * 0.5, cy + r * 0.04 + std::sin(a) * r * 0.5);
        }
        cairo_stroke(cr);
        break;
    }
    case 5: {  // triangle: a leaf at the top
        cairo_new_path(cr);
        pathEllipse(cr, cx + r * 0.22, cy - r * 0.86, r * 0.2, r * 0.1);
        fillLit(cr, cx + r * 0.22, cy - r * 0.86, r * 0.2, leaf);
        strokeKeep(cr, darker(leaf, 0.5), 1.2);
        cairo_new_path(cr);
        break;
    }
    case 6: {  // crescent: two grape dots
        setColor(cr, withAlpha(lighter(base, 0.5), 0.6));
        // Both dots lie left of the centre, at 0.55r and 0.35r. They rely on pathCrescent filling
        // that side, because nothing trims them here.
        pathCircle(cr, cx - r * 0.55, cy + r * 0.05, r * 0.1);
        pathCircle(cr, cx - r * 0.35, cy + r * 0.45, r * 0.08);
        cairo_fill(cr);
        break;
    }
    case 7: {  // diamond: facets
        setColor(cr, withAlpha(lighter(base, 0.8), 0.55));
        cairo_set_line_width(cr, r * 0.06);
        // Three open lines in one stroke: a horizontal line at cy - 0.15r, then a V down to cy + r
        // and one up to cy - r. Those tips match the full r that shapePath gives pathDiamond, so a
        // change of scale there must be made here too.
        cairo_move_to(cr, cx - r * 0.8, cy - r * 0.15);
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.15);
        cairo_move_to(cr, cx - r * 0.3, cy - r * 0.15);
        cairo_line_to(cr, cx, cy + r);
        cairo_line_to(cr, cx + r * 0.3, cy - r * 0.15);
        cairo_move_to(cr, cx - r * 0.3, cy - r * 0.15);
        cairo_line_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.3, cy - r * 0.15);
        cairo_stroke(cr);
        break;
    }
    // The heart (2) ends up here and gets no detail of its own.
    default: break;
    }
}

}  // namespace

// Entry n is the colour for shape n in shapePath, so the order of the table matters. The mask
// keeps every index inside the eight entries: 9 reads entry 1 and -1 reads entry 7.
Rgb fruitColor(int colour) {
    static const unsigned k[8] = {0xf0303c, 0xffc81e, 0xff62b8, 0x2f8cff, 0x56d63a, 0xff8a1c, 0x9a4cf0, 0x4fe6e6};
    return hex(k[colour & 7]);
}

// Paints one piece centred on (cx, cy), back to front: shadow, body, outline, details, shine.
// Highlight is a separate short route without shadow or details. All sizes scale with r except a
// few line widths that are fixed or have a minimum, which keeps small pieces readable.
void paintFruit(cairo_t* cr, int colour, double cx, double cy, double r, FruitLook look) {
    Rgb base = fruitColor(colour);
    const bool rotten = look == FruitLook::Rotten;
    // Has to come before any painting, since the body, outline and details all take their colours
    // from base.
    if (rotten) base = mix(base, hex(0x6f6a2e), 0.62);
    cairo_save(cr);
    if (look == FruitLook::Highlight) {
        // The flash laid over a piece: a bright silhouette with a soft rim glow.
        glow(cr, cx, cy, r * 1.35, withAlpha(lighter(base, 0.6), 0.8));
        cairo_new_path(cr);
        // Same centre and r as the normal body, so the flash lies exactly over a piece painted
        // with the same arguments.
        shapePath(cr, colour, cx, cy, r);
        fillLit(cr, cx, cy, r, lighter(base, 0.75), 0.9, 0.0);
        strokeKeep(cr, Rgb{1, 1, 1, 0.95}, 2.5);
        cairo_new_path(cr);
        // This early return needs its own restore to balance the cairo_save above; otherwise the
        // caller's state stack would grow with each highlight.
        cairo_restore(cr);
        return;
    }
    shadowOf(cr, colour, cx, cy, r);
    cairo_new_path(cr);
    shapePath(cr, colour, cx, cy, r);
    fillLit(cr, cx, cy, r, base, rotten ? 0.2 : 0.5, 0.4);
    // The outline is 0.11r wide but at least 2: r = 10 gives 2 instead of 1.1, and r = 30 gives
    // 3.3. The minimum applies below r of about 18.
    strokeKeep(cr, darker(base, 0.62), std::max(2.0, r * 0.11));
    cairo_new_path(cr);
    if (rotten) {
        // Brown spots inside the outline and a tired, darker shine.
        cairo_save(cr);
        // The outline becomes a clip so that no spot can spill over the edge. cairo_clip consumes
        // the path, leaving it empty for the spots, and the surrounding save and restore are what
        // remove the clip again.
        shapePath(cr, colour, cx, cy, r);
        cairo_clip(cr);
        setColor(cr, Rgb{0.3, 0.22, 0.08, 0.55});
        pathCircle(cr, cx + r * 0.3, cy + r * 0.25, r * 0.2);
        pathCircle(cr, cx - r * 0.35, cy + r * 0.35, r * 0.13);
        pathCircle(cr, cx + r * 0.05, cy - r * 0.25, r * 0.1);
        cairo_fill(cr);
        cairo_restore(cr);
        // Runs after the clip is lifted, because the leaves of the berry and triangle stand at or
        // beyond the outline and would be cut.
        fruitDetails(cr, colour, cx, cy, r, base, true);
        cairo_new_path(cr);
        // The detail pass uses up or clears the path, so the outline has to be traced again before
        // shineInPath.
        shapePath(cr, colour, cx, cy, r);
        shineInPath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.35, r * 0.25, 0.35);
        // Stink wisps.
        setColor(cr, Rgb{0.45, 0.55, 0.15, 0.8});
        cairo_set_line_width(cr, 1.6);
        for (int i = 0; i < 2; ++i) {
            // The first wisp starts at (0.45r, -0.75r) from the centre and the second at (0.75r,
            // -0.65r). Each rises 0.35r, so the taller one ends 1.10r above cy; leave that much
            // room over a rotten fruit.
            const double x = cx + r * (0.45 + i * 0.3), y = cy - r * (0.75 - i * 0.1);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x - r * 0.15, y - r * 0.12, x + r * 0.15, y - r * 0.22, x, y - r * 0.35);
        }
        cairo_stroke(cr);
    } else {
        fruitDetails(cr, colour, cx, cy, r, base, false);
        cairo_new_path(cr);
        shapePath(cr, colour, cx, cy, r);
        shineInPath(cr, cx - r * 0.32, cy - r * 0.42, r * 0.42, r * 0.3, 0.8);
        sparkle(cr, cx - r * 0.42, cy - r * 0.45, r * 0.14, Rgb{1, 1, 1, 0.95});
    }
    cairo_restore(cr);
}

// Here (x, y) is the top-left corner and s the side, unlike the fruit painters, which take a
// centre. The body is translucent, so whatever was drawn before it stays visible through the ice:
// paint the contents first.
void paintIceBlock(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_new_path(cr);
    pathRoundRect(cr, x, y, s, s, s * 0.16);
    // The gradient runs corner to corner. Alpha drops from 0.72 to 0.42 in the middle and rises to
    // 0.62, which leaves the centre clearest, where the contents are.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + s, y + s);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.92, 0.98, 1.0, 0.72);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.68, 0.86, 1.0, 0.42);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.5, 0.72, 0.98, 0.62);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // cairo_set_source took its own reference, so this only gives up ours. Leaving it out would
    // leak one pattern per block.
    cairo_pattern_destroy(p);
    strokeKeep(cr, Rgb{1, 1, 1, 0.95}, 2.2);
    cairo_new_path(cr);
    // Inset by 1.2 on each side, hence 2.4 off the size: s = 40 gives an inner border 37.6 wide.
    // The inset is in absolute units, so it doesn't grow with the block.
    pathRoundRect(cr, x + 1.2, y + 1.2, s - 2.4, s - 2.4, s * 0.15);
    strokeKeep(cr, Rgb{0.25, 0.45, 0.8, 0.7}, 1.0);
    cairo_new_path(cr);
    // Diagonal shine streaks.
    cairo_save(cr);
    // Everything up to the matching restore is trimmed to the rounded block. The snow polygon
    // depends on this, since it runs into the square corners at (x, y) and (x + s, y).
    pathRoundRect(cr, x, y, s, s, s * 0.16);
    cairo_clip(cr);
    setColor(cr, Rgb{1, 1, 1, 0.55});
    // Both long edges of this streak are exact 45 degree lines: in units of s, one has x + y =
    // 0.55 and the other 0.68. Keep those sums equal at both ends when moving a point.
    cairo_move_to(cr, x + s * 0.1, y + s * 0.45);
    cairo_line_to(cr, x + s * 0.45, y + s * 0.1);
    cairo_line_to(cr, x + s * 0.58, y + s * 0.1);
    cairo_line_to(cr, x + s * 0.1, y + s * 0.58);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, Rgb{1, 1, 1, 0.35});
    // The thinner streak follows the same rule, with sums of 1.47 and 1.56.
    cairo_move_to(cr, x + s * 0.55, y + s * 0.92);
    cairo_line_to(cr, x + s * 0.92, y + s * 0.55);
    cairo_line_to(cr, x + s * 0.92, y + s * 0.64);
    cairo_line_to(cr, x + s * 0.64, y + s * 0.92);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Fine cracks.
    setColor(cr, Rgb{1, 1, 1, 0.8});
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, x + s * 0.78, y + s * 0.12);
    cairo_line_to(cr, x + s * 0.7, y + s * 0.3);
    cairo_line_to(cr, x + s * 0.82, y + s * 0.38);
    cairo_stroke(cr);
    // Snow on the top edge.
    setColor(cr, Rgb{1, 1, 1, 0.95});
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + s * 0.12);
    for (int i = 0; i <= 6; ++i) {
        const double px = x + s * i / 6.0;
        // (i * 7) % 3 cycles 0, 1, 2, so the snow's lower edge steps through 0.10s, 0.15s and
        // 0.20s. It looks uneven yet is identical on every run, as no random numbers are involved.
        cairo_line_to(cr, px, y + s * (0.1 + 0.05 * ((i * 7) % 3)));
    }
    cairo_line_to(cr, x + s, y);
    cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The first restore removes the clip and the second returns the caller's state; both are
    // needed.
    cairo_restore(cr);
    cairo_restore(cr);
}

// Stage 3 and above draws the butterfly and returns early; stage 2 draws the cracked egg; any
// other value, 0 or negative included, draws the whole egg. With highlight the glow goes down
// first and paler colours are used, while the geometry stays the same.
void paintEgg(cairo_t* cr, double cx, double cy, double r, int stage, bool highlight) {
    cairo_save(cr);
    if (highlight) glow(cr, cx, cy, r * 1.3, Rgb{1, 0.95, 0.7, 0.8});
    if (stage >= 3) {
        // The grown butterfly: two pairs of wings in warm colours with a dark body.
        const Rgb wing = highlight ? hex(0xffe6f4) : hex(0xff7ac8);
        const Rgb wing2 = highlight ? hex(0xfff6c8) : hex(0xffc23a);
        // s takes only -1 and 1, mirroring one set of offsets to the left and right wings.
        for (int s = -1; s <= 1; s += 2) {
            cairo_new_path(cr);
            pathEllipse(cr, cx + s * r * 0.48, cy - r * 0.3, r * 0.5, r * 0.42);
            fillLit(cr, cx + s * r * 0.48, cy - r * 0.3, r * 0.5, wing);
            strokeKeep(cr, darker(wing, 0.6), 2);
            cairo_new_path(cr);
            pathEllipse(cr, cx + s * r * 0.38, cy + r * 0.38, r * 0.34, r * 0.3);
            fillLit(cr, cx + s * r * 0.38, cy + r * 0.38, r * 0.34, wing2);
            strokeKeep(cr, darker(wing2, 0.6), 2);
            cairo_new_path(cr);
            setColor(cr, Rgb{1, 1, 1, 0.85});
            pathCircle(cr, cx + s * r * 0.55, cy - r * 0.38, r * 0.12);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        // Drawn after both pairs of wings because the upper wings reach 0.02r past the centre line
        // (0.48r - 0.5r); the body, 0.13r to each side, hides that overlap.
        pathEllipse(cr, cx, cy + r * 0.05, r * 0.13, r * 0.6);
        fillLit(cr, cx, cy, r * 0.3, hex(0x4a2c6a));
        strokeKeep(cr, kOutline, 1.5);
        cairo_new_path(cr);
        setColor(cr, kOutline);
        cairo_set_line_width(cr, 1.6);
        // The antennae start 0.5r above cy, just inside the body's top at 0.55r, so no gap shows
        // at the root. The second curve mirrors the first.
        cairo_move_to(cr, cx - r * 0.05, cy - r * 0.5);
        cairo_curve_to(cr, cx - r * 0.15, cy - r * 0.75, cx - r * 0.25, cy - r * 0.8, cx - r * 0.3, cy - r * 0.85);
        cairo_move_to(cr, cx + r * 0.05, cy - r * 0.5);
        cairo_curve_to(cr, cx + r * 0.15, cy - r * 0.75, cx + r * 0.25, cy - r * 0.8, cx + r * 0.3, cy - r * 0.85);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    // Egg: a speckled oval, cracked open at stage 2 with a wing peeping out.
    const Rgb shell = highlight ? hex(0xfffbea) : hex(0xf7eccf);
    cairo_new_path(cr);
    // The shadow's centre is 0.12r down while the shell's is 0.04r down, so 0.08r of it shows
    // below the egg. The shell ellipse is repeated further on for the clip and the shine; change
    // all of them together.
    pathEllipse(cr, cx + r * 0.05, cy + r * 0.12, r * 0.72, r * 0.9);
    setColor(cr, Rgb{0.05, 0.03, 0.2, 0.25});
    cairo_fill(cr);
    cairo_new_path(cr);
    pathEllipse(cr, cx, cy + r * 0.04, r * 0.72, r * 0.9);
    fillLit(cr, cx, cy, r, shell, 0.6, 0.25);
    strokeKeep(cr, hex(0x7a5a3a), 2.2);
    cairo_new_path(cr);
    cairo_save(cr);
    // The clip matters most for the crack: its polygon extends to 0.75r sideways and 1.0r up,
    // while the shell ends at 0.72r and 0.86r.
    pathEllipse(cr, cx, cy + r * 0.04, r * 0.72, r * 0.9);
    cairo_clip(cr);
    setColor(cr, hex(0x58a8e8, 0.85));
    // Each row is an x offset, a y offset and a radius, all in units of r from (cx, cy).
    const double spots[6][3] = {{-0.3, -0.3, 0.12}, {0.25, -0.45, 0.09}, {0.35, 0.1, 0.14},
                                {-0.2, 0.35, 0.1},  {0.1, 0.6, 0.08},    {-0.45, 0.05, 0.07}};
    for (const auto& s : spots) pathCircle(cr, cx + s[0] * r, cy + s[1] * r, s[2] * r);
    cairo_fill(cr);
    if (stage == 2) {
        // A zigzag crack with a pink wing tip showing through.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.72, cy - r * 0.1);
        // Seven x, y pairs in units of r, running left to right. Both loops below step by two up
        // to 14, so adding a point means changing both limits.
        const double zz[] = {-0.5, -0.25, -0.3, 0.0, -0.1, -0.28, 0.1, 0.02, 0.3, -0.26, 0.5, 0.0, 0.75, -0.2};
        for (int i = 0; i < 14; i += 2) cairo_line_to(cr, cx + zz[i] * r, cy + zz[i + 1] * r);
        // From the end of the zigzag the path goes up and back across the top, which closes the
        // area above the crack as one dark opening.
        cairo_line_to(cr, cx + r * 0.75, cy - r * 1.0);
        cairo_line_to(cr, cx - r * 0.75, cy - r * 1.0);
        cairo_close_path(cr);
        setColor(cr, Rgb{0.35, 0.15, 0.35, 0.9});
        cairo_fill(cr);
        pathEllipse(cr, cx - r * 0.05, cy - r * 0.55, r * 0.35, r * 0.28);
        fillLit(cr, cx, cy - r * 0.55, r * 0.35, hex(0xff7ac8));
        strokeKeep(cr, darker(hex(0xff7ac8), 0.6), 1.5);
        cairo_new_path(cr);
        setColor(cr, hex(0x7a5a3a));
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, cx - r * 0.72, cy - r * 0.1);
        // The zigzag is traced again without the top corners, because stroking the closed polygon
        // would also draw lines along its sides and top.
        for (int i = 0; i < 14; i += 2) cairo_line_to(cr, cx + zz[i] * r, cy + zz[i + 1] * r);
        cairo_stroke(cr);
    }
    // Lifts the shell clip. The shell is then traced once more, since the shine needs it as the
    // current path.
    cairo_restore(cr);
    cairo_new_path(cr);
    pathEllipse(cr, cx, cy + r * 0.04, r * 0.72, r * 0.9);
    shineInPath(cr, cx - r * 0.28, cy - r * 0.4, r * 0.3, r * 0.26, 0.85);
    cairo_restore(cr);
}

namespace {

// The callers paint this last, passing their ground line as cy, so the rim and snow hide the foot
// of the stem.
void snowMound(cairo_t* cr, double cx, double cy, double r) {
    // A little clay pot with snow on its rim; cy is the rim's centre line.
    const Rgb clay = hex(0xd8703a);
    cairo_new_path(cr);
    pathPolygon(cr, {cx - r * 0.62, cy, cx + r * 0.62, cy, cx + r * 0.46, cy + r * 0.62, cx - r * 0.46, cy + r * 0.62});
    fillLit(cr, cx, cy + r * 0.3, r * 0.7, clay, 0.35, 0.35);
    strokeKeep(cr, darker(clay, 0.6), 2);
    cairo_new_path(cr);
    // The rim covers cy - 0.12r to cy + 0.14r and is wider than the pot, 0.72r against 0.62r per
    // side, so it hides the pot's straight top edge.
    pathRoundRect(cr, cx - r * 0.72, cy - r * 0.12, r * 1.44, r * 0.26, r * 0.1);
    fillLit(cr, cx, cy, r * 0.7, lighter(clay, 0.1), 0.4, 0.3);
    strokeKeep(cr, darker(clay, 0.6), 2);
    cairo_new_path(cr);
    // The snow starts and ends 0.74r from the centre, slightly beyond the rim, so it appears to
    // hang over. One curve makes the upper side and two shallow ones make the wavy lower side,
    // meeting at cy + 0.04r.
    cairo_move_to(cr, cx - r * 0.74, cy - r * 0.1);
    cairo_curve_to(cr, cx - r * 0.5, cy - r * 0.32, cx + r * 0.5, cy - r * 0.32, cx + r * 0.74, cy - r * 0.1);
    cairo_curve_to(cr, cx + r * 0.4, cy + r * 0.02, cx + r * 0.2, cy - r * 0.05, cx, cy + r * 0.04);
    cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.05, cx - r * 0.4, cy + r * 0.02, cx - r * 0.74, cy - r * 0.1);
    cairo_close_path(cr);
    setColor(cr, hex(0xffffff));
    // The fill has to preserve the path here, or strokeKeep would have nothing to outline.
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x9ab8e0), 1.2);
    cairo_new_path(cr);
}

// Draws a leaf whose base is at (x, y) and whose tip is len away. The angle is in radians, with 0
// pointing right and negative values turning upwards, as y grows downwards: -0.45 leans right and
// a little up, -2.7 left and a little up.
void leafAt(cairo_t* cr, double x, double y, double len, double angle, const Rgb& c) {
    cairo_save(cr);
    // Translating before rotating makes the leaf turn about its own base. In the other order the
    // base itself would swing around the origin.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    fillLit(cr, len * 0.5, 0, len * 0.5, c);
    strokeKeep(cr, darker(c, 0.6), 1.4);
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace

// Meant for levels 1 to 3: two leaves, four leaves, then six leaves with berries. Any other value
// falls into the six-leaf branch without berries. The stem begins without clearing the path, so
// callers must not leave anything on it.
void paintPlant(cairo_t* cr, double cx, double cy, double r, int level, bool highlight) {
    cairo_save(cr);
    if (highlight) glow(cr, cx, cy, r * 1.3, Rgb{0.8, 1, 0.7, 0.85});
    const Rgb green = highlight ? hex(0xb8ffa8) : hex(0x3fb84a);
    const double ground = cy + r * 0.42;
    setColor(cr, darker(green, 0.4));
    // The stem thickens and lengthens with level. Level 1 is 0.13r wide and ends 0.9r above the
    // ground line; level 3 is 0.19r wide and ends 1.5r above it, which is 1.08r above cy.
    cairo_set_line_width(cr, r * (0.1 + 0.03 * level));
    cairo_move_to(cr, cx, ground);
    cairo_curve_to(cr, cx - r * 0.1, ground - r * 0.4, cx + r * 0.1, ground - r * 0.7, cx,
                   ground - r * (0.6 + 0.3 * level));
    cairo_stroke(cr);
    if (level == 1) {
        leafAt(cr, cx, ground - r * 0.8, r * 0.72, -2.7, green);
        leafAt(cr, cx, ground - r * 0.85, r * 0.72, -0.45, green);
    } else {
        const int leaves = level == 2 ? 4 : 6;
        for (int i = 0; i < leaves; ++i) {
            // t runs from 0 towards 1 without reaching it, and makes higher leaves shorter and
            // more upright. For the last of six, t = 0.83, which puts it 1.05r above the ground
            // with a length of about 0.61r.
            const double t = static_cast<double>(i) / leaves;
            // Even leaves go left and odd ones right, so they alternate up the stem.
            const double side = (i % 2) ? 1 : -1;
            leafAt(cr, cx, ground - r * (0.3 + 0.9 * t * (level == 3 ? 1.0 : 0.8)), r * (0.78 - 0.2 * t),
                   side > 0 ? -0.45 - 0.2 * t : -2.7 + 0.2 * t, green);
        }
        if (level == 3) {
            // Holly berries at the top: the plant is ripe and a hit clears it.
            const Rgb berry = highlight ? hex(0xffd0d0) : hex(0xe8283a);
            for (int i = 0; i < 3; ++i) {
                // The middle berry sits 0.12r higher than its neighbours. Centres are about 0.25r
                // apart and radii are 0.16r, so the berries overlap into a cluster, with the right
                // one on top.
                const double bx = cx + (i - 1) * r * 0.22, by = cy - r * (0.78 - (i == 1 ? 0.12 : 0));
                cairo_new_path(cr);
                pathCircle(cr, bx, by, r * 0.16);
                fillLit(cr, bx, by, r * 0.16, berry);
                strokeKeep(cr, darker(berry, 0.6), 1.4);
                cairo_new_path(cr);
                sparkle(cr, bx - r * 0.05, by - r * 0.06, r * 0.06, Rgb{1, 1, 1, 0.9});
            }
        }
    }
    // The pot comes after the plant so that it covers the start of the stem.
    snowMound(cr, cx, ground, r * 0.72);
    cairo_restore(cr);
}

// Level 1 is a bud, level 2 a small flower with every other petal, and any other value the full
// flower; only exactly 3 adds the face. As in paintPlant, the path must be empty on entry, because
// the stem doesn't clear it.
void paintSunflower(cairo_t* cr, double cx, double cy, double r, int level, bool highlight) {
    cairo_save(cr);
    if (highlight) glow(cr, cx, cy, r * 1.3, Rgb{1, 0.95, 0.6, 0.85});
    const Rgb green = highlight ? hex(0xc8ffb8) : hex(0x48b844);
    const Rgb petal = highlight ? hex(0xfff6b0) : hex(0xffcc1a);
    const double ground = cy + r * 0.45;
    // The head's centre, used by the stem, bud, petals, disc and face. The stem ends exactly here
    // and the later shapes cover its tip.
    const double headY = cy - r * (level == 1 ? 0.25 : 0.3);
    setColor(cr, darker(green, 0.35));
    cairo_set_line_width(cr, r * 0.14);
    cairo_move_to(cr, cx, ground);
    cairo_line_to(cr, cx, headY);
    cairo_stroke(cr);
    leafAt(cr, cx, ground - r * 0.22, r * 0.6, -0.5, green);
    leafAt(cr, cx, ground - r * 0.36, r * 0.55, -2.7, green);
    if (level == 1) {
        // A closed green bud.
        cairo_new_path(cr);
        pathEllipse(cr, cx, headY - r * 0.1, r * 0.36, r * 0.46);
        fillLit(cr, cx, headY, r * 0.35, mix(green, petal, 0.25));
        strokeKeep(cr, darker(green, 0.6), 1.8);
        cairo_new_path(cr);
    } else {
        const int petals = 12;
        // Sets the petal size. Petals span 0.20 to 1.04 times pr from the head's centre, so at
        // level 3 they run from about 0.15r to 0.77r.
        const double pr = level == 2 ? r * 0.55 : r * 0.74;
        for (int i = 0; i < petals; ++i) {
            const double a = i * 2 * M_PI / petals;
            // Skipping odd steps leaves six petals 60 degrees apart instead of twelve 30 degrees
            // apart.
            if (level == 2 && (i % 2)) continue;
            cairo_save(cr);
            cairo_translate(cr, cx, headY);
            // Each petal is drawn straight up in local coordinates and turned about the head. The
            // save and restore inside the loop stop the turns from adding up.
            cairo_rotate(cr, a);
            cairo_new_path(cr);
            pathEllipse(cr, 0, -pr * 0.62, pr * 0.2, pr * 0.42);
            fillLit(cr, 0, -pr * 0.62, pr * 0.3, petal);
            strokeKeep(cr, darker(petal, 0.55), 1.3);
            cairo_new_path(cr);
            cairo_restore(cr);
        }
        // The disc must stay larger than the petals' inner ends: 0.27r against 0.11r at level 2,
        // and 0.34r against 0.15r at level 3. It is painted after them to hide those ends.
        const double disc = level == 2 ? r * 0.27 : r * 0.34;
        cairo_new_path(cr);
        pathCircle(cr, cx, headY, disc);
        fillLit(cr, cx, headY, disc, hex(0x8a4a1c));
        strokeKeep(cr, hex(0x4a2410), 1.6);
        cairo_new_path(cr);
        if (level == 3) {
            // A smiling face: the grown flower is ready to be picked.
            setColor(cr, hex(0x2a1408));
            pathCircle(cr, cx - disc * 0.35, headY - disc * 0.15, disc * 0.12);
            pathCircle(cr, cx + disc * 0.35, headY - disc * 0.15, disc * 0.12);
            cairo_fill(cr);
            cairo_set_line_width(cr, 1.6);
            // Angles grow clockwise on screen because y points down, so 0.5 to pi - 0.5 passes
            // through the bottom of the circle and gives a smile. The fill above emptied the path,
            // so no line joins the eyes to the mouth.
            cairo_arc(cr, cx, headY + disc * 0.05, disc * 0.45, 0.5, M_PI - 0.5);
            cairo_stroke(cr);
        }
    }
    snowMound(cr, cx, ground, r * 0.66);
    cairo_restore(cr);
}

// turn counts half rotations: 0 is face on, 0.25 gives 71% width, 0.5 is edge on and 1 is face on
// again. Frames spread over 0 to 1 therefore make a complete loop.
void paintCoin(cairo_t* cr, double cx, double cy, double r, double turn) {
    cairo_save(cr);
    // The lower limit keeps a thin sliver visible when edge on. It also keeps the scale away from
    // zero, which cairo rejects as an invalid matrix, putting the context into an error state.
    const double sx = std::max(0.08, std::fabs(std::cos(turn * M_PI)));
    // Moving the origin to the coin first makes the scale squeeze it about its own centre.
    // Everything after this is in local coordinates, so the shadow's sideways offset shrinks with
    // the coin.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, 1);
    const Rgb gold = hex(0xffc828);
    cairo_new_path(cr);
    pathCircle(cr, r * 0.06, r * 0.1, r);
    setColor(cr, Rgb{0.05, 0.03, 0.2, 0.3});
    cairo_fill(cr);
    pathCircle(cr, 0, 0, r);
    fillLit(cr, 0, 0, r, gold, 0.55, 0.3);
    strokeKeep(cr, hex(0x8a4a08), std::max(1.5, r * 0.1));
    cairo_new_path(cr);
    pathCircle(cr, 0, 0, r * 0.72);
    strokeKeep(cr, hex(0xd08a10), std::max(1.0, r * 0.07));
    cairo_new_path(cr);
    // An embossed snowflake on the face.
    snowflake(cr, 0, 0, r * 0.45, hex(0xb86a08), std::max(1.0, r * 0.09));
    // A lighter, thinner copy shifted up and left over the dark one leaves a dark edge at the
    // lower right, which reads as raised metal.
    snowflake(cr, -r * 0.03, -r * 0.04, r * 0.45, hex(0xfff0a0), std::max(0.8, r * 0.06));
    pathCircle(cr, 0, 0, r);
    shineInPath(cr, -r * 0.35, -r * 0.4, r * 0.45, r * 0.32, 0.75);
    cairo_restore(cr);
}

// The layout keeps room for the hat whether or not it is drawn. With h = 100, relative to cy, the
// body ends at 48, the head's top is at about -34 and the hat's top at about -48; without a hat
// the upper part of the box stays empty.
void paintSnowman(cairo_t* cr, double cx, double cy, double h, bool withHat) {
    // cy is the centre of the figure; h its full height.
    cairo_save(cr);
    const double top = cy - h / 2;
    const double bodyR = h * 0.26, headR = h * 0.17;
    // The body is placed up from the bottom with a 2% margin. The head's centre is only 0.75 of
    // its radius above the body's top, so the two overlap by a quarter of that radius.
    const double bodyY = top + h - bodyR - h * 0.02, headY = bodyY - bodyR - headR * 0.75;
    const Rgb snow = hex(0xf6fbff);
    cairo_new_path(cr);
    pathCircle(cr, cx, bodyY, bodyR);
    fillLit(cr, cx, bodyY, bodyR, snow, 0.6, 0.28);
    strokeKeep(cr, hex(0x4a6aa8), 2.2);
    cairo_new_path(cr);
    pathCircle(cr, cx, headY, headR);
    fillLit(cr, cx, headY, headR, snow, 0.6, 0.28);
    strokeKeep(cr, hex(0x4a6aa8), 2.2);
    cairo_new_path(cr);
    // Buttons, eyes, carrot nose, scarf.
    setColor(cr, hex(0x2a2a3a));
    pathCircle(cr, cx, bodyY - bodyR * 0.3, bodyR * 0.09);
    pathCircle(cr, cx, bodyY + bodyR * 0.15, bodyR * 0.09);
    pathCircle(cr, cx - headR * 0.35, headY - headR * 0.15, headR * 0.11);
    pathCircle(cr, cx + headR * 0.35, headY - headR * 0.15, headR * 0.11);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, headY + headR * 0.05);
    cairo_line_to(cr, cx + headR * 0.75, headY + headR * 0.2);
    cairo_line_to(cr, cx, headY + headR * 0.3);
    cairo_close_path(cr);
    setColor(cr, hex(0xff8a1c));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x9a4a08), 1);
    cairo_new_path(cr);
    const Rgb scarf = hex(0xe8283a);
    // The band starts 0.72 head radii below the head's centre and ends at 1.17, covering the join
    // with the body at 0.75. It has to follow both circles.
    pathRoundRect(cr, cx - headR * 1.0, headY + headR * 0.72, headR * 2.0, headR * 0.45, headR * 0.2);
    fillLit(cr, cx, headY + headR, headR, scarf);
    strokeKeep(cr, darker(scarf, 0.6), 1.5);
    cairo_new_path(cr);
    // The hanging end starts at 0.9 head radii, inside the band, so that the two pieces look
    // connected.
    pathRoundRect(cr, cx + headR * 0.4, headY + headR * 0.9, headR * 0.42, headR * 1.1, headR * 0.15);
    fillLit(cr, cx + headR * 0.6, headY + headR * 1.4, headR * 0.5, scarf);
    strokeKeep(cr, darker(scarf, 0.6), 1.5);
    cairo_new_path(cr);
    if (withHat) {
        const Rgb hat = hex(0x2f3a6a);
        pathRoundRect(cr, cx - headR * 1.05, headY - headR * 0.95, headR * 2.1, headR * 0.3, headR * 0.12);
        fillLit(cr, cx, headY - headR * 0.8, headR, hat);
        strokeKeep(cr, darker(hat, 0.6), 1.5);
        cairo_new_path(cr);
        // The hat's upper part ends 0.1 head radii below the brim's top edge and is painted
        // second, hiding the line between them.
        pathRoundRect(cr, cx - headR * 0.65, headY - headR * 1.85, headR * 1.3, headR * 1.0, headR * 0.15);
        fillLit(cr, cx, headY - headR * 1.4, headR, hat);
        strokeKeep(cr, darker(hat, 0.6), 1.5);
        cairo_new_path(cr);
        setColor(cr, hex(0xe8283a));
        cairo_rectangle(cr, cx - headR * 0.65, headY - headR * 1.12, headR * 1.3, headR * 0.2);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Shadow, body and shine each trace the heart anew. The outline is 0.12r wide but at least 1.5, a
// minimum that applies below r = 12.5.
void paintHeart(cairo_t* cr, double cx, double cy, double r, const Rgb& c) {
    cairo_save(cr);
    cairo_new_path(cr);
    pathHeart(cr, cx + r * 0.05, cy + r * 0.1, r);
    setColor(cr, Rgb{0.05, 0.03, 0.2, 0.3});
    cairo_fill(cr);
    pathHeart(cr, cx, cy, r);
    fillLit(cr, cx, cy, r, c, 0.5, 0.35);
    strokeKeep(cr, darker(c, 0.6), std::max(1.5, r * 0.12));
    cairo_new_path(cr);
    pathHeart(cr, cx, cy, r);
    shineInPath(cr, cx - r * 0.4, cy - r * 0.35, r * 0.35, r * 0.25, 0.8);
    cairo_restore(cr);
}

void paintStar(cairo_t* cr, double cx, double cy, double r, bool lit) {
    cairo_save(cr);
    const Rgb c = lit ? hex(0xffd21e) : hex(0x8a94b8);
    cairo_new_path(cr);
    pathStar(cr, cx + r * 0.05, cy + r * 0.12, r, r * 0.5, 5);
    setColor(cr, Rgb{0.05, 0.03, 0.2, 0.3});
    cairo_fill(cr);
    pathStar(cr, cx, cy, r, r * 0.5, 5);
    fillLit(cr, cx, cy, r, c, 0.55, 0.3);
    strokeKeep(cr, lit ? hex(0x9a5a08) : hex(0x3e4466), std::max(1.5, r * 0.12));
    cairo_new_path(cr);
    // Only a lit star gets a shine, so lit and unlit differ in finish as well as in colour.
    if (lit) {
        pathStar(cr, cx, cy, r, r * 0.5, 5);
        shineInPath(cr, cx - r * 0.25, cy - r * 0.35, r * 0.4, r * 0.3, 0.8);
    }
    cairo_restore(cr);
}

void paintLock(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    const Rgb metal = hex(0xffb830);
    cairo_new_path(cr);
    setColor(cr, hex(0x6a6a80));
    cairo_set_line_width(cr, s * 0.12);
    // From pi to 2 pi is the upper half circle, ending on the right. The next line therefore
    // continues straight down the right leg, while the left leg needs its own cairo_move_to.
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.24, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.24, cy + s * 0.05);
    cairo_move_to(cr, cx - s * 0.24, cy - s * 0.1);
    cairo_line_to(cr, cx - s * 0.24, cy + s * 0.05);
    cairo_stroke(cr);
    // The body's top is 0.02s above cy and the legs end 0.05s below it, so painting the body
    // afterwards makes the shackle look pushed in.
    pathRoundRect(cr, cx - s * 0.38, cy - s * 0.02, s * 0.76, s * 0.5, s * 0.1);
    fillLit(cr, cx, cy + s * 0.2, s * 0.45, metal);
    strokeKeep(cr, hex(0x7a4208), 2);
    cairo_new_path(cr);
    setColor(cr, hex(0x5a3008));
    pathCircle(cr, cx, cy + s * 0.17, s * 0.07);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - s * 0.03, cy + s * 0.2, s * 0.06, s * 0.14);
    cairo_fill(cr);
    cairo_restore(cr);
}

void paintFinger(cairo_t* cr, double cx, double cy, double s) {
    // A white mitten hand pointing up-left; its tip sits at the top-left of the box.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // From here a 100 unit box centred on the origin stands for s. Line widths scale as well: the
    // width of 4 passed below becomes 2 at s = 50.
    cairo_scale(cr, s / 100.0, s / 100.0);
    const Rgb glove = hex(0xffffff);
    cairo_new_path(cr);
    // Pointing finger.
    pathRoundRect(cr, -40, -48, 22, 58, 11);
    // Palm.
    pathRoundRect(cr, -42, -8, 66, 52, 20);
    // The finger and palm overlap between y = -8 and 10. The winding rule fills that overlap,
    // whereas the even-odd rule would leave a hole. The setting belongs to the saved state, so the
    // final restore undoes it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, Rgb{0.05, 0.03, 0.2, 0.3});
    cairo_save(cr);
    cairo_translate(cr, 3, 4);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    fillLit(cr, -10, 0, 50, glove, 0.3, 0.25);
    strokeKeep(cr, hex(0x3a3a6a), 4);
    cairo_new_path(cr);
    // Cuff.
    pathRoundRect(cr, -38, 38, 60, 18, 8);
    fillLit(cr, -8, 46, 30, hex(0xe8283a));
    strokeKeep(cr, hex(0x6a1010), 3);
    cairo_new_path(cr);
    setColor(cr, hex(0x9aa0c8));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, -18, 2);
    cairo_line_to(cr, -18, 18);
    cairo_move_to(cr, 0, 4);
    cairo_line_to(cr, 0, 18);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paintTick(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_new_path(cr);
    // The disc's radius of 0.46s plus half the 0.07s outline is 0.495s, just inside a box of side
    // s. Below s of about 21 the outline's 1.5 minimum takes up more than its share.
    pathCircle(cr, cx, cy, s * 0.46);
    fillLit(cr, cx, cy, s * 0.46, hex(0x3ccc48));
    strokeKeep(cr, hex(0x146a1c), std::max(1.5, s * 0.07));
    cairo_new_path(cr);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, s * 0.14);
    cairo_move_to(cr, cx - s * 0.22, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.18);
    cairo_line_to(cr, cx + s * 0.24, cy - s * 0.16);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paintCross(cairo_t* cr, double cx, double cy, double s, const Rgb& c) {
    cairo_save(cr);
    cairo_new_path(cr);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, s * 0.3);
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
    cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
    cairo_stroke(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, s * 0.17);
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
    cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Items 1 to 5 have their own icons; any other number draws the juicer. s is the side of the
// icon's nominal box and r half of it. Parts are painted back to front within each case, and the
// shared save and restore contain the transforms and clips.
void paintBoosterIcon(cairo_t* cr, int item, double cx, double cy, double s) {
    cairo_save(cr);
    const double r = s / 2;
    switch (item) {
    case 1: {  // coin bag
        const Rgb bag = hex(0xc87a3a);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.3, cy - r * 0.45);
        cairo_curve_to(cr, cx - r * 0.95, cy - r * 0.1, cx - r * 0.95, cy + r * 0.8, cx, cy + r * 0.8);
        cairo_curve_to(cr, cx + r * 0.95, cy + r * 0.8, cx + r * 0.95, cy - r * 0.1, cx + r * 0.3, cy - r * 0.45);
        cairo_close_path(cr);
        fillLit(cr, cx, cy + r * 0.2, r * 0.8, bag);
        strokeKeep(cr, darker(bag, 0.6), 2.5);
        cairo_new_path(cr);
        // The neck goes on after the sack so that it covers the flat edge where the sack's outline
        // closes.
        pathEllipse(cr, cx, cy - r * 0.58, r * 0.4, r * 0.2);
        fillLit(cr, cx, cy - r * 0.58, r * 0.4, bag);
        strokeKeep(cr, darker(bag, 0.6), 2);
        cairo_new_path(cr);
        paintCoin(cr, cx, cy + r * 0.25, r * 0.38);
        break;
    }
    case 2: {  // knife: a candy-cane striped handle and an icy blade
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.75);
        cairo_scale(cr, 1.3, 1.3);
        // Cairo applies the latest transform to the points first: the knife is shifted up by
        // 0.05r, enlarged 1.3 times, tilted about 43 degrees to the left and only then moved to
        // (cx, cy). The blade's tip ends near 0.91r left and 0.75r above the centre.
        cairo_translate(cr, 0, -r * 0.05);
        cairo_new_path(cr);
        cairo_move_to(cr, -r * 0.12, -r * 0.1);
        cairo_line_to(cr, -r * 0.12, -r * 0.85);
        cairo_curve_to(cr, r * 0.2, -r * 0.75, r * 0.24, -r * 0.35, r * 0.2, -r * 0.1);
        cairo_close_path(cr);
        fillLit(cr, 0, -r * 0.5, r * 0.5, hex(0xd8ecff), 0.7, 0.3);
        strokeKeep(cr, hex(0x3a5a8a), 2.2);
        cairo_new_path(cr);
        pathRoundRect(cr, -r * 0.18, -r * 0.14, r * 0.44, r * 0.12, r * 0.05);
        fillLit(cr, 0, -r * 0.1, r * 0.3, hex(0xffc828));
        strokeKeep(cr, hex(0x8a4a08), 1.8);
        cairo_new_path(cr);
        pathRoundRect(cr, -r * 0.1, -r * 0.02, r * 0.28, r * 0.8, r * 0.12);
        fillLit(cr, 0, r * 0.4, r * 0.3, hex(0xffffff));
        strokeKeep(cr, hex(0x8a1a24), 2);
        cairo_save(cr);
        // Clips to the handle's outline, which must still be the current path here: strokeKeep has
        // to leave it in place, so don't clear it before this line.
        cairo_clip(cr);
        setColor(cr, hex(0xe8283a));
        for (int i = 0; i < 5; ++i) {
            // Each stripe is a slanted band 0.07r high that falls 0.10r from left to right,
            // repeated every 0.17r. The bands start and end outside the handle's sides, so the
            // clip gives them clean ends.
            cairo_move_to(cr, -r * 0.2, r * (0.05 + i * 0.17));
            cairo_line_to(cr, r * 0.25, r * (0.15 + i * 0.17));
            cairo_line_to(cr, r * 0.25, r * (0.22 + i * 0.17));
            cairo_line_to(cr, -r * 0.2, r * (0.12 + i * 0.17));
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        break;
    }
    case 3: {  // bell
        const Rgb gold = hex(0xffc828);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.75, cy + r * 0.45);
        cairo_curve_to(cr, cx - r * 0.5, cy + r * 0.2, cx - r * 0.6, cy - r * 0.7, cx, cy - r * 0.7);
        cairo_curve_to(cr, cx + r * 0.6, cy - r * 0.7, cx + r * 0.5, cy + r * 0.2, cx + r * 0.75, cy + r * 0.45);
        cairo_close_path(cr);
        fillLit(cr, cx, cy, r * 0.8, gold);
        strokeKeep(cr, hex(0x8a4a08), 2.5);
        cairo_new_path(cr);
        pathCircle(cr, cx, cy + r * 0.6, r * 0.16);
        fillLit(cr, cx, cy + r * 0.6, r * 0.16, gold);
        strokeKeep(cr, hex(0x8a4a08), 2);
        cairo_new_path(cr);
        pathRoundRect(cr, cx - r * 0.5, cy - r * 0.95, r * 1.0, r * 0.3, r * 0.12);
        fillLit(cr, cx, cy - r * 0.8, r * 0.5, hex(0x3fb84a));
        strokeKeep(cr, hex(0x14501c), 2);
        cairo_new_path(cr);
        break;
    }
    case 4: {  // toy car
        const Rgb body = hex(0xe8283a);
        cairo_new_path(cr);
        pathRoundRect(cr, cx - r * 0.9, cy - r * 0.1, r * 1.8, r * 0.55, r * 0.2);
        fillLit(cr, cx, cy + r * 0.1, r * 0.9, body);
        strokeKeep(cr, darker(body, 0.6), 2.5);
        cairo_new_path(cr);
        // The cab's lower edge is at cy, 0.1r below the body's top, so the two overlap without a
        // gap.
        pathRoundRect(cr, cx - r * 0.5, cy - r * 0.55, r * 0.95, r * 0.55, r * 0.2);
        fillLit(cr, cx, cy - r * 0.3, r * 0.6, body);
        strokeKeep(cr, darker(body, 0.6), 2.5);
        cairo_new_path(cr);
        pathRoundRect(cr, cx - r * 0.38, cy - r * 0.45, r * 0.32, r * 0.34, r * 0.08);
        pathRoundRect(cr, cx + r * 0.02, cy - r * 0.45, r * 0.32, r * 0.34, r * 0.08);
        fillLit(cr, cx, cy - r * 0.3, r * 0.4, hex(0xbfe8ff));
        strokeKeep(cr, hex(0x3a5a8a), 1.5);
        cairo_new_path(cr);
        for (int s2 = -1; s2 <= 1; s2 += 2) {
            pathCircle(cr, cx + s2 * r * 0.5, cy + r * 0.5, r * 0.24);
            fillLit(cr, cx + s2 * r * 0.5, cy + r * 0.5, r * 0.24, hex(0x3a3a4a));
            strokeKeep(cr, hex(0x101018), 2);
            cairo_new_path(cr);
            pathCircle(cr, cx + s2 * r * 0.5, cy + r * 0.5, r * 0.09);
            setColor(cr, hex(0xd0d0e0));
            cairo_fill(cr);
        }
        // Snow on the roof.
        pathRoundRect(cr, cx - r * 0.52, cy - r * 0.62, r * 0.99, r * 0.14, r * 0.07);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
        break;
    }
    case 5: {  // watering kettle
        const Rgb tin = hex(0x48a8e8);
        cairo_new_path(cr);
        setColor(cr, darker(tin, 0.55));
        // The spout is stroked dark at 0.16r, then in tin at 0.09r, leaving a 0.035r border per
        // side. Its inner end at 0.3r lies inside the can, whose side is at 0.4r, so the can must
        // be painted afterwards.
        cairo_set_line_width(cr, r * 0.16);
        cairo_move_to(cr, cx + r * 0.3, cy + r * 0.1);
        cairo_line_to(cr, cx + r * 0.9, cy - r * 0.45);
        cairo_stroke(cr);
        setColor(cr, tin);
        cairo_set_line_width(cr, r * 0.09);
        cairo_move_to(cr, cx + r * 0.3, cy + r * 0.1);
        cairo_line_to(cr, cx + r * 0.9, cy - r * 0.45);
        cairo_stroke(cr);
        pathRoundRect(cr, cx - r * 0.65, cy - r * 0.35, r * 1.05, r * 0.95, r * 0.25);
        fillLit(cr, cx - r * 0.1, cy + r * 0.1, r * 0.7, tin);
        strokeKeep(cr, darker(tin, 0.6), 2.5);
        cairo_new_path(cr);
        setColor(cr, darker(tin, 0.55));
        cairo_set_line_width(cr, r * 0.12);
        // The half circle's centre lies on the can's top edge, so both ends of the handle land on
        // the can.
        cairo_arc(cr, cx - r * 0.12, cy - r * 0.35, r * 0.35, M_PI, 2 * M_PI);
        cairo_stroke(cr);
        // Water drops from the spout.
        for (int i = 0; i < 3; ++i) {
            // Each drop is 0.08r further right and 0.28r lower than the last. The third is centred
            // 1.11r right of cx, outside the nominal box, so the canvas needs some margin on that
            // side.
            pathDrop(cr, cx + r * (0.95 + i * 0.08), cy - r * (0.2 - i * 0.28), r * 0.1);
            fillLit(cr, cx + r, cy, r * 0.1, hex(0x8ad8ff));
            cairo_new_path(cr);
        }
        break;
    }
    default: {  // juicer: a glass jar with a lid and fruit inside
        const Rgb glass = hex(0xcfeaff, 0.85);
        cairo_new_path(cr);
        pathRoundRect(cr, cx - r * 0.6, cy - r * 0.45, r * 1.2, r * 1.2, r * 0.28);
        fillLit(cr, cx, cy + r * 0.1, r * 0.8, glass, 0.6, 0.2);
        strokeKeep(cr, hex(0x3a5a8a), 2.5);
        cairo_new_path(cr);
        cairo_save(cr);
        // The juice is a plain rectangle wider than the jar; this clip gives it the jar's rounded
        // bottom.
        pathRoundRect(cr, cx - r * 0.6, cy - r * 0.45, r * 1.2, r * 1.2, r * 0.28);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - r, cy + r * 0.05, r * 2, r);
        setColor(cr, hex(0xff8a1c, 0.85));
        cairo_fill(cr);
        cairo_restore(cr);
        // Both fruits are painted after the clip is lifted and over the juice. paintFruit saves
        // and restores its own state, so it can be nested here.
        paintFruit(cr, 0, cx - r * 0.18, cy + r * 0.15, r * 0.22, FruitLook::Plain);
        paintFruit(cr, 4, cx + r * 0.2, cy + r * 0.38, r * 0.2, FruitLook::Plain);
        // The lid reaches down to 0.4r above cy and the jar begins at 0.45r, so the lid hides the
        // jar's upper edge.
        pathRoundRect(cr, cx - r * 0.7, cy - r * 0.7, r * 1.4, r * 0.3, r * 0.12);
        fillLit(cr, cx, cy - r * 0.55, r * 0.7, hex(0xe8283a));
        strokeKeep(cr, hex(0x6a1010), 2.2);
        cairo_new_path(cr);
        pathRoundRect(cr, cx - r * 0.15, cy - r * 0.9, r * 0.3, r * 0.22, r * 0.08);
        fillLit(cr, cx, cy - r * 0.8, r * 0.2, hex(0xe8283a));
        strokeKeep(cr, hex(0x6a1010), 1.8);
        cairo_new_path(cr);
        break;
    }
    }
    cairo_restore(cr);
}

Rgb buttonColor(ButtonColor c) {
    switch (c) {
    case ButtonColor::Green: return hex(0x4cc83c);
    case ButtonColor::Orange: return hex(0xff9a1e);
    case ButtonColor::Blue: return hex(0x3a9cf0);
    case ButtonColor::Pink: return hex(0xff5aa0);
    case ButtonColor::Grey: return hex(0x9aa0b4);
    case ButtonColor::Red: return hex(0xf0403a);
    case ButtonColor::Purple: return hex(0x9a5af0);
    }
    // Reached only when c holds a value outside the listed ones; it gives the same colour as
    // Green. Leaving default out of the switch lets compilers warn when a new enumerator is not
    // handled.
    return hex(0x4cc83c);
}

// Fills the whole canvas, so the button's size is the canvas size. An empty label leaves the face
// blank, and a textSize of 0 or less picks 42% of the height.
void paintButton(Canvas& c, ButtonColor color, const std::string& label, double textSize) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb base = buttonColor(color);
    // The corner radius is 0.42h up to a limit of 22: h = 40 gives 16.8, and from about h = 53 it
    // stays at 22.
    glossyPanel(cr, 1, 1, w - 2, h - 2, std::min(h * 0.42, 22.0), base, 3);
    // A little snow cap on the top edge: the winter touch every button shares.
    cairo_new_path(cr);
    // The snow covers about a third of the width, at most 60, so wide buttons keep it as a corner
    // detail. The other offsets are absolute units.
    const double capW = std::min(w * 0.34, 60.0);
    cairo_move_to(cr, 10, 5);
    cairo_curve_to(cr, 14, 1, capW * 0.5, 1, capW, 4);
    cairo_curve_to(cr, capW - 4, 10, capW * 0.6, 8, capW * 0.5, 11);
    cairo_curve_to(cr, capW * 0.4, 14, 16, 9, 10, 5);
    cairo_close_path(cr);
    setColor(cr, Rgb{1, 1, 1, 0.92});
    cairo_fill(cr);
    if (!label.empty()) {
        TextStyle st;
        st.size = textSize > 0 ? textSize : h * 0.42;
        double tw = textWidth(label, st);
        // Leaves 8 units free on each side, assuming text width grows in proportion to size. With
        // w = 116 and a measured 125, the size is multiplied by 100 / 125 = 0.8. Short labels are
        // never enlarged.
        if (tw > w - 16) { st.size *= (w - 16) / tw; }
        st.outline = darker(base, 0.65);
        // Computed after the shrink so that the outline fits the final size: 2 at size 20, and 1.5
        // from size 15 down.
        st.outlineWidth = std::max(1.5, st.size * 0.1);
        st.fill = hex(0xffffff);
        st.fill2 = hex(0xfff4cc);
        drawText(cr, label, w / 2, h / 2 - 1, st);
    }
}

void paintRoundButton(Canvas& c, ButtonColor color) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The smaller side decides, so the button stays round on any canvas. On 64 by 64, r is 30 and
    // the shadow, moved down by 2, ends exactly at the bottom edge.
    const double r = std::min(w, h) / 2 - 2;
    const Rgb base = buttonColor(color);
    cairo_new_path(cr);
    pathCircle(cr, w / 2 + 1, h / 2 + 2, r);
    setColor(cr, Rgb{0.05, 0.03, 0.2, 0.35});
    cairo_fill(cr);
    pathCircle(cr, w / 2, h / 2, r - 1);
    fillVertical(cr, h / 2 - r, h / 2 + r, lighter(base, 0.35), darker(base, 0.2));
    strokeKeep(cr, darker(base, 0.6), 2.5);
    cairo_new_path(cr);
    pathEllipse(cr, w / 2, h / 2 - r * 0.42, r * 0.7, r * 0.42);
    // The ellipse ends at the button's middle, and its white fades from 0.6 to 0.05 by that
    // height, so the gloss has no hard lower edge.
    fillVertical(cr, h / 2 - r, h / 2, Rgb{1, 1, 1, 0.6}, Rgb{1, 1, 1, 0.05});
    cairo_new_path(cr);
}

void paintRibbon(cairo_t* cr, double cx, double cy, double w, double h, const Rgb& color, const std::string& text,
                 double textSize) {
    cairo_save(cr);
    // Tails.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        // x0 is one end of the main band. Each tail starts 0.6h inside it, so the band painted
        // later covers the inner part, and its outer end is notched back to 0.25h.
        const double x0 = cx + s * w / 2;
        cairo_move_to(cr, x0 - s * h * 0.6, cy - h * 0.25);
        cairo_line_to(cr, x0 + s * h * 0.55, cy - h * 0.25);
        cairo_line_to(cr, x0 + s * h * 0.25, cy + h * 0.2);
        cairo_line_to(cr, x0 + s * h * 0.55, cy + h * 0.62);
        cairo_line_to(cr, x0 - s * h * 0.6, cy + h * 0.62);
        cairo_close_path(cr);
        fillVertical(cr, cy - h / 2, cy + h, darker(color, 0.25), darker(color, 0.45));
        strokeKeep(cr, darker(color, 0.7), 2.5);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, cy - h / 2);
    // Upper and lower edges use the same 0.18h lift, so the band bends while keeping its height. A
    // cubic reaches three quarters of that lift at its middle: about 5.9 for h = 44.
    cairo_curve_to(cr, cx - w / 4, cy - h / 2 - h * 0.18, cx + w / 4, cy - h / 2 - h * 0.18, cx + w / 2, cy - h / 2);
    cairo_line_to(cr, cx + w / 2, cy + h / 2);
    cairo_curve_to(cr, cx + w / 4, cy + h / 2 - h * 0.18, cx - w / 4, cy + h / 2 - h * 0.18, cx - w / 2, cy + h / 2);
    cairo_close_path(cr);
    fillVertical(cr, cy - h / 2, cy + h / 2, lighter(color, 0.3), darker(color, 0.15));
    strokeKeep(cr, darker(color, 0.7), 3);
    cairo_new_path(cr);
    if (!text.empty()) {
        TextStyle st;
        st.size = textSize;
        double tw = textWidth(text, st);
        // Fits the text with 10 units free per side: w = 200 and a measured 225 scale the size by
        // 0.8. Unlike paintButton, there is no automatic size, so textSize must be a real one.
        if (tw > w - 20) st.size *= (w - 20) / tw;
        st.outline = darker(color, 0.7);
        st.outlineWidth = std::max(1.5, st.size * 0.1);
        st.fill2 = hex(0xfff0c0);
        // Raised by 0.06h because the middle of the band is bent upwards.
        drawText(cr, text, cx, cy - h * 0.06, st);
    }
    cairo_restore(cr);
}

void paintPanel(Canvas& c, const std::string& title, bool ribbon) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Moves the frame down to make room for the ribbon, but only if there is a title to put on it.
    // Every vertical position below is measured from top.
    const double top = ribbon && !title.empty() ? 22 : 4;
    // Outer frame: a deep blue ice frame with a light inner sheet.
    cairo_new_path(cr);
    // The shadow shows 1 unit beyond the frame on the right and 4 below it; the rest is covered by
    // the frame.
    pathRoundRect(cr, 6, top + 6, w - 10, h - top - 8, 28);
    setColor(cr, Rgb{0.03, 0.03, 0.15, 0.35});
    cairo_fill(cr);
    pathRoundRect(cr, 3, top, w - 8, h - top - 6, 28);
    fillVertical(cr, top, h, hex(0x6ab8f8), hex(0x2a68c8));
    strokeKeep(cr, hex(0x183a80), 4);
    cairo_new_path(cr);
    // Leaves a border of 13 units at the sides and 14 above and below, which is the visible part
    // of the blue frame.
    pathRoundRect(cr, 16, top + 14, w - 34, h - top - 34, 18);
    fillVertical(cr, top + 14, h - 20, hex(0xf4fbff), hex(0xd4ecff));
    strokeKeep(cr, hex(0x8ec4f4), 2.5);
    cairo_new_path(cr);
    // Snow along the top edge of the frame.
    cairo_move_to(cr, 24, top + 2);
    // About one bump per 38 units of width. A panel narrower than 38 gets none; the loop is then
    // skipped, so the division by bumps is never reached.
    const int bumps = static_cast<int>(w / 38);
    for (int i = 0; i < bumps; ++i) {
        const double x0 = 24 + (w - 56) * i / bumps, x1 = 24 + (w - 56) * (i + 1) / bumps;
        // The depths repeat as 6, 14, 10. The control points lie below the curve, so the actual
        // dips under its starting line are 6, 12 and 9 units.
        const double depth = 6 + 4 * ((i * 5) % 3);
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, top + depth + 4, x0 + (x1 - x0) * 0.7, top + depth + 4, x1, top + 2);
    }
    // Returns right to left above the frame's edge and closes, giving the snow its upper side.
    cairo_line_to(cr, w - 30, top - 4);
    cairo_curve_to(cr, w * 0.6, top - 9, w * 0.4, top - 9, 28, top - 4);
    cairo_close_path(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0xa8d0f0), 1.5);
    cairo_new_path(cr);
    // Soft snowflakes in the sheet's corners.
    snowflake(cr, 42, h - 46, 12, hex(0xb8dcfa), 2);
    snowflake(cr, w - 46, h - 50, 9, hex(0xb8dcfa), 2);
    snowflake(cr, w - 60, top + 48, 7, hex(0xc8e4fc), 1.6);
    if (!title.empty()) {
        if (ribbon) {
            // Painted after the snow so that the ribbon lies over it. Its width is 62% of the
            // panel up to 300, and paintRibbon shrinks a title that doesn't fit.
            paintRibbon(cr, w / 2, top + 4, std::min(w * 0.62, 300.0), 44, hex(0xe8383a), title, 26);
        } else {
            TextStyle st;
            // This route has no fitting step, so a long title keeps size 30 and callers have to
            // keep it short.
            st.size = 30;
            st.outline = hex(0x183a80);
            st.fill2 = hex(0xd8f0ff);
            drawText(cr, title, w / 2, top + 40, st);
        }
    }
}

void paintTitle(Canvas& c, const std::string& text, double size, const Rgb& top, const Rgb& bottom) {
    TextStyle st;
    st.size = size;
    const double tw = textWidth(text, st);
    // Shrinks to leave 4 units per side: a 208 wide canvas and a measured 250 give a factor of
    // 0.8. The outline below is then derived from the reduced size.
    if (tw > c.width() - 8) st.size *= (c.width() - 8) / tw;
    st.fill = top;
    st.fill2 = bottom;
    st.outline = hex(0x2a2058);
    st.outlineWidth = std::max(2.0, st.size * 0.1);
    drawText(c.cr(), text, c.width() / 2.0, c.height() / 2.0 - 1, st);
}

// Each case, except the text-based Help, puts its shape on the path and hands it to strokeBoth or
// fillBoth, which use the path up so that the next part starts clean. s is the nominal box and r
// half of it; c colours the symbol, and a fixed dark rim keeps it readable on any button.
void paintGlyph(cairo_t* cr, Glyph g, double cx, double cy, double s, const Rgb& c) {
    cairo_save(cr);
    cairo_new_path(cr);
    const Rgb dark = Rgb{0.1, 0.08, 0.3, 0.55};
    // The dark pass is 3 units wider, leaving 1.5 on each side whatever the glyph's size. It must
    // preserve the path, because the second stroke traces it again.
    auto strokeBoth = [&](double w) {
        setColor(cr, dark);
        cairo_set_line_width(cr, w + 3);
        cairo_stroke_preserve(cr);
        setColor(cr, c);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    };
    // The dark line straddles the edge and the fill then covers its inner half, leaving a 1.5 unit
    // rim outside. Filling first would let the rim eat into the symbol.
    auto fillBoth = [&]() {
        setColor(cr, dark);
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        setColor(cr, c);
        cairo_fill(cr);
    };
    const double r = s / 2;
    switch (g) {
    case Glyph::Close:
        cairo_move_to(cr, cx - r * 0.45, cy - r * 0.45);
        cairo_line_to(cr, cx + r * 0.45, cy + r * 0.45);
        cairo_move_to(cr, cx + r * 0.45, cy - r * 0.45);
        cairo_line_to(cr, cx - r * 0.45, cy + r * 0.45);
        strokeBoth(s * 0.16);
        break;
    case Glyph::Pause:
        pathRoundRect(cr, cx - r * 0.45, cy - r * 0.5, r * 0.3, r, r * 0.1);
        pathRoundRect(cr, cx + r * 0.15, cy - r * 0.5, r * 0.3, r, r * 0.1);
        fillBoth();
        break;
    case Glyph::Play:
    case Glyph::Next:
        // Play and Next share this triangle, so only their surroundings tell them apart.
        pathPolygon(cr, {cx - r * 0.35, cy - r * 0.55, cx + r * 0.55, cy, cx - r * 0.35, cy + r * 0.55});
        fillBoth();
        break;
    case Glyph::Sound:
    case Glyph::SoundOff:
        pathPolygon(cr, {cx - r * 0.6, cy - r * 0.2, cx - r * 0.3, cy - r * 0.2, cx + r * 0.05, cy - r * 0.55,
                         cx + r * 0.05, cy + r * 0.55, cx - r * 0.3, cy + r * 0.2, cx - r * 0.6, cy + r * 0.2});
        fillBoth();
        if (g == Glyph::Sound) {
            cairo_arc(cr, cx + r * 0.05, cy, r * 0.35, -0.8, 0.8);
            // Without a new subpath, cairo_arc would draw a straight line from the end of the
            // inner wave to the start of the outer one.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + r * 0.05, cy, r * 0.6, -0.8, 0.8);
            strokeBoth(s * 0.07);
        } else {
            cairo_move_to(cr, cx + r * 0.25, cy - r * 0.25);
            cairo_line_to(cr, cx + r * 0.65, cy + r * 0.25);
            cairo_move_to(cr, cx + r * 0.65, cy - r * 0.25);
            cairo_line_to(cr, cx + r * 0.25, cy + r * 0.25);
            strokeBoth(s * 0.08);
        }
        break;
    case Glyph::Music:
    case Glyph::MusicOff:
        pathEllipse(cr, cx - r * 0.3, cy + r * 0.35, r * 0.2, r * 0.15);
        pathEllipse(cr, cx + r * 0.35, cy + r * 0.25, r * 0.2, r * 0.15);
        fillBoth();
        cairo_move_to(cr, cx - r * 0.12, cy + r * 0.35);
        cairo_line_to(cr, cx - r * 0.12, cy - r * 0.45);
        cairo_line_to(cr, cx + r * 0.53, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.53, cy + r * 0.25);
        strokeBoth(s * 0.07);
        if (g == Glyph::MusicOff) {
            // The crossed-out note is the full note with a slash on top. The slash ignores c and
            // has no dark rim, so it stands out for any glyph colour.
            cairo_move_to(cr, cx - r * 0.6, cy - r * 0.6);
            cairo_line_to(cr, cx + r * 0.6, cy + r * 0.6);
            setColor(cr, hex(0xf0403a));
            cairo_set_line_width(cr, s * 0.09);
            cairo_stroke(cr);
        }
        break;
    case Glyph::Share:
        pathCircle(cr, cx - r * 0.4, cy, r * 0.17);
        pathCircle(cr, cx + r * 0.35, cy - r * 0.4, r * 0.17);
        pathCircle(cr, cx + r * 0.35, cy + r * 0.4, r * 0.17);
        fillBoth();
        cairo_move_to(cr, cx + r * 0.35, cy - r * 0.4);
        // One line through all three points, with the left dot as the bend; both links are stroked
        // together over the dots.
        cairo_line_to(cr, cx - r * 0.4, cy);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.4);
        strokeBoth(s * 0.07);
        break;
    case Glyph::Like:
        pathHeart(cr, cx, cy, r * 0.55);
        fillBoth();
        break;
    case Glyph::Rank:
        // All three bars end at cy + 0.5r, so they share a baseline and differ only in height.
        // Keep y plus height equal to that when changing one.
        pathRoundRect(cr, cx - r * 0.6, cy, r * 0.35, r * 0.5, r * 0.06);
        pathRoundRect(cr, cx - r * 0.18, cy - r * 0.5, r * 0.35, r, r * 0.06);
        pathRoundRect(cr, cx + r * 0.25, cy - r * 0.2, r * 0.35, r * 0.7, r * 0.06);
        fillBoth();
        break;
    case Glyph::More:
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks the column and i / 2 the row, so i = 3 is the lower right tile. Tiles
            // run from 0.06r to 0.5r on each side of the centre, leaving a gap of 0.12r.
            pathRoundRect(cr, cx + (i % 2 ? r * 0.06 : -r * 0.5), cy + (i / 2 ? r * 0.06 : -r * 0.5), r * 0.44,
                          r * 0.44, r * 0.1);
        }
        fillBoth();
        break;
    case Glyph::Help: {
        TextStyle st;
        st.font = Font::Bold;
        st.size = s * 0.75;
        // Both fill colours are set to c, giving the question mark the same flat look as the
        // path-based glyphs.
        st.fill = st.fill2 = c;
        st.outline = dark;
        st.outlineWidth = 1.5;
        st.shadow = false;
        drawText(cr, "?", cx, cy, st);
        break;
    }
    case Glyph::Plus:
        cairo_move_to(cr, cx - r * 0.5, cy);
        cairo_line_to(cr, cx + r * 0.5, cy);
        cairo_move_to(cr, cx, cy - r * 0.5);
        cairo_line_to(cr, cx, cy + r * 0.5);
        strokeBoth(s * 0.18);
        break;
    case Glyph::Back:
        pathPolygon(cr, {cx + r * 0.5, cy - r * 0.15, cx - r * 0.05, cy - r * 0.15, cx - r * 0.05, cy - r * 0.5,
                         cx - r * 0.6, cy, cx - r * 0.05, cy + r * 0.5, cx - r * 0.05, cy + r * 0.15, cx + r * 0.5,
                         cy + r * 0.15});
        fillBoth();
        break;
    case Glyph::Replay:
        // Sweeps clockwise on screen from -18 to 279 degrees, which is 297 in all. The gap is left
        // at the upper right, where the arrowhead goes.
        cairo_arc(cr, cx, cy, r * 0.45, -M_PI * 0.1, M_PI * 1.55);
        strokeBoth(s * 0.11);
        pathPolygon(cr, {cx + r * 0.2, cy - r * 0.75, cx + r * 0.62, cy - r * 0.35, cx + r * 0.12, cy - r * 0.2});
        fillBoth();
        break;
    case Glyph::Menu:
        for (int i = 0; i < 3; ++i) {
            // The bars start at -0.45r, -0.10r and 0.25r and are 0.2r high, so the stack ends at
            // 0.45r and is centred on cy.
            pathRoundRect(cr, cx - r * 0.5, cy - r * 0.45 + i * r * 0.35, r, r * 0.2, r * 0.08);
        }
        fillBoth();
        break;
    }
    cairo_restore(cr);
}

}  // namespace artgen
