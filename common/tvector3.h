// SPDX-License-Identifier: MIT
#pragma once

// A point or a direction in space: three doubles, plain value semantics.
struct TVector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
