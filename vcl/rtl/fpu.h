// SPDX-License-Identifier: MIT
#pragma once

#include "sysutils.h"

#include <cmath>

// Floating-point faults become errors by checking each quantity where it is stored: FPU traps
// cannot throw portably, and <cfenv> flags are not reliable under GCC's optimiser.
namespace fpu {

// x as computed: NaN -> EInvalidOp, an infinity -> EOverflow, otherwise x.
inline double Checked(double x) {
    if (!std::isfinite(x)) [[unlikely]] {
        if (std::isnan(x))
            throw EInvalidOp();
        throw EOverflow();
    }
    return x;
}

// n / d for finite n, d: 0/0 -> EInvalidOp, n/0 -> EZeroDivide, otherwise Checked(n / d).
inline double Divide(double n, double d) {
    if (d == 0.0) {
        if (n == 0.0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Checked(n / d);
}

// Square root of a finite x: x < 0 -> EInvalidOp.
inline double Sqrt(double x) {
    if (x < 0.0)
        throw EInvalidOp();
    return Checked(std::sqrt(x));
}

} // namespace fpu
