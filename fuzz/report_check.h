// SPDX-License-Identifier: MIT
#pragma once

// The check of one coordinate of the report, FloatToFixed(v, 5, 3), against the exact-decimal
// reference of the format (tests/support/report_reference.h).

#include "report_reference.h"

#include <cmath>
#include <string>
#include <string_view>

namespace fuzz {

// What is wrong with `text` as the report's coordinate for v; empty when nothing is.
inline std::string CoordinateError(double v, std::string_view text) {
    if (std::isnan(v))
        return text == "  NAN" ? "" : "not NAN";
    if (std::isinf(v))
        return text == (v < 0 ? " -INF" : "  INF") ? "" : "not INF";
    std::string expected = report_reference::ReferenceFixed(v, 3);
    if (expected.size() < 5)
        expected.insert(0, 5 - expected.size(), ' ');
    return text == expected ? "" : "not the exact-decimal reference \"" + expected + "\"";
}

} // namespace fuzz
