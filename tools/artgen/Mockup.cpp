// Read first: "artgen --mockup DIR" composes whole screens from the generated art
// at the places the screens put them (480 x 800, positions measured up from the
// bottom as the game does), so sizes and overlaps can be judged before the game
// draws them itself: the level screen with a board that has holes (the frame
// pieces are chosen by the same neighbour rules the board uses), the main menu,
// a map page with its nodes and top bar, and the win dialog.
#include "Art.h"
#include "Registry.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace artgen {

namespace {

// Both are doubles so that kH / kW gives 1.666..., not the integer 1. kH also turns the game's
// upward y into cairo's downward y, as kH - y.
constexpr double kW = 480, kH = 800;

// Holds one canvas and the art painted so far. Drawing is immediate, so the order of the calls is
// the stacking order: whatever is put later covers what was put before.
class Screen {
public:
    // Natural size of a piece of art in pixels, before any scale given to put.
    struct Size {
        double w, h;
    };

    // The canvas size is written out as integers and has to agree with kW and kH, because put and
    // label flip y with kH.
    explicit Screen(Registry& r) : reg_(r), canvas_(480, 800) {}

    Canvas& canvas() { return canvas_; }

    // Finds a picture file or an atlas frame by name and paints it (cached).
    const Canvas* art(const std::string& name) {
        // The pointer handed out stays valid for the life of the Screen: each Canvas sits on the
        // heap behind a unique_ptr, and nothing is removed from the map.
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second.get();
        // Pictures are matched by their path and searched first, so a picture wins over an atlas
        // frame of the same name.
        for (const auto& p : reg_.pictures()) {
            if (p.path == name) return keep(name, p.width, p.height, p.paint);
        }
        for (const auto& a : reg_.atlases()) {
            // Atlas frames are painted one by one on their own canvas, so callers use the bare
            // frame name and need not know which atlas holds it.
            for (const auto& f : a.frames) {
                if (f.name == name) return keep(name, f.width, f.height, f.paint);
            }
        }
        // A miss is not cached, so the message is printed again at each use. put, label and size
        // all accept the null result, and the rest of the screen is still drawn.
        std::fprintf(stderr, "mockup: no art named %s\n", name.c_str());
        return nullptr;
    }

