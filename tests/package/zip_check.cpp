// SPDX-License-Identifier: MIT
// A Qt plugin that checks a program of the unpacked Windows zip from inside it: loaded through
// QT_QPA_GENERIC_PLUGINS=zip_check (from QT_PLUGIN_PATH, outside the zip), it waits for the
// main window, presses its "Výpočet" button (Button1) and writes to the file ZIP_CHECK_OUT what
// the window then shows: Sferon's result line (StaticText5), Vektum's w row (StringGrid_W), and
// one of Qt's own texts as the program has it (its edit boxes' "Undo").
// With ZIP_CHECK_FACES set it adds the faces the texts are drawn in: "texts:" the families
// Qt found for the window's controls, "menus:" those of the context menus of the first edit box
// and the result line (Vektum has neither: "nothing"), each family followed by "(no glyph for
// ...)" where it lacks a character the texts show; and "face file:" whether the window's face
// is the one in the program's fonts/ folder (the same "head" table, which carries the file's
// checksum and dates), "other" where it is not, "none" where it has no file; and whether the
// program's folder survives the ANSI code page (local 8-bit).
// Then it closes the window, which ends the program; with ZIP_CHECK_STAY set it leaves it open
// and adds the window's frame on the screen (x y width height) for a screenshot.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRawFont>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <map>
#include <set>

namespace {

QWidget *MainWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QAbstractButton *>(QStringLiteral("Button1")))
            return w;
    return nullptr;
}

QString TextOf(const QWidget *w) {
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text().remove(QLatin1Char('&'));
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (const auto *menu = qobject_cast<const QMenu *>(w)) {
        QString text;
        for (const QAction *action : menu->actions())
            text += action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        return text;
    }
    if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
        QString text;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            for (int c = 0; c < view->model()->columnCount(); ++c)
                text += view->model()->index(r, c).data().toString();
        return text;
    }
    return {};
}

// The faces texts are drawn in, each with the characters it lacks.
using Faces = std::map<QString, std::set<char32_t>>;

void AddFaces(Faces &faces, const QWidget *w) {
    const QString text = TextOf(w);
    if (text.trimmed().isEmpty())
        return;
    // A family found for another asked for says so: what Windows would answer may differ.
    QString face = QFontInfo(w->font()).family();
    if (face.isEmpty())
        face = QStringLiteral("no face");
    if (face != w->font().family())
        face += QStringLiteral(" (asked for %1)").arg(w->font().family());
    auto &missing = faces[face];
    const QFontMetrics metrics(w->font());
    for (const char32_t c : text.toUcs4())
        if (!QChar::isSpace(c) && !metrics.inFontUcs4(c))
            missing.insert(c);
}

QString Describe(const Faces &faces) {
    if (faces.empty())
        return QStringLiteral("nothing");
    QStringList out;
    for (const auto &[family, missing] : faces) {
        QString face = family;
        if (!missing.empty()) {
            QString chars;
            for (const char32_t c : missing)
                chars += QString::fromUcs4(&c, 1);
            face += QStringLiteral(" (no glyph for %1)").arg(chars);
        }
        out << face;
    }
    return out.join(QStringLiteral(", "));
}

// The faces of the menu the widget opens on a right click, as Qt shows it; closed again.
void AddMenuFaces(Faces &faces, QWidget *w) {
    if (!w)
        return;
    const QPoint at = w->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &event);
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        AddFaces(faces, menu);
        menu->close();
    }
}

// Whether the window's face is the file in the program's fonts/ folder.
QString FaceFile(const QFont &font) {
    QFile file(QCoreApplication::applicationDirPath() +
               QStringLiteral("/fonts/LiberationSans-Regular.ttf"));
    const QByteArray drawn = QRawFont::fromFont(font).fontTable("head");
    if (drawn.isEmpty())
        return QStringLiteral("none");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("other");
    const QRawFont shipped(file.readAll(), font.pixelSize() > 0 ? font.pixelSize() : 12);
    return shipped.fontTable("head") == drawn ? QStringLiteral("fonts/LiberationSans-Regular.ttf")
                                              : QStringLiteral("other");
}

QStringList FacesShown(QWidget *window) {
    const QString dir = QCoreApplication::applicationDirPath();
    Faces texts, menus;
    for (const QWidget *w : window->findChildren<QWidget *>())
        if (w->isVisible())
            AddFaces(texts, w);
    QWidget *edit = window->findChild<QLineEdit *>();
    AddMenuFaces(menus, edit);
    AddMenuFaces(menus, window->findChild<QLabel *>(QStringLiteral("StaticText5")));
    return {QStringLiteral("texts: ") + Describe(texts),
            QStringLiteral("menus: ") + Describe(menus),
            QStringLiteral("face file: ") + FaceFile(window->font()),
            // Whether the folder is one the ANSI code page spells, in which Qt gives FreeType
            // a file's name.
            QStringLiteral("ANSI code page spells the folder: ") +
                (QString::fromLocal8Bit(dir.toLocal8Bit()) == dir ? QStringLiteral("yes")
                                                                  : QStringLiteral("no"))};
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
    if (qEnvironmentVariableIsSet("ZIP_CHECK_FACES"))
        shown << FacesShown(window);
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
