#include "kit/text_scale.h"

#include <algorithm>
#include <cmath>

namespace korvane::kit {

namespace {
double g_text_scale = 1.0;
double g_zoom = 1.0;
}  // namespace

double text_scale() { return g_text_scale; }
void set_text_scale(double scale) { g_text_scale = scale; }

int fs(int size, double scale) {
    if (size <= BODY_MAX) return static_cast<int>(std::round(size * scale));
    return size + static_cast<int>(std::round(BODY_MAX * (scale - 1.0)));
}

double window_zoom(double width, double height) {
    if (!(width > 0.0) || !(height > 0.0)) return 1.0;
    return std::max(1.0, std::min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT));
}

double zoom() { return g_zoom; }
void set_zoom(double zoom) { g_zoom = std::max(1.0, zoom); }

}  // namespace korvane::kit