    // Draws art centred at (x, y) in game coordinates (y up), scaled, with opacity.
    void put(const std::string& name, double x, double y, double scale = 1, double alpha = 1, double ax = 0.5,
             double ay = 0.5) {
        // May run the painter the first time a name is used. That draws on the art's own canvas,
        // before the state of the screen canvas is touched.
        const Canvas* c = art(name);
        if (!c) return;
        cairo_t* cr = canvas_.cr();
        cairo_save(cr);
        // The origin moves to the anchor point first and is scaled afterwards, so the art grows
        // around (x, y) and its position is not scaled.
        cairo_translate(cr, x, kH - y);
        cairo_scale(cr, scale, scale);
        // ax and ay are fractions from the left and bottom edges. With ay = 0 the picture is
        // shifted up by its full height, so its bottom edge rests on y; with ay = 1 its top edge
        // does.
        cairo_set_source_surface(cr, c->surface(), -c->width() * ax, -c->height() * (1 - ay));
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // Missing art counts as 0 x 0, so layouts that derive positions from a size still work out,
    // only with pieces closer together.
    Size size(const std::string& name) {
        const Canvas* c = art(name);
        return c ? Size{double(c->width()), double(c->height())} : Size{0, 0};
    }

    // A character-map label: cells of a strip starting at "0", centred at (x, y).
    void label(const std::string& strip, int cw, int ch, const std::string& text, double x, double y, double scale,
               double ax = 0.5, double ay = 0.5) {
        const Canvas* c = art(strip);
        if (!c) return;
        cairo_t* cr = canvas_.cr();
        // The width comes from the number of characters, since all cells are equally wide: "25"
        // with 24-pixel cells at 0.9 is 43.2 wide.
        const double w = cw * text.size() * scale, h = ch * scale;
        // Here top is already in cairo's downward y, while y comes in upward. With ay = 1 the h
        // term vanishes and the label hangs below y; with ay = 0 it stands on y.
        double left = x - w * ax, top = kH - y - h * (1 - ay);
        for (size_t i = 0; i < text.size(); ++i) {
            // The strip follows character codes from '0', so the cells after the digits are
            // reached with ':' (10), ';' (11), '<' (12) and '=' (13). A character below '0' gives
            // a negative index and shows nothing.
            const int idx = text[i] - '0';
            cairo_save(cr);
            cairo_translate(cr, left + i * cw * scale, top);
            cairo_scale(cr, scale, scale);
            // The clip leaves one cell visible. Without it each character would paint the whole
            // strip across the label.
            cairo_rectangle(cr, 0, 0, cw, ch);
            cairo_clip(cr);
            // Slides the strip left until the wanted cell lies under the clip: for '7' in 20-pixel
            // cells the shift is -140.
            cairo_set_source_surface(cr, c->surface(), -idx * cw, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }

    // Darkens everything drawn so far, so it belongs after the background screen and before the
    // dialog on top of it.
    void dim(double alpha) {
        cairo_set_source_rgba(canvas_.cr(), 0, 0, 0, alpha);
        cairo_paint(canvas_.cr());
    }

private:
    const Canvas* keep(const std::string& name, int w, int h, const Painter& p) {
        auto c = std::make_unique<Canvas>(w, h);
        p(*c);
        // The raw pointer has to be taken before the move, which leaves c empty.
        const Canvas* raw = c.get();
        cache_[name] = std::move(c);
        return raw;
    }

    // Held by reference: the registry must outlive the Screen, because painters are looked up
    // during drawing.
    Registry& reg_;
    Canvas canvas_;
    std::map<std::string, std::unique_ptr<Canvas>> cache_;
};

// ---- the level screen ---------------------------------------------------------------

void levelScreen(Screen& s) {
    s.put("UI/GameScene/game_bg_1.jpg", 240, 400);
    // Heights of the top and bottom bars. The board scale, the board's vertical shift and the
    // contents of both bars are all derived from these two.
    const double topH = 110, bottomH = 100;
    // Board scale and cell positions as the board computes them.
    const double r = kH / kW;
    // 800 / 480 is exactly the 5:3 limit, so the 1e-6 margins keep rounding from choosing the
    // wrong side. Here the extra 20 is added and hud is 230.
    const double hud = topH + bottomH + (r >= 5.0 / 3.0 - 1e-6 ? 20 : 0);
    // At 5:3 the second branch applies: (800 - 230 - 20) / (800 - 230) = 550 / 570, about 0.965.
    // Only a taller screen gets the full scale of 1.
    const double sc = r > 5.0 / 3.0 + 1e-6 ? 1 : (800 - hud - 20) / (800 - hud);
    // p is the distance between neighbouring cells, an eighth of the scaled 446-wide board, about
    // 53.8. c is the unscaled cell size.
    const double p = 446 * sc / 8, c = 56;
    const double u = bottomH - topH - 23.5;
    // Returns the centre of a cell. row runs along x and col upwards along y, which is easy to mix
    // up: pos(0, 0) is about (51.8, 279.6) at the lower left, pos(7, 7) about (428.4, 656.1) at
    // the upper right.
    auto pos = [&](int row, int col) {
        return std::pair<double, double>{(kW - 446 * sc) / 2 + p * row + sc * c / 2,
                                         (kH / 2 - 4 * p - u / 2) + p * col + c / 2 + 50};
    };
    // A layout with holes: corners cut, a hole in the middle, a gap column piece.
    const char* layout[8] = {"00111100", "01111110", "11111111", "11100111",
                             "11100111", "11111111", "01111110", "00111100"};
    // The strings read from top to bottom, so col is flipped and row picks the character:
    // playable(3, 4) reads layout[3][3], a '0' in the middle hole. Cells outside the grid count as
    // not playable, so the frame code can ask for neighbours without checking the range.
    auto playable = [&](int row, int col) {
        if (row < 0 || row > 7 || col < 0 || col > 7) return false;
        return layout[7 - col][row] == '1';
    };
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const auto [x, y] = pos(row, col);
            const bool play = playable(row, col);
            // The two tiles alternate like a chessboard: cells whose row and col differ in parity
            // get game_box_2.
            if (play) s.put(((row % 2) != (col % 2)) ? "game_box_2.png" : "game_box_1.png", x, y, sc);
            if (row == 3 && col == 1) s.put("game_lawn.png", x - 4, y + 4, sc);
        }
    }
    // The frame, by the neighbour rules.
    const double w = 56, h = 56;
    // Places a frame piece by its centre, given in unscaled cell pixels from the lower left corner
    // of the cell. With lx = 14 the piece sits 14 * sc left of the cell's centre; values below 0
    // or above 56 fall outside the cell.
    auto at = [&](int row, int col, double lx, double ly, const std::string& name) {
        const auto [x, y] = pos(row, col);
        s.put("UI/Piece/" + name, x + (lx - w / 2) * sc, y + (ly - h / 2) * sc, sc);
    };
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const bool me = playable(row, col);
            // The inner frame is painted inside the empty cells, never in playable ones. Each
            // empty cell is covered by four quarters, chosen by which of its sides touch the
            // board.
            if (!me) {
                const bool up = playable(row, col + 1), down = playable(row, col - 1), left = playable(row - 1, col),
                           right = playable(row + 1, col);
                // Picks a quarter from its vertical and its sideways neighbour. Cell (1, 7) is
                // empty with board below and to the right, so its lower right gets Piece_4, lower
                // left Piece_C_2, upper right Piece_C_4 and upper left the plain Piece_C.
                auto quarter = [&](bool v, bool side, const char* both, const char* vOnly, const char* sOnly) {
                    if (v && side) return std::string(both);
                    if (v) return std::string(vOnly);
                    if (side) return std::string(sOnly);
                    return std::string("Piece_C.png");
                };
                at(row, col, 0.25 * w, 0.75 * h, quarter(up, left, "Piece_1.png", "Piece_C_1.png", "Piece_C_3.png"));
                at(row, col, 0.75 * w, 0.75 * h, quarter(up, right, "Piece_2.png", "Piece_C_1.png", "Piece_C_4.png"));
                at(row, col, 0.25 * w, 0.25 * h, quarter(down, left, "Piece_3.png", "Piece_C_2.png", "Piece_C_3.png"));
                at(row, col, 0.75 * w, 0.25 * h, quarter(down, right, "Piece_4.png", "Piece_C_2.png", "Piece_C_4.png"));
                // Corner pieces go over a plain quarter when the board touches the cell only
                // diagonally there. Cell (0, 7) has empty neighbours below and to the right but
                // board at (1, 6), so it gets Piece_Corner_1 at its lower right.
                if (playable(row - 1, col + 1) && !up && !left) at(row, col, 0.25 * w, 0.75 * h, "Piece_Corner_4.png");
                if (playable(row + 1, col + 1) && !up && !right) at(row, col, 0.75 * w, 0.75 * h, "Piece_Corner_3.png");
                if (playable(row - 1, col - 1) && !down && !left)
                    at(row, col, 0.25 * w, 0.25 * h, "Piece_Corner_2.png");
                if (playable(row + 1, col - 1) && !down && !right)
                    at(row, col, 0.75 * w, 0.25 * h, "Piece_Corner_1.png");
            }
            // Thickness of the border outside the 8 x 8 grid. Offsets of t / 2 put the centre of a
            // piece 4 pixels beyond the cell edge.
            const double t = 8;
            // The grid's outer edges need their own border, as no empty cell lies beyond them to
            // carry the frame. A playable edge cell gets two half-length strips; an empty one gets
            // only end pieces, on the side where the next edge cell is playable.
            if (row == 0) {
                if (me) {
                    at(row, col, -t / 2, 0.75 * h, "Piece_C_3_4.png");
                    at(row, col, -t / 2, 0.25 * h, "Piece_C_3_4.png");
                } else {
                    if (playable(row, col + 1)) at(row, col, -t / 2, h - t / 2, "Piece_C_4_3.png");
                    // For example, (0, 6) is empty and (0, 5) is playable, so the strip of (0, 5)
                    // is closed by an end piece at (-4, 4) of cell (0, 6).
                    if (playable(row, col - 1)) at(row, col, -t / 2, t / 2, "Piece_C_4_1.png");
                }
            }
            // Mirror of the left edge, with x at w + 4 = 60 instead of -4.
            if (row == 7) {
                if (me) {
                    at(row, col, w + t / 2, 0.75 * h, "Piece_C_3_3.png");
                    at(row, col, w + t / 2, 0.25 * h, "Piece_C_3_3.png");
                } else {
                    if (playable(row, col + 1)) at(row, col, w + t / 2, h - t / 2, "Piece_C_4_4.png");
                    if (playable(row, col - 1)) at(row, col, w + t / 2, t / 2, "Piece_C_4_2.png");
                }
            }
            // Same rule for the top edge, turned by a quarter: the end pieces now depend on the
            // neighbours to the left and right.
            if (col == 7) {
                if (me) {
                    at(row, col, 0.25 * w, h + t / 2, "Piece_C_3_1.png");
                    at(row, col, 0.75 * w, h + t / 2, "Piece_C_3_1.png");
                } else {
                    if (playable(row - 1, col)) at(row, col, t / 2, h + t / 2, "Piece_C_4_2.png");
                    if (playable(row + 1, col)) at(row, col, w - t / 2, h + t / 2, "Piece_C_4_1.png");
                }
            }
            if (col == 0) {
                if (me) {
                    at(row, col, 0.25 * w, -t / 2, "Piece_C_3_2.png");
                    at(row, col, 0.75 * w, -t / 2, "Piece_C_3_2.png");
                } else {
                    if (playable(row - 1, col)) at(row, col, t / 2, -t / 2, "Piece_C_4_4.png");
                    if (playable(row + 1, col)) at(row, col, w - t / 2, -t / 2, "Piece_C_4_3.png");
                }
            }
            // Closes the outer corner when a corner cell of the grid is playable. This layout cuts
            // all four corners, so these apply only once a '1' stands at a corner of the layout.
            if (me) {
                if (row == 0 && col == 7) at(row, col, -t / 2, h + t / 2, "Piece_C_4_1.png");
                if (row == 7 && col == 7) at(row, col, w + t / 2, h + t / 2, "Piece_C_4_2.png");
                if (row == 0 && col == 0) at(row, col, -t / 2, -t / 2, "Piece_C_4_3.png");
                if (row == 7 && col == 0) at(row, col, w + t / 2, -t / 2, "Piece_C_4_4.png");
            }
        }
    }
    // Markers, then pieces.
    s.put("game_box_h.png", pos(2, 5).first, pos(2, 5).second, sc);
    s.put("game_box_color.png", pos(5, 2).first, pos(5, 2).second, sc);
    Rand rnd(4);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            if (!playable(row, col)) continue;
            const auto [x, y] = pos(row, col);
            // Gives fruit 1 to 7 as long as uniform() stays below 1: 0.5 * 7 is cut to 3, which
            // makes fruit_4. The number is drawn even for cells replaced below, so moving a
            // special piece leaves the other fruits as they are, while changing the holes shifts
            // them.
            std::string name = "fruit_" + std::to_string(1 + static_cast<int>(rnd.uniform() * 7)) + ".png";
            // One sample of each special piece at a fixed cell. These cells must be playable in
            // the layout, because holes were skipped above.
            if (row == 1 && col == 6) name = "fruit_frost_2.png";
            if (row == 6 && col == 6) name = "game_plant_2.png";
            if (row == 6 && col == 1) name = "game_sunflower_3.png";
            if (row == 2 && col == 2) name = "game_butterfly_1.png";
            if (row == 5 && col == 5) name = "fruit_rot_4.png";
            if (row == 4 && col == 7) name = "game_frost_butterfly.png";
            if (row == 3 && col == 6) name = "fruit_8.png";
            s.put(name, x, y, sc);
            if (row == 3 && col == 1) {
                s.put("fruit_num_box.png", x + 16 * sc, y - 16 * sc, sc);
                // The ':' selects cell 10 of the strip, the one after the digits, so the badge
                // shows that sign followed by a 2.
                s.label("UI/GameUI/fruit_num.png", 22, 40, ":2", x + 16 * sc, y - 16 * sc, 0.5 * sc);
            }
        }
    }
    s.put("game_box_select.png", pos(4, 3).first, pos(4, 3).second, sc);
    // Top bar and its contents.
    const double topY = kH - topH / 2;
    s.put("UI/GameScene/game_top.png", 240, topY);
    // Maps a point measured from the bottom left of the top bar to the screen; the bar's lower
    // edge is at 800 - 110 = 690, so (35, 55) lands at y = 745.
    auto inBar = [&](double x, double y) { return std::pair<double, double>{x, kH - topH + y}; };
    auto [mx, my] = inBar(35, topH / 2);
    s.label("UI/GameScene/game_move_num.png", 24, 36, "25", mx, my, 0.9);
    auto [lx, ly] = inBar(480 / 3.0 + 1, 30);
    s.label("UI/FontUI/font4.png", 18, 26, "12", lx, ly, 0.6);
    auto [bx, by] = inBar(240 + 85, 30);
    s.put("UI/GameScene/game_progress_bg.png", bx, by);
    const auto bg = s.size("UI/GameScene/game_progress_bg.png");
    const auto val = s.size("UI/GameScene/game_progress_value.png");
    {
        cairo_t* cr = s.canvas().cr();
        cairo_save(cr);
        // Shows the left 45 percent of the filled bar. The rectangle is in cairo's coordinates, so
        // y is flipped by hand here, while put flips its own. The clip holds inside put because
        // save and restore nest.
        cairo_rectangle(cr, bx - val.w / 2, kH - by - val.h / 2, val.w * 0.45, val.h);
        cairo_clip(cr);
        s.put("UI/GameScene/game_progress_value.png", bx, by);
        cairo_restore(cr);
    }
    const double markY = by - bg.h / 2 + bg.h / 2;
    s.put("UI/GameScene/game_star.png", bx - bg.w / 2 + bg.w / 3, markY);
    // The lit star lies exactly over the plain one, so it must come second. The other two marks
    // keep only the plain star.
    s.put("UI/GameScene/game_star_lighten.png", bx - bg.w / 2 + bg.w / 3, markY);
    s.put("UI/GameScene/game_star.png", bx - bg.w / 2 + 2 * bg.w / 3, markY);
    s.put("UI/GameScene/game_star.png", bx + bg.w / 2 - 13, markY);
    const char* targets[4] = {"fruit_1.png", "fruit_4.png", "game_butterfly_3.png", "game_plant_3.png"};
    const int k = 4;
    for (int i = 0; i < k; ++i) {
        // Centres k entries, 85 apart, on x = 250: for four of them the row starts at 250 - 127.5
        // = 122.5 and ends at 377.5.
        const double x = 10 + 240 - (85 * k - 85) / 2 + 85 * i;
        auto [tx, ty] = inBar(x, 0.75 * topH);
        s.put(targets[i], tx, ty, 0.8);
        // The label's centre works out to 21.44 below the icon's, at a scale of 0.48.
        s.label("UI/GameScene/game_target_num.png", 20, 28, i == 0 ? "7:20" : "0:12", tx,
                ty - 0.8 * 28 - 0.3 * 28 * 0.6 + 6, 0.6 * 0.8);
        // The tick sits a quarter of a 56-pixel icon right of the centre, scaled like the icon:
        // 11.2 pixels.
        if (i == 2) s.put("UI/GameScene/game_target_ok.png", tx + (0.75 - 0.5) * 56 * 0.8, ty, 0.8);
    }
    auto [px, py] = inBar(480 - 0.6 * 56, 0.65 * topH);
    s.put("UI/GameScene/game_pause.png", px, py);
    // Booster bar.
    const double m = 480 / 11.0, y0 = bottomH + 80 / 2.0 - 20, barY = bottomH / 3;
    const int order[4] = {2, 4, 6, 5};  // icons of types 1, 2, 4, 3 in their slots
    const double xs[4] = {m, 3 * m, 5 * m, 7 * m};
    for (int i = 0; i < 4; ++i) {
        const double ox = xs[i], oy = y0 + barY;
        s.put("UI/GameScene/di.png", ox, oy - 55);
        // The sum places the icon 28 below oy. The price tag further down repeats the same terms,
        // so it moves with the icon only if both are changed together.
        s.put("UI/SpinLayer/item_" + std::to_string(order[i]) + ".png", ox, oy - 55 - 17 + 34 + 10);
        // The slots show the three states a booster can have: the last is locked, the second shows
        // a price, the other two show a count.
        if (i == 3) {
            s.put("UI/GameScene/game_props_lock.png", ox + 40 - 14 - 5 - 10, oy - 14 - 20 + 10, 0.8);
        } else if (i == 1) {
            s.put("UI/GameScene/props_gold.png", ox, oy - 55 - 17 + 34 + 10 - 32 + 12);
            s.label("UI/FontUI/font2.png", 22, 34, "2000", ox - 32 + 0.6 * 64, oy - 55 - 17 + 34 + 10 - 32 + 0.53 * 24,
                    0.5);
        } else {
            s.put("UI/GameScene/props_cnt.png", ox + 40 - 14 - 5, oy - 14 - 20);
            s.label("UI/FontUI/font2.png", 22, 34, "2", ox + 40 - 14 - 5, oy - 14 - 20, 0.4);
        }
    }
    const double sx = 9.5 * m - 4, sy = y0 + 20 + barY - 40;
    s.put("UI/GameScene/game_props_5_2.png", sx, sy);
    s.put("UI/GameScene/game_props51.png", sx, sy);
    s.put("UI/GameScene/game_props52.png", sx, sy);
    // Laid over the three parts of the button at about 39 percent opacity, so they still show
    // through.
    s.put("UI/GameScene/light.png", sx, sy, 1, 100 / 255.0);
    const double coinY = y0 + 80;
    const auto coin = s.size("UI/GameScene/game_props_gold.png");
    // Half the width as x puts the left edge of the picture on the screen edge; the label and the
    // help button are placed from the same value.
    s.put("UI/GameScene/game_props_gold.png", coin.w / 2, coinY);
    s.label("UI/FontUI/font2.png", 22, 34, "12500", coin.w / 2 + 12, coinY, 0.6);
    s.put("UI/btn_help.png", coin.w / 2 + 100, coinY);
}

