// SPDX-License-Identifier: MIT
#pragma once

// The report's number format, FloatToFixed(v, width, decimals), rule by rule on the exact
// decimal digits of a double (glibc's printf prints all of them): the one reference that the
// format's tests and its fuzz target compare with. No Qt.

#include "c_locale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace report_reference {

// Decimal digits with the point after `point` of them; other places are zeros.
struct Digits {
    std::string d;
    long point;

    char At(long place) const {
        const long i = point - 1 - place;
        return i >= 0 && i < static_cast<long>(d.size()) ? d[static_cast<std::size_t>(i)] : '0';
    }
    // Keeps the places down to 10^last. Rounds to nearest; a tie goes to even when `evenTies`,
    // otherwise up.
    Digits Rounded(long last, bool evenTies) const {
        Digits r{"", point + 1}; // room for a carry
        for (long place = point; place >= last; --place)
            r.d += At(place);
        bool up = false;
        const char next = At(last - 1);
        if (next > '5')
            up = true;
        else if (next == '5') {
            bool rest = false;
            for (long place = last - 2; place >= point - static_cast<long>(d.size()); --place)
                rest = rest || At(place) != '0';
            up = rest || !evenTies || (r.d.back() - '0') % 2 == 1;
        }
        if (up) {
            std::size_t i = r.d.size();
            while (r.d[i - 1] == '9')
                r.d[--i] = '0';
            ++r.d[i - 1];
        }
        return r;
    }
    long Leading() const { // place of the first non-zero digit
        for (std::size_t i = 0; i < d.size(); ++i)
            if (d[i] != '0')
                return point - 1 - static_cast<long>(i);
        return 0;
    }
};

// The exact value of |v| by printf (glibc's, or MinGW-w64's own), which prints every digit of
// a double.
inline Digits Exact(double v) {
    const std::string s = c_locale::Format("%.1100f", std::fabs(v));
    const std::size_t dot = s.find('.');
    return {s.substr(0, dot) + s.substr(dot + 1), static_cast<long>(dot)};
}

// The report format, rule by rule, on the exact digits.
// Without the field width: the text before any padding to it.
inline std::string ReferenceFixed(double v, int decimals) {
    const Digits exact = Exact(v);
    const bool big = std::fabs(v) >= 0x1p120;
    const Digits expansion =
        std::fabs(v) < 10 ? exact.Rounded(-17, true) : exact.Rounded(exact.Leading() - 17, true);
    std::string out = std::signbit(v) ? "-" : big ? " " : "";
    if (big) {
        const long lead = expansion.Leading();
        const Digits two = expansion.Rounded(lead - 1, false);
        const long top = two.Leading();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%c.%cE+%04ld", two.At(top), two.At(top - 1), top);
        return out + buf;
    }
    const Digits r = expansion.Rounded(-decimals, false);
    long place = std::max(r.Leading(), 0L);
    for (; place >= 0; --place)
        out += r.At(place);
    if (decimals > 0)
        out += '.';
    for (long k = -1; k >= -decimals; --k)
        out += r.At(k);
    return out;
}

} // namespace report_reference
