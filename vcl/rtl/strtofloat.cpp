// SPDX-License-Identifier: MIT
#include "sysutils.h"
#include "utf8.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

// The digits are checked here and their value is left to strtold, which rounds correctly. It is
// handed a bounded, normalised copy: an integer of significant digits and an exponent of modest
// size, so its work stays small whatever the length of the text.
//
// Where long double is only a double (MSVC, 32-bit ARM), strtold rounds once, straight to
// double, so the rare double roundings of the extended step disappear, and every magnitude past
// DBL_MAX comes back as infinity: 1e400 would be reported as beyond the extended range instead of
// as an overflow. There the two would have to be told apart from the decimal exponent (at most
// 4932 is in the extended range) before the call. A 128-bit long double keeps the extended range;
// only its roundings are finer.

namespace {

// Significant digits passed on. A midpoint between neighbouring long doubles (64- or 113-bit
// significand) has at most 11,564 significant digits, so cutting the digits after this many and
// standing in one '1' for a non-zero rest never moves the value across a midpoint: the rounding
// is that of the whole text.
constexpr std::size_t kMaxDigits = 12000;

// With the value in [10^(e-1), 10^e): above kMaxExp10 it is past the largest long double (about
// 1.19e4932); below kMinExp10 it is under 1e-401, far under half the smallest double, and ends as
// zero through any rounding. Deciding these here keeps huge exponents away from strtold.
constexpr std::int64_t kMaxExp10 = 4933;
constexpr std::int64_t kMinExp10 = -400;

// An exponent grows by a digit only while it is below this.
constexpr int kExponentLimit = 500;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

long double ReadNormalised(const char *s) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    // The copy holds only digits, 'e' and a sign, which every locale reads alike.
    return c ? strtold_l(s, nullptr, c) : std::strtold(s, nullptr);
}

} // namespace

double StrToFloat(std::string_view text, const TFormatSettings &settings) {
    const std::string separator = rtl::EncodeUtf8(settings.DecimalSeparator);
    const char *p = text.data();
    const char *const end = p + text.size();

    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';

    // The value is 0.<digits> * 10^exp10.
    std::string digits;
    bool sticky = false;
    std::int64_t exp10 = 0;
    bool mantissa = false;
    const auto take = [&](char d, bool fraction) {
        if (digits.empty() && d == '0') {
            if (fraction)
                --exp10;
            return;
        }
        if (!fraction)
            ++exp10;
        if (digits.size() < kMaxDigits)
            digits += d;
        else if (d != '0')
            sticky = true;
    };
    for (; p != end && IsDigit(*p); ++p) {
        take(*p, false);
        mantissa = true;
    }
    if (std::string_view(p, static_cast<std::size_t>(end - p)).starts_with(separator)) {
        p += separator.size();
        mantissa = true;
        for (; p != end && IsDigit(*p); ++p)
            take(*p, true);
    }
    if (!mantissa)
        throw EConvertError::InvalidFloat(text);

    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool expNegative = false;
        if (p != end && (*p == '+' || *p == '-'))
            expNegative = *p++ == '-';
        for (; p != end && IsDigit(*p) && exponent < kExponentLimit; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (expNegative)
            exponent = -exponent;
    }
    while (p != end && *p == ' ')
        ++p;
    if (p != end) // also a digit left over after the exponent limit
        throw EConvertError::InvalidFloat(text);

    const double zero = negative ? -0.0 : 0.0;
    if (digits.empty())
        return zero;
    exp10 += exponent;
    if (exp10 > kMaxExp10)
        throw EConvertError::InvalidFloat(text);
    if (exp10 < kMinExp10)
        return zero;

    if (sticky)
        digits += '1';
    const auto count = static_cast<std::int64_t>(digits.size());
    digits += 'e';
    digits += std::to_string(exp10 - count);
    const long double extended = ReadNormalised(digits.c_str());
    if (std::isinf(extended))
        throw EConvertError::InvalidFloat(text);
    // IEEE conversion rounds to nearest: from DBL_MAX plus half an ulp on it is infinity.
    const double stored = static_cast<double>(extended);
    if (std::isinf(stored))
        throw EOverflow();
    return negative ? -stored : stored;
}
