// Read first: the screens round the levels: the main menu ("UI/MainUI/"), the
// level map's bar, nodes and lives box ("UI/LevelUI/level_ui.plist" and loose
// pictures), the shops ("UI/BuyUI/") and the online reward and rating dialogs
// ("UI/OnlineReward/"), including the reward icons that "CSV/reward.csv" names.
#include "Art.h"
#include "Registry.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace artgen {

namespace {

// One layout serves the square buttons from 40 to 64 px, since the glyph is centred and sized from
// the canvas width: 0.56 of 54 px gives about 30. A canvas that is not square would need its own
// layout, as level_back.png has.
void iconButton(Canvas& c, ButtonColor color, Glyph g) {
    paintRoundButton(c, color);
    paintGlyph(c.cr(), g, c.width() / 2.0, c.height() / 2.0, c.width() * 0.56, hex(0xffffff));
}

// Paints from back to front: halo, then fruits, then the two words, then sparkles. The lettering
// therefore covers a fruit wherever the two meet, and the sparkles stay on top of the letters.
void logo(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A soft halo that fades out well inside the picture's edges.
    cairo_save(cr);
    // The origin moves to the centre before the y axis is squashed, so the halo stays centred. At
    // 420 x 200 a circle of radius 193 becomes an ellipse 193 wide and 92 high to each side of the
    // middle. The save and restore keep the squash away from the fruits and the text.
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, 1, (h * 0.46) / (w * 0.46));
    glow(cr, 0, 0, w * 0.46, Rgb{0.7, 0.9, 1, 0.45});
    cairo_restore(cr);
    // Fruits peeking round the lettering.
    paintFruit(cr, 0, 52, 58, 26, FruitLook::Plain);
    paintFruit(cr, 1, w - 56, 52, 26, FruitLook::Plain);
    paintFruit(cr, 3, 70, h - 46, 20, FruitLook::Plain);
    paintFruit(cr, 2, w - 70, h - 42, 22, FruitLook::Plain);
    TextStyle st;
    st.size = 70;
    st.fill = hex(0xffffff);
    st.fill2 = hex(0x9ad8ff);
    st.outline = hex(0x183a80);
    st.outlineWidth = 7;
    drawText(cr, "Frost", w / 2, h * 0.34, st);
    // The same style object is used again: size and outline width carry over from the first word,
    // and just the three colours change.
    st.fill = hex(0xfff6a0);
    st.fill2 = hex(0xff8a1c);
    st.outline = hex(0x8a2a10);
    drawText(cr, "fruit", w / 2, h * 0.72, st);
    // Snow caps on the top of the letters' line.
    for (int i = 0; i < 5; ++i) sparkle(cr, 110 + i * 52, h * 0.12 + (i % 2) * 10, 7, Rgb{1, 1, 1, 1});
}

void mainBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    paintWinterScene(cr, c.width(), c.height(), 7, 1);
    // A cosy snowman and a fruit tree at the foot of the screen.
    // (They stand above the button bar, which covers 640..720 of the picture.)
    paintSnowman(cr, 78, 560, 140, true);
    // The tree's foot is at y 625 and its size is 180, which puts its tip near 445. The star at
    // 446 and the ornaments between 520 and 604 follow from these numbers, so move them along with
    // the tree.
    paintPine(cr, 405, 625, 180, hex(0x2a8a52));
    // Ornaments as x, y and fruit index. The index shares a double array with the coordinates,
    // hence the cast to int where it is used.
    const double orn[][3] = {{388, 520, 1}, {424, 548, 0}, {398, 582, 3}, {440, 600, 2}, {366, 604, 4}};
    for (const auto& o : orn) paintFruit(cr, static_cast<int>(o[2]), o[0], o[1], 9, FruitLook::Plain);
    sparkle(cr, 405, 446, 12, Rgb{1, 1, 0.6, 1});
}

// A band the menu stretches across the whole visible width: no ends of its own, so it
// is never seen cut at the screen's edges. Uniform along x, so the stretch shows nothing.
void bottomBar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The shadow spans 10 to h - 4 and the band 6 to h - 10, so with h = 80 a strip from 70 to 76
    // shows below the band. The band is translucent, so the shadow also darkens it from
    // underneath.
    cairo_rectangle(cr, 0, 10, w, h - 14);
    setColor(cr, Rgb{0.05, 0.05, 0.2, 0.3});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 6, w, h - 16);
    fillVertical(cr, 6, h - 10, hex(0x4a9af0, 0.85), hex(0x2a5ec0, 0.85));
    // The band's rectangle has to leave the path before the rims are added. Stroking it would also
    // draw its left and right sides, which are the ends this band must not have.
    cairo_new_path(cr);
    // Half the 2.5 px line lies on each side of its centre, so the rims cover 6 to 8.5 and, with h
    // = 80, 67.5 to 70. Both end exactly at the band's edges.
    for (double y : {7.25, h - 11.25}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    strokeKeep(cr, hex(0xffffff, 0.9), 2.5);
    cairo_new_path(cr);
}

