// SPDX-License-Identifier: MIT
// The report's coordinate format, FloatToFixed(v, 5, 3), on any double. Input: a number in C
// syntax (decimal, hexadecimal, inf, nan), so that seeds read as the values they hold and
// mutations stay near them; anything else is the bit pattern of its first eight bytes (little
// endian, zeros after a short input).
// Promise checked (see report_check.h): the fixed form -?d+.ddd within half a thousandth of the
// value's 17-decimal / 18-digit expansion, a tie away from zero; from 2^120 on the ten-character
// exponent form within half a unit of its second digit; the '-' exactly when the sign is.
#include "bits.h"
#include "fuzz.h"
#include "report_check.h"

#include "sysutils.h"

#include <cstring>
#include <locale.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    double v = 0;
    const std::string text(input);
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    char *end = nullptr;
    const double parsed = strtod_l(text.c_str(), &end, cLocale);
    if (!text.empty() && end == text.c_str() + text.size()) {
        v = parsed;
    } else {
        unsigned char bits[8] = {};
        std::memcpy(bits, data, std::min<std::size_t>(size, 8));
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i)
            u = u << 8 | bits[i];
        std::memcpy(&v, &u, sizeof v);
    }
    const std::string out = FloatToFixed(v, 5, 3);
    const std::string error = fuzz::CoordinateError(v, out);
    if (!error.empty()) {
        fuzz::Fail(error.c_str(), input, Show(v) + " written as \"" + out + "\"");
    }
    return 0;
}
