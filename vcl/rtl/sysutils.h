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
// Accepts exactly: spaces (U+0020 only); an optional '+' or '-'; decimal digits with at most one
// decimal separator (settings.DecimalSeparator, matched as its UTF-8 encoding), at least one
// digit or the separator (so a lone separator reads 0); optionally 'E'/'e', an optional sign and
// exponent digits, possibly none ("2E" reads 2), a digit being read only while the exponent read
// so far is below 500 (a leftover digit rejects the text: "1E0500" reads, "1E5000" does not);
// then spaces to the end.
// The value is rounded correctly to extended precision (x87 long double) and then to double.
// Returns a finite double; a magnitude below the double range gives (signed) zero.
// Throws EConvertError::InvalidFloat(text) for any other shape or a magnitude beyond the extended
// range, EOverflow when the value fits extended but not double.
// Work is linear in the text's length.
double StrToFloat(std::string_view text, const TFormatSettings &settings);

// FloatToStr: the general format with 15 significant digits, shortest form: fixed notation
// unless the decimal exponent is above 15 or below -4 (then "1.5E20", "1E-5"); whole numbers of
// up to 15 digits print with neither point nor exponent; the separator from settings.
String FloatToStr(double value, const TFormatSettings &settings);

// FloatToFixed: fixed point with `decimals` digits after '.', at least `width` characters
// (padded on the left with spaces). '.' always, no thousands separator, '-' whenever the sign bit
// is set. Rounds half away from zero, judged on the magnitude's decimal expansion first rounded
// to 17 decimal places (magnitude below 10) or 18 significant digits (10 and above); places past
// that expansion are written as 0. From 2^120 on the exponent form instead: '-' or ' ', d.dE,
// the exponent's sign and four digits (" 1.3E+0036").
String FloatToFixed(double value, int width, int decimals);
