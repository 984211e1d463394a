// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

// Typefaces of the original platform mapped onto faces Debian ships.
namespace vcl {

// Registers the packaged stand-in faces with Qt once; later calls do nothing.
void LoadStandInFonts();

// The font for a definition's (name, height, charset): a negative height is the character
// height in pixels, a positive one the cell height. "MS Sans Serif" becomes Liberation Sans
// with its spaces narrowed so texts laid out around controls keep their gaps; "Symbol" becomes
// the same face, its text mapped to Unicode by SymbolToUnicode.
QFont MapFont(const QString &name, int height);

// Text in the Symbol typeface's encoding (one char per byte) as Unicode.
QString SymbolToUnicode(const QString &text);

} // namespace vcl
