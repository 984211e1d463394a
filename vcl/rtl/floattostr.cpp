// SPDX-License-Identifier: MIT
#include "sysutils.h"
#include "utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

// Digits come from std::to_chars, which rounds the exact binary value correctly (ties to even);
// the roundings that the formats add on top, half away from zero, are done here on those digits.

namespace {

// A decimal expansion of a magnitude: its digits, with the decimal point after `point` of them.
// Places outside the digits are zeros.
struct Expansion {
    std::string digits;
    int point = 0;

    // The digit for 10^place.
    char At(std::int64_t place) const {
        const std::int64_t i = point - 1 - place;
        return i >= 0 && i < static_cast<std::int64_t>(digits.size())
                   ? digits[static_cast<std::size_t>(i)]
                   : '0';
    }
};

// m > 0 rounded to `significant` digits.
Expansion Significant(double m, int significant) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, significant - 1);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf)); // d.ddde+x
    const std::size_t e = s.find('e');
    Expansion x;
    x.digits += s[0];
    if (e > 2)
        x.digits.append(s.substr(2, e - 2));
    const char *q = buf + e + 1;
    if (*q == '+')
        ++q;
    int exponent = 0;
    std::from_chars(q, r.ptr, exponent);
    x.point = exponent + 1;
    return x;
}

// m >= 0 rounded to `decimals` places after the point.
Expansion Decimals(double m, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::fixed, decimals);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf)); // ddd.ddd
    const std::size_t dot = s.find('.');
    Expansion x;
    x.digits.append(s.substr(0, dot));
    x.point = static_cast<int>(dot);
    if (dot != std::string_view::npos)
        x.digits.append(s.substr(dot + 1));
    return x;
}

// The report's expansion: the value as the formatter sees it before its own rounding.
Expansion ReportExpansion(double m) { return m < 10 ? Decimals(m, 17) : Significant(m, 18); }

// Increments a string of decimal digits by one in its last place.
void Increment(String &digits) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
}

String Fixed(const Expansion &x, int decimals) {
    String out;
    for (std::int64_t place = std::max(x.point, 1) - 1; place >= -decimals; --place)
        out += x.At(place);
    if (x.At(-static_cast<std::int64_t>(decimals) - 1) >= '5')
        Increment(out);
    if (decimals > 0)
        out.insert(out.end() - decimals, '.');
    return out;
}

// d.dE+xxxx from the first two digits, the second rounded half away from zero.
String Exponent(const Expansion &x) {
    String two = x.digits.substr(0, 2);
    int exponent = x.point - 1;
    if (x.At(exponent - 2) >= '5') {
        Increment(two);
        if (two.size() > 2) {
            two.pop_back();
            ++exponent;
        }
    }
    String out{two[0], '.', two[1], 'E', exponent < 0 ? '-' : '+'};
    const String e = std::to_string(std::abs(exponent));
    out.append(4 - std::min<std::size_t>(e.size(), 4), '0');
    out += e;
    return out;
}

String PadLeft(String s, int width) {
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

String NonFinite(double value) { return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF"; }

} // namespace

String FloatToFixed(double value, int width, int decimals) {
    if (!std::isfinite(value))
        return PadLeft(NonFinite(value), width);
    const double m = std::fabs(value);
    const bool negative = std::signbit(value);
    String out;
    if (m >= 0x1p120) {
        out += negative ? '-' : ' ';
        out += Exponent(Significant(m, 18));
    } else {
        if (negative)
            out += '-';
        out += Fixed(ReportExpansion(m), std::max(decimals, 0));
    }
    return PadLeft(std::move(out), width);
}

String FloatToStr(double value, const TFormatSettings &settings) {
    if (!std::isfinite(value))
        return NonFinite(value);
    if (value == 0)
        return "0";
    Expansion x = Significant(std::fabs(value), 15);
    while (x.digits.size() > 1 && x.digits.back() == '0')
        x.digits.pop_back();
    const std::string separator = rtl::EncodeUtf8(settings.DecimalSeparator);
    const int exponent = x.point - 1;
    const std::size_t n = x.digits.size();
    String out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += x.digits[0];
        if (n > 1) {
            out += separator;
            out.append(x.digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent < 0) {
        out += '0';
        out += separator;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += x.digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent + 1);
        out.append(x.digits, 0, std::min(n, whole));
        if (n < whole)
            out.append(whole - n, '0');
        else if (n > whole) {
            out += separator;
            out.append(x.digits, whole);
        }
    }
    return out;
}