// Draws both states of a map node from the same geometry, so the pictures can replace each other
// without a shift. Just the colours and the lock depend on the state. The layers are shadow, rim,
// inner disc, shine, snow cap and lock, each partly covering the one before.
void levelNode(Canvas& c, bool unlocked) {
    cairo_t* cr = c.cr();
    const double s = c.width(), m = s / 2;
    // The shadow is the rim's circle moved by (1, 3). Its lowest point is m + 3 + m - 3 = s, so it
    // just touches the bottom edge; a larger offset would be cut off.
    pathCircle(cr, m + 1, m + 3, m - 3);
    setColor(cr, Rgb{0.05, 0.05, 0.2, 0.35});
    cairo_fill(cr);
    pathCircle(cr, m, m, m - 3);
    if (unlocked) {
        fillVertical(cr, 3, s - 3, hex(0xfff0a0), hex(0xff9a18));
        strokeKeep(cr, hex(0x8a4a08), 3);
    } else {
        fillVertical(cr, 3, s - 3, hex(0xd0d6e4), hex(0x8a94b0));
        strokeKeep(cr, hex(0x4a5270), 3);
    }
    // The rim's circle was still needed for its outline after the fill. It is dropped here so that
    // the inner disc does not become part of the same path.
    cairo_new_path(cr);
    pathCircle(cr, m, m, m - 10);
    if (unlocked) fillVertical(cr, 10, s - 10, hex(0x5ab0ff), hex(0x2a5ec0));
    else fillVertical(cr, 10, s - 10, hex(0xa8b0c8), hex(0x6a7290));
    strokeKeep(cr, hex(0xffffff, 0.7), 1.5);
    cairo_new_path(cr);
    pathEllipse(cr, m, m - s * 0.16, s * 0.26, s * 0.14);
    setColor(cr, Rgb{1, 1, 1, 0.35});
    cairo_fill(cr);
    // Snow cap.
    cairo_move_to(cr, m - s * 0.3, s * 0.12);
    // The upper edge of the cap has both control points at y = 0, but the curve itself peaks at a
    // quarter of its end height, 0.03 s. That is about 2 px on a 64 px node, so the cap stays
    // inside the picture.
    cairo_curve_to(cr, m - s * 0.15, 0, m + s * 0.15, 0, m + s * 0.3, s * 0.12);
    cairo_curve_to(cr, m + s * 0.1, s * 0.17, m - s * 0.1, s * 0.1, m - s * 0.3, s * 0.12);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    if (!unlocked) paintLock(cr, m, m - 2, s * 0.5);
}

void selectMarker(Canvas& c) {
    // A red pin with a star that stands above the highest unlocked level.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb red = hex(0xf0403a);
    cairo_new_path(cr);
    // The outline starts at the tip, climbs the left side, crosses the top in a half circle and
    // comes back down the right. With y pointing down, an arc from pi to 2 pi runs over the top.
    // Both curves meet the arc at x = 4 and x = w - 4, its own ends, so no extra line joins them.
    cairo_move_to(cr, w / 2, h - 3);
    cairo_curve_to(cr, w * 0.3, h * 0.6, 4, h * 0.5, 4, h * 0.36);
    cairo_arc(cr, w / 2, h * 0.36, w / 2 - 4, M_PI, 2 * M_PI);
    cairo_curve_to(cr, w - 4, h * 0.5, w * 0.7, h * 0.6, w / 2, h - 3);
    cairo_close_path(cr);
    fillLit(cr, w / 2, h * 0.38, w / 2, red);
    strokeKeep(cr, darker(red, 0.6), 2.5);
    cairo_new_path(cr);
    paintStar(cr, w / 2, h * 0.36, w * 0.28, true);
}

// The rounding is half the inner height, which makes both ends full half circles. The track scales
// with the canvas and serves as the backing of goldBox and shopBalance too, so a change here shows
// in all three.
void livesTrack(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    pathRoundRect(cr, 2, 4, w - 4, h - 8, (h - 8) / 2);
    fillVertical(cr, 4, h - 4, hex(0x14306e), hex(0x2a4a90));
    strokeKeep(cr, hex(0xffffff, 0.9), 2);
    cairo_new_path(cr);
}

void livesFill(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Registered at the same 180 x 44 as livesTrack but inset 4 px more on every side: 168 x 28
    // inside 176 x 36. Laid over the track at the same position, it leaves an even border of the
    // track visible.
    pathRoundRect(cr, 6, 8, w - 12, h - 16, (h - 16) / 2);
    fillVertical(cr, 8, h - 8, hex(0xff9ab8), hex(0xe8285a));
    cairo_new_path(cr);
    pathRoundRect(cr, 10, 10, w - 20, (h - 16) * 0.35, 4);
    setColor(cr, Rgb{1, 1, 1, 0.45});
    cairo_fill(cr);
}

