// Read first: the artgen command line.
//   artgen --out DIR [--content DIR] [--only TEXT]... [--jobs N]
//       draws every content file (or only those whose path contains one of the
//       --only texts) into DIR and, on a full run, writes DIR/artgen_manifest.txt
//       ("file PATH" for every file, "frame ATLAS NAME" for every atlas frame).
//   artgen --contact-sheet OUT.png [--only TEXT]...
//       lays every picture and atlas frame out with its name on numbered pages
//       OUT_01.png, OUT_02.png ... so the art can be looked at in one go
//       (--zoom N enlarges small pictures up to N times).
//   artgen --mockup DIR
//       composes the level screen, the main menu, a map page and the win dialog
//       from the art, laid out as the screens lay them out.
//   artgen --list    prints the manifest.
// Everything is deterministic: fixed seeds, fixed order, no time stamps; the jobs
// run in parallel but each writes its own file.
#include "Registry.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace artgen;

namespace {

// Matches by plain, case-sensitive substring anywhere in the path, and one hit among the texts is
// enough. With "sound/b" both "sound/bg.mp3" and "sound/btn_click.mp3" pass. An empty list lets
// everything through, which is how a run without --only becomes a full one.
bool selected(const std::string& path, const std::vector<std::string>& only) {
    if (only.empty()) return true;
    for (const auto& o : only) {
        if (path.find(o) != std::string::npos) return true;
    }
    return false;
}

// Cuts the last six characters, the length of ".plist", so "ui/a.plist" gives "ui/a.png". The
// ending is not checked, so an atlas path must carry that extension.
std::string atlasTexture(const AtlasDef& a) { return a.plistPath.substr(0, a.plistPath.size() - 6) + ".png"; }

// The set sorts the lines and drops duplicates, so the manifest does not depend on the order of
// registration. It covers the whole registry and knows nothing of --only.
std::vector<std::string> manifestLines(Registry& reg) {
    std::set<std::string> lines;
    for (const auto& p : reg.pictures()) lines.insert("file " + p.path);
    for (const auto& a : reg.atlases()) {
        lines.insert("file " + a.plistPath);
        lines.insert("file " + atlasTexture(a));
        for (const auto& f : a.frames) lines.insert("frame " + a.plistPath + " " + f.name);
    }
    for (const auto& f : reg.files()) {
        lines.insert("file " + f.path);
        // Extra files get lines of their own here, but main queues one job per definition and
        // tests only its main path against --only.
        for (const auto& e : f.extraFiles) lines.insert("file " + e);
    }
    return std::vector<std::string>(lines.begin(), lines.end());
}

// Runs the jobs on a pool and returns how many reported false; a failure does not stop the rest.
// It needs at least one thread, since with zero nothing would run and the result would still be 0.
// A job must not throw, because an exception leaving a std::thread ends the process.
int runJobs(std::vector<std::function<bool()>>& jobs, unsigned threads) {
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one thread. With three jobs and two
            // threads, indices 0, 1 and 2 are run, then each thread draws 3 or 4 and stops.
            for (size_t i = next++; i < jobs.size(); i = next++) {
                if (!jobs[i]()) ++failures;
            }
        });
    }
    // The threads hold references to the locals above, so they must finish before this function
    // returns; joining also makes the failure count final.
    for (auto& th : pool) th.join();
    return failures;
}

// The painter is borrowed from the registry, whose definitions must stay in place while items are
// in use.
struct SheetItem {
    std::string label;
    int w, h;
    const Painter* paint;
};

