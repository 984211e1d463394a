// SPDX-License-Identifier: MIT
#include "bits.h"
#include "c_locale.h"
#include "strtofloat_reference.h"
#include "sysutils.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

namespace {

// Held as uint because that is the type of the separator column in the data tables; Convert casts
// it to char32_t.
constexpr uint kArabicSeparator = 0x066B; // two bytes in UTF-8

using Outcome = StrToFloatOutcome;

// Exact and readable (bits.h): the hexadecimal form keeps the sign of zero and every bit.
QByteArray Printed(const Outcome &o) {
    // The value counts only for Value; the two failures print as fixed words, so comparing them
    // cannot depend on a number left in the outcome.
    switch (o.kind) {
    case Outcome::Invalid:
        return "conversion error";
    case Outcome::Overflow:
        return "overflow";
    case Outcome::Value:
        break;
    }
    return QByteArray::fromStdString(Show(o.value));
}

// Turns the two expected exceptions into data, so that a value, a conversion error and an overflow
// can be compared in the same way. Any other exception passes through and fails the test.
Outcome Convert(std::string_view text, char32_t separator) {
    TFormatSettings settings;
    settings.DecimalSeparator = separator;
    try {
        return {Outcome::Value, StrToFloat(text, settings)};
    } catch (const EConvertError &) {
        return {Outcome::Invalid};
    } catch (const EOverflow &) {
        return {Outcome::Overflow};
    }
}

// Passes the size along with the pointer, so a NUL inside the text reaches StrToFloat instead of
// ending the text there.
Outcome Convert(const QByteArray &text, uint separator) {
    return Convert(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                   static_cast<char32_t>(separator));
}

// 1 + 2^-53 is a tie between two doubles; 2^-64 more is a tie between two long doubles.
const QByteArray kExtendedTie =
    "1.0000000000000001110765125711399292640635394491255283355712890625";
// DBL_MAX plus half an ulp: the first magnitude that is not a double.
const QByteArray kDoubleEdge =
    "17976931348623158079372897140530341507993413271003782693617377898044496829276475094664901797"
    "75872070963302864166928879109465555478519404026306574886715058206819089020007083836762738548"
    "45817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711"
    "559699508093042880177904174497792";

} // namespace