void goldBox(Canvas& c) {
    // The track has to come first, since the coin lies on its left end. No amount is painted, and
    // the rest of the track stays empty.
    livesTrack(c);
    paintCoin(c.cr(), 18, c.height() / 2.0, c.height() / 2.0 - 3);
}

void levelStars(Canvas& c) {
    // Four rows of 64 x 26: row k shows k lit stars of three.
    for (int row = 0; row < 4; ++row) {
        // Star centres are at x 12, 32 and 52, with the middle one raised by 2. The test i < row
        // lights from the left: row 0 has none lit, row 2 the first two, row 3 all three. The rows
        // are 26 high, so the picture's height of 104 must change with them.
        for (int i = 0; i < 3; ++i) {
            const double cx = 12 + i * 20, cy = row * 26 + 14 - (i == 1 ? 2 : 0);
            paintStar(c.cr(), cx, cy, 9.5, i < row);
        }
    }
}

// A pile of coins, bottom layer first, centred on (cx, cy).
void coinPile(cairo_t* cr, double cx, double cy, int coins) {
    // The layers are counted before painting, because the height of the pile decides where its
    // bottom goes. Layers hold 4, 3, 2 and then 1 coin, so 9 coins take three layers, 7 or 5 take
    // two, and 3 or 1 take one.
    int layers = 0;
    for (int n = 0; n < coins; ++layers) n += std::max(1, 4 - layers);
    // Layers are 11 px apart, so half the pile's rise goes below cy. Three layers stand at cy +
    // 11, cy and cy - 11.
    const double baseY = cy + (layers - 1) * 11 / 2.0;
    int n = 0;
    for (int layer = 0; n < coins; ++layer) {
        const int inRow = std::max(1, 4 - layer);
        for (int i = 0; i < inRow && n < coins; ++i, ++n) {
            // The term (inRow - 1) / 2 centres a full layer on cx: four coins stand at -27, -9, 9
            // and 27. The coins of the layer above then fall over the gaps between them.
            paintCoin(cr, cx + (i - (inRow - 1) / 2.0) * 18, baseY - layer * 11, 10);
        }
    }
}

// Five rows, one a pack, behind the price buttons the shop lays at (0.79 w, fy h): each
// row holds its pile and amount on the left and leaves the button its right end; the
// best pack's ribbon sits inside its row, above the amount.
void goldShopPanel(Canvas& c) {
    paintPanel(c, "Coins");
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Row centres as fractions of the height measured from the bottom. Amounts, piles and the
    // prices in registerMeta are matched to them by index, so reordering one list means reordering
    // the others.
    const double fy[5] = {0.13, 0.28, 0.44, 0.59, 0.75};
    const char* amounts[5] = {"118000", "46000", "22000", "10800", "2000"};
    const int piles[5] = {9, 7, 5, 3, 1};
    for (int i = 0; i < 5; ++i) {
        // Turns the upward fraction into a downward y. With h = 620 the first row is centred at
        // 539, the lowest on the panel, and the last at 155. Centres are at least 93 apart, so the
        // 72 px rows leave gaps of 21 or more.
        const double y = h * (1 - fy[i]);
        pathRoundRect(cr, 20, y - 36, w - 40, 72, 18);
        fillVertical(cr, y - 36, y + 36, hex(0xffffff, 0.85), hex(0xd8ecff, 0.85));
        strokeKeep(cr, hex(0x9ac8f0), 2);
        cairo_new_path(cr);
        coinPile(cr, 74, y, piles[i]);
        TextStyle st;
        st.size = 26;
        st.fill = hex(0xfff6a0);
        st.fill2 = hex(0xffa818);
        st.outline = hex(0x7a3a08);
        st.outlineWidth = 2.5;
        const bool best = i == 0;
        // The first pack's amount moves down 9 px to make room for the ribbon above it; the others
        // stay in the middle of their rows. Left alignment starts every amount at x = 124, clear
        // of the pile, whatever its number of digits.
        drawText(cr, amounts[i], 124, best ? y + 9 : y, st, Align::Left);
        if (best) paintRibbon(cr, 182, y - 20, 96, 18, hex(0x3ccc48), "Best value", 12);
    }
}

void priceButton(Canvas& c, const std::string& price) { paintButton(c, ButtonColor::Green, price, 24); }

// The coin shop's purchase feedback: the balance chip in the gap under the title, the
// ring shown on a pack that waits for the store, the tick on a pack just bought and
// the note of a purchase that did not go through.
void shopBalance(Canvas& c) {
    // Same track as goldBox, with the coin set a little further in and drawn slightly smaller.
    livesTrack(c);
    paintCoin(c.cr(), 22, c.height() / 2.0, c.height() / 2.0 - 5);
}

