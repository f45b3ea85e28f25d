#include "look/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace tallisk {
namespace {

constexpr double text_contrast = 4.5;
constexpr double edge_contrast = 3.0;

double relative_luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

QColor blend(const QColor& from, const QColor& to, double share_of_to) {
    const auto mix = [share_of_to](float a, float b) {
        return static_cast<float>(a + (b - a) * share_of_to);
    };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()));
}

}  // namespace

double contrast_ratio(const QColor& first, const QColor& second) {
    const double a = relative_luminance(first);
    const double b = relative_luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readable_text_colour(const QColor& preferred, const QColor& background) {
    if (contrast_ratio(preferred, background) >= text_contrast) return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast_ratio(black, background) >= contrast_ratio(white, background) ? black : white;
}

QColor visible_edge_colour(const QColor& background, const QColor& text) {
    for (int tenths = 3; tenths < 10; ++tenths) {
        const QColor edge = blend(background, text, tenths / 10.0);
        if (contrast_ratio(edge, background) >= edge_contrast) return edge;
    }
    return text;
}

}  // namespace tallisk