// Qt Test runs each _data slot first and then the slot of the same name once per row. The
// hand-written rows fix the grammar and the range edges. The later tests generate or list texts
// and compare the results with those from another C locale, from another x87 precision or from
// StrToFloatReference. Nearly all go through Convert and Printed.
class TestStrToFloat : public QObject {
    Q_OBJECT
private slots:
    void accepted_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<uint>("separator");
        QTest::addColumn<double>("value");
        const uint dot = '.';
        QTest::newRow("plain") << QByteArray("1.5") << dot << 1.5;
        QTest::newRow("comma") << QByteArray("1,5") << uint(',') << 1.5;
        // The literals are joined with + because a hexadecimal escape takes every hex digit after
        // it: "\xAB25" would be one oversized escape, not a byte followed by 25.
        QTest::newRow("two-byte separator")
            << QByteArray("-1") + "\xD9\xAB" + "25" << kArabicSeparator << -1.25;
        QTest::newRow("three-byte separator")
            << QByteArray("2") + "\xE2\x8E\x96" + "5" << 0x2396u << 2.5;
        QTest::newRow("spaces around") << QByteArray("   -2.5  ") << dot << -2.5;
        QTest::newRow("plus") << QByteArray("+3") << dot << 3.0;
        // A separator counts as a mantissa even with no digits beside it, so ".", "-." and ".e-"
        // read as zero, while "-" and "E5", which lack one, are in the rejected rows.
        QTest::newRow("lone separator") << QByteArray(".") << dot << 0.0;
        QTest::newRow("lone comma") << QByteArray(" , ") << uint(',') << 0.0;
        QTest::newRow("minus lone separator") << QByteArray("-.") << dot << -0.0;
        QTest::newRow("leading separator") << QByteArray(".5") << dot << 0.5;
        QTest::newRow("trailing separator") << QByteArray("5.") << dot << 5.0;
        QTest::newRow("minus zero") << QByteArray("-0") << dot << -0.0;
        QTest::newRow("zeros") << QByteArray("000.000") << dot << 0.0;
        QTest::newRow("zero, huge exponent") << QByteArray("0E4999") << dot << 0.0;
        QTest::newRow("exponent") << QByteArray("1.5e3") << dot << 1500.0;
        QTest::newRow("negative exponent") << QByteArray("2E-2") << dot << 0.02;
        // An exponent letter with no digits after it, signed or not, stands for exponent 0, so the
        // value stays 2.
        QTest::newRow("exponent without digits") << QByteArray("2E") << dot << 2.0;
        QTest::newRow("exponent sign without digits") << QByteArray("2e+ ") << dot << 2.0;
        QTest::newRow("separator then exponent") << QByteArray(".e-") << dot << 0.0;
        // Leading zeros in the exponent carry no weight: the limit of 4999 applies to its value,
        // not to its number of digits.
        QTest::newRow("exponent leading zeros")
            << QByteArray("1E00000000000000000001") << dot << 10.0;
        QTest::newRow("exponent 0500 read") << QByteArray("1E-0500") << dot << 0.0;
        QTest::newRow("exponent 4999 read") << QByteArray("-1E-4999") << dot << -0.0;
        // The 1 stands at the 4691st place after the point, so the value is 10^(4999 - 4691) =
        // 1e308. Judging the range by the exponent alone, before the mantissa's zeros are counted,
        // would refuse it.
        QTest::newRow("exponent offset by digits")
            << QByteArray("0." + QByteArray(4690, '0') + "1E4999") << dot << 1e308;
        QTest::newRow("1e308") << QByteArray("1e308") << dot << 1e308;
        QTest::newRow("DBL_MAX") << QByteArray("1.7976931348623158e308") << dot << DBL_MAX;
        // Overflow starts at 1.79769313486231580793...e308. This text lies about 9.4e289 below
        // that, far more than half a long double ulp there (2^959, about 4.9e288), so the extended
        // step cannot lift it to the edge. The overflow row ending in 8079e308 is close enough to
        // be lifted.
        QTest::newRow("one extended ulp below the edge")
            << QByteArray("1.797693134862315807e308") << dot << DBL_MAX;
        QTest::newRow("smallest subnormal")
            << QByteArray("4.9406564584124654e-324") << dot << 0x1p-1074;
        // Half the smallest subnormal is 2.47032822920623272...e-324. A last digit of 8 lies above
        // it and rounds up to 2^-1074; the 7 in the next row lies below it and gives zero.
        QTest::newRow("above half the smallest")
            << QByteArray("2.4703282292062328e-324") << dot << 0x1p-1074;
        QTest::newRow("below half the smallest")
            << QByteArray("2.4703282292062327e-324") << dot << 0.0;
        // Too small is not an error, unlike too large: the result is a zero that keeps the text's
        // sign. 1e-400 still fits a long double and vanishes only in the step to double; -1E-4999
        // above is already below the long double range.
        QTest::newRow("1e-400") << QByteArray("1e-400") << dot << 0.0;
        QTest::newRow("-1e-400") << QByteArray("-1e-400") << dot << -0.0;
        // Rounded straight to double this is 1 + 2^-52; through long double it is a tie.
        QTest::newRow("rounded through extended")
            << QByteArray(
                   "1.0000000000000001110231494954629083427022351315827108919620513916015625")
            << dot << 1.0;
        // Two ties in a row: 1 + 2^-53 + 2^-64 goes to the even long double 1 + 2^-53, which is
        // itself a tie between doubles and goes to the even 1.0.
        QTest::newRow("extended tie") << kExtendedTie << dot << 1.0;
        // The 1 after 20000 zeros breaks the first tie upwards, to 1 + 2^-53 + 2^-63. That is
        // above the midpoint of the doubles, so the result is 1 + 2^-52. A reader that drops far
        // digits without noting that they were nonzero would give 1.0.
        QTest::newRow("extended tie, far digit above")
            << QByteArray(kExtendedTie + QByteArray(20000, '0') + "1") << dot << 1 + 0x1p-52;
        QTest::newRow("extended tie, far digits below")
            << QByteArray(kExtendedTie.chopped(1) + "4" + QByteArray(20000, '9')) << dot << 1.0;
        QTest::newRow("megabyte of digits")
            << QByteArray("0." + QByteArray(1 << 20, '3')) << dot << 1.0 / 3;
        QTest::newRow("megabyte of leading zeros")
            << QByteArray(QByteArray(1 << 20, '0') + "42") << dot << 42.0;
        QTest::newRow("megabyte of spaces")
            << QByteArray(QByteArray(1 << 20, ' ') + "7" + QByteArray(1 << 20, ' ')) << dot << 7.0;
        // The exponent is 1 despite its million zeros, so the value is 5 * 10 = 50.
        QTest::newRow("million zeros in the exponent")
            << QByteArray("5E" + QByteArray(1000000, '0') + "1") << dot << 50.0;
    }
    void accepted() {
        QFETCH(QByteArray, text);
        QFETCH(uint, separator);
        QFETCH(double, value);
        // Compared as text because QCOMPARE on two doubles is approximate: it would let a
        // neighbouring double pass, and would not tell -0.0 from 0.0.
        QCOMPARE(Printed(Convert(text, separator)), Printed({Outcome::Value, value}));
    }

    void rejected_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<uint>("separator");
        const uint dot = '.';
        QTest::newRow("empty") << QByteArray() << dot;
        QTest::newRow("blank") << QByteArray("   ") << dot;
        QTest::newRow("lone sign") << QByteArray("-") << dot;
        QTest::newRow("space after sign") << QByteArray("- 1") << dot;
        QTest::newRow("two signs") << QByteArray("+-1") << dot;
        // Only the plain space is skipped around a number; tabs and the no-break space make the
        // text invalid.
        QTest::newRow("tab before") << QByteArray("\t1") << dot;
        QTest::newRow("tab after") << QByteArray("1\t") << dot;
        QTest::newRow("no-break space") << QByteArray("\xC2\xA0") + "1" << dot;
        QTest::newRow("space inside") << QByteArray("1 000") << dot;
        QTest::newRow("thousands separator") << QByteArray("1,000.5") << dot;
        // The separator given replaces the dot and is not an addition to it, so each of the two is
        // refused where the other is set.
        QTest::newRow("dot when comma") << QByteArray("1.5") << uint(',');
        QTest::newRow("comma when dot") << QByteArray("1,5") << dot;
        QTest::newRow("second separator") << QByteArray("1.2.3") << dot;
        // 0xD9 is only the first byte of the separator's UTF-8 form; the whole sequence has to
        // match, not just its lead byte.
        QTest::newRow("half a separator") << QByteArray("1\xD9") + "5" << kArabicSeparator;
        QTest::newRow("exponent alone") << QByteArray("E5") << dot;
        QTest::newRow("sign then exponent") << QByteArray("+e5") << dot;
        QTest::newRow("second exponent") << QByteArray("1E5E5") << dot;
        QTest::newRow("sign after exponent") << QByteArray("1E5-") << dot;
        QTest::newRow("separator in exponent") << QByteArray("1E1.5") << dot;
        QTest::newRow("exponent 5000") << QByteArray("1E5000") << dot;
        // The exponent limit holds even where the mantissa is zero and the value would be 0
        // anyway; 0E4999 in the accepted rows is just inside it.
        QTest::newRow("zero, exponent 5000") << QByteArray("0E-5000") << dot;
        QTest::newRow("zero, exponent 49999") << QByteArray("0E49999") << dot;
        QTest::newRow("letters") << QByteArray("abc") << dot;
        QTest::newRow("hexadecimal") << QByteArray("0x10") << dot;
        QTest::newRow("infinity") << QByteArray("inf") << dot;
        QTest::newRow("not a number") << QByteArray("nan") << dot;
        QTest::newRow("Arabic-Indic digit") << QByteArray("\xD9\xA1") << dot;
        // The explicit length 2 keeps the NUL in the array; without it QByteArray would stop there
        // and the text would be a valid "1".
        QTest::newRow("NUL after digit") << QByteArray("1\0", 2) << dot;
        // LDBL_MAX is about 1.189731e4932. A value beyond it is a conversion error, not an
        // overflow, so this row and the next are here while 1.18973e4932 is among the overflows.
        QTest::newRow("past the extended range") << QByteArray("1.2e4932") << dot;
        QTest::newRow("just past LDBL_MAX") << QByteArray("1.18974e4932") << dot;
        QTest::newRow("1e4933") << QByteArray("1e4933") << dot;
        QTest::newRow("-1E4999") << QByteArray("-1E4999") << dot;
        // More than a million nines without an exponent are far past the long double range, so the
        // text is refused for its size although its grammar is valid.
        QTest::newRow("megabyte integer") << QByteArray(1 << 20, '9') << dot;
        QTest::newRow("megabyte, bad last") << QByteArray(QByteArray(1 << 20, '1') + "x") << dot;
    }
    void rejected() {
        QFETCH(QByteArray, text);
        QFETCH(uint, separator);
        QCOMPARE(Printed(Convert(text, separator)), Printed({Outcome::Invalid}));
    }

    // These values fit a long double but not a double. All the rows use the dot, so there is no
    // separator column.
    void overflow_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("1.8e308") << QByteArray("1.8e308");
        QTest::newRow("-1e400") << QByteArray("-1e400");
        QTest::newRow("exponent 0500") << QByteArray("1E0500");
        QTest::newRow("1e4932") << QByteArray("1e4932");
        QTest::newRow("just below LDBL_MAX") << QByteArray("1.18973e4932");
        // Exactly halfway between DBL_MAX and 2^1024, the tie goes to the even side, which is
        // 2^1024, so this is already an overflow.
        QTest::newRow("DBL_MAX plus half an ulp") << kDoubleEdge;
        // Less than half a long double ulp below the edge: rounds up to it first.
        QTest::newRow("rounded up to the edge") << QByteArray("1.7976931348623158079e308");
    }
    void overflow() {
        QFETCH(QByteArray, text);
        QCOMPARE(Printed(Convert(text, '.')), Printed({Outcome::Overflow}));
    }

    void errorCarriesTextAsGiven_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("letters") << QByteArray("abc");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("spaces kept") << QByteArray("  1E5000 ");
        QTest::newRow("UTF-8 kept") << QByteArray("1\xC2\xB7") + "5";
    }
    void errorCarriesTextAsGiven() {
        QFETCH(QByteArray, text);
        try {
            // Called directly because Convert drops the exception's message. Should the call
            // return, QFAIL ends the row.
            StrToFloat(text.toStdString(), {});
            QFAIL("accepted");
        } catch (const EConvertError &e) {
            // The message must quote the whole input, including spaces that reading skips: "
            // 1E5000 " is refused for its exponent, yet keeps its blanks in the message.
            QCOMPARE(QByteArray::fromStdString(e.Message()),
                     "'" + text + "' is not a valid floating point value");
        }
    }

    // The process's C locale never reaches the conversion: under Czech, whose decimal point
    // is a comma, every text reads as under "C", and Czech texts that FloatToStr writes read
    // back to the same text.
    void sameUnderCzechCLocale() {
        // clang-format off
        const std::pair<QByteArray, uint> texts[] = {
            {"1.5", '.'},       {"1,5", ','},      {"-0,25", ','},   {" 3,75e2 ", ','},
            {"1,5", '.'},       {"1.5", ','},      {"2E", '.'},      {",", ','},
            {"1e400", '.'},     {"1E5000", ','},   {"0,1", ','},     {"-1,7976931348623158e308", ','},
            {"123456789,987654321", ','}, {"4,9406564584124654e-324", ','}};
        // clang-format on
        QList<QByteArray> inC;
        // Taken before the locale is changed, as the baseline for the same texts under Czech.
        for (const auto &[text, separator] : texts)
            inC << Printed(Convert(text, separator));

        // Copied at once, since the string setlocale returns may be overwritten by the next
        // setlocale call.
        const QByteArray saved = setlocale(LC_ALL, nullptr);
        // Restores the locale on every way out. QSKIP, QFAIL and a failed QCOMPARE return early,
        // and the tests that follow would otherwise run under Czech.
        const auto restore = qScopeGuard([&] { setlocale(LC_ALL, saved.constData()); });
        // The first name is the Unix form, the second the Windows one; setlocale returns null and
        // changes nothing when it does not know the name.
        if (!setlocale(LC_ALL, "cs_CZ.UTF-8") && !setlocale(LC_ALL, "Czech")) {
            // A locale that exists in LOCPATH but does not load is a broken setup and fails; only
            // a missing one is skipped. Otherwise the test could drop out unnoticed.
            const QString made = qEnvironmentVariable("LOCPATH") + "/cs_CZ.UTF-8";
            if (!qEnvironmentVariableIsEmpty("LOCPATH") && QFileInfo::exists(made))
                QFAIL("cs_CZ.UTF-8 is in LOCPATH but does not load");
            QSKIP("no cs_CZ.UTF-8 locale; CTest makes one into LOCPATH from Debian's locales");
        }
        // Makes sure the decimal point is now a comma; if it were still a dot, the comparisons
        // below would pass without testing anything.
        QCOMPARE(QByteArray(localeconv()->decimal_point), QByteArray(","));
        for (std::size_t i = 0; i < std::size(texts); ++i)
            QCOMPARE(Printed(Convert(texts[i].first, texts[i].second)), inC[qsizetype(i)]);

        TFormatSettings czech;
        czech.DecimalSeparator = U',';
        std::mt19937_64 rng(20240613);
        std::uniform_real_distribution<double> unit(-2.0, 2.0);
        std::uniform_int_distribution<int> binade(-60, 60);
        for (int i = 0; i < 2000; ++i) {
            // A number from [-2, 2) times a power of two from 2^-60 to 2^60, so the texts cover
            // small and large magnitudes of both signs.
            const String text = FloatToStr(std::ldexp(unit(rng), binade(rng)), czech);
            QVERIFY2(text.find('.') == String::npos, text.c_str());
            // Text is compared with text, not with the random double, so the check holds even if
            // FloatToStr writes fewer digits than the double needs.
            QCOMPARE(FloatToStr(StrToFloat(text, czech), czech), text);
        }
    }

    // The extended step does not depend on the x87 precision the calling thread runs at
    // (Windows starts CreateThread's threads at 53 bits). The texts lie within an extended ulp
    // of a midpoint between doubles, where reading at 53 bits would round once instead of twice.
    void sameAtAnyX87Precision() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        std::mt19937_64 rng(20261225);
        std::vector<std::string> texts;
        int doubleRounded = 0;
        while (texts.size() < 300) {
            // A midpoint (2j + 1) 2^-54 in [0.5, 1), and the 19-digit decimal nearest to it.
            const std::uint64_t j = std::uniform_int_distribution<std::uint64_t>(
                std::uint64_t{1} << 52, (std::uint64_t{1} << 53) - 1)(rng);
            // 2j + 1 has 54 bits: one too many for a double, but exact in a long double's 64. The
            // neighbouring doubles are j * 2^-53 and (j + 1) * 2^-53.
            const long double midpoint = std::ldexp(static_cast<long double>(2 * j + 1), -54);
            // The product is below 1e19, which fits 64 unsigned bits but not a signed long long;
            // hence the rounding in long double before the cast. It is at least 5e18, so n has 19
            // digits.
            const auto n = static_cast<std::uint64_t>(std::nearbyintl(midpoint * 1e19L));
            const std::string text =
                c_locale::Format("0.%019llu", static_cast<unsigned long long>(n));
            // Long doubles in [0.5, 1) are 2^-64 apart, so a difference below half of that means
            // the decimal reads as exactly the midpoint in extended precision. Other candidates
            // are dropped, as they would not meet a tie in the second step.
            if (std::fabs(static_cast<long double>(n) / 1e19L - midpoint) >= 0x1p-65L)
                continue;
            texts.push_back(text);
            // Counts the texts where rounding twice shows: one just above a midpoint whose lower
            // neighbour is even goes down through the tie, but up when read straight to double.
            doubleRounded += Convert(text, '.').value != c_locale::StrToDouble(text);
        }
        QVERIFY2(doubleRounded > 0, "no text where the extended step shows");

        QList<QByteArray> atFull, at53;
        for (const std::string &text : texts)
            atFull << Printed(Convert(text, '.'));
        // The x87 control word belongs to the thread, so changing it in a new one leaves the
        // test's own thread alone. Results are only collected here, because QCOMPARE would return
        // from the lambda, not from the test; join makes at53 ready to read.
        std::thread([&] {
            const unsigned short double53 = 0x27F; // Windows' default control word
            // volatile keeps the instruction, which has no outputs and could otherwise be dropped
            // as having no effect.
            __asm__ volatile("fldcw %0" : : "m"(double53));
            for (const std::string &text : texts)
                at53 << Printed(Convert(text, '.'));
        }).join();
        QCOMPARE(at53, atFull);
