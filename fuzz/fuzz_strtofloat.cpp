// SPDX-License-Identifier: MIT
// StrToFloat on any bytes with any separator. Input: optionally a first line naming the
// separator (see fuzz::Separator), then the text; without a '\n' the whole input is the text
// and the separator is '.'.
// Promise checked: a finite double equal to the C library's correct rounding of the same text
// (to long double, then to double, as sysutils.h says), or exactly the conversion error
// naming the text, or exactly "Floating point overflow"; never anything else.
#include "bits.h"
#include "fuzz.h"

#include "sysutils.h"

#include <bit>
#include <cmath>
#include <locale.h>

namespace {

enum class Expect { Value, Invalid, Overflow };

struct Expected {
    Expect kind;
    double value = 0;
};

Expected Reference(std::string_view text, std::string_view separator) {
    const std::string c = fuzz::CText(text, separator);
    if (c.empty())
        return {Expect::Invalid};
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const long double x = strtold_l(c.c_str(), nullptr, cLocale);
    if (std::isinf(x))
        return {Expect::Invalid};
    const double d = static_cast<double>(x);
    if (std::isinf(d))
        return {Expect::Overflow};
    return {Expect::Value, d};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::string_view text = input;
    char32_t separator = U'.';
    if (const std::size_t nl = input.find('\n'); nl != std::string_view::npos) {
        separator = fuzz::Separator(input.substr(0, nl));
        text = input.substr(nl + 1);
    }
    TFormatSettings settings;
    settings.DecimalSeparator = separator;
    const Expected expected = Reference(text, fuzz::Utf8(separator));

    try {
        const double v = StrToFloat(text, settings);
        fuzz::Require(std::isfinite(v), "a value that is not finite", input);
        fuzz::Require(expected.kind == Expect::Value, "accepted a text it must not", input,
                      expected.kind == Expect::Invalid ? "expected the conversion error"
                                                       : "expected overflow");
        fuzz::Require(std::bit_cast<std::uint64_t>(v) ==
                          std::bit_cast<std::uint64_t>(expected.value),
                      "value differs from the C library", input,
                      Show(v) + " instead of " + Show(expected.value));
    } catch (const EConvertError &e) {
        fuzz::Require(expected.kind == Expect::Invalid, "rejected a text it must not", input,
                      expected.kind == Expect::Value ? Show(expected.value) : "expected overflow");
        const std::string message =
            "'" + std::string(text) + "' is not a valid floating point value";
        fuzz::Require(e.Message() == message, "wrong conversion error message", input, e.Message());
    } catch (const EOverflow &e) {
        fuzz::Require(expected.kind == Expect::Overflow, "overflow where none is due", input);
        fuzz::Require(e.Message() == "Floating point overflow", "wrong overflow message", input);
    } catch (const std::exception &e) {
        fuzz::Fail("an error sysutils.h does not name", input, e.what());
    }
    return 0;
}
