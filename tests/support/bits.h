// SPDX-License-Identifier: MIT
#pragma once

// Doubles compared and shown to the bit, the sign of zero included: what tests of the
// conversions and the solver compare with, and what a failure prints. No Qt, no locale.

#include "tvector3.h"

#include <charconv>
#include <cmath>
#include <string>

// The same value with the same sign: -0 differs from +0.
inline bool SameBits(double x, double y) { return x == y && std::signbit(x) == std::signbit(y); }
inline bool SameBits(TVector3 p, TVector3 q) {
    return SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(p.z, q.z);
}

// "-0x1.8p+1 (-3)": every bit in hexadecimal, then the shortest decimal that reads back as it;
// the same in any locale.
inline std::string Show(double v) {
    char hex[48], dec[32];
    std::string out = std::signbit(v) ? "-" : "";
    if (std::isfinite(v))
        out += "0x";
    out.append(hex, std::to_chars(hex, hex + sizeof hex, std::fabs(v), std::chars_format::hex).ptr);
    out += " (";
    out.append(dec, std::to_chars(dec, dec + sizeof dec, v).ptr);
    out += ')';
    return out;
}
inline std::string Show(TVector3 v) {
    return "(" + Show(v.x) + ", " + Show(v.y) + ", " + Show(v.z) + ")";
}
