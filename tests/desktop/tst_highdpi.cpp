// SPDX-License-Identifier: MIT
// One window at the device pixel ratio this process was started with (QT_SCALE_FACTOR), built
// once for each program: every control keeps the logical geometry of the window definition,
// the window is drawn at device resolution, the line texts' gaps still fall under the controls
// stacked on them, and the window icon has a sharp picture for each size.

#include "form1.h"
#include "text_gaps.h"
#include "window_test.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

struct Defined {
    QString name;
    QString kind;
    QRect rect;  // for the form: the client area's size
    QRect outer; // for the form: its place on the screen and outer size
};

// The geometry of every widget in a Designer window definition.
QList<Defined> ReadDefinition(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Defined> widgets;
    QXmlStreamReader xml(&file);
    QString property;
    int left = 0, top = 0, width = 0, height = 0;
    QList<int> rect;
    // A widget's properties come before the widgets inside it, so a geometry belongs to the
    // widget opened last.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("widget")) {
            widgets.append({xml.attributes().value("name").toString(),
                            xml.attributes().value("class").toString(),
                            {},
                            {}});
        } else if (xml.name() == QLatin1String("property")) {
            property = xml.attributes().value("name").toString();
        } else if (xml.name() == QLatin1String("number") && widgets.size() == 1) {
            const int n = xml.readElementText().toInt();
            if (property == QLatin1String("Left"))
                left = n;
            else if (property == QLatin1String("Top"))
                top = n;
            else if (property == QLatin1String("Width"))
                width = n;
            else if (property == QLatin1String("Height"))
                height = n;
        } else if (property == QLatin1String("geometry") &&
                   QStringList{"x", "y", "width", "height"}.contains(xml.name().toString())) {
            rect << xml.readElementText().toInt();
            if (rect.size() == 4) {
                widgets.last().rect = QRect(rect[0], rect[1], rect[2], rect[3]);
                rect.clear();
            }
        }
    }
    if (!widgets.isEmpty()) {
        widgets.first().rect =
            QRect(0, 0, width - TForm::kDesignFrameWidth, height - TForm::kDesignFrameHeight);
        widgets.first().outer = QRect(left, top, width, height);
    }
    return widgets;
}

// QT_SCALE_FACTOR where the test sets the ratio itself; EXPECT_RATIO where the screen's DPI
// sets it (Windows at 144 dpi: 1.5).
double ExpectedRatio() {
    for (const char *var : {"EXPECT_RATIO", "QT_SCALE_FACTOR"}) {
        bool ok = false;
        const double r = qEnvironmentVariable(var).toDouble(&ok);
        if (ok && r > 0)
            return r;
    }
    return 1.0;
}

} // namespace

class TestHighDpi : public QObject {
    Q_OBJECT

    QList<Defined> definition_;
    double ratio_ = 1;

private slots:
    void initTestCase() {
        ratio_ = ExpectedRatio();
        definition_ = ReadDefinition(QStringLiteral(WINDOW_DEFINITION));
        QVERIFY(definition_.size() > 1);
        StartApplication();
        QVERIFY(OpenMainWindow(Form1));
    }
    void cleanupTestCase() { CloseMainWindow(Form1); }