#else
        QSKIP("no x87 unit");
#endif
    }

    // Generated valid texts against strtold on the whole text (rounded on to double): grammar,
    // separators, exponents near every range edge, and long mantissas cut near ties.
    void matchesLibrary() {
        // Fixed, so a failure repeats with the same standard library; the distributions may give
        // other numbers with a different one.
        const std::uint64_t seed = 20240611;
        std::mt19937_64 rng(seed);
        const auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        const auto randomDigits = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += static_cast<char>('0' + pick(0, 9));
            return s;
        };
        // The two arrays run in parallel: index s picks a separator and its UTF-8 bytes.
        const char32_t separators[] = {U'.', U',', U'\u066B'};
        const char *separatorsUtf8[] = {".", ",", "\xD9\xAB"};

        // text is what StrToFloat gets; cText is the same number in C's form, with a dot, no
        // spaces and no exponent letter lacking digits.
        struct Case {
            std::string text, cText;
            char32_t separator;
        };
        std::vector<Case> cases;

        for (int i = 0; i < 4000; ++i) {
            const int s = pick(0, 2);
            Case c{std::string(pick(0, 3) == 0 ? pick(1, 3) : 0, ' '), "", separators[s]};
            if (const int sign = pick(0, 2)) {
                c.text += sign == 1 ? '+' : '-';
                c.cText += c.text.back();
            }
            const bool longDigits = pick(0, 40) == 0;
            std::string whole = std::string(pick(0, 3) == 0 ? pick(1, 30) : 0, '0') +
                                randomDigits(longDigits ? pick(0, 15000) : pick(0, 20));
            std::string fraction = std::string(pick(0, 3) == 0 ? pick(1, 30) : 0, '0') +
                                   randomDigits(longDigits ? pick(0, 15000) : pick(0, 20));
            // With no whole digits the point is forced, so that there is always a mantissa.
            const bool point = pick(0, 3) != 0 || whole.empty();
            if (!point)
                fraction.clear();
            c.text += whole;
            // A lone separator is zero for StrToFloat but no number for the C library, so cText
            // gets a 0 in front: "," becomes "0.".
            c.cText += whole.empty() && fraction.empty() ? "0" : whole;
            if (point) {
                c.text += separatorsUtf8[s];
                c.text += fraction;
                c.cText += "." + fraction;
            }
            if (pick(0, 9) < 7) {
                c.text += pick(0, 1) ? 'E' : 'e';
                const int sign = pick(0, 2);
                if (sign)
                    c.text += sign == 1 ? '+' : '-';
                const int kind = pick(0, 9);
                // Kind 0 leaves the letter, and perhaps a sign, without digits. cText then gets no
                // exponent at all, which means the same: exponent 0.
                if (kind > 0) {
                    // Four kinds in ten give small exponents, four lie around the limits of double
                    // (308 and -324), and one spans the permitted range. None exceeds 4999,
                    // because the C library does not share that limit.
                    const int e = kind < 5   ? pick(0, 30)
                                  : kind < 9 ? pick(280, 340)
                                             : pick(0, 4999);
                    const std::string digits =
                        std::string(pick(0, 3) == 0 ? pick(1, 3) : 0, '0') + std::to_string(e);
                    c.text += digits;
                    c.cText += std::string("e") + (sign == 2 ? "-" : "+") + digits;
                }
            }
            c.text += std::string(pick(0, 3) == 0 ? pick(1, 3) : 0, ' ');
            cases.push_back(std::move(c));
        }

        // Ties between long doubles that lie on ties between doubles, exactly and with a
        // difference far past the digits kept.
        for (int i = 0; i < 200; ++i) {
            // Drawing the bit pattern instead of the value makes all magnitudes, subnormals
            // included, come up. The top pattern is left out so that the next double up is still
            // finite.
            const double d = std::bit_cast<double>(std::uniform_int_distribution<std::uint64_t>(
                1, std::bit_cast<std::uint64_t>(DBL_MAX) - 1)(rng));
            // The sum of two neighbouring doubles needs at most 54 bits, so x is their exact
            // midpoint in long double; half is then half the gap to the next long double.
            const long double x = (static_cast<long double>(d) + std::nextafter(d, INFINITY)) / 2;
            const long double half = (std::nextafterl(x, INFINITY) - x) / 2;
            // x + half, exactly: add the two exact fixed-point expansions.
            std::string sum = c_locale::Format("%.1200Lf", x);
            // 1200 places are enough for exact digits: with d at 2^-1074, half is 2^-1138, which
            // has 1138 decimal places.
            std::string addend = c_locale::Format("%.1200Lf", half);
            // Both texts have the same number of places after the point, so zeros in front line up
            // the points and the digits.
            addend.insert(0, sum.size() - addend.size(), '0');
            // Adds by columns from the right. The point is skipped with the carry kept, so a carry
            // passes from the fraction into the whole part; one left at the front becomes a new
            // leading 1.
            for (int k = static_cast<int>(sum.size()) - 1, carry = 0; k >= 0; --k) {
                if (sum[k] == '.')
                    continue;
                const int v = sum[k] - '0' + addend[k] - '0' + carry;
                sum[k] = static_cast<char>('0' + v % 10);
                carry = v / 10;
                if (k == 0 && carry)
                    sum.insert(sum.begin(), '1');
            }
            // Stops at the point at the latest, so zeros of the whole part are kept and a whole
            // number ends in ".".
            while (sum.back() == '0')
                sum.pop_back();
            // The exact tie, and the same tie raised by a 1 after 15000 zeros, which must round up
            // in the extended step.
            std::vector<std::string> texts{sum, sum + std::string(15000, '0') + "1"};
            if (sum.back() != '.') { // a fraction, whose last digit is 5
                texts.push_back(sum);
                // Lowering the last 5 to 4 and adding nines gives a value just below the tie. For
                // a whole number the last character is the point, so this variant is left out.
                texts.back().back() = '4';
                texts.back() += std::string(15000, '9');
            }
            for (const std::string &cText : texts) {
                std::string text = cText;
                text[text.find('.')] = ',';
                cases.push_back({text, cText, U','});
            }
        }

        int values = 0, invalid = 0, overflow = 0, directDiffers = 0;
        for (const Case &c : cases) {
            const Outcome expected = StrToFloatReference(c.cText);
            const Outcome actual = Convert(c.text, c.separator);
            // Printed first because a failed QCOMPARE leaves the test and shows only the two
            // results, not the text; long texts are cut to 200 characters.
            if (Printed(actual) != Printed(expected))
                qWarning("text %.200s%s", c.text.c_str(), c.text.size() > 200 ? "..." : "");
            QCOMPARE(Printed(actual), Printed(expected));
            values += expected.kind == Outcome::Value;
            invalid += expected.kind == Outcome::Invalid;
            overflow += expected.kind == Outcome::Overflow;
            // Counts where the reference differs from a direct read to double, that is, where the
            // extended step matters. The number is only reported, not checked.
            if (expected.kind == Outcome::Value && c_locale::StrToDouble(c.cText) != expected.value)
                ++directDiffers;
        }
        qInfo("seed %llu: %zu texts, %d values (%d of them differ from strtod), %d beyond "
              "extended, %d overflows",
              static_cast<unsigned long long>(seed), cases.size(), values, directDiffers, invalid,
              overflow);
    }
};

// Makes a main with a QCoreApplication and no GUI. The .moc include after it supplies the
// meta-object code through which Qt Test finds the private slots.
QTEST_GUILESS_MAIN(TestStrToFloat)
#include "tst_strtofloat.moc"