void mainMenu(Screen& s) {
    s.put("UI/MainUI/main_bg.jpg", 240, 400);
    const auto logo = s.size("UI/MainUI/logo.png");
    // With its centre 0.6 of its height below the top, the logo keeps a gap of a tenth of its
    // height above it.
    s.put("UI/MainUI/logo.png", 240, kH - 0.6 * logo.h);
    s.put("main_play.png", 240, 400);
    const auto more = s.size("main_more.png");
    s.put("main_more.png", more.w / 2, kH - more.h / 2);
    const auto bar = s.size("bottom.png");
    // The right end of the bar lies 20 pixels beyond the screen edge, and its bottom edge is at y
    // = 80.
    const double bx = kW - bar.w / 2 + 20, by = bar.h / 2 + 80;
    s.put("bottom.png", bx, by);
    // Buttons step by a fifth of the bar's width from -2 to +2 around its centre. All but the
    // first are also moved left by 55, less 6 more for each step.
    s.put("main_buttonRank.png", bx - 2 * bar.w / 5, by);
    s.put("main_sound_on.png", bx - bar.w / 5 + 6 - 55, by);
    s.put("main_music_off.png", bx + 12 - 55, by);
    s.put("main_share.png", bx + bar.w / 5 + 18 - 55, by);
    s.put("main_like.png", bx + 2 * bar.w / 5 + 24 - 55, by);
}

