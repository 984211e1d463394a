// SPDX-License-Identifier: MIT
#include "placement.h"

#include <algorithm>

// Fits the horizontal and vertical axes independently by one rule, so a window can move in one and
// stay put in the other.
QPoint vcl::PositionOnScreen(const QRect &outer, const QRect &available) {
    const auto fit = [](int start, int size, int areaStart, int areaSize) {
        // Must precede the clamp, whose upper bound would otherwise fall below areaStart, which
        // std::clamp does not allow.
        if (size >= areaSize)
            return areaStart;
        return std::clamp(start, areaStart, areaStart + areaSize - size);
    };
    return {fit(outer.x(), outer.width(), available.x(), available.width()),
            fit(outer.y(), outer.height(), available.y(), available.height())};
}