    void windowRunsAtTheRatio() {
        QCOMPARE(Form1->windowHandle()->devicePixelRatio(), ratio_);
        QCOMPARE(Form1->screen()->devicePixelRatio(), ratio_);
#ifdef Q_OS_WIN
        // What the user sees: Windows hands the window the screen's DPI and does not stretch
        // a 96 dpi picture of it (per-monitor aware, as the manifest declares), and its client
        // area is the logical size times the ratio in screen pixels.
        const auto hwnd = reinterpret_cast<HWND>(Form1->winId());
        QCOMPARE(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
                 DPI_AWARENESS_PER_MONITOR_AWARE);
        QCOMPARE(double(GetDpiForWindow(hwnd)), 96 * ratio_);
        RECT client{};
        QVERIFY(GetClientRect(hwnd, &client));
        const QSize native(client.right - client.left, client.bottom - client.top);
        const QSizeF expected = QSizeF(Form1->size()) * ratio_;
        qInfo("client area %dx%d screen pixels at %u dpi for %dx%d logical", native.width(),
              native.height(), GetDpiForWindow(hwnd), Form1->width(), Form1->height());
        QVERIFY2(std::abs(native.width() - expected.width()) <= 1 &&
                     std::abs(native.height() - expected.height()) <= 1,
                 qPrintable(QString("%1x%2 for %3x%4")
                                .arg(native.width())
                                .arg(native.height())
                                .arg(Form1->width())
                                .arg(Form1->height())));
#endif
    }

