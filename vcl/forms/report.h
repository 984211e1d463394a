// SPDX-License-Identifier: MIT
#pragma once

// What an error becomes in the standard error report, whatever raised it.

#include "sysutils.h"

#include <QtGlobal>

#include <exception>
#include <new>

// The message of an allocation that failed, as the report shows it.
inline constexpr char kOutOfMemory[] = "Out of memory";

namespace vcl {
// Calls `report` with what the exception being handled becomes in the error report: an
// allocation that failed is "Out of memory", an error of this library (Exception) is itself,
// another standard exception its what(), anything else "Unknown error". Only inside a catch
// block. What `report` throws in turn is dropped: there is nowhere left to report it.
template <class Report> void ReportCurrentException(Report &&report) noexcept {
    try {
        try {
            throw;
        } catch (const std::bad_alloc &) {
            report(Exception(kOutOfMemory));
        } catch (const Exception &e) {
            report(e);
        } catch (const std::exception &e) {
            report(Exception(e.what()));
        } catch (...) {
            report(Exception("Unknown error"));
        }
    } catch (...) {
    }
}

// Throws std::bad_alloc, as the allocation itself would, where there is no room for Qt to lay
// out a text of `characters`: asked for and given back at once. Qt's text layout does not check
// its own allocations (it writes through the null pointer of one that failed), so a long text
// is handed to a widget only after this. In a file of its own, so that a test can link its own.
void CheckRoomToLayOut(qsizetype characters);
} // namespace vcl
