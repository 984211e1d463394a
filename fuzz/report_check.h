// SPDX-License-Identifier: MIT
#pragma once

// The check of one coordinate of the report, FloatToFixed(v, 5, 3), against its contract, in
// exact decimal arithmetic on the digits that glibc's printf gives for a double (all of them).

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace fuzz {

// A non-negative decimal: the integer `d` (no leading zeros; empty for zero) times 10^e.
struct Decimal {
    std::string d;
    long e = 0;
};

inline Decimal Normal(std::string d, long e) {
    d.erase(0, d.find_first_not_of('0') == std::string::npos ? d.size() : d.find_first_not_of('0'));
    while (!d.empty() && d.back() == '0') {
        d.pop_back();
        ++e;
    }
    return d.empty() ? Decimal{} : Decimal{std::move(d), e};
}

// |v| exactly.
inline Decimal Exact(double v) {
    static char buf[1500]; // 309 digits before the point, 1100 after: every digit of a double
    std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(v));
    std::string s(buf);
    s.erase(s.find('.'), 1);
    return Normal(std::move(s), -1100);
}

// The place of the leading digit (0 for units); x not zero.
inline long Lead(const Decimal &x) { return static_cast<long>(x.d.size()) - 1 + x.e; }

inline std::string Incremented(std::string s) {
    std::size_t i = s.size();
    while (i > 0 && s[i - 1] == '9')
        s[--i] = '0';
    if (i == 0)
        s.insert(0, "1");
    else
        ++s[i - 1];
    return s;
}

// x rounded to a multiple of 10^place, to nearest; a tie to even, or away from zero.
inline Decimal RoundAt(const Decimal &x, long place, bool tiesToEven) {
    if (x.d.empty() || x.e >= place)
        return x;
    const auto drop = static_cast<std::size_t>(place - x.e);
    std::string kept, rest;
    if (drop >= x.d.size())
        rest = std::string(drop - x.d.size(), '0') + x.d;
    else {
        kept = x.d.substr(0, x.d.size() - drop);
        rest = x.d.substr(x.d.size() - drop);
    }
    const bool beyondFive = rest.find_first_not_of('0', 1) != std::string::npos;
    const bool odd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    const bool up = rest[0] > '5' || (rest[0] == '5' && (beyondFive || !tiesToEven || odd));
    return Normal(up ? Incremented(kept) : kept, place);
}

// x's digits as an integer in units of 10^unit (unit <= x.e).
inline std::string InUnits(const Decimal &x, long unit) {
    return x.d.empty() ? "0" : x.d + std::string(static_cast<std::size_t>(x.e - unit), '0');
}

inline int Compare(const std::string &a, const std::string &b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

// a - b for a >= b, digits without leading zeros.
inline std::string Minus(std::string a, const std::string &b) {
    int borrow = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const std::size_t i = a.size() - 1 - k;
        int v = a[i] - '0' - borrow - (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
        borrow = v < 0;
        a[i] = static_cast<char>('0' + (v + 10) % 10);
    }
    const std::size_t nz = a.find_first_not_of('0');
    return nz == std::string::npos ? "0" : a.substr(nz);
}

// Whether the written t is the expansion e rounded half away from zero to a multiple of
// 10^place: |t - e| below half that unit, or exactly half with t the larger.
inline bool RoundsTo(const Decimal &t, const Decimal &e, long place) {
    long unit = place - 1;
    if (!t.d.empty())
        unit = std::min(unit, t.e);
    if (!e.d.empty())
        unit = std::min(unit, e.e);
    const std::string a = InUnits(t, unit), b = InUnits(e, unit);
    const std::string half = "5" + std::string(static_cast<std::size_t>(place - 1 - unit), '0');
    const int order = Compare(a, b);
    const int distance = Compare(order >= 0 ? Minus(a, b) : Minus(b, a), half);
    return distance < 0 || (distance == 0 && order > 0);
}

inline bool Digit(char c) { return c >= '0' && c <= '9'; }

// What is wrong with `text` as the report's coordinate for v; empty when nothing is.
inline std::string CoordinateError(double v, std::string_view text) {
    if (std::isnan(v))
        return text == "  NAN" ? "" : "not NAN";
    if (std::isinf(v))
        return text == (v < 0 ? " -INF" : "  INF") ? "" : "not INF";
    const bool negative = std::signbit(v);
    const Decimal x = Exact(v);
    if (std::fabs(v) >= 0x1p120) {
        // [- ]d.dE+dddd
        if (text.size() != 10 || text[0] != (negative ? '-' : ' ') || text[1] < '1' ||
            text[1] > '9' || text[2] != '.' || !Digit(text[3]) || text[4] != 'E' ||
            text[5] != '+' || !Digit(text[6]) || !Digit(text[7]) || !Digit(text[8]) ||
            !Digit(text[9]))
            return "not the exponent form";
        const long exponent = std::stol(std::string(text.substr(6)));
        const Decimal expansion = RoundAt(x, Lead(x) - 17, true);
        const Decimal written = Normal({text[1], text[3]}, exponent - 1);
        return RoundsTo(written, expansion, exponent - 1) ? "" : "exponent form misrounded";
    }
    // -?(0|[1-9][0-9]*)\.[0-9]{3}
    std::size_t i = negative ? 1 : 0;
    if (negative && !text.starts_with('-'))
        return "no '-' for a negative sign";
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point == i || text.size() != point + 4)
        return "not the fixed form";
    if (text[i] == '0' && point != i + 1)
        return "leading zero";
    std::string digits;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (k == point)
            continue;
        if (!Digit(text[k]))
            return "not the fixed form";
        digits += text[k];
    }
    const Decimal expansion =
        std::fabs(v) < 10 ? RoundAt(x, -17, true) : RoundAt(x, Lead(x) - 17, true);
    return RoundsTo(Normal(digits, -3), expansion, -3) ? "" : "not within half a thousandth";
}

} // namespace fuzz