// Reads the node positions by level id. If the file can't be opened the map is empty, and the map
// page is drawn without nodes.
std::map<int, std::pair<double, double>> points(const std::string& contentDir) {
    std::map<int, std::pair<double, double>> pts;
    std::ifstream in(contentDir + "/CSV/Point.csv");
    std::string line;
    // Drops the header line.
    std::getline(in, line);
    while (std::getline(in, line)) {
        int id;
        double x, y;
        // Lines that don't begin with an id and two numbers are skipped, and further columns are
        // ignored. If an id appears twice, the later line wins.
        if (std::sscanf(line.c_str(), "%d,%lf,%lf", &id, &x, &y) == 3) pts[id] = {x, y};
    }
    return pts;
}

// Also serves as the background of the play, reward and shop dialogs, which dim it and draw on
// top.
void mapPage(Screen& s, const std::string& contentDir) {
    s.put("UI/LevelUI/map_2.jpg", 240, 400);
    const auto pts = points(contentDir);
    // Ids without a position are passed over, so gaps in the table do no harm.
    for (int id = 9; id <= 21; ++id) {
        auto it = pts.find(id);
        if (it == pts.end()) continue;
        const auto [x, y] = it->second;
        const int level = id;
        // Level 15 plays the current level: nodes up to it are open, those after it are closed. It
        // has an effect beneath and a pointer above instead of stars.
        if (level <= 15) {
            if (level == 15) s.put("EFF/eff3/8.png", x, y - 9);
            s.put("level_on.png", x, y);
            s.label("UI/FontUI/font2.png", 22, 34, std::to_string(level), x - 2, y + 3, 0.5);
            if (level < 15) {
                const Canvas* stars = s.art("UI/LevelUI/level_star.png");
                if (stars) {
                    // Varies the rating so that each count appears: level 9 gives 1, 10 gives 2,
                    // 11 gives 3, and 12 starts again at 1.
                    const int n = 1 + level % 3;
                    cairo_t* cr = s.canvas().cr();
                    cairo_save(cr);
                    // Moves to the top left corner of one 64 x 26 row, scaled by 0.7 and centred
                    // 32 below the node. put can't be used, since it would paint the whole picture
                    // with all its rows.
                    cairo_translate(cr, x - 32 * 0.7, kH - (y - 32) - 13 * 0.7);
                    cairo_scale(cr, 0.7, 0.7);
                    cairo_rectangle(cr, 0, 0, 64, 26);
                    cairo_clip(cr);
                    // Rows are stacked downwards in the picture, so row n is brought under the
                    // clip by moving it up 26 * n.
                    cairo_set_source_surface(cr, stars->surface(), 0, -26 * n);
                    cairo_paint(cr);
                    cairo_restore(cr);
                }
            }
            if (level == 15) s.put("level_select.png", x, y + 64);
        } else {
            s.put("level_off.png", x, y);
        }
    }
    const auto top = s.size("level_top.png");
    s.put("level_top.png", 240, kH - top.h / 2);
    const auto lives = s.size("level_lives_1.png");
    const double lx = 120, ly = kH - top.h + top.h / 2 + 6;
    s.put("level_lives_1.png", lx, ly);
    {
        cairo_t* cr = s.canvas().cr();
        cairo_save(cr);
        // Only the horizontal cut matters, so the clip runs over the full height. Its left edge is
        // shifted by the same 4 percent as the picture it cuts.
        cairo_rectangle(cr, lx - lives.w / 2 + 0.04 * lives.w, 0, lives.w * 0.6, kH);
        cairo_clip(cr);
        s.put("level_lives_2.png", lx + 0.04 * lives.w, ly);
        cairo_restore(cr);
    }
    s.put("UI/LevelUI/lovaStar.png", lx - lives.w / 2 + 15, ly);
    s.label("UI/FontUI/font2.png", 22, 34, "3", lx - lives.w / 2 + 15, ly, 0.8);
    s.label("UI/LevelUI/live_num_time.png", 16, 24, "18:20", lx + 0.04 * lives.w - 4, ly, 1);
    s.put("leve_add_gold.png", lx - lives.w / 2 + 0.9 * lives.w, ly);
    const auto gold = s.size("level_gold_bg.png");
    const double gx = 360;
    s.put("level_gold_bg.png", gx, ly);
    s.label("UI/GameScene/game_move_num.png", 24, 36, "12500", gx + 11, ly - 0.02 * gold.h, 0.8);
    // Centred on the right edge of the gold field, so half of the button sticks out.
    s.put("leve_add_gold.png", gx + gold.w / 2, ly);
    const auto back = s.size("level_back.png");
    s.put("level_back.png", 0.6 * back.w, 100 + back.h / 2 + 10);
}

