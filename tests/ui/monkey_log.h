// SPDX-License-Identifier: MIT
#pragma once

// Qt's log, less what the offscreen platform says of every box and menu a monkey shows:
// thousands of lines that hide the run's own.

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QtGlobal>

inline void QuietenOffscreenLog() {
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            static const QStringList noise = {"propagateSizeHints", "grabbing the keyboard",
                                              "grabbing the mouse", "support raise()"};
            for (const QString &n : noise)
                if (message.startsWith(QLatin1String("This plugin does not support")) &&
                    message.contains(n))
                    return;
            previous(type, context, message);
        });
}
