// Read first: the level dialogs: level start ("UI/PlayLayer/"), win (atlases
// "UI/WinLayer/win_ui.plist" and "eff_pop_stars.plist", and "X.png"), out of
// moves ("UI/LoseLayer/"), pause ("UI/PauseLayer/pause_ui.plist"), the help
// sheet and the tutorial's board, block and text panel. Panels leave their
// middles plain: the dialogs lay icons and numbers there themselves.
#include "Art.h"
#include "Registry.h"

#include <cmath>

namespace artgen {

namespace {

// Draws the empty place that litStar is laid over: both put the star's centre 4% of the width
// below the middle, so the two line up when the canvases are the same size. Only the width is
// read, so the canvas must be square. The points can reach 0.5 + 0.04 + 0.46 = 1.0 of the width
// from the top, so a larger radius would be cut off.
void starSlot(Canvas& c) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    pathStar(cr, s / 2, s / 2 + s * 0.04, s * 0.46, s * 0.23, 5);
    setColor(cr, Rgb{0.1, 0.15, 0.4, 0.55});
    // The path is kept after the fill because the rim is stroked along it.
    cairo_fill_preserve(cr);
    // The rim scales with the slot, 3.84 wide at 96 and 3.2 at 80, and stops thinning at 2 for
    // slots under 50.
    strokeKeep(cr, hex(0xffffff, 0.85), std::max(2.0, s * 0.04));
    cairo_new_path(cr);
}

// The star's radius is 0.44 of the width against the slot's 0.46, so a little of the slot's edge
// stays outside it. The glow goes first so that it lies behind the star.
void litStar(Canvas& c) {
    const double s = c.width();
    glow(c.cr(), s / 2, s / 2, s / 2, Rgb{1, 1, 0.6, 0.6});
    paintStar(c.cr(), s / 2, s / 2 + s * 0.04, s * 0.44, true);
}

// The fill is three-quarters opaque, so the panel underneath tints it; paint the panel first. The
// path is dropped at the end so that the caller's next shape starts clean.
void insetBox(cairo_t* cr, double x, double y, double w, double h) {
    pathRoundRect(cr, x, y, w, h, 16);
    fillVertical(cr, y, y + h, hex(0xc8e4fc, 0.75), hex(0xe4f2ff, 0.75));
    strokeKeep(cr, hex(0x9ac8f0), 2);
    cairo_new_path(cr);
}

// A burst of the popped star: rays and sparkles that grow and fade over 17 frames.
void starBurst(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    // Frames count from 1, so t runs from 0 at frame 1 to 1 at frame 17. Halfway, at frame 9, t is
    // 0.5, the radius 39 and the opacity 0.75. On the last frame the radius is 58, just inside the
    // 120 pixel canvas, and the opacity has reached 0. A different number of frames needs a
    // different divisor.
    const double t = (frame - 1) / 16.0;
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double R = 20 + 38 * t;
    const double a = 1 - t * t;
    glow(cr, cx, cy, R * 0.8, Rgb{1, 1, 0.7, 0.6 * a});
    // Ten sparkles stand 36 degrees apart. Even ones are larger and sit at 0.6 of the radius, odd
    // ones sit on the ring itself. The whole burst turns by 0.6 radians over the run while the
    // sparkles shrink to half size.
    for (int i = 0; i < 10; ++i) {
        const double ang = i * M_PI / 5 + t * 0.6;
        const double d = R * (0.6 + 0.4 * (i % 2));
        sparkle(cr, cx + std::cos(ang) * d, cy + std::sin(ang) * d, (i % 2 ? 7 : 10) * (1 - 0.5 * t),
                Rgb{1, 0.95, 0.6, a});
    }
    cairo_new_path(cr);
    pathCircle(cr, cx, cy, R);
    setColor(cr, Rgb{1, 1, 1, 0.7 * a});
    // The ring thins from 3.5 to 0.5; the added half keeps the width from reaching zero.
    cairo_set_line_width(cr, 3 * (1 - t) + 0.5);
    cairo_stroke(cr);
}

// The panel fills the canvas, so it has to come before the rows. Each row then gets its box, an
// icon chosen by its index and two lines of text.
void helpSheet(Canvas& c) {
    paintPanel(c, "How to play");
    cairo_t* cr = c.cr();
    const double w = c.width();
    TextStyle st;
    st.size = 17;
    st.fill = hex(0x24408a);
    st.fill2 = hex(0x183070);
    st.outlineWidth = 0;
    st.shadow = false;
    struct Row {
        const char* line1;
        const char* line2;
    };
    // The order here must match the icon cases below, and the loop's limit of seven must match the
    // number of entries; a new row needs all three changed.
    const Row rows[] = {
        {"Swap two neighbours to", "line up 3 of a kind."},   {"4 in a row leaves a", "line blast in the cell."},
        {"An L or T shape leaves", "a cross blast."},         {"5 in a row leaves a", "colour blast."},
        {"Break the ice, grow eggs", "into butterflies."},    {"A fruit marked x2 counts", "twice toward its target."},
        {"Collect every target", "before the moves run out!"}};
    // Seven rows of 64 under the title, 72 apart.
    for (int i = 0; i < 7; ++i) {
        // The middle of the row: 104 for the first and 536 for the last, whose box ends at 568 on
        // the 620 tall sheet. Icons are placed around this y and must stay within 32 of it.
        const double y = 104 + i * 72;
        insetBox(cr, 30, y - 32, w - 60, 64);
        // Centre of the icon column, between the box's left edge at 30 and the text at 140.
        const double ix = 78;
        switch (i) {
        case 0:
            paintFruit(cr, 0, ix - 16, y, 15, FruitLook::Plain);
            paintFruit(cr, 3, ix + 22, y, 15, FruitLook::Plain);
            setColor(cr, hex(0xff9a18));
            cairo_set_line_width(cr, 3);
            // The swap arc bulges only three quarters of the way to its control points, so it
            // peaks at y - 28 and its 3 pixel line stays inside the box.
            cairo_move_to(cr, ix - 8, y - 22);
            cairo_curve_to(cr, ix, y - 30, ix + 10, y - 30, ix + 16, y - 22);
            cairo_stroke(cr);
            break;
        case 1:
            for (int k = 0; k < 4; ++k) paintFruit(cr, 1, ix - 30 + k * 20, y, 9, FruitLook::Plain);
            break;
        case 2:
            // Three across and two below the middle one make a T of five fruits, 18 apart
            // downwards.
            for (int k = 0; k < 3; ++k) paintFruit(cr, 2, ix - 20 + k * 20, y - 17, 9, FruitLook::Plain);
            paintFruit(cr, 2, ix, y + 1, 9, FruitLook::Plain);
            paintFruit(cr, 2, ix, y + 19, 9, FruitLook::Plain);
            break;
        case 3:
            // Five fruits need tighter spacing than the row of four: centres run from 42 to 114,
            // which leaves room before the text.
            for (int k = 0; k < 5; ++k) paintFruit(cr, 4, ix - 36 + k * 18, y, 8, FruitLook::Plain);
            break;
        case 4:
            paintFruit(cr, 5, ix - 18, y, 13, FruitLook::Plain);
            // The ice is 32 wide and centred on the fruit at ix - 18, and is painted after it so
            // that the fruit shows through.
            paintIceBlock(cr, ix - 34, y - 16, 32);
            paintEgg(cr, ix + 22, y, 15, 2, false);
            break;
        // The braces are required: without them the jump to the default label would skip the
        // initialised locals, which C++ rejects.
        case 5: {
            // The counter badge as the board shows it: a purple pill with "x2" in the
            // fruit's bottom-right corner.
            paintFruit(cr, 0, ix - 6, y - 2, 18, FruitLook::Plain);
            const double bx = ix + 4, by = y + 2, bw = 30, bh = 22;
            pathRoundRect(cr, bx, by, bw, bh, bh / 2);
            fillVertical(cr, by, by + bh, hex(0x8a4af0), hex(0x4a1ab0));
            strokeKeep(cr, hex(0xffffff), 2);
            cairo_new_path(cr);
            setColor(cr, hex(0xffffff));
            cairo_set_line_width(cr, 2.2);
            // The "x" is two stroked lines rather than text. The round cap stays set on the
            // context, with only the last row's icon still to come.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, bx + 7, by + 7);
            cairo_line_to(cr, bx + 13, by + 15);
            cairo_move_to(cr, bx + 13, by + 7);
            cairo_line_to(cr, bx + 7, by + 15);
            cairo_stroke(cr);
            TextStyle digit;
            digit.font = Font::Bold;
            digit.size = 15;
            digit.fill = digit.fill2 = hex(0xffffff);
            digit.outlineWidth = 0;
            digit.shadow = false;
            drawText(cr, "2", bx + 21, by + bh / 2, digit);
            break;
        }
        // Reached by the seventh row only.
        default:
            paintStar(cr, ix - 20, y, 14, true);
            paintStar(cr, ix + 4, y - 6, 16, true);
            paintStar(cr, ix + 28, y, 14, true);
            break;
        }
        drawText(cr, rows[i].line1, 140, y - 11, st, Align::Left);
        drawText(cr, rows[i].line2, 140, y + 13, st, Align::Left);
    }
}

// The sizes assume a 304 pixel square: 12 + 5 * 56 + 12.
void tutorialGrid(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    pathRoundRect(cr, 2, 2, w - 4, h - 4, 16);
    fillVertical(cr, 0, h, hex(0x4a9af0, 0.85), hex(0x2a5ec0, 0.85));
    strokeKeep(cr, hex(0xffffff), 3);
    cairo_new_path(cr);
    // Five by five cells of 56 with a 12 pixel rim; cell (n, m) has its centre at
    // (56 n - 16, 56 m - 16) counted from the bottom-left.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const double x = 12 + col * 56, y = 12 + row * 56;
            // Each tile is 54 wide inside its 56 cell, leaving a 2 pixel gap between neighbours.
            // For column 0 the centre is 12 + 28 = 40, which is 56 * 1 - 16, so n and m count from
            // 1.
            pathRoundRect(cr, x + 1, y + 1, 54, 54, 7);
            // Even sums get the lighter colour, so all four corners match and the pattern is the
            // same counted from the top or the bottom.
            setColor(cr, ((row + col) % 2) ? hex(0xa9cdf3, 0.9) : hex(0xcfe6fb, 0.9));
            cairo_fill(cr);
        }
    }
}

}  // namespace