// Draws the complete level screen first, then dims it, so the dialog is judged against the
// background it appears on.
void winDialog(Screen& s) {
    levelScreen(s);
    s.dim(150 / 255.0);
    const auto banner = s.size("win_panel.png");
    s.put("win_panel.png", 240, kH - banner.h / 2);
    const auto panel = s.size("win_bg.png");
    const double px = 240, py = 0.52 * kH, l = px - panel.w / 2, b = py - panel.h / 2;
    s.put("win_bg.png", px, py);
    // Turns a point measured from the panel's lower left corner into screen coordinates; fractions
    // of the panel's size then follow the art when it is resized.
    auto in = [&](double x, double y) { return std::pair<double, double>{l + x, b + y}; };
    const auto slot = s.size("win_stars0.png");
    const auto mid = s.size("win_stars1.png");
    // Stars straddle the panel's top edge, with the middle one a little higher than its
    // neighbours.
    auto [s0x, s0y] = in(panel.w / 2 - slot.w, panel.h + 0.15 * slot.h);
    auto [s1x, s1y] = in(panel.w / 2, panel.h + 0.28 * mid.h);
    auto [s2x, s2y] = in(panel.w / 2 + slot.w, panel.h + 0.15 * slot.h);
    s.put("win_stars0.png", s0x, s0y);
    s.put("win_stars1.png", s1x, s1y);
    s.put("win_stars2.png", s2x, s2y);
    // Filled stars go over the first two slots at the same points, which shows a result of two out
    // of three.
    s.put("win_star0.png", s0x, s0y);
    s.put("win_star1.png", s1x, s1y);
    auto [cx, cy] = in(panel.w / 2, 0.77 * panel.h);
    s.put("win_level.png", cx - 30, cy);
    s.label("UI/FontUI/font4.png", 18, 26, "12", cx + 45, cy, 1);
    auto [xx, xy] = in(0.44 * panel.w, 0.61 * panel.h);
    s.put("UI/WinLayer/X.png", xx, xy, 0.7);
    auto [gx, gy] = in(0.3 * panel.w, 0.62 * panel.h);
    s.put("UI/GameUI/game_gold.png", gx, gy, 1.2);
    auto [nx, ny] = in(0.43 * panel.w, 0.61 * panel.h);
    // Anchored at its left edge (ax = 0), so the number grows to the right, away from the coin.
    // '=' picks cell 13 of the strip.
    s.label("UI/FontUI/win_font.png", 44, 62, "=35", nx, ny, 0.9, 0, 0.5);
    auto [bx, by] = in(panel.w / 2, 0.3 * panel.h);
    s.put("win_box.png", bx, by);
    auto [tx, ty] = in(panel.w / 2, 0.46 * panel.h);
    s.put("win_target.png", tx, ty);
    const auto mm = s.size("win_main_menu.png");
    const auto nn = s.size("win_next_menu.png");
    // Shares the free width equally among the left margin, the middle gap and the right margin.
    // Both buttons then move 8 inwards, so a panel of 400 with two 150-wide buttons has margins of
    // 41.3 and a gap of 17.3.
    const double g = (panel.w - mm.w - nn.w) / 3;
    auto [m1x, m1y] = in(g + mm.w / 2 + 8, 0.03 * panel.h);
    auto [m2x, m2y] = in(panel.w - nn.w / 2 - g - 8, 0.03 * panel.h);
    s.put("win_main_menu.png", m1x, m1y);
    s.put("win_next_menu.png", m2x, m2y);
}

