// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

#include <cstdio>

namespace vcl {
namespace {

// Liberation Sans' space is wider than the original face's; at 16 px the line texts need
// about 1.3 px less per space for their "+", "t", "(" and ")" to stay clear of the controls.
constexpr double kSpaceCorrectionPerPixel = -1.3 / 16.0;

// Windows has no Liberation Sans of its own: the programs ship it in fonts/ beside them, and it
// serves this process only. Elsewhere fontconfig has it (fonts-liberation2).
constexpr char kShippedFace[] = "/fonts/LiberationSans-Regular.ttf";

[[maybe_unused]] QString ShippedFacePath() {
    return QCoreApplication::applicationDirPath() + QLatin1String(kShippedFace);
}

bool LoadShippedFace() {
#ifdef Q_OS_WIN
    // Given the file's name, Qt hands FreeType the path in the ANSI code page, where a folder
    // such as C:\Počty under an English user loses its háček and the face is not found; the
    // bytes, read here by the UTF-16 name, reach FreeType whatever the folder is called.
    if (!QFontDatabase::families().contains(QLatin1String(kStandInFamily))) {
        QFile file(ShippedFacePath());
        if (file.open(QIODevice::ReadOnly))
            QFontDatabase::addApplicationFontFromData(file.readAll());
    }
#endif
    return true;
}

} // namespace

QFont MapFont(const QString &name, int height) {
    [[maybe_unused]] static const bool loaded = LoadShippedFace();
    const bool standIn = name == QLatin1String("MS Sans Serif") || name == QLatin1String("Symbol");
    QFont font(standIn ? QString::fromLatin1(kStandInFamily) : name);
    const int pixels = height < 0 ? -height : (height * 4 + 2) / 5; // cell height ~ 1.25 em
    font.setPixelSize(pixels > 0 ? pixels : 11);
    // Hinted advances would round each glyph to whole pixels under a full-hinting desktop.
#ifdef Q_OS_WIN
    font.setHintingPreference(QFont::PreferNoHinting);
#else
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    if (standIn)
        font.setWordSpacing(kSpaceCorrectionPerPixel * font.pixelSize());
    return font;
}

QString MissingFaceWarning(const QFont &font) {
    // fontconfig answers any family with its nearest match; only the face itself keeps the gaps.
    const QString family = font.family();
    const QString found = QFontInfo(font).family();
    if (found.compare(family, Qt::CaseInsensitive) == 0)
        return {};
#ifdef Q_OS_WIN
    // Only the shipped file can be missing: a face installed in Windows is taken as it is.
    const QString missing = QStringLiteral("the typeface %1 could not be loaded from %2")
                                .arg(family, QDir::toNativeSeparators(ShippedFacePath()));
    const QString none = QStringLiteral("no other face is installed");
#else
    const QString missing =
        QStringLiteral("the typeface %1 is not installed (Debian package fonts-liberation2)")
            .arg(family);
    const QString none = QStringLiteral("fontconfig has no other face");
#endif
    if (found.isEmpty())
        return QStringLiteral("%1, and %2: the windows' texts may not show at all")
            .arg(missing, none);
    return QStringLiteral("%1; the windows are drawn in %2 instead, and their texts may run "
                          "under the controls")
        .arg(missing, found);
}

void ReportMissingFace(const std::string &program) {
    const QString missing = MissingFaceWarning();
    if (missing.isEmpty())
        return;
#ifdef Q_OS_WIN
    // A program started from Explorer has no standard error. Qt's own warnings go to the
    // debugger's output (a debugger, DebugView), or to the console if one is attached, in
    // UTF-16: the folder's name arrives whole, which the ANSI code page cannot promise.
    qWarning("%s: %s", program.c_str(), qUtf8Printable(missing));
#else
    std::fprintf(stderr, "%s: %s\n", program.c_str(), qPrintable(missing));
#endif
}

void UseWindowFaceForDialogs() {
    QFont font = QApplication::font();
    font.setFamily(QString::fromLatin1(kStandInFamily));
    // QApplication's, not QGuiApplication's: it also drops the fonts the platform gives menus,
    // message boxes and labels by class, which Windows' theme sets (its menu face) and
    // fontconfig's does not.
    QApplication::setFont(font);
}

QString SymbolToUnicode(const QString &text) {
    // Greek letters 0x41..0x7A and the few operators a formula on screen uses.
    static const char16_t kGreek[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ[∴]⊥_‾αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        char16_t mapped = u;
        if (u >= 0x41 && u <= 0x7A)
            mapped = kGreek[u - 0x41];
        else if (u == 0x2D)
            mapped = 0x2212; // minus
        else if (u == 0xB1)
            mapped = 0x00B1; // plus-minus
        else if (u == 0xB4)
            mapped = 0x00D7; // multiplication
        else if (u == 0xB8)
            mapped = 0x00F7; // division
        else if (u == 0xB9)
            mapped = 0x2260; // not equal
        else if (u == 0xBA)
            mapped = 0x2261; // identical to
        else if (u == 0xBB)
            mapped = 0x2248; // almost equal
        else if (u == 0xA3)
            mapped = 0x2264; // less or equal
        else if (u == 0xB3)
            mapped = 0x2265; // greater or equal
        else if (u == 0xA5)
            mapped = 0x221E; // infinity
        out += QChar(mapped);
    }
    return out;
}

} // namespace vcl