// Returns a process exit code and stops at the first page that cannot be saved. If nothing is
// selected, no page is written and the result is still 0.
int contactSheet(Registry& reg, const std::string& out, const std::vector<std::string>& only, double zoom) {
    std::vector<SheetItem> items;
    for (const auto& p : reg.pictures()) {
        if (selected(p.path, only)) items.push_back({p.path, p.width, p.height, &p.paint});
    }
    for (const auto& a : reg.atlases()) {
        for (const auto& f : a.frames) {
            // With no slash in the path, rfind gives npos and adding 1 wraps to 0, so the whole
            // path is kept.
            const std::string label = a.plistPath.substr(a.plistPath.rfind('/') + 1) + ":" + f.name;
            // The texts are tested against the atlas path and the frame name separately, so one
            // that spans the colon of the label matches nothing.
            if (selected(a.plistPath, only) || selected(f.name, only))
                items.push_back({label, f.width, f.height, &f.paint});
        }
    }
    const int cellW = 150, cellH = 170, cols = 10, rows = 7;
    const size_t perPage = cols * rows;
    const std::string stem =
        out.size() > 4 && out.substr(out.size() - 4) == ".png" ? out.substr(0, out.size() - 4) : out;
    int page = 0;
    for (size_t start = 0; start < items.size(); start += perPage, ++page) {
        Canvas sheet(cols * cellW, rows * cellH);
        cairo_t* cr = sheet.cr();
        // A checker shows transparency; the darker half resembles the game's dim layers.
        for (int y = 0; y < sheet.height(); y += 10) {
            for (int x = 0; x < sheet.width(); x += 10) {
                const bool dark = ((x / 10) + (y / 10)) % 2;
                cairo_set_source_rgb(cr, dark ? 0.55 : 0.62, dark ? 0.58 : 0.66, dark ? 0.66 : 0.74);
                cairo_rectangle(cr, x, y, 10, 10);
                cairo_fill(cr);
            }
        }
        for (size_t i = start; i < std::min(items.size(), start + perPage); ++i) {
            const SheetItem& it = items[i];
            const int col = static_cast<int>((i - start) % cols), row = static_cast<int>((i - start) / cols);
            const double x0 = col * cellW, y0 = row * cellH;
            // Each item is painted at its own size on a separate canvas and only then scaled as an
            // image, so the painter works at the registered dimensions.
            Canvas c(it.w, it.h);
            (*it.paint)(c);
            // Fits the item into 140 by 136 pixels but never enlarges beyond zoom. A 300x200
            // picture shrinks to 140/300, about 0.47; a 40x40 one stays at 1 by default and
            // reaches 3.4 with a zoom of 5.
            const double scale = std::min(zoom, std::min((cellW - 10.0) / it.w, (cellH - 34.0) / it.h));
            cairo_save(cr);
            // Centres the item in the area from 4 to 140 pixels down the cell, just above the
            // label strip.
            cairo_translate(cr, x0 + (cellW - it.w * scale) / 2, y0 + 4 + (cellH - 34 - it.h * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, c.surface(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
            cairo_rectangle(cr, x0, y0 + cellH - 30, cellW - 2, 28);
            cairo_fill(cr);
            std::string name = it.label;
            std::string size = std::to_string(it.w) + "x" + std::to_string(it.h);
            // Long labels keep their last 23 characters, which with the dots makes 26 again; the
            // tail holds the distinguishing name.
            if (name.size() > 26) name = "..." + name.substr(name.size() - 23);
            TextStyle st;
            st.font = Font::Bold;
            st.size = 9;
            st.outlineWidth = 0;
            st.shadow = false;
            drawText(cr, name, x0 + cellW / 2.0, y0 + cellH - 22, st);
            st.fill = st.fill2 = hex(0xffe890);
            drawText(cr, size, x0 + cellW / 2.0, y0 + cellH - 10, st);
        }
        char name[32];
        std::snprintf(name, sizeof name, "_%02d.png", page + 1);
        const std::string path = stem + name;
        if (!sheet.savePng(path)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::vector<std::string> only;
    std::string sheet, mockups;
    bool list = false;
    double zoom = 1;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures the loop index by reference, so taking a value also skips it in the loop. The
        // next argument is taken as it stands, even if it starts with dashes.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artgen: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") opt.outDir = value("--out");
        else if (a == "--content") opt.contentDir = value("--content");
        else if (a == "--only") only.push_back(value("--only"));
        else if (a == "--contact-sheet") sheet = value("--contact-sheet");
        else if (a == "--mockup") mockups = value("--mockup");
        else if (a == "--zoom") zoom = std::atof(value("--zoom").c_str());
        else if (a == "--jobs") jobs = std::max(1, std::atoi(value("--jobs").c_str()));
        else if (a == "--list") list = true;
        else {
            std::fprintf(stderr, "usage: artgen --out DIR [--content DIR] [--only TEXT]... [--jobs N] | "
                                 "--contact-sheet OUT.png | --mockup DIR | --list\n");
            return 2;
        }
    }

    // The registry is built from the parsed options, so this must follow the loop above.
    // Registering a sound only stores a callback; synthesis waits until its job runs.
    Registry reg(opt);
    registerPieces(reg);
    registerBoardFrame(reg);
    registerGameScene(reg);
    registerDialogs(reg);
    registerMeta(reg);
    registerEffects(reg);
    registerMaps(reg);
    registerFonts(reg);
    registerSounds(reg);
    registerDesktop(reg);

    if (list) {
        for (const auto& l : manifestLines(reg)) std::printf("%s\n", l.c_str());
        return 0;
    }
    if (!sheet.empty()) return contactSheet(reg, sheet, only, zoom);
    if (!mockups.empty()) return renderMockups(reg, mockups);
    if (opt.outDir.empty()) {
        std::fprintf(stderr, "artgen: --out DIR is required\n");
        return 2;
    }

    // The jobs refer to definitions inside the registry, which must not change until runJobs
    // returns.
    std::vector<std::function<bool()>> work;
    const std::string out = opt.outDir;
    // Sounds first: the music is the longest single job.
    for (auto& f : reg.files()) {
        if (!selected(f.path, only)) continue;
        work.push_back([&f, out] {
            const std::string full = out + "/" + f.path;
            // Directories come first, since a writer such as encodeMp3 opens its file with fopen,
            // which creates none.
            if (!makeParentDirs(full) || !f.write(full)) {
                std::fprintf(stderr, "artgen: failed to write %s\n", f.path.c_str());
                return false;
            }
            return true;
        });
    }
    for (auto& a : reg.atlases()) {
        // Atlases are chosen whole by their path; unlike on the contact sheet, a frame name does
        // not select one.
        if (!selected(a.plistPath, only)) continue;
        work.push_back([&a, out] {
            if (!makeParentDirs(out + "/" + a.plistPath) || !writeAtlas(a, out)) {
                std::fprintf(stderr, "artgen: failed to write %s\n", a.plistPath.c_str());
                return false;
            }
            return true;
        });
    }
    for (auto& p : reg.pictures()) {
        if (!selected(p.path, only)) continue;
        work.push_back([&p, out] {
            const std::string full = out + "/" + p.path;
            Canvas c(p.width, p.height);
            p.paint(c);
            // Only a lower-case ".jpg" ending selects JPEG; every other path is saved as PNG.
            const bool jpeg = p.path.size() > 4 && p.path.substr(p.path.size() - 4) == ".jpg";
            if (!makeParentDirs(full) || !(jpeg ? c.saveJpeg(full, 88) : c.savePng(full))) {
                std::fprintf(stderr, "artgen: failed to write %s\n", p.path.c_str());
                return false;
            }
            return true;
        });
    }
    const int failures = runJobs(work, jobs);
    if (failures) return 1;
    // A partial run leaves any existing manifest alone, as does a run with failures. Binary mode
    // keeps the line endings the same on every platform.
    if (only.empty()) {
        std::ofstream m(out + "/artgen_manifest.txt", std::ios::binary);
        for (const auto& l : manifestLines(reg)) m << l << "\n";
        if (!m) {
            std::fprintf(stderr, "artgen: cannot write the manifest\n");
            return 1;
        }
    }
    return 0;
}