// Gives the registry a name, a pixel size and a painter for each picture. Painters use fixed
// coordinates in many places, so changing a size here usually means changing the painter too.
void registerDialogs(Registry& r) {
    // ---- level start --------------------------------------------------------------
    r.picture("UI/PlayLayer/play_bg.png", 440, 520, [](Canvas& c) {
        paintPanel(c, "", false);
        cairo_t* cr = c.cr();
        insetBox(cr, 34, 125, 372, 110);  // record row (what the last win collected)
        insetBox(cr, 34, 300, 372, 130);  // goal row
        TextStyle st;
        st.size = 14;
        st.fill = st.fill2 = hex(0x5a7ab8);
        st.outlineWidth = 0;
        st.shadow = false;
        // The caption sits on the box's top edge, clear of the icons in the row.
        pathRoundRect(cr, 44, 116, 56, 20, 10);
        // The opaque white hides the box's rim behind the caption. The pill spans 44 to 100 and
        // 116 to 136, so the text is centred at 72, 126.
        setColor(cr, hex(0xffffff));
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x9ac8f0), 1.5);
        cairo_new_path(cr);
        drawText(cr, "Best", 72, 126, st);
    });
    // "Level" captions are as tall as the level number drawn beside them (font4).
    r.picture("UI/PlayLayer/play_level.png", 100, 40,
              [](Canvas& c) { paintTitle(c, "Level", 25, hex(0xfff6c0), hex(0xffb820)); });
    r.picture("UI/PlayLayer/play_target.png", 160, 40,
              [](Canvas& c) { paintTitle(c, "Targets", 28, hex(0xffffff), hex(0xbfe6ff)); });
    r.picture("UI/PlayLayer/play_menu.png", 200, 72, [](Canvas& c) { paintButton(c, ButtonColor::Green, "Play"); });
    r.picture("UI/PlayLayer/win_star0.png", 80, 80, litStar);
    // The middle slot is larger, 96 against 80, the same sizes as in the win atlas.
    r.picture("UI/PlayLayer/win_stars0.png", 80, 80, starSlot);
    r.picture("UI/PlayLayer/win_stars1.png", 96, 96, starSlot);
    r.picture("UI/PlayLayer/win_stars2.png", 80, 80, starSlot);

    // ---- win -----------------------------------------------------------------------
    AtlasDef& win = r.atlas("UI/WinLayer/win_ui.plist");
    // The panel is 460 tall so the star slots on its top edge clear most of the banner.
    r.frame(win, "win_bg.png", 440, 460, [](Canvas& c) {
        paintPanel(c, "", false);
        cairo_t* cr = c.cr();
        insetBox(cr, 40, 145, 360, 66);  // coins row
    });
    r.frame(win, "win_panel.png", 480, 100, [](Canvas& c) {
        cairo_t* cr = c.cr();
        paintRibbon(cr, 240, 44, 320, 54, hex(0xe8383a), "Level complete!", 32);
        // Sparkles alternate between y 88, below the ribbon, and y 14, near its top edge.
        for (int i = 0; i < 5; ++i) sparkle(cr, 50 + i * 95, (i % 2) ? 14 : 88, 8, Rgb{1, 1, 0.85, 1});
    });
    for (int i = 0; i < 3; ++i) {
        // Slot and lit star share a size for each index, so one can replace or cover the other
        // without shifting.
        const int s = i == 1 ? 96 : 80;
        r.frame(win, "win_stars" + std::to_string(i) + ".png", s, s, starSlot);
        r.frame(win, "win_star" + std::to_string(i) + ".png", s, s, litStar);
    }
    r.frame(win, "win_level.png", 110, 44, [](Canvas& c) { paintTitle(c, "Level", 28, hex(0xfff6c0), hex(0xffb820)); });
    // The 3 pixel margin keeps the 2 pixel rim from being clipped at the canvas edge.
    r.frame(win, "win_box.png", 400, 150, [](Canvas& c) { insetBox(c.cr(), 3, 3, c.width() - 6, c.height() - 6); });
    r.frame(win, "win_target.png", 160, 40,
            [](Canvas& c) { paintTitle(c, "Targets", 28, hex(0xffffff), hex(0xbfe6ff)); });
    r.frame(win, "win_main_menu.png", 170, 66, [](Canvas& c) { paintButton(c, ButtonColor::Blue, "Map"); });
    r.frame(win, "win_next_menu.png", 170, 66, [](Canvas& c) { paintButton(c, ButtonColor::Green, "Next"); });
    AtlasDef& pop = r.atlas("UI/WinLayer/eff_pop_stars.plist");
    // The frame number is captured by value, so each painter keeps its own. The count of 17 is
    // tied to the divisor in starBurst.
    for (int f = 1; f <= 17; ++f)
        r.frame(pop, "star_" + std::to_string(f) + ".png", 120, 120, [f](Canvas& c) { starBurst(c, f); });
    r.picture("UI/WinLayer/X.png", 40, 40, [](Canvas& c) { paintCross(c.cr(), 20, 20, 30, hex(0xfff0a0)); });

    // ---- out of moves --------------------------------------------------------------
    r.picture("UI/LoseLayer/panel.png", 440, 420, [](Canvas& c) {
        paintPanel(c, "Out of moves");
        TextStyle st;
        st.size = 16;
        st.fill = st.fill2 = hex(0x24408a);
        st.outlineWidth = 0;
        st.shadow = false;
        // The number of moves is fixed text here and again on lose_play_on.png, so change both
        // together.
        drawText(c.cr(), "Play on with 3 more moves?", 220, 92, st);
    });
    r.picture("UI/LoseLayer/panel_1.png", 440, 260, [](Canvas& c) { paintPanel(c, "", false); });
    r.picture("UI/LoseLayer/lose_end_game.png", 170, 66, [](Canvas& c) { paintButton(c, ButtonColor::Red, "End"); });
    r.picture("UI/LoseLayer/lose_play_on.png", 170, 66, [](Canvas& c) {
        paintButton(c, ButtonColor::Green, "");
        cairo_t* cr = c.cr();
        // One style serves both lines: the first is drawn before the size and lower colour are
        // changed for the second, and the green outline carries over.
        TextStyle st;
        st.size = 20;
        st.outline = hex(0x1c5a14);
        st.outlineWidth = 2;
        drawText(cr, "+3 moves", 85, 22, st);
        paintCoin(cr, 52, 46, 10);
        st.size = 18;
        st.fill2 = hex(0xfff0a0);
        drawText(cr, "1800", 98, 46, st);
    });

    // ---- pause ---------------------------------------------------------------------
    AtlasDef& pause = r.atlas("UI/PauseLayer/pause_ui.plist");
    r.frame(pause, "pause_bg.png", 400, 520, [](Canvas& c) { paintPanel(c, "Paused"); });
    r.frame(pause, "pause_resume.png", 240, 70, [](Canvas& c) { paintButton(c, ButtonColor::Green, "Resume"); });
    r.frame(pause, "pause_replay.png", 240, 70, [](Canvas& c) { paintButton(c, ButtonColor::Orange, "Replay"); });
    r.frame(pause, "pause_quit.png", 240, 70, [](Canvas& c) { paintButton(c, ButtonColor::Red, "Quit"); });
    struct Toggle {
        const char* name;
        Glyph g;
        ButtonColor color;
    };
    const Toggle toggles[] = {{"pause_sound_on.png", Glyph::Sound, ButtonColor::Blue},
                              {"pause_sound_off.png", Glyph::SoundOff, ButtonColor::Grey},
                              {"pause_music_on.png", Glyph::Music, ButtonColor::Blue},
                              {"pause_music_off.png", Glyph::MusicOff, ButtonColor::Grey}};
    for (const Toggle& t : toggles) {
        // Copied out so that the painter holds plain values and no reference into the table, which
        // is gone once this function returns.
        const Glyph g = t.g;
        const ButtonColor col = t.color;
        r.frame(pause, t.name, 64, 64, [g, col](Canvas& c) {
            paintRoundButton(c, col);
            paintGlyph(c.cr(), g, 32, 32, 36, hex(0xffffff));
        });
    }

    // ---- help and tutorial ---------------------------------------------------------
    r.picture("UI/panle_help.png", 440, 620, helpSheet);
    r.picture("UI/TutorialLayer/tutorial_grid.png", 304, 304, tutorialGrid);
    // As large as one cell of the tutorial grid, with a 52 pixel body that leaves the cell's edge
    // visible.
    r.picture("UI/TutorialLayer/tutorial_block.png", 56, 56, [](Canvas& c) {
        cairo_t* cr = c.cr();
        pathRoundRect(cr, 2, 2, 52, 52, 8);
        fillVertical(cr, 2, 54, hex(0x5a6a8a), hex(0x36405a));
        strokeKeep(cr, hex(0x1c2236), 2);
        cairo_new_path(cr);
        setColor(cr, Rgb{1, 1, 1, 0.25});
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, 14, 42);
        cairo_line_to(cr, 42, 14);
        cairo_stroke(cr);
    });
    r.picture("UI/TutorialLayer/tutorial_panel.png", 420, 150, [](Canvas& c) {
        cairo_t* cr = c.cr();
        const double w = c.width(), h = c.height();
        // The shadow has the panel's size but sits 1 pixel right and 3 down, so it shows mainly
        // along the bottom. It must be painted first.
        pathRoundRect(cr, 4, 6, w - 8, h - 10, 22);
        setColor(cr, Rgb{0.05, 0.05, 0.2, 0.35});
        cairo_fill(cr);
        pathRoundRect(cr, 3, 3, w - 8, h - 10, 22);
        fillVertical(cr, 3, h, hex(0xfffaf0), hex(0xffe8c8));
        strokeKeep(cr, hex(0xad503a), 3);
        cairo_new_path(cr);
        snowflake(cr, w - 26, 22, 9, hex(0xf0c8a8), 1.8);
    });
}

}  // namespace artgen
