// SPDX-License-Identifier: MIT
// The reference for Sferon's start-up: the plain-Qt window of bare_sferon.h.
#include "bare_sferon.h"
#include "first_frame.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget form;
    bare::BuildSferon(form);
    FirstFrameProbe probe(&form);
    form.show();
    return QApplication::exec();
}
