// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace vcl {
namespace {

// Liberation Sans' space is wider than the original face's; at 16 px the line texts need
// about 1.3 px less per space for their "+", "t", "(" and ")" to stay clear of the controls.
constexpr double kSpaceCorrectionPerPixel = -1.3 / 16.0;

// Windows has no Liberation Sans of its own: the programs ship it in fonts/ beside them, and it
// serves this process only. Elsewhere fontconfig has it (fonts-liberation2).
constexpr char kShippedFace[] = "/fonts/LiberationSans-Regular.ttf";

bool LoadShippedFace() {
#ifdef Q_OS_WIN
    if (!QFontDatabase::families().contains(QLatin1String(kStandInFamily)))
        QFontDatabase::addApplicationFont(QCoreApplication::applicationDirPath() +
                                          QLatin1String(kShippedFace));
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
    const QString where = QCoreApplication::applicationDirPath() + QLatin1String(kShippedFace);
#else
    const QString where = QStringLiteral("Debian package fonts-liberation2");
#endif
    if (found.isEmpty())
        return QStringLiteral("the typeface %1 is not installed (%2), and fontconfig has no "
                              "other face: the windows' texts may not show at all")
            .arg(family, where);
    return QStringLiteral("the typeface %1 is not installed (%2); the windows are drawn in %3 "
                          "instead, and their texts may run under the controls")
        .arg(family, where, found);
}

void UseWindowFaceForDialogs() {
    QFont font = QGuiApplication::font();
    font.setFamily(QString::fromLatin1(kStandInFamily));
    QGuiApplication::setFont(font);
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
