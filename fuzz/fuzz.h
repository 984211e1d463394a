// SPDX-License-Identifier: MIT
#pragma once

// What the fuzz targets share: the failure report, the input's layout, and the independent
// readings of the texts that the checks compare the conversions against.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace fuzz {

// A broken promise: says which, shows the start of the input, and aborts so that libFuzzer
// keeps the input as a crash and a replay fails.
[[noreturn]] inline void Fail(const char *what, std::string_view input,
                              std::string_view detail = {}) {
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what);
    if (!detail.empty())
        std::fprintf(stderr, "  %.*s\n",
                     static_cast<int>(std::min<std::size_t>(detail.size(), 400)), detail.data());
    std::fprintf(stderr, "  input (%zu bytes):", input.size());
    for (std::size_t i = 0; i < input.size() && i < 200; ++i)
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(input[i]));
    std::fprintf(stderr, "%s\n", input.size() > 200 ? " ..." : "");
    std::abort();
}

inline void Require(bool ok, const char *what, std::string_view input,
                    std::string_view detail = {}) {
    if (!ok)
        Fail(what, input, detail);
}

// UTF-8 of a code point, written out here rather than taken from the library under test. One
// without an encoding (a surrogate, past U+10FFFF) stands for U+FFFD, as sysutils.h says.
inline std::string Utf8(char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    const auto byte = [](std::uint32_t v) {
        return static_cast<char>(static_cast<unsigned char>(v));
    };
    if (c < 0x80)
        return {byte(c)};
    if (c < 0x800)
        return {byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F))};
    if (c < 0x10000)
        return {byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))};
    return {byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)),
            byte(0x80 | (c & 0x3F))};
}

// The decimal separator an input names on its first line, so that seeds stay readable:
// empty -> '.'; "U+<hex>" -> that value (surrogates and values past U+10FFFF included); one
// well-formed UTF-8 character -> it; anything else -> the first byte's value.
inline char32_t Separator(std::string_view line) {
    if (line.empty())
        return U'.';
    if (line.size() > 2 && line.size() <= 10 && line.starts_with("U+")) {
        std::uint32_t v = 0;
        bool hex = true;
        for (char ch : line.substr(2)) {
            const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                          : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                          : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                   : -1;
            hex = hex && d >= 0;
            v = v << 4 | static_cast<std::uint32_t>(d & 15);
        }
        if (hex)
            return v;
    }
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
    const std::size_t n = b(0) < 0x80                   ? 1
                          : b(0) >= 0xF0 && b(0) < 0xF5 ? 4
                          : b(0) >= 0xE0                ? 3
                          : b(0) >= 0xC2                ? 2
                                                        : 0;
    if (n != 0 && n == line.size()) {
        char32_t c = n == 1 ? b(0) : n == 2 ? b(0) & 0x1F : n == 3 ? b(0) & 0x0F : b(0) & 0x07;
        bool ok = true;
        for (std::size_t i = 1; i < n; ++i) {
            ok = ok && (b(i) & 0xC0) == 0x80;
            c = c << 6 | (b(i) & 0x3F);
        }
        const char32_t least = n == 1 ? 0 : n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
        if (ok && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
            return c;
    }
    return b(0);
}

// The input cut at each '\n'.
inline std::vector<std::string_view> Lines(std::string_view input) {
    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;) {
        const std::size_t nl = input.find('\n', from);
        lines.push_back(input.substr(from, nl == std::string_view::npos ? nl : nl - from));
        if (nl == std::string_view::npos)
            return lines;
        from = nl + 1;
    }
}

// What StrToFloat must make of a text, judged from the accepted shape alone: the text rewritten
// for the C library (sign, digits, '.', digits, 'e', exponent), or empty when the shape is not a
// number. Kept apart from StrToFloat's own scanner on purpose: it works on indices, in one pass.
inline std::string CText(std::string_view s, std::string_view separator) {
    const auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return {};
    std::string c;
    if (s[i] == '+' || s[i] == '-')
        c += s[i++];
    const std::size_t whole = i;
    while (digit(i))
        ++i;
    std::string_view wholeDigits = s.substr(whole, i - whole), fractionDigits;
    const bool point = s.substr(i).starts_with(separator);
    if (point) {
        i += separator.size();
        const std::size_t fraction = i;
        while (digit(i))
            ++i;
        fractionDigits = s.substr(fraction, i - fraction);
    }
    if (wholeDigits.empty() && !point)
        return {};
    c += wholeDigits.empty() ? "0" : std::string(wholeDigits);
    c += '.';
    c += fractionDigits;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        char sign = '+';
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            sign = s[i++];
        long e = 0;
        while (digit(i) && e < 500)
            e = e * 10 + (s[i++] - '0');
        c += 'e';
        c += sign;
        c += std::to_string(e);
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i == s.size() ? c : std::string();
}

} // namespace fuzz