// A panel centred at (px, py); returns a mapper from panel to screen coordinates.
struct Panel {
    // l and b are the lower left corner on the screen, in the game's upward y; w and h are the
    // panel's unscaled size.
    double l, b, w, h;
    std::pair<double, double> at(double x, double y) const { return {l + x, b + y}; }
};

// If the art is missing the size is 0 x 0, so l and b equal the centre and fractions of the size
// all fall on that point.
Panel panelAt(Screen& s, const std::string& name, double px, double py) {
    const auto sz = s.size(name);
    s.put(name, px, py);
    return Panel{px - sz.w / 2, py - sz.h / 2, sz.w, sz.h};
}

// Draws k icons, 90 apart and centred on cx, with a label under each; for four, the offsets are
// -135, -45, 45 and 135. k may not exceed 4, the length of the icon list.
void targetRow(Screen& s, double cx, double cy, int k, bool record) {
    const char* icons[4] = {"fruit_2.png", "fruit_5.png", "game_butterfly_3.png", "game_sunflower_3.png"};
    for (int i = 0; i < k; ++i) {
        const double x = cx - (90 * k - 90) / 2 + 90 * i;
        s.put(icons[i], x, cy);
        s.label("UI/FontUI/font2.png", 22, 34, record ? "14" : "0:25", x + (record ? 20 : 0) - (record ? 20 : 0),
                cy - 30, 0.7);
    }
}

void playDialog(Screen& s, const std::string& content) {
    mapPage(s, content);
    s.dim(200 / 255.0);
    const Panel p = panelAt(s, "UI/PlayLayer/play_bg.png", 240, 430);
    // The two rows are centred nodes of 360 x 150; icons at 0.65 of their height.
    auto [rx, ry] = p.at(p.w / 2, 0.65 * p.h);
    // The row's node reaches from ry - 75 to ry + 75, so 0.65 of its height puts the icons 22.5
    // above ry.
    targetRow(s, rx, ry - 75 + 0.65 * 150, 4, true);
    auto [gx, gy] = p.at(p.w / 2, 0.32 * p.h - 10);
    targetRow(s, gx, gy - 75 + 0.65 * 150, 4, false);
    const auto mark = s.size("UI/PlayLayer/win_star0.png");
    // The stars use fractions of 480, not of the panel's width: they stand 100, 221 and 341 from
    // its left edge whatever the art measures.
    auto [a1x, a1y] = p.at(0.25 * 480 - 20, p.h - mark.h / 2 + 50);
    auto [a2x, a2y] = p.at(0.5 * 480 - 19, p.h + 15);
    auto [a3x, a3y] = p.at(0.75 * 480 - 19, p.h - mark.h / 2 + 50);
    s.put("UI/PlayLayer/win_star0.png", a1x, a1y);
    s.put("UI/PlayLayer/win_stars1.png", a2x, a2y);
    s.put("UI/PlayLayer/win_stars2.png", a3x, a3y);
    const auto cap = s.size("UI/PlayLayer/play_level.png");
    // Width of the two-digit number at scale 0.9, 32.4 pixels. It must follow the label below if
    // that gets another digit or scale, as the caption is centred together with it.
    const double nw = 2 * 18 * 0.9;
    auto [cx, cy] = p.at(p.w / 2 - (cap.w + nw + 10) / 2 - 10, 0.8 * p.h + 20);
    // Anchored at its left edge, because cx is where the caption begins, not its centre.
    s.put("UI/PlayLayer/play_level.png", cx, cy, 1, 1, 0, 0.5);
    auto [nx, ny] = p.at(p.w / 2 + 25, 0.8 * p.h + 20);
    s.label("UI/FontUI/font4.png", 18, 26, "15", nx, ny, 0.9, 0, 0.5);
    auto [tx, ty] = p.at(p.w / 2, p.h / 2);
    s.put("UI/PlayLayer/play_target.png", tx, ty);
    auto [bx, by] = p.at(p.w / 2, 0.05 * p.h - 10);
    s.put("UI/PlayLayer/play_menu.png", bx, by);
    auto [kx, ky] = p.at(0.94 * p.w + 5, 0.88 * p.h + 20);
    s.put("UI/SpinLayer/close.png", kx, ky);
}