    // Positions and sizes stay those of the definition in logical pixels; autosized texts keep
    // their place and follow their caption in size.
    void logicalGeometryIsTheDefinition_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("sized");
        for (const Defined &d : definition_) {
            const bool autosized =
                d.kind == QLatin1String("TLabel") || d.kind == QLatin1String("TStaticText");
            QTest::newRow(qPrintable(d.name)) << d.name << d.rect << !autosized;
        }
    }
    void logicalGeometryIsTheDefinition() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(bool, sized);
        QWidget *widget = name == Form1->objectName() ? Form1 : Form1->findChild<QWidget *>(name);
        QVERIFY(widget);
        if (widget == Form1) {
            QCOMPARE(widget->size(), rect.size());
            return;
        }
        QCOMPARE(widget->pos(), rect.topLeft());
        if (sized)
            QCOMPARE(widget->size(), rect.size());
    }

    // The window opens at its definition's place where that lies on the screen's free area;
    // a window that would be partly off it (the screen is small in logical pixels) is moved
    // just enough to lie on it, so that all of it, "Konec" included, can be reached.
    void opensOnTheScreen() {
        const QRect defined = definition_.first().outer;
        const QRect area = Form1->screen()->availableGeometry();
        if (const QByteArray screen = qgetenv("EXPECT_SCREEN"); !screen.isEmpty()) // logical
            QCOMPARE(QString("%1x%2").arg(area.width()).arg(area.height()), QString(screen));
        const QRect opened(Form1->pos(), defined.size()); // the outer size the definition gives
        const QString where = QString("%1,%2 %3x%4 on %5x%6")
                                  .arg(opened.x())
                                  .arg(opened.y())
                                  .arg(opened.width())
                                  .arg(opened.height())
                                  .arg(area.width())
                                  .arg(area.height());
        // On each axis: where the definition's place lies on the area it holds; otherwise the
        // window touches the edge it would have crossed, or, larger than the area, its start.
        const auto axis = [&](int start, int end, int areaStart, int areaEnd, int openedStart,
                              int openedEnd) {
            if (end - start > areaEnd - areaStart)
                return openedStart == areaStart;
            if (start < areaStart)
                return openedStart == areaStart;
            if (end > areaEnd)
                return openedEnd == areaEnd;
            return openedStart == start;
        };
        QVERIFY2(axis(defined.left(), defined.right(), area.left(), area.right(), opened.left(),
                      opened.right()),
                 qPrintable(where));
        QVERIFY2(axis(defined.top(), defined.bottom(), area.top(), area.bottom(), opened.top(),
                      opened.bottom()),
                 qPrintable(where));
        if (defined.width() > area.width() || defined.height() > area.height())
            return;
        QVERIFY2(area.contains(opened), qPrintable(where));
        for (QWidget *control : Form1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(area.contains(onScreen), qPrintable(control->objectName()));
        }
    }

    // The window is drawn at device resolution: its picture has ratio times the pixels, and the
    // text is rendered there, not enlarged from a logical-pixel picture.
    void drawnAtDeviceResolution() {
        const QImage shot = Form1->grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), ratio_);
        QCOMPARE(shot.size(), (QSizeF(Form1->size()) * ratio_).toSize());
        const int step = int(std::lround(ratio_));
        if (step < 2 || ratio_ != step)
            return;
        // An enlarged picture would repeat every pixel in step x step blocks.
        qsizetype unlike = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != shot.pixel(x - x % step, y - y % step))
                    ++unlike;
        QVERIFY2(unlike > 1000, qPrintable(QString::number(unlike)));
    }

    // No text is cut off at this ratio: the font's metrics need not scale with it (hinting,
    // rounding), so every caption, edit box text and grid cell still fits the room its
    // control gives it.
    void textsFitTheirControls_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QFont>("font");
        for (QWidget *control : Form1->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            QStyle *style = control->style();
            if (auto *label = qobject_cast<QLabel *>(control)) {
                QTest::newRow(qPrintable(name))
                    << label->text() << label->contentsRect() << label->font();
            } else if (auto *button = qobject_cast<QPushButton *>(control)) {
                QStyleOptionButton option;
                option.initFrom(button);
                const QRect room =
                    style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                QTest::newRow(qPrintable(name)) << button->text() << room << button->font();
            } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
                if (edit->parentWidget() != Form1) // a grid's cell editor
                    continue;
                QStyleOptionFrame option;
                option.initFrom(edit);
                option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
                // QLineEdit keeps 2 pixels on each side inside its contents.
                const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                       .adjusted(2, 0, -2, 0);
                QTest::newRow(qPrintable(name)) << edit->text() << room << edit->font();
            } else if (auto *grid = qobject_cast<QTableWidget *>(control)) {
                const int margin =
                    style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
                for (int row = 0; row < grid->rowCount(); ++row)
                    for (int column = 0; column < grid->columnCount(); ++column)
                        if (const QTableWidgetItem *item = grid->item(row, column))
                            QTest::newRow(
                                qPrintable(QString("%1 %2,%3").arg(name).arg(row).arg(column)))
                                << item->text()
                                << grid->visualItemRect(item).adjusted(margin, 0, -margin, 0)
                                << grid->font();
            }
        }
    }
    void textsFitTheirControls() {
        QFETCH(QString, text);
        QFETCH(QRect, room);
        QFETCH(QFont, font);
        const QFontMetrics metrics(font, Form1);
        const QString what = QString("\"%1\" %2x%3 in %4x%5")
                                 .arg(text)
                                 .arg(metrics.horizontalAdvance(text))
                                 .arg(metrics.height())
                                 .arg(room.width())
                                 .arg(room.height());
        QVERIFY2(metrics.horizontalAdvance(text) <= room.width(), qPrintable(what));
        QVERIFY2(metrics.height() <= room.height(), qPrintable(what));
    }

    // Every static text is laid out with spaces where controls sit on it; at this ratio no ink
    // of it may fall under a control stacked above it.
    void textGapsFallUnderControls() {
        int checked = 0;
        const QStringList faults = text_gaps::InkUnderControls(Form1, ratio_, checked);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        if (!checked)
            QSKIP("no static text lies under a control in this window");
    }

    // The icon has a picture at least as large as each size the window system takes at this
    // ratio, up to its largest (256 px), so none is scaled up.
    void windowIconHasEverySize() {
        const QIcon icon = Form1->windowIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 32, 64, 128, 256}) {
            const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio_);
            const QSize device = (QSizeF(size, size) * ratio_).toSize();
            QCOMPARE(pixmap.size(), device.boundedTo(QSize(256, 256)));
            const QImage image = pixmap.toImage();
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128;
            QVERIFY2(opaque > image.width() * image.height() / 4,
                     qPrintable(QString::number(size)));
        }
    }
};

WINDOW_TEST_MAIN(PROGRAM_NAME, TestHighDpi)
#include "tst_highdpi.moc"
