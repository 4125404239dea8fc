/*
 * Adds columns while they fit: at width 100 and spacing 10, 320 holds three.
 */
#include "kit/layout_rules.h"

namespace zentrik {

int columnsThatFit(double available, double naturalWidth, double spacing, int maximum) {
    int columns = 1;
    while (columns < maximum && (columns + 1) * naturalWidth + columns * spacing <= available) ++columns;
    return columns;
}

}  // namespace zentrik
