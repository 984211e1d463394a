// SPDX-License-Identifier: MIT
// The whole calculation of the intersection window without the window (calculation.h): the ten
// texts read in order, the solver and the report, as the window runs them. Input: line 1 names
// the separator (see fuzz::Separator), lines 2 to 11 are A.x A.y A.z, U.x U.y U.z, S.x S.y S.z,
// R; missing lines keep the window's defaults.
// Promise checked: the outcome is a report whose six coordinates each pass the report check
// against the solver's points, "Pruseciky nenalezeny" for a miss (the points untouched), or
// exactly one of the named errors: the error of the first text in reading order that StrToFloat
// alone rejects, or else an overflow, invalid operation or division by zero with its own
// message; nothing infinite or NaN in a report.
#include "fuzz.h"
#include "report_check.h"

#include "calculation.h"

#include <array>
#include <bit>
#include <cmath>
#include <typeinfo>

namespace {

constexpr TVector3 kUntouched{-7.5, 11.25, 1e99};

bool Untouched(TVector3 p) {
    return std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(kUntouched.x) &&
           std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(kUntouched.y) &&
           std::bit_cast<std::uint64_t>(p.z) == std::bit_cast<std::uint64_t>(kUntouched.z);
}

// The report split into its six coordinates; false if it does not have that frame.
bool Coordinates(std::string_view report, std::array<std::string_view, 6> &c) {
    constexpr std::string_view head = "Pruseciky [", middle = "]; [", tail = "]";
    if (!report.starts_with(head) || !report.ends_with(tail))
        return false;
    report = report.substr(head.size(), report.size() - head.size() - tail.size());
    const std::size_t mid = report.find(middle);
    if (mid == std::string_view::npos)
        return false;
    const std::string_view halves[2] = {report.substr(0, mid), report.substr(mid + middle.size())};
    for (int h = 0; h < 2; ++h) {
        std::string_view rest = halves[h];
        for (int k = 0; k < 3; ++k) {
            const std::size_t semi = rest.find(';');
            if ((k < 2) != (semi != std::string_view::npos))
                return false;
            c[static_cast<std::size_t>(3 * h + k)] = rest.substr(0, semi);
            rest = k < 2 ? rest.substr(semi + 1) : std::string_view{};
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string_view> lines = fuzz::Lines(input);
    TFormatSettings fs;
    fs.DecimalSeparator = fuzz::Separator(lines[0]);
    ProblemTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = i + 1 < lines.size() ? lines[i + 1] : kProblemInputs[i].defaultText;

    // The text whose conversion must end the reading, if any, and the message it gives.
    std::size_t firstBad = texts.size();
    std::string badMessage;
    for (std::size_t i = 0; i < texts.size() && firstBad == texts.size(); ++i) {
        try {
            StrToFloat(texts[i], fs);
        } catch (const Exception &e) {
            firstBad = i;
            badMessage = e.Message();
        }
    }

    TVector3 P1 = kUntouched, P2 = kUntouched;
    try {
        TLine line;
        TSphere sphere;
        ReadProblem(texts, fs, line, sphere);
        fuzz::Require(firstBad == texts.size(), "a bad text read without error", input);
        for (double x : {line.A.x, line.A.y, line.A.z, line.U.x, line.U.y, line.U.z, sphere.S.x,
                         sphere.S.y, sphere.S.z, sphere.R})
            fuzz::Require(std::isfinite(x), "StrToFloat returned a non-finite value", input);
        const std::string report = IntersectionReport(sphere, line);
        if (!IntersectLineSphere(sphere, line, P1, P2)) {
            fuzz::Require(Untouched(P1) && Untouched(P2), "a miss wrote the points", input);
            fuzz::Require(report == "Pruseciky nenalezeny", "a miss reported as", input, report);
            return 0;
        }
        std::array<std::string_view, 6> c;
        fuzz::Require(Coordinates(report, c), "report without its frame", input, report);
        const double p[6] = {P1.x, P1.y, P1.z, P2.x, P2.y, P2.z};
        for (std::size_t k = 0; k < 6; ++k) {
            fuzz::Require(std::isfinite(p[k]), "a result point that is not finite", input, report);
            const std::string error = fuzz::CoordinateError(p[k], c[k]);
            fuzz::Require(error.empty(), "a coordinate of the report", input,
                          error + ": " + report);
        }
    } catch (const EConvertError &e) {
        fuzz::Require(firstBad < texts.size() && e.Message() == badMessage,
                      "conversion error not naming the first bad text", input, e.Message());
    } catch (const EMathError &e) {
        const bool overflow = typeid(e) == typeid(EOverflow);
        const bool invalid = typeid(e) == typeid(EInvalidOp);
        const bool zeroDivide = typeid(e) == typeid(EZeroDivide);
        fuzz::Require(overflow || invalid || zeroDivide, "an unnamed arithmetic error", input);
        fuzz::Require(firstBad == texts.size() || e.Message() == badMessage,
                      "a fault other than the first bad text's", input, e.Message());
        const char *message = overflow  ? "Floating point overflow"
                              : invalid ? "Invalid floating point operation"
                                        : "Floating point division by zero";
        fuzz::Require(e.Message() == message, "wrong message for the fault", input, e.Message());
        fuzz::Require(Untouched(P1) && Untouched(P2), "a fault after the points were written",
                      input);
    } catch (const std::exception &e) {
        fuzz::Fail("an error the rules do not name", input, e.what());
    }
    return 0;
}
