// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>

namespace vcl {

// Where a window whose outer rectangle is `outer` opens on a screen whose free area is
// `available`: where it fits, at its own place; otherwise moved just enough to fit, and where it
// is larger than the area, with its top left corner (caption, system menu) on it.
QPoint PositionOnScreen(const QRect &outer, const QRect &available);

} // namespace vcl
