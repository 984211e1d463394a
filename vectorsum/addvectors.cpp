// SPDX-License-Identifier: MIT
#include "addvectors.h"

#include "fpu.h"

// Operands are copies, so c may alias either; a throw keeps components already stored.
void AddVectors(TVector3 a, TVector3 b, TVector3 &c) {
    c.x = fpu::Checked(a.x + b.x);
    c.y = fpu::Checked(a.y + b.y);
    c.z = fpu::Checked(a.z + b.z);
}