void shopWaitRing(Canvas& c) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    pathCircle(cr, s / 2, s / 2, s / 2 - 1);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    // Eight dots, fading round the ring: turned, it reads as "busy".
    for (int i = 0; i < 8; ++i) {
        // The dots are an eighth of a turn apart, going clockwise since y points down. Both size
        // and opacity grow with i: at 48 px the radius runs from about 2.2 to 5.5 and the opacity
        // from 0.25 to 0.95. The jump from the last dot back to the first is what makes the
        // turning visible.
        const double a = i * M_PI / 4;
        pathCircle(cr, s / 2 + std::cos(a) * s * 0.3, s / 2 + std::sin(a) * s * 0.3, s * (0.045 + 0.01 * i));
        setColor(cr, Rgb{0.14, 0.25, 0.54, 0.25 + 0.1 * i});
        cairo_fill(cr);
    }
}

void shopBoughtTick(Canvas& c) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    // The same disc as in shopWaitRing on a picture of the same size, so the tick can take the
    // ring's place without the background changing.
    pathCircle(cr, s / 2, s / 2, s / 2 - 1);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    paintTick(cr, s / 2, s / 2, s - 6);
}

void shopDeclinedNote(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    glossyPanel(cr, 4, 4, w - 8, h - 8, 22, hex(0xfff0f0), 4);
    cairo_new_path(cr);
    paintCoin(cr, 52, h / 2, 26);
    paintCross(cr, 72, h / 2 + 20, 22, hex(0xe83a4a));
    TextStyle st;
    st.size = 26;
    // Setting both fill colours to the same value gives flat lettering instead of a gradient. With
    // no outline and no shadow, the small text stays plain on the pale panel.
    st.fill = st.fill2 = hex(0xa01830);
    st.outlineWidth = 0;
    st.shadow = false;
    // Both lines are centred 34 px right of the middle, at x = 234 on the 400 px note, to balance
    // the coin and cross on the left.
    drawText(cr, "Not bought", w / 2 + 34, h * 0.36, st);
    st.font = Font::Round;
    st.size = 18;
    st.fill = st.fill2 = hex(0x3a5aa8);
    drawText(cr, "The store did not complete it.", w / 2 + 34, h * 0.66, st);
}

void livesShopPanel(Canvas& c) {
    paintPanel(c, "Lives");
    cairo_t* cr = c.cr();
    const double w = c.width();
    // Five hearts 48 px apart, starting two steps left of the middle: on the 400 px panel they
    // stand at x 104 to 296, centred on 200.
    for (int i = 0; i < 5; ++i) paintHeart(cr, w / 2 - 96 + i * 48, 128, 19, hex(0xff4a7a));
    TextStyle st;
    st.size = 20;
    st.fill = st.fill2 = hex(0x24408a);
    st.outlineWidth = 0;
    st.shadow = false;
    // True with lives full (the button then reads "Lives full") as with none left.
    drawText(cr, "Lives come back with time,", w / 2, 178, st);
    drawText(cr, "or refill them all here.", w / 2, 204, st);
}

void refillButton(Canvas& c, bool enabled) {
    // The button is painted without a label because the enabled state needs a coin beside its
    // text. The text is then drawn here for both states, so they share one style.
    paintButton(c, enabled ? ButtonColor::Green : ButtonColor::Grey, "");
    cairo_t* cr = c.cr();
    TextStyle st;
    st.size = 24;
    st.outline = enabled ? hex(0x1c5a14) : hex(0x4a5270);
    st.outlineWidth = 2.5;
    if (enabled) {
        paintCoin(cr, 62, c.height() / 2.0, 15);
        st.fill2 = hex(0xfff0a0);
        // The amount is part of the picture, so a different refill price means painting this
        // button again.
        drawText(cr, "10000", 140, c.height() / 2.0, st);
    } else {
        drawText(cr, "Lives full", c.width() / 2.0, c.height() / 2.0, st);
    }
}

void unlimitedLife(Canvas& c) {
    cairo_t* cr = c.cr();
    paintHeart(cr, c.width() / 2.0, c.height() / 2.0, c.width() * 0.42, hex(0xff4a7a));
    // An infinity sign on the heart.
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 3);
    // Each lobe reaches 2 r from the centre, which is 0.24 of the width: about 10.6 px to each
    // side on the 44 px picture.
    const double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1, r = c.width() * 0.12;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx + r, cy - r * 1.4, cx + 2.2 * r, cy, cx + 2 * r, cy);
    cairo_curve_to(cr, cx + 2.2 * r, cy, cx + r, cy + r * 1.4, cx, cy);
    // The right lobe ends at the centre heading up and to the left, and the left lobe sets out in
    // that same direction. That is why it starts on its upper side: the strokes cross smoothly
    // instead of forming a corner.
    cairo_curve_to(cr, cx - r, cy - r * 1.4, cx - 2.2 * r, cy, cx - 2 * r, cy);
    cairo_curve_to(cr, cx - 2.2 * r, cy, cx - r, cy + r * 1.4, cx, cy);
    cairo_stroke(cr);
}

