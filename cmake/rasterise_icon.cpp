// SPDX-License-Identifier: MIT
// Build-time tool: renders an SVG icon the way the program's window would, through Qt's icon
// engine, at each given size, into <dir>/<size>.rgba (premultiplied RGBA, rows top to bottom).
// Usage: rasterise_icon <icon.svg> <dir> <size>...
// The window then hands these to the window system instead of loading and drawing the SVG at
// start (vcl/forms/forms.cpp); the pixels are those the SVG engine would have drawn.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: rasterise_icon <icon.svg> <dir> <size>...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen"); // no display needed at build time
    QGuiApplication app(argc, argv);
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    QIcon icon;
    icon.addFile(svg);
    if (icon.isNull() || !QDir().mkpath(dir)) {
        std::fprintf(stderr,
                     "rasterise_icon: cannot read %s (is Qt's SVG icon engine installed?)\n",
                     argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int side = QString::fromLatin1(argv[i]).toInt(&ok);
        const QImage image =
            ok && side > 0 ? icon.pixmap(QSize(side, side), 1.0).toImage() : QImage();
        if (image.size() != QSize(side, side)) {
            std::fprintf(stderr, "rasterise_icon: cannot draw %s at %s px\n", argv[1], argv[i]);
            return 1;
        }
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QFile out(dir + QLatin1Char('/') + QString::number(side) + QStringLiteral(".rgba"));
        if (!out.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "rasterise_icon: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
        for (int y = 0; y < side; ++y)
            out.write(reinterpret_cast<const char *>(rgba.constScanLine(y)), qint64(side) * 4);
        if (!out.flush())
            return 1;
    }
    return 0;
}
