// SPDX-License-Identifier: MIT
#pragma once

// The intersection window for benchmarks: the application started as the program starts it,
// the window created and shown, on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "form1.h"
#include "window_test.h"

#include <QTest>

#include <memory>

// The application, or null when the window never appeared.
inline std::unique_ptr<TApplication> ShowIntersectionWindow() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = StartApplication("Sferon");
    Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return nullptr;
    return app;
}