void unitTile(Canvas& c, const std::string& letter) {
    TextStyle st;
    st.size = 22;
    st.fill = hex(0xffffff);
    st.fill2 = hex(0xcfe8ff);
    st.outline = hex(0x183a80);
    st.outlineWidth = 2.5;
    drawText(c.cr(), letter, c.width() / 2.0, c.height() / 2.0, st);
}

void rewardSlot(Canvas& c) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    pathRoundRect(cr, 3, 3, s - 6, s - 6, 14);
    fillVertical(cr, 3, s - 3, hex(0xfff6d8), hex(0xffd88a));
    strokeKeep(cr, hex(0xad6a1a), 2.5);
    cairo_new_path(cr);
}

// A reward picture for a path named in the reward table, chosen by its name.
void rewardPicture(Canvas& c, const std::string& path) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    glow(cr, s / 2, s / 2, s / 2, Rgb{1, 1, 0.7, 0.5});
    // The match is on a part of the path, so the small icon and the large picture of a reward get
    // the same drawing. Note that prop3 takes booster icon 6, while the others take the icon of
    // their own number. A path with none of these names, such as the gold ones, gets three coins.
    if (path.find("prop2") != std::string::npos) paintBoosterIcon(cr, 2, s / 2, s / 2, s * 0.8);
    else if (path.find("prop4") != std::string::npos) paintBoosterIcon(cr, 4, s / 2, s / 2, s * 0.8);
    else if (path.find("prop5") != std::string::npos) paintBoosterIcon(cr, 5, s / 2, s / 2, s * 0.8);
    else if (path.find("prop3") != std::string::npos) paintBoosterIcon(cr, 6, s / 2, s / 2, s * 0.8);
    else {
        paintCoin(cr, s * 0.38, s * 0.58, s * 0.22);
        paintCoin(cr, s * 0.62, s * 0.55, s * 0.22);
        paintCoin(cr, s * 0.5, s * 0.38, s * 0.24);
    }
}

// Splits on commas alone; quotes have no special meaning, so a cell cannot contain a comma. Empty
// cells are kept, which holds the column numbers steady: "a,,b" gives three cells. Dropping the
// carriage return matters to registerMeta, whose ".png" test would otherwise fail on a last cell
// with Windows line ends.
std::vector<std::string> splitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    std::string cur;
    for (char ch : line) {
        if (ch == ',') {
            cells.push_back(cur);
            cur.clear();
        } else if (ch != '\r' && ch != '\n') {
            cur += ch;
        }
    }
    // The last cell has no comma after it and must be added here. An empty line therefore gives
    // one empty cell, never an empty list.
    cells.push_back(cur);
    return cells;
}

}  // namespace

