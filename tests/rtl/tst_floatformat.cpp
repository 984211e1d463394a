// SPDX-License-Identifier: MIT
#include "report_reference.h"
#include "sysutils.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Builds settings that differ from the default only in the decimal separator. The code point
// arrives as char32_t, so a separator outside ASCII, such as U+066B, fits in one value even though
// the text written with it holds two bytes.
TFormatSettings Separator(char32_t c) {
    TFormatSettings s;
    s.DecimalSeparator = c;
    return s;
}

} // namespace

// Pins the texts of FloatToFixed and FloatToStr in two ways: tables of chosen values, and
// generated values compared with an independent reference. Qt Test runs each slot ending in _data
// first and then the slot of the same name once per row, so the two names must stay paired. Column
// types must match both the streamed values and QFETCH exactly, which is why the rows cast where a
// literal has another type.
class TestFloatFormat : public QObject {
    Q_OBJECT
private slots:
    void report_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        // Width 5 is no wider than the shortest text with three decimals, "0.000", so padding
        // never shows in this table. A negative value keeps its minus even when all its digits
        // round to zero.
        QTest::newRow("default report") << -2.2071067811865475 << QByteArray("-2.207");
        QTest::newRow("zero") << 0.0 << QByteArray("0.000");
        QTest::newRow("negative zero") << -0.0 << QByteArray("-0.000");
        QTest::newRow("negative, rounds to zero") << -0.0004 << QByteArray("-0.000");
        QTest::newRow("smallest negative") << -0x1p-1074 << QByteArray("-0.000");
        QTest::newRow("exact tie goes away") << 0.0625 << QByteArray("0.063");
        QTest::newRow("negative tie goes away") << -0.0625 << QByteArray("-0.063");
        QTest::newRow("tie at 10 and more") << 10.0625 << QByteArray("10.063");
        // The double nearest 0.0155 lies slightly below it, so rounding its exact value would give
        // 0.015. The expected text comes from rounding twice: to 17 decimals, which gives
        // 0.01550000000000000, then half away from zero, which gives 0.016.
        QTest::newRow("below tie in binary, tie at 17 decimals") << 0.0155 << QByteArray("0.016");
        QTest::newRow("one ulp under 0.0005") << std::nextafter(0.0005, 0.0) << QByteArray("0.001");
        QTest::newRow("plainly below tie") << 0.0154999 << QByteArray("0.015");
        QTest::newRow("carry into a new digit") << 9.9996 << QByteArray("10.000");
        QTest::newRow("carry through three nines") << 999.9995 << QByteArray("1000.000");
        QTest::newRow("zero fill after the point")
            << 1e15 + 0.375 << QByteArray("1000000000000000.380");
        // The expected texts hold 18 digits at most, and zeros fill the rest. 2^60 is
        // 1152921504606846976, whose 19th digit rounds away to leave ...6980; 1e15 + 0.375 has 16
        // digits before the point, so two decimals remain and .375 becomes .380.
        QTest::newRow("2^60, zero fill before the point")
            << 0x1p60 << QByteArray("1152921504606846980.000");
        QTest::newRow("1e36 fixed")
            << 1e36 << QByteArray("1000000000000000040000000000000000000.000");
        QTest::newRow("just under 2^120 fixed")
            << std::nextafter(0x1p120, 0.0)
            << QByteArray("1329227995784915730000000000000000000.000");
        // From 2^120 in magnitude the text changes to an exponent form with one decimal and four
        // exponent digits, whatever number of decimals is asked for. A space stands where a
        // negative value has its minus. The row above holds the largest double still written in
        // fixed form.
        QTest::newRow("2^120") << 0x1p120 << QByteArray(" 1.3E+0036");
        QTest::newRow("-2^120") << -0x1p120 << QByteArray("-1.3E+0036");
        QTest::newRow("1e40") << 1e40 << QByteArray(" 1.0E+0040");
        // The double nearest 1.45e36 lies just above that tie and the one nearest 1.55e36 just
        // below its own, so both give 1.5. Rounding the decimal spellings half away from zero
        // would give 1.6 for the second.
        QTest::newRow("exponent form rounds up") << 1.45e36 << QByteArray(" 1.5E+0036");
        QTest::newRow("exponent form rounds down") << 1.55e36 << QByteArray(" 1.5E+0036");
        QTest::newRow("exponent form carries") << 9.95e40 << QByteArray(" 1.0E+0041");
        QTest::newRow("DBL_MAX") << DBL_MAX << QByteArray(" 1.8E+0308");
    }
    void report() {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(FloatToFixed(value, 5, 3)), text);
    }

    void widthAndDecimals_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("padded") << 1.5 << 8 << 3 << QByteArray("   1.500");
        QTest::newRow("padded negative") << -1.5 << 6 << 1 << QByteArray("  -1.5");
        QTest::newRow("wider than width") << 123.25 << 2 << 2 << QByteArray("123.25");
        QTest::newRow("no decimals, tie away") << 2.5 << 0 << 0 << QByteArray("3");
        // Half away from zero applies to the units digit too: 2.5 gives 3 and -0.5 gives -1, where
        // rounding half to even would give 2 and -0.
        QTest::newRow("no decimals, negative") << -0.5 << 0 << 0 << QByteArray("-1");
        QTest::newRow("negative decimals as none") << 7.25 << 0 << -2 << QByteArray("7");
        // The exact value of this double begins 0.10000000000000000555, so 17 decimals round to
        // ...01 and the last three places are filled with zeros instead of further binary digits.
        QTest::newRow("zero fill past 17 decimals")
            << 0.1 << 0 << 20 << QByteArray("0.10000000000000001000");
        QTest::newRow("exponent form padded") << 1e40 << 12 << 3 << QByteArray("   1.0E+0040");
        // NAN is a float constant, and the cast makes it match the double column. Width applies to
        // these words as well: NAN is padded to five characters.
        QTest::newRow("not a number") << double(NAN) << 5 << 3 << QByteArray("  NAN");
        QTest::newRow("infinity") << double(-INFINITY) << 0 << 3 << QByteArray("-INF");
    }
    void widthAndDecimals() {
        QFETCH(double, value);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(FloatToFixed(value, width, decimals)), text);
    }

    void general_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<uint>("separator");
        QTest::addColumn<QByteArray>("text");
        const uint dot = '.';
        // FloatToStr drops the sign of negative zero, whereas FloatToFixed above keeps it.
        QTest::newRow("zero") << 0.0 << dot << QByteArray("0");
        QTest::newRow("negative zero") << -0.0 << dot << QByteArray("0");
        QTest::newRow("three") << 3.0 << dot << QByteArray("3");
        QTest::newRow("ten") << 10.0 << dot << QByteArray("10");
        QTest::newRow("negative whole") << -7.0 << dot << QByteArray("-7");
        QTest::newRow("1e14 whole") << 1e14 << dot << QByteArray("100000000000000");
        QTest::newRow("15 digits whole")
            << 999999999999999.0 << dot << QByteArray("999999999999999");
        // The value is first rounded to 15 significant digits, and the form is chosen from the
        // result: 999999999999999 stays fixed, but 999999999999999.9 rounds up to 1E15 and is
        // written in scientific form.
        QTest::newRow("16 digits") << 1e15 << dot << QByteArray("1E15");
        QTest::newRow("rounds up to 16 digits") << 999999999999999.9 << dot << QByteArray("1E15");
        QTest::newRow("16 digits rounded")
            << 1234567890123456.0 << dot << QByteArray("1.23456789012346E15");
        QTest::newRow("comma") << 0.75 << uint(',') << QByteArray("0,75");
        // The literal is split before the 5 because a hexadecimal escape takes in all the hex
        // digits that follow, so \xAB5 would be read as one escape.
        QTest::newRow("two-byte separator") << -1.5 << 0x066Bu << QByteArray("-1\xD9\xAB") + "5";
        QTest::newRow("shortest of 15 digits") << 0.1 << dot << QByteArray("0.1");
        QTest::newRow("fifteen threes") << 1.0 / 3 << dot << QByteArray("0.333333333333333");
        QTest::newRow("rounded last digit") << 2.0 / 3 << dot << QByteArray("0.666666666666667");
        QTest::newRow("point inside") << -100.5 << dot << QByteArray("-100.5");
        QTest::newRow("1e-4 fixed") << 1e-4 << dot << QByteArray("0.0001");
        QTest::newRow("1.5e-4 fixed") << 1.5e-4 << dot << QByteArray("0.00015");
        // Fixed form reaches down to 1e-4; 1e-5 is written with an exponent that has neither a
        // plus sign nor leading zeros.
        QTest::newRow("1e-5 scientific") << 1e-5 << dot << QByteArray("1E-5");
        QTest::newRow("scientific separator") << 1.5e-5 << uint(',') << QByteArray("1,5E-5");
        QTest::newRow("1e300") << 1e300 << dot << QByteArray("1E300");
        QTest::newRow("DBL_MAX") << DBL_MAX << dot << QByteArray("1.79769313486232E308");
        QTest::newRow("smallest subnormal")
            << 0x1p-1074 << dot << QByteArray("4.94065645841247E-324");
        QTest::newRow("infinity") << double(INFINITY) << dot << QByteArray("INF");
    }
    void general() {
        QFETCH(double, value);
        QFETCH(uint, separator);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(FloatToStr(value, Separator(separator))), text);
    }

    // Generated values against the format's rules (sysutils.h) on printf's exact digits: magnitudes
    // from 1e-7 to past 2^120, values on and one ulp beside thousandth ties, and near carries.
    void reportMatchesExactDigits() {
        const std::uint64_t seed = 20240612;
        std::mt19937_64 rng(seed);
        std::uniform_real_distribution<double> unit(1.0, 2.0);
        std::uniform_int_distribution<int> binade(-24, 125);
        std::uniform_int_distribution<long> thousandths(0, 100000000);
        std::uniform_int_distribution<int> any(0, 5);
        int n = 0;
        // QCOMPARE returns from this lambda alone, so the loop below has to ask currentTestFailed
        // to stop. The reference takes no width, hence the padding to 5 here, which leaves longer
        // texts uncut.
        const auto check = [&](double v, int decimals) {
            ++n;
            QCOMPARE(QByteArray::fromStdString(FloatToFixed(v, 5, decimals)),
                     QByteArray::fromStdString(report_reference::ReferenceFixed(v, decimals))
                         .rightJustified(5));
        };
        for (int i = 0; i < 1500 && !QTest::currentTestFailed(); ++i) {
            const double sign = any(rng) % 2 ? -1 : 1;
            // About five draws in six use three decimals, as in the report; the rest take 0 to 5.
            check(sign * std::ldexp(unit(rng), binade(rng)), any(rng) == 0 ? any(rng) : 3);
            // A whole number of thousandths plus a half: 62 gives 0.0625, an exact tie in binary,
            // while 15 gives 0.0155, which a double can only approximate. The neighbouring doubles
            // on both sides are checked as well.
            const double tie = (static_cast<double>(thousandths(rng)) + 0.5) / 1000.0;
            for (double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)})
                check(sign * v, 3);
            // Half a thousandth under a power of ten, such as 999.9995, then moved one double up
            // or down, so that rounding has to decide whether a carry runs through all the nines.
            const double carry = std::pow(10.0, any(rng) + 1) - 0.0005;
            check(sign * std::nextafter(carry, any(rng) % 2 ? 0.0 : 1e300), 3);
        }
        qInfo("seed %llu: %d values", static_cast<unsigned long long>(seed), n);
    }
};

QTEST_GUILESS_MAIN(TestFloatFormat)
#include "tst_floatformat.moc"
