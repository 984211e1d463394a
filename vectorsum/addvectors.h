// SPDX-License-Identifier: MIT
#pragma once

#include "tvector3.h"

// c = a + b, component by component. Throws EOverflow when a sum leaves the double range.
void AddVectors(TVector3 a, TVector3 b, TVector3 &c);
