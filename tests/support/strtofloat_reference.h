// SPDX-License-Identifier: MIT
#pragma once

// What StrToFloat must give for a text, as sysutils.h promises it: the C library's reading of
// the same text in the C locale, rounded to long double and then to double. The reference of
// the conversion's test and of its fuzz target.

#include "c_locale.h"

#include <cmath>
#include <string>

struct StrToFloatOutcome {
    enum Kind { Value, Invalid, Overflow } kind;
    double value = 0;
};

// `cText`: the text with '.' for the separator; past the long double range it is rejected,
// past the double range it overflows.
inline StrToFloatOutcome StrToFloatReference(const std::string &cText) {
    const long double x = c_locale::StrToLongDouble(cText);
    if (std::isinf(x))
        return {StrToFloatOutcome::Invalid};
    const double d = static_cast<double>(x);
    if (std::isinf(d))
        return {StrToFloatOutcome::Overflow};
    return {StrToFloatOutcome::Value, d};
}
