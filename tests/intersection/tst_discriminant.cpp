// SPDX-License-Identifier: MIT
// The quarter discriminant against exact rational arithmetic (GMP), on inputs of order 1: the
// compensated estimate stays within its stated bound, the exact path is exact, and the value the
// solver uses has the exact sign always and the exact value whenever that is a double.
#include "discriminant.h"

#include <QTest>
#include <gmpxx.h>

#include <cmath>
#include <random>

namespace {

// (w.U)^2 - (U.U)(w.w - R^2) with w = wh + wl: the other form of the same value.
mpq_class ExactValue(TVector3 wh, TVector3 wl, TVector3 U, double R) {
    const mpq_class wx = mpq_class(wh.x) + wl.x, wy = mpq_class(wh.y) + wl.y,
                    wz = mpq_class(wh.z) + wl.z;
    const mpq_class ux = U.x, uy = U.y, uz = U.z, r = R;
    const mpq_class b = wx * ux + wy * uy + wz * uz;
    const mpq_class a = ux * ux + uy * uy + uz * uz;
    const mpq_class c = wx * wx + wy * wy + wz * wz - r * r;
    return b * b - a * c;
}

double Ulp(double x) {
    return x == 0 ? 0x1p-1074 : std::nextafter(std::fabs(x), INFINITY) - std::fabs(x);
}

struct Case {
    TVector3 wh, wl, U;
    double R;
};

class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    TVector3 Vector(double m) { return {Uniform(-m, m), Uniform(-m, m), Uniform(-m, m)}; }
    // The rounding error of a difference: at most half an ulp of wh.
    TVector3 Low(TVector3 wh) {
        auto low = [&](double x) { return Int(0, 2) ? 0.0 : Ulp(x) * Uniform(-0.5, 0.5); };
        return {low(wh.x), low(wh.y), low(wh.z)};
    }

    Case Next(int kind) {
        switch (kind) {
        case 0: { // anything of order 1
            const TVector3 wh = Vector(1.9);
            return {wh, Low(wh), Vector(1.9), Uniform(-1.9, 1.9)};
        }
        case 1: { // near tangent: R the line's distance from the centre, rounded, nudged
            const TVector3 wh = Vector(1.9), U = Vector(1.9), wl = Low(wh);
            const double ux = U.x, uy = U.y, uz = U.z;
            const double cx = wh.y * uz - wh.z * uy, cy = wh.z * ux - wh.x * uz,
                         cz = wh.x * uy - wh.y * ux;
            double R = std::sqrt((cx * cx + cy * cy + cz * cz) / (ux * ux + uy * uy + uz * uz));
            for (int n = Int(-3, 3); n != 0; n += n > 0 ? -1 : 1)
                R = std::nextafter(R, n > 0 ? 2.0 : 0.0);
            return {wh, wl, U, R};
        }
        case 2: { // whole numbers over 16: exact tangents and lines through whole points
            const auto whole = [&] { return Int(-30, 30) / 16.0; };
            const TVector3 U{whole(), whole(), whole()};
            TVector3 w{whole(), whole(), whole()};
            if (Int(0, 1)) { // w perpendicular to U: a tangent of radius |w|
                const TVector3 m{whole(), whole(), whole()};
                w = {U.y * m.z - U.z * m.y, U.z * m.x - U.x * m.z, U.x * m.y - U.y * m.x};
                w = {w.x / 16, w.y / 16, w.z / 16};
            }
            const double R = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
            return {w, {0, 0, 0}, U, std::round(R * 16) / 16};
        }
        case 3: { // far away: |w| of order 1, R down to 2^-50, U aimed near the centre
            const TVector3 wh = Vector(1.9);
            const double R = std::ldexp(Uniform(1, 2), -Int(10, 50));
            const TVector3 off = Vector(R);
            return {wh, Low(wh), {-(wh.x + off.x), -(wh.y + off.y), -(wh.z + off.z)}, R};
        }
        case 4: { // exact tangents of long mantissas: w = m (3, 4, 0) and U = (4n, -3n, z) are
                  // perpendicular, R = 5m; the squares need far more than two doubles
            // 50 bits each, so that 3m, 4m, 5m, 4n and 3n are exact.
            const auto bits50 = [](double x) {
                return std::ldexp(std::round(std::ldexp(x, 50)), -50);
            };
            const double m = bits50(Uniform(0.05, 0.3)), n = bits50(Uniform(0.1, 0.4));
            const double z = Uniform(-1.9, 1.9);
            const double w[3] = {3 * m, 4 * m, 0}, u[3] = {4 * n, -3 * n, z};
            const int at[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
            const int *k = at[Int(0, 2)];
            const double sign = Int(0, 1) ? 1.0 : -1.0;
            return {{sign * w[k[0]], sign * w[k[1]], sign * w[k[2]]},
                    {0, 0, 0},
                    {u[k[0]], u[k[1]], u[k[2]]},
                    5 * m};
        }
        default: { // components of very different sizes, some tiny
            auto c = [&] {
                return Int(0, 3) ? Uniform(-1.9, 1.9) : std::ldexp(Uniform(-1, 1), -Int(30, 300));
            };
            const TVector3 wh{c(), c(), c()};
            return {wh, Low(wh), {c(), c(), c()}, c()};
        }
        }
    }

private:
    std::mt19937_64 rng_;
};

} // namespace

class TestDiscriminant : public QObject {
    Q_OBJECT
private slots:
    void againstRationals() {
        Generator gen(20261222);
        double worst = 0; // error of the estimate over its bound
        int exactPath = 0, cases = 0;
        for (int i = 0; i < 100000; ++i) {
            const Case k = gen.Next(i % 6);
            const mpq_class exact = ExactValue(k.wh, k.wl, k.U, k.R);
            const double nearest = exact.get_d(); // toward zero: exact when exact is a double
            const bool isDouble = mpq_class(nearest) == exact;
            const int sign = sgn(exact);
            ++cases;

            const discriminant::Estimate e = discriminant::Approximate(k.wh, k.wl, k.U, k.R);
            const mpq_class error = abs(mpq_class(e.value) - exact);
            const double allowed = e.errorBound + Ulp(e.value) / 2;
            // Before its last rounding: what is left beyond half an ulp of the value.
            worst = std::max(worst, (error.get_d() - Ulp(e.value) / 2) / e.errorBound);
            QVERIFY2(error <= mpq_class(allowed), qPrintable(QString("case %1: estimate off by "
                                                                     "%2, bound %3")
                                                                 .arg(i)
                                                                 .arg(error.get_d())
                                                                 .arg(allowed)));

            const double x = discriminant::Exact(k.wh, k.wl, k.U, k.R);
            QCOMPARE((x > 0) - (x < 0), sign);
            if (isDouble)
                QCOMPARE(x, nearest);
            else
                QVERIFY(abs(mpq_class(x) - exact) <= mpq_class(Ulp(nearest)));

            const double used = discriminant::QuarterDiscriminant(k.wh, k.wl, k.U, k.R);
            exactPath += !e.certain;
            QCOMPARE((used > 0) - (used < 0), sign);
            if (isDouble)
                QCOMPARE(used, nearest);
            if (e.certain) // both paths round the same value alike
                QCOMPARE(e.value, x);
        }
        qInfo("%d cases, %d on the exact path; worst estimate error %.3g of its bound (besides "
              "the last rounding)",
              cases, exactPath, worst);
    }
};

QTEST_GUILESS_MAIN(TestDiscriminant)
#include "tst_discriminant.moc"
