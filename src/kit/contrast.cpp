/*
 * Weighs the linear light of red, green and blue into one luminance per colour, then compares the
 * two; alpha is not read.
 */
#include "kit/contrast.h"

#include <algorithm>
#include <cmath>

namespace zentrik {
namespace {

double linearChannel(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour) {
    return 0.2126 * linearChannel(colour.redF()) + 0.7152 * linearChannel(colour.greenF()) +
           0.0722 * linearChannel(colour.blueF());
}

}  // namespace

double contrastRatio(const QColor &first, const QColor &second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // Putting the lighter on top makes argument order irrelevant, and 0.05 keeps the divisor above
    // zero for black.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace zentrik
