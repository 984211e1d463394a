// SPDX-License-Identifier: MIT
#pragma once

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

// The C library's conversions as in the C locale, whatever the process's locale is (Qt adopts
// the environment's): the references of the tests. Texts are handed over with the locale's own
// decimal point in place of '.', and read back the same way, which works wherever the C
// library does; glibc's newlocale/strtod_l have no counterpart on Windows.
namespace c_locale {

inline std::string LocalePoint() {
    const char *point = std::localeconv()->decimal_point;
    return point && *point ? point : ".";
}

inline std::string ToLocale(std::string text) {
    const std::string point = LocalePoint();
    if (point != ".")
        if (const std::size_t at = text.find('.'); at != std::string::npos)
            text.replace(at, 1, point);
    return text;
}

// strtold/strtod on a C-locale text; *used, where given, is how much of it was read.
inline long double StrToLongDouble(const std::string &text) {
    return std::strtold(ToLocale(text).c_str(), nullptr);
}
inline double StrToDouble(const std::string &text, std::size_t *used = nullptr) {
    const std::string local = ToLocale(text);
    char *end = nullptr;
    const double value = std::strtod(local.c_str(), &end);
    if (used) {
        std::size_t n = static_cast<std::size_t>(end - local.c_str());
        if (local.size() != text.size() && n > text.find('.'))
            n -= local.size() - text.size();
        *used = n;
    }
    return value;
}

// snprintf with a point for the decimal point. MinGW-w64's C++ takes its own printf, which
// prints every digit as glibc's does.
#if defined(__MINGW32__)
[[gnu::format(gnu_printf, 1, 2)]]
#else
[[gnu::format(printf, 1, 2)]]
#endif
inline std::string
Format(const char *format, ...) {
    std::va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    out.resize(out.size() - 1);
    const std::string point = LocalePoint();
    if (point == ".")
        return out;
    // Put together anew: GCC 12 warns falsely of overlap (-Wrestrict) on replace() in place.
    std::string plain;
    for (std::size_t from = 0;;) {
        const std::size_t at = out.find(point, from);
        plain.append(out, from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos)
            return plain;
        plain += '.';
        from = at + point.size();
    }
}

} // namespace c_locale
