#include "solver.h"

#include "fpu.h"

double DotProduct(TVector3 p, TVector3 q) {
    return fpu::Checked(p.x * q.x + p.y * q.y + p.z * q.z);
}

bool IntersectLineSphere(TSphere, TLine, TVector3 &, TVector3 &) { return false; } // placeholder
