// SPDX-License-Identifier: MIT
// A Qt plugin that checks a program of the unpacked Windows zip from inside it: loaded through
// QT_QPA_GENERIC_PLUGINS=zip_check (from QT_PLUGIN_PATH, outside the zip), it waits for the
// main window, presses its "Výpočet" button (Button1) and writes to the file ZIP_CHECK_OUT what
// the window then shows: Sferon's result line (StaticText5), Vektum's w row (StringGrid_W), and
// one of Qt's own texts as the program has it (its edit boxes' "Undo").
// Then it closes the window, which ends the program; with ZIP_CHECK_STAY set it leaves it open
// and adds the window's frame on the screen (x y width height) for a screenshot.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace {

QWidget *MainWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QAbstractButton *>(QStringLiteral("Button1")))
            return w;
    return nullptr;
}

void Report(QWidget *window) {
    window->findChild<QAbstractButton *>(QStringLiteral("Button1"))->click();
    QStringList shown;
    if (const auto *line = window->findChild<QLabel *>(QStringLiteral("StaticText5")))
        shown << line->text();
    if (const auto *grid = window->findChild<QAbstractItemView *>(QStringLiteral("StringGrid_W"))) {
        QStringList row;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            row << grid->model()->index(0, c).data().toString();
        shown << row.join(QLatin1Char(' '));
    }
    shown << QStringLiteral("Qt: ") + QCoreApplication::translate("QLineEdit", "&Undo");
    const bool stay = qEnvironmentVariableIsSet("ZIP_CHECK_STAY");
    if (stay) {
        const QRect frame = window->frameGeometry();
        shown << QStringLiteral("%1 %2 %3 %4")
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height());
    }
    QFile out(qEnvironmentVariable("ZIP_CHECK_OUT"));
    if (out.open(QIODevice::WriteOnly | QIODevice::Text))
        out.write((window->windowTitle() + QLatin1Char('\n') + shown.join(QLatin1Char('\n')) +
                   QLatin1Char('\n'))
                      .toUtf8());
    out.close();
    if (!stay)
        window->close();
}

} // namespace

class ZipCheck : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "zip_check.json")
public:
    QObject *create(const QString &, const QString &) override {
        auto *timer = new QTimer; // Qt deletes what a generic plugin creates
        connect(timer, &QTimer::timeout, timer, [timer] {
            if (QWidget *window = MainWindow()) {
                timer->stop();
                Report(window);
            }
        });
        timer->start(100);
        return timer;
    }
};

#include "zip_check.moc"
