// SPDX-License-Identifier: MIT
// StrToFloat on any bytes with any separator. Input: optionally a first line naming the
// separator (see fuzz::Separator), then the text; without a '\n' the whole input is the text
// and the separator is '.'.
// Promise checked: a finite double equal to the C library's correct rounding of the same text
// (to long double, then to double, as sysutils.h says), or exactly the conversion error
// naming the text, or exactly "Floating point overflow"; never anything else.
#include "bits.h"
#include "fuzz.h"

#include "strtofloat_reference.h"
#include "sysutils.h"

#include <bit>
#include <cmath>

namespace {

using Expect = StrToFloatOutcome;

// A text with no C-locale form (fuzz::CText) is rejected.
Expect Reference(std::string_view text, std::string_view separator) {
    const std::string c = fuzz::CText(text, separator);
    return c.empty() ? Expect{Expect::Invalid} : StrToFloatReference(c);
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
    const Expect expected = Reference(text, fuzz::Utf8(separator));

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
