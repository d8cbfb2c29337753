// Read first: the map path; see MapPath.h. The buttons are spread evenly along
// the path's length, half a step from each page edge so the spacing runs on
// across page boundaries.
#include "MapPath.h"

#include <cmath>

namespace levelgen {
namespace {

struct PagePath {
    int firstId;
    int count;
    double amplitude;  // how far the path swings left and right of the middle
    double waves;      // full swings from bottom to top
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kBottom = 100, kTop = 720, kMiddle = 240;

void pointAt(const PagePath& p, double t, double& x, double& y) {
    x = kMiddle + p.amplitude * std::sin(2 * kPi * p.waves * t);
    y = kBottom + (kTop - kBottom) * t;
}

void placeOnPage(const PagePath& p, std::vector<MapPosition>& out) {
    constexpr int kSamples = 2000;
    std::vector<double> length(kSamples + 1, 0.0);
    double px, py;
    pointAt(p, 0, px, py);
    for (int i = 1; i <= kSamples; ++i) {
        double x, y;
        pointAt(p, double(i) / kSamples, x, y);
        length[i] = length[i - 1] + std::hypot(x - px, y - py);
        px = x;
        py = y;
    }
    for (int j = 0; j < p.count; ++j) {
        const double want = length[kSamples] * (j + 0.5) / p.count;
        int i = 0;
        while (i < kSamples && length[i] < want) ++i;
        double x, y;
        pointAt(p, double(i) / kSamples, x, y);
        out.push_back({p.firstId + j, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
    }
}

}  // namespace

std::vector<MapPosition> mapPositions() {
    const PagePath pages[] = {
        {1, 8, 130, 1.0},    // picture 1
        {9, 13, -150, 1.5},  // picture 2
        {22, 10, 150, 1.0},  // picture 3
        {32, 9, 140, 1.5},   // picture 4
        {41, 8, 130, 1.0},   // picture 1 again
    };
    std::vector<MapPosition> out;
    for (const PagePath& p : pages) placeOnPage(p, out);
    return out;
}

}  // namespace levelgen
