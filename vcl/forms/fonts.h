// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

#include <string>

// Typefaces of the original platform mapped onto faces Debian ships.
namespace vcl {

// The face the definitions' texts are laid out for: "MS Sans Serif" and "Symbol" both map to it.
inline constexpr char kStandInFamily[] = "Liberation Sans";

// The font for a definition's (name, height): a negative height is the character height in
// pixels, a positive one the cell height. "MS Sans Serif" becomes Liberation Sans with its
// spaces narrowed so texts laid out around controls keep their gaps; "Symbol" becomes the same
// face, its text mapped to Unicode by SymbolToUnicode.
QFont MapFont(const QString &name, int height);

// Empty when the system (fontconfig; on Windows the shipped file or Windows' own faces) has the
// family `font` asks for itself; otherwise a one-line warning saying where the face should have
// come from and that the windows will be drawn in another face, whose wider texts run under the
// controls. By default asks for the windows' own font, which is then ready for them.
QString MissingFaceWarning(const QFont &font = MapFont(QStringLiteral("MS Sans Serif"), -11));

// The warning above for the windows' font, if any, as "<program>: <warning>": on standard error,
// on Windows through qWarning (the debugger's output, as a program started from Explorer has no
// standard error).
void ReportMissingFace(const std::string &program);

// Gives the application's own dialogs and menus (the error report, a text box's context menu)
// the windows' face at the platform's size: "sans-serif" may resolve to any installed face, and
// Windows names its own menu face.
void UseWindowFaceForDialogs();

// Text in the Symbol typeface's encoding (one char per byte) as Unicode.
QString SymbolToUnicode(const QString &text);

} // namespace vcl