void loseDialog(Screen& s) {
    levelScreen(s);
    s.dim(150 / 255.0);
    const Panel p = panelAt(s, "UI/LoseLayer/panel.png", 240, 400);
    const auto end = s.size("UI/LoseLayer/lose_end_game.png");
    const auto on = s.size("UI/LoseLayer/lose_play_on.png");
    // Equal margins and gap, as in the win dialog but without the inward shift.
    const double g = (p.w - end.w - on.w) / 3;
    auto [ex, ey] = p.at(g + end.w / 2, 0.05 * p.h);
    auto [ox, oy] = p.at(p.w - g - on.w / 2, 0.05 * p.h);
    s.put("UI/LoseLayer/lose_end_game.png", ex, ey);
    s.put("UI/LoseLayer/lose_play_on.png", ox, oy);
    // Target summary: a 480 x 145 node centred on the panel, entries at 0.65 of its height.
    auto [cx, cy] = p.at(p.w / 2, p.h / 2);
    const char* icons[3] = {"fruit_1.png", "fruit_6.png", "game_plant_3.png"};
    // Entries are 480 / 4.5, about 106.7 apart, and the middle one is on the panel's centre line.
    const double spacing = 480 / 4.5;
    for (int i = 0; i < 3; ++i) {
        const double x = cx - spacing + spacing * i, y = cy - 72.5 + 0.65 * 145;
        s.put(icons[i], x, y);
        // ay = 0 makes the label stand on its y, so its bottom edge is 50 below the icon's centre.
        s.label("UI/GameScene/game_target_num.png", 20, 28, i == 1 ? "20:20" : "7:20", x, y - 28 - 30 + 8, 0.6, 0.5, 0);
        // The middle target is the one that was met: it gets the "yes" mark and a full count, the
        // other two get "no".
        s.put(i == 1 ? "UI/GameUI/yes.png" : "UI/GameUI/no.png", x + 0.25 * 56, y - 0.25 * 56);
    }
}

void pauseDialog(Screen& s) {
    levelScreen(s);
    s.dim(150 / 255.0);
    const Panel p = panelAt(s, "pause_bg.png", 240, 400);
    const auto res = s.size("pause_resume.png");
    const auto quit = s.size("pause_quit.png");
    // Takes panel coordinates, unlike Screen::put, which it hides by name inside this function.
    auto put = [&](const char* name, double x, double y) {
        auto [sx, sy] = p.at(x, y);
        s.put(name, sx, sy);
    };
    // Adding half the button's height to a quarter line of the panel makes the button stand on
    // that line, here lowered by 10.
    put("pause_resume.png", p.w / 2, 0.75 * p.h + res.h / 2 - 10);
    put("pause_replay.png", p.w / 2, 0.5 * p.h + res.h / 2 - 5);
    put("pause_quit.png", p.w / 2, 0.25 * p.h + quit.h / 2);
    put("pause_sound_on.png", 0.32 * p.w, 0.15 * p.h);
    put("pause_music_off.png", 0.68 * p.w, 0.15 * p.h);
}

void rewardDialog(Screen& s, const std::string& content) {
    mapPage(s, content);
    s.dim(200 / 255.0);
    const Panel p = panelAt(s, "UI/OnlineReward/panel.png", 240, 400);
    const auto bg = s.size("UI/OnlineReward/reward_progress_bg.png");
    auto [bx, by] = p.at(p.w / 2, p.h / 2);
    s.put("UI/OnlineReward/reward_progress_bg.png", bx, by);
    {
        cairo_t* cr = s.canvas().cr();
        cairo_save(cr);
        // Cuts the filled bar at 60 percent of the background's width. The full height is left
        // open, as only the right end matters.
        cairo_rectangle(cr, bx - bg.w / 2, 0, bg.w * 0.6, 800);
        cairo_clip(cr);
        s.put("UI/OnlineReward/reward_progress_value.png", bx, by);
        cairo_restore(cr);
    }
    const double bl = bx - bg.w / 2, bb = by - bg.h / 2;
    // Dividers at one, two and three quarters of the bar; its ends need none.
    for (int k = 1; k <= 3; ++k) s.put("UI/OnlineReward/progress.png", bl + k * bg.w / 4, bb + bg.h / 2 + 2);
    const auto hm = s.size("UI/OnlineReward/R_h.png");
    for (int i = 0; i < 4; ++i) {
        // Each mark stands just right of its quarter point. The fourth would then lie beyond the
        // end of the bar, so it is moved back to keep its right edge half a mark's width inside.
        const double mx = i == 3 ? bl + bg.w - hm.w : bl + (i + 1) / 4.0 * bg.w + hm.w / 2, my = bb + bg.h + 6;
        s.put("UI/OnlineReward/R_h.png", mx, my);
        // With ax and ay both 1 the digit ends at the given x and hangs down from the given y.
        s.label("UI/OnlineReward/R_number.png", 16, 18, std::to_string(i + 1), mx - 5, my + 9, 1, 1, 1);
    }
    const auto slot = s.size("UI/OnlineReward/reward_panel.png");
    const char* icons[4] = {"UI/OnlineReward/reward_icon_gold.png", "UI/OnlineReward/reward_icon_prop2.png",
                            "UI/OnlineReward/reward_icon_prop4.png", "UI/OnlineReward/reward_icon_gold.png"};
    for (int i = 1; i < 4; ++i) {
        // The step of a quarter of the bar's width keeps the slots in line with the divisions
        // above them, so both must use the same bar size.
        auto [sx, sy] = p.at(p.w / 4 + slot.w / 8 - 8 - slot.w / 3 + i * bg.w / 4, p.h / 3 + slot.h / 3);
        s.put("UI/OnlineReward/reward_panel.png", sx, sy);
        s.put(icons[i], sx, sy - 3);
    }
    const auto close = s.size("UI/OnlineReward/close.png");
    auto [cx, cy] = p.at(p.w - close.w / 2, p.h - close.h);
    s.put("UI/OnlineReward/close.png", cx, cy);
    const auto btn = s.size("UI/OnlineReward/RewardBtn.png");
    auto [rx, ry] = p.at(p.w / 2, p.h / 8 + btn.h / 4);
    s.put("UI/OnlineReward/RewardBtn.png", rx, ry);
    const double y0 = 0.75 * p.h;
    const auto unit = s.size("UI/OnlineReward/m.png");
    // The middle unit sign is moved right of the centre to leave room for the digits, which stand
    // to the left of each sign.
    const double midX = p.w / 2 + unit.w / 2 + 8;
    auto [hx, hy] = p.at(midX - 90, y0 - unit.h);
    auto [mx, my] = p.at(midX, y0 - unit.h - 11);
    auto [sx2, sy2] = p.at(midX + 90, y0 - unit.h - 11);
    s.put("UI/OnlineReward/h.png", hx, hy);
    s.put("UI/OnlineReward/m.png", mx, my);
    s.put("UI/OnlineReward/s.png", sx2, sy2);
    // Right-anchored, so the two digits end a fixed distance before the centre of their unit sign
    // and grow to the left.
    s.label("UI/OnlineReward/font.png", 27, 36, "02", hx - 17, hy + 20, 1, 1, 1);
    s.label("UI/OnlineReward/font.png", 27, 36, "35", mx - 20, my + 22, 1, 1, 1);
    s.label("UI/OnlineReward/font.png", 27, 36, "08", sx2 - 15, sy2 + 22, 1, 1, 1);
}