// Hands the registry a path, a size and a painter for each picture. Many painters use fixed
// numbers that suit just the size given beside them, so a size and its painter have to change
// together.
void registerMeta(Registry& r) {
    // ---- main menu -------------------------------------------------------------------
    r.picture("UI/MainUI/main_bg.jpg", 480, 800, mainBackground);
    r.picture("UI/MainUI/logo.png", 420, 200, logo);
    AtlasDef& menu = r.atlas("UI/MainUI/main_ui.plist");
    r.frame(menu, "main_play.png", 220, 96, [](Canvas& c) { paintButton(c, ButtonColor::Green, "Play", 46); });
    r.frame(menu, "main_more.png", 64, 64, [](Canvas& c) { iconButton(c, ButtonColor::Purple, Glyph::More); });
    r.frame(menu, "main_buttonRank.png", 54, 54, [](Canvas& c) { iconButton(c, ButtonColor::Orange, Glyph::Rank); });
    r.frame(menu, "main_sound_on.png", 54, 54, [](Canvas& c) { iconButton(c, ButtonColor::Blue, Glyph::Sound); });
    r.frame(menu, "main_sound_off.png", 54, 54, [](Canvas& c) { iconButton(c, ButtonColor::Grey, Glyph::SoundOff); });
    r.frame(menu, "main_music_on.png", 54, 54, [](Canvas& c) { iconButton(c, ButtonColor::Blue, Glyph::Music); });
    r.frame(menu, "main_music_off.png", 54, 54, [](Canvas& c) { iconButton(c, ButtonColor::Grey, Glyph::MusicOff); });
    r.frame(menu, "main_share.png", 54, 54, [](Canvas& c) { iconButton(c, ButtonColor::Green, Glyph::Share); });
    r.frame(menu, "main_like.png", 54, 54, [](Canvas& c) { iconButton(c, ButtonColor::Pink, Glyph::Like); });
    // The bar is 520 wide, so with its centre in the middle of a 480-wide screen the five
    // buttons land at x 32, 87, 197, 307 and 417 without touching; the menu stretches
    // the band to the screen's width.
    r.frame(menu, "bottom.png", 520, 80, bottomBar);

    // ---- level map -------------------------------------------------------------------
    AtlasDef& lv = r.atlas("UI/LevelUI/level_ui.plist");
    r.frame(lv, "level_on.png", 64, 64, [](Canvas& c) { levelNode(c, true); });
    r.frame(lv, "level_off.png", 64, 64, [](Canvas& c) { levelNode(c, false); });
    r.frame(lv, "level_select.png", 48, 64, selectMarker);
    r.frame(lv, "level_top.png", 480, 90, [](Canvas& c) {
        cairo_t* cr = c.cr();
        const double w = c.width(), h = c.height();
        cairo_rectangle(cr, 0, 0, w, h - 12);
        // Opaque: the map scrolls under it.
        fillVertical(cr, 0, h - 12, hex(0x4a9af0), hex(0x2a5ec0));
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h - 12);
        // The lower edge is a jagged line of 21 points, 24 px apart at a width of 480. Every third
        // point, beginning with the second, drops to h - 2 and the others to h - 8, so the edge
        // stays inside the 90 px frame.
        for (int i = 0; i <= 20; ++i) cairo_line_to(cr, w * i / 20.0, h - 12 + ((i % 3 == 1) ? 10 : 4));
        cairo_line_to(cr, w, h - 12);
        cairo_close_path(cr);
        setColor(cr, hex(0x2a5ec0));
        cairo_fill(cr);
        cairo_move_to(cr, 0, h - 13);
        cairo_line_to(cr, w, h - 13);
        setColor(cr, hex(0xffffff, 0.7));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    r.frame(lv, "level_lives_1.png", 180, 44, livesTrack);
    r.frame(lv, "level_lives_2.png", 180, 44, livesFill);
    r.frame(lv, "leve_add_gold.png", 40, 40, [](Canvas& c) { iconButton(c, ButtonColor::Green, Glyph::Plus); });
    r.frame(lv, "level_gold_bg.png", 180, 44, goldBox);
    r.frame(lv, "level_back.png", 80, 60, [](Canvas& c) {
        paintButton(c, ButtonColor::Orange, "");
        // (40, 30) is the middle of this 80 x 60 frame. It is wider than it is high, so
        // iconButton's square layout does not fit it.
        paintGlyph(c.cr(), Glyph::Back, 40, 30, 40, hex(0xffffff));
    });
    r.picture("UI/LevelUI/level_star.png", 64, 104, levelStars);
    r.picture("UI/LevelUI/lovaStar.png", 44, 40, [](Canvas& c) { paintHeart(c.cr(), 22, 21, 18, hex(0xff4a7a)); });
    r.picture("UI/LevelUI/level_max.png", 70, 26, [](Canvas& c) {
        TextStyle st;
        st.size = 20;
        st.fill = hex(0xfff6a0);
        st.fill2 = hex(0xffb820);
        st.outline = hex(0x7a2a08);
        st.outlineWidth = 2.5;
        drawText(c.cr(), "FULL", 35, 13, st);
    });
    r.picture("UI/LevelUI/more_levels.png", 320, 160, [](Canvas& c) {
        cairo_t* cr = c.cr();
        // A wooden signpost in the snow.
        setColor(cr, hex(0x7a4a24));
        // The post is painted before the board, which hides its top 10 px. The snow mound comes
        // last and covers its foot.
        cairo_rectangle(cr, 150, 90, 20, 66);
        cairo_fill(cr);
        pathRoundRect(cr, 10, 10, 300, 90, 18);
        fillVertical(cr, 10, 100, hex(0xc88a4a), hex(0x8a5a2a));
        strokeKeep(cr, hex(0x4a2a10), 3);
        cairo_new_path(cr);
        pathRoundRect(cr, 14, 6, 292, 16, 8);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
        TextStyle st;
        st.size = 26;
        st.fill2 = hex(0xfff0c0);
        st.outline = hex(0x4a2a10);
        drawText(cr, "More levels", 160, 44, st);
        st.size = 18;
        drawText(cr, "coming soon!", 160, 76, st);
        pathEllipse(cr, 160, 154, 60, 8);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    });

    // ---- shops -------------------------------------------------------------------------
    r.picture("UI/BuyUI/buy_gold_panel.png", 440, 620, goldShopPanel);
    const char* prices[5] = {"$59.99", "$24.99", "$11.99", "$5.99", "$1.29"};
    for (int i = 0; i < 5; ++i) {
        // The painter captures its own copy of the price, so it does not depend on the loop
        // variable or on the local array, both of which end before or with this function.
        const std::string price = prices[i];
        // 136 wide: the button ends inside its row's right edge.
        r.picture("UI/BuyUI/buy_btn_" + std::to_string(i + 1) + ".png", 136, 64,
                  [price](Canvas& c) { priceButton(c, price); });
    }
    r.picture("UI/BuyUI/buy_balance.png", 180, 44, shopBalance);
    r.picture("UI/BuyUI/buy_wait.png", 48, 48, shopWaitRing);
    r.picture("UI/BuyUI/buy_tick.png", 48, 48, shopBoughtTick);
    r.picture("UI/BuyUI/buy_declined.png", 400, 120, shopDeclinedNote);
    r.picture("UI/BuyUI/buy_btn_7.png", 220, 70, [](Canvas& c) { refillButton(c, true); });
    // Same size as the enabled button, so the two can be swapped in place.
    r.picture("UI/BuyUI/buy_btn_7_1.png", 220, 70, [](Canvas& c) { refillButton(c, false); });
    r.picture("UI/BuyUI/buy_close.png", 56, 56, [](Canvas& c) { iconButton(c, ButtonColor::Red, Glyph::Close); });
    r.picture("UI/BuyUI/buy_lives_panel.png", 400, 320, livesShopPanel);
    r.picture("UI/BuyUI/life_unlimte.png", 44, 40, unlimitedLife);

    // ---- online reward and rating ----------------------------------------------------------
    r.picture("UI/OnlineReward/panel.png", 440, 440, [](Canvas& c) { paintPanel(c, "Online reward"); });
    r.picture("UI/OnlineReward/panel1.png", 400, 300, [](Canvas& c) {
        paintPanel(c, "Rate us");
        cairo_t* cr = c.cr();
        for (int i = 0; i < 5; ++i) paintStar(cr, 200 - 120 + i * 60, 120, 22, true);
        TextStyle st;
        st.size = 18;
        st.fill = st.fill2 = hex(0x24408a);
        st.outlineWidth = 0;
        st.shadow = false;
        drawText(cr, "Enjoying the game?", 200, 178, st);
        drawText(cr, "Give us five stars!", 200, 204, st);
    });
    r.picture("UI/OnlineReward/rate.png", 180, 64, [](Canvas& c) { paintButton(c, ButtonColor::Orange, "Rate"); });
    r.picture("UI/OnlineReward/close.png", 52, 52, [](Canvas& c) { iconButton(c, ButtonColor::Red, Glyph::Close); });
    r.picture("UI/OnlineReward/R_h.png", 14, 16, [](Canvas& c) {
        cairo_t* cr = c.cr();
        pathPolygon(cr, {2, 2, 12, 2, 7, 14});
        fillLit(cr, 7, 6, 6, hex(0xffc828));
        strokeKeep(cr, hex(0x7a4208), 1.4);
        cairo_new_path(cr);
    });
    r.picture("UI/OnlineReward/RewardBtn.png", 180, 60,
              [](Canvas& c) { paintButton(c, ButtonColor::Green, "Collect"); });
    r.picture("UI/OnlineReward/RewardBtn1.png", 180, 60,
              [](Canvas& c) { paintButton(c, ButtonColor::Grey, "Collect"); });
    r.picture("UI/OnlineReward/d.png", 24, 26, [](Canvas& c) { unitTile(c, "d"); });
    r.picture("UI/OnlineReward/h.png", 24, 26, [](Canvas& c) { unitTile(c, "h"); });
    r.picture("UI/OnlineReward/m.png", 24, 26, [](Canvas& c) { unitTile(c, "m"); });
    r.picture("UI/OnlineReward/s.png", 24, 26, [](Canvas& c) { unitTile(c, "s"); });
    r.picture("UI/OnlineReward/progress.png", 6, 30, [](Canvas& c) {
        pathRoundRect(c.cr(), 0.5, 0.5, 5, 29, 2.5);
        fillVertical(c.cr(), 0, 30, hex(0xffffff), hex(0xa8c8f0));
        cairo_new_path(c.cr());
    });
    r.picture("UI/OnlineReward/reward_action_panel.png", 320, 160, [](Canvas& c) {
        paintPanel(c, "", false);
        TextStyle st;
        st.size = 22;
        st.fill = hex(0xfff6a0);
        st.fill2 = hex(0xffa818);
        st.outline = hex(0x7a3a08);
        drawText(c.cr(), "You got", 160, 36, st);
    });
    r.picture("UI/OnlineReward/reward_panel.png", 72, 72, rewardSlot);
    r.picture("UI/OnlineReward/reward_progress_bg.png", 360, 24, [](Canvas& c) {
        pathRoundRect(c.cr(), 1, 1, 358, 22, 11);
        fillVertical(c.cr(), 0, 24, hex(0x14306e), hex(0x2a4a90));
        strokeKeep(c.cr(), hex(0xffffff), 2);
        cairo_new_path(c.cr());
    });
    // The value bar is 8 px smaller than its 360 x 24 track in both directions. Centred on it, the
    // bar leaves 4 px of the track showing all round.
    r.picture("UI/OnlineReward/reward_progress_value.png", 352, 16, [](Canvas& c) {
        pathRoundRect(c.cr(), 0.5, 0.5, 351, 15, 7.5);
        fillVertical(c.cr(), 0, 16, hex(0x9af06a), hex(0x2ab83a));
        cairo_new_path(c.cr());
        pathRoundRect(c.cr(), 4, 2, 344, 5, 2.5);
        setColor(c.cr(), Rgb{1, 1, 1, 0.5});
        cairo_fill(c.cr());
    });

    // The map's online-reward chest and the glow that shows above it while a reward
    // waits (the screens name no files for these; these are the names offered).
    r.picture("UI/OnlineReward/reward_box.png", 80, 80, [](Canvas& c) {
        cairo_t* cr = c.cr();
        const Rgb wood = hex(0xc8783a), band = hex(0xffc828);
        pathRoundRect(cr, 8, 34, 64, 38, 6);
        fillLit(cr, 40, 52, 34, wood);
        strokeKeep(cr, darker(wood, 0.65), 2.5);
        cairo_new_path(cr);
        cairo_move_to(cr, 8, 38);
        // Both control points are at y = 12, so the lid peaks at 38 / 4 + 12 * 3 / 4 = 18.5. The
        // metal band below starts at 18 to meet that peak; a change to the curve has to move the
        // band too.
        cairo_curve_to(cr, 8, 12, 72, 12, 72, 38);
        cairo_close_path(cr);
        fillLit(cr, 40, 28, 34, lighter(wood, 0.1));
        strokeKeep(cr, darker(wood, 0.65), 2.5);
        cairo_new_path(cr);
        cairo_rectangle(cr, 34, 18, 12, 54);
        setColor(cr, band);
        // The fill keeps the rectangle so that the next line can outline it. A plain cairo_fill
        // would clear the path and leave nothing to stroke.
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x8a4a08), 1.5);
        cairo_new_path(cr);
        paintLock(cr, 40, 42, 18);
        cairo_move_to(cr, 10, 20);
        cairo_curve_to(cr, 25, 10, 55, 10, 70, 20);
        cairo_curve_to(cr, 55, 16, 25, 16, 10, 20);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    });
    r.picture("UI/OnlineReward/reward_box_light.png", 120, 120, [](Canvas& c) {
        cairo_t* cr = c.cr();
        glow(cr, 60, 60, 58, Rgb{1, 0.95, 0.5, 0.85});
        // A step of 1.05 radians is close to a sixth of a turn, so the six sparkles stand evenly
        // on a circle of radius 40.
        for (int i = 0; i < 6; ++i)
            sparkle(cr, 60 + 40 * std::cos(i * 1.05), 60 + 40 * std::sin(i * 1.05), 7, Rgb{1, 1, 0.8, 1});
    });

    // Reward icons: the slot icons and collected pictures the reward table names,
    // plus the usual four in case the table is not there.
    std::set<std::string> rewardFiles = {
        "UI/OnlineReward/reward_icon_gold.png",  "UI/OnlineReward/reward_icon_prop2.png",
        "UI/OnlineReward/reward_icon_prop4.png", "UI/OnlineReward/reward_gold.png",
        "UI/OnlineReward/reward_prop2.png",      "UI/OnlineReward/reward_prop4.png"};
    // The table can add pictures but never removes the ones listed above. With no content
    // directory, or with a file that does not open, the loop adds nothing and the built-in names
    // remain.
    if (!r.options().contentDir.empty()) {
        std::ifstream in(r.options().contentDir + "/CSV/reward.csv");
        std::string line;
        bool header = true;
        while (std::getline(in, line)) {
            if (header) {
                header = false;
                continue;
            }
            const std::vector<std::string> cells = splitCsvLine(line);
            // Picture paths are taken from the third and fifth columns. A cell counts if it starts
            // with "UI/" and ends in ".png"; short rows and other text are passed over. The length
            // test comes before substr so that size() - 4 cannot wrap round. The set drops
            // repeats, including names already built in.
            for (size_t col : {size_t(2), size_t(4)}) {
                if (col < cells.size() && cells[col].rfind("UI/", 0) == 0 && cells[col].size() > 4 &&
                    cells[col].substr(cells[col].size() - 4) == ".png") {
                    rewardFiles.insert(cells[col]);
                }
            }
        }
    }
    for (const std::string& f : rewardFiles) {
        // The name decides the size: reward_icon_gold.png is painted at 56 px and reward_gold.png
        // at 80. The search covers the whole path, so a folder with "icon" in its name would also
        // select the small size.
        const bool icon = f.find("icon") != std::string::npos;
        const int size = icon ? 56 : 80;
        r.picture(f, size, size, [f](Canvas& c) { rewardPicture(c, f); });
    }
}

}  // namespace artgen
