// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Texts are UTF-8 throughout.
using String = std::string;

// Base of every error this system raises: an object that carries a message.
class Exception : public std::exception {
public:
    explicit Exception(String message) : message_(std::move(message)) {}
    const String &Message() const noexcept { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }

private:
    String message_;
};

// A text that is not a number: "'<text>' is not a valid floating point value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError InvalidFloat(std::string_view text);
};

// Floating-point faults.
class EMathError : public Exception {
public:
    using Exception::Exception;
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// Regional settings the conversions follow; passed explicitly, never global.
struct TFormatSettings {
    char32_t DecimalSeparator = U'.';
};

// StrToFloat: text to double.
// Accepts exactly: spaces (U+0020 only); an optional '+' or '-'; decimal digits (ASCII) with at
// most one decimal separator (settings.DecimalSeparator, matched as its UTF-8 encoding), at least
// one digit or the separator (so a lone separator reads 0, ".5" and "5." are numbers); optionally
// 'E'/'e', an optional sign and exponent digits, possibly none ("2E" reads 2), a digit being read
// only while the exponent read so far is below 500 (a leftover digit rejects the text: "1E0500"
// is read, "1E5000" is not); then spaces to the end. The separator is looked for only where a
// digit cannot continue, so one that is a digit never matches; a code point that has no UTF-8
// encoding (a surrogate, past U+10FFFF) stands for U+FFFD, here and in FloatToStr.
// The value is rounded correctly to extended precision (x87 long double) and then to double, as
// a value computed in extended and stored would be (so a rare text lands one ulp away from a
// direct rounding to double).
// Returns a finite double, negative zero for a negative text of value zero; a magnitude below
// the double range gives zero of the text's sign.
// Throws EConvertError::InvalidFloat(text), with the text as given, for any other shape or a
// magnitude beyond the extended range (about 1.19e4932); EOverflow when the value fits extended
// but not double (from DBL_MAX plus half an ulp on). Does not depend on the global locale.
// Work is linear in the text's length and independent of its exponent.
double StrToFloat(std::string_view text, const TFormatSettings &settings);

// FloatToStr: the general format with 15 significant digits, shortest form (trailing zeros
// dropped). With e the decimal exponent of the value rounded to 15 digits: fixed notation for
// -5 < e < 15, so a whole number of up to 15 digits has neither point nor exponent (0, 3, 10);
// otherwise scientific, d[.ddd]E<e> with the exponent's sign only when negative ("1E15",
// "1.5E-5"). The separator from settings, UTF-8 encoded; '-' for negative values, zero of either
// sign is "0". Rounding to 15 digits is to nearest on the exact binary value. Non-finite values,
// which callers exclude, give "NAN", "INF", "-INF". Raises nothing.
String FloatToStr(double value, const TFormatSettings &settings);

// FloatToFixed: fixed point with `decimals` digits after '.' (negative counts as 0), at least
// `width` characters, padded on the left with spaces. '.' always, no thousands separator, no '+',
// '-' whenever the sign bit is set (so -0.0 and -0.0004 give "-0.000").
// Rounding: the magnitude's decimal expansion is first rounded to nearest (ties to even) at 17
// decimal places when it is below 10, at 18 significant digits from 10 on; places past that
// expansion, before or after the point, are 0. The last written place is then raised when the
// next digit of the expansion is 5 or more, carrying as needed (half away from zero: 0.0625 ->
// "0.063", 0.0155 -> "0.016", 9.9996 -> "10.000", 2^60 -> "1152921504606846980.000").
// From a magnitude of 2^120 on, the exponent form instead, whatever `decimals`: '-' or ' ', two
// significant digits of the 18-digit expansion as d.d (half away from zero), 'E', the exponent's
// sign and four digits (" 1.3E+0036", " 1.0E+0040"). Below 2^120 the fixed form is used however
// long (1e36 has 37 digits before the point).
// Non-finite values, which callers exclude, give "NAN", "INF", "-INF". Raises nothing.
String FloatToFixed(double value, int width, int decimals);