void coinShop(Screen& s, const std::string& content) {
    mapPage(s, content);
    s.dim(200 / 255.0);
    const Panel p = panelAt(s, "UI/BuyUI/buy_gold_panel.png", 240, 400);
    // Heights measured from the panel's bottom, so buy_btn_1 is the lowest. The steps are uneven
    // (0.15 or 0.16), so the table can't be replaced by a simple formula.
    const double fy[5] = {0.13, 0.28, 0.44, 0.59, 0.75};
    for (int i = 0; i < 5; ++i) {
        auto [x, y] = p.at(0.79 * p.w, fy[i] * p.h);
        s.put("UI/BuyUI/buy_btn_" + std::to_string(i + 1) + ".png", x, y);
    }
    const auto close = s.size("UI/BuyUI/buy_close.png");
    auto [cx, cy] = p.at(p.w - close.w / 2, p.h - 2 * close.h / 3);
    s.put("UI/BuyUI/buy_close.png", cx, cy);
}

// The four map pages stacked as the map stacks them (small, on the left), and two
// neighbours at half size, to judge the joins.
void mapPages(Screen& s) {
    // At a quarter of its size an 800-high page takes 200 pixels, the same as the step, so
    // neighbours touch without a gap or overlap.
    for (int i = 0; i < 4; ++i) s.put("UI/LevelUI/map_" + std::to_string(i + 1) + ".jpg", 60, 100 + i * 200, 0.25);
    s.put("UI/LevelUI/map_1.jpg", 240, 200, 0.5);
    s.put("UI/LevelUI/map_2.jpg", 240, 600, 0.5);
    // The right column continues from page 4 to page 1 above it, which shows the join where the
    // sequence wraps.
    s.put("UI/LevelUI/map_3.jpg", 420, 200, 0.25);
    s.put("UI/LevelUI/map_4.jpg", 420, 400, 0.25);
    s.put("UI/LevelUI/map_1.jpg", 420, 600, 0.25);
}

// Every number strip on a dark and a light band, at their true size, with a
// sample label, to judge legibility.
void strips(Screen& s) {
    cairo_t* cr = s.canvas().cr();
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.55);
    // These rectangles use cairo's downward y, so the dark band is the upper half of the screen,
    // where the list below begins.
    cairo_rectangle(cr, 0, 0, 480, 400);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.85, 0.92, 1.0);
    cairo_rectangle(cr, 0, 400, 480, 400);
    cairo_fill(cr);
    struct Strip {
        const char* path;
        int w, h;
        const char* sample;
    };
    // Sizes are those of a single cell and must match the art, or the labels cut through the
    // digits. The win font has a shorter sample, since all fourteen cells at 44 would be 616 wide.
    const Strip list[] = {{"UI/FontUI/font2.png", 22, 34, "0123456789:;<="},
                          {"UI/FontUI/font4.png", 18, 26, "0123456789:;<="},
                          {"UI/FontUI/win_font.png", 44, 62, "=35:;<"},
                          {"UI/GameScene/game_move_num.png", 24, 36, "0123456789:;<="},
                          {"UI/GameScene/game_target_num.png", 20, 28, "0123456789:;<="},
                          {"UI/GameUI/fruit_num.png", 22, 40, "0123456789:;<="},
                          {"UI/LevelUI/live_num_time.png", 16, 24, "0123456789:;<="},
                          {"UI/OnlineReward/R_number.png", 16, 18, "0123456789:;<="},
                          {"UI/OnlineReward/font.png", 27, 36, "0123456789:;<="}};
    double y = 790;
    for (const Strip& st : list) {
        // y is the top edge of the strip, so half the height is taken off to get the centre that
        // label expects.
        s.label(st.path, st.w, st.h, st.sample, 10, y - st.h / 2.0, 1, 0, 0.5);
        y -= st.h + 14;
        // Jumps over the border between the bands at y = 400, so that no strip lies across it.
        // With these heights y falls from 790 to 410 after the eighth strip and becomes 380 for
        // the last one.
        if (y < 420 && y > 300) y = 380;
    }
}

}  // namespace

// Renders each screen in turn and prints the path of every picture written. The first one that
// can't be saved ends the run with 1; pictures saved before it stay.
int renderMockups(Registry& r, const std::string& dir) {
    struct Shot {
        const char* name;
        std::function<void(Screen&)> draw;
    };
    const std::string content = r.options().contentDir;
    // Screens that need the map table are wrapped in lambdas that keep their own copy of the
    // content path; the others fit the signature directly.
    const Shot shots[] = {{"level", levelScreen},
                          {"menu", mainMenu},
                          {"map", [content](Screen& s) { mapPage(s, content); }},
                          {"win", winDialog},
                          {"play", [content](Screen& s) { playDialog(s, content); }},
                          {"lose", loseDialog},
                          {"pause", pauseDialog},
                          {"reward", [content](Screen& s) { rewardDialog(s, content); }},
                          {"shop", [content](Screen& s) { coinShop(s, content); }},
                          {"pages", mapPages},
                          {"strips", strips}};
    for (const Shot& shot : shots) {
        // A new Screen for each shot gives it its own canvas, so nothing carries over from the one
        // before. The art cache starts empty too, so shared pieces are painted again for each
        // shot.
        Screen s(r);
        shot.draw(s);
        const std::string path = dir + "/mockup_" + shot.name + ".png";
        if (!s.canvas().savePng(path)) return 1;
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

}  // namespace artgen
