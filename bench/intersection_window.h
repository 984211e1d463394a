// SPDX-License-Identifier: MIT
#pragma once

// The intersection window for benchmarks: the application started as the program starts it,
// the window created and shown, on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "form1.h"
#include "window_test.h"

// Starts the program on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; `body`
// runs once the window is shown, and its result is main's.
template <class F> int WithIntersectionWindow(int argc, char **argv, F &&body) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::TProgram program(argc, argv, {"Sferon", "io.github.vector_geometry.sferon", "", ""});
    StartApplication("Sferon");
    if (!OpenMainWindow(Form1))
        return 1;
    return body();
}
