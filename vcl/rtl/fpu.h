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

} // namespace fpu
