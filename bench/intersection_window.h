// SPDX-License-Identifier: MIT
#pragma once

// The intersection window for benchmarks: the application started as the program starts it,
// the window created and shown, on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "form1.h"

#include <QTest>

#include <memory>

// The application, or null when the window never appeared.
inline std::unique_ptr<TApplication> ShowIntersectionWindow() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static char arg0[] = "Sferon";
    static int argc = 1;
    static char *argv[] = {arg0, nullptr};
    auto app = std::make_unique<TApplication>(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return nullptr;
    return app;
}
