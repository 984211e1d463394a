// SPDX-License-Identifier: MIT
#pragma once

// A control's context menu as a right click opens it, and one of its entries chosen.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

// Opens the menu `w` shows for a right click at `at` (its own coordinates); the menu once it
// is up, or null.
inline QMenu *OpenContextMenu(QWidget *w, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
    const auto shown = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    return QTest::qWaitFor(shown) ? shown() : nullptr;
}

// Opens that menu, triggers its entry named `action` (Qt's object names: "edit-copy",
// "edit-paste", "select-all", ...) and closes the menu; false, with the menu closed, where
// there is no menu or the entry is missing or disabled.
inline bool TriggerContextMenuAction(QWidget *w, QPoint at, const char *action) {
    QMenu *menu = OpenContextMenu(w, at);
    if (!menu)
        return false;
    QAction *entry = menu->findChild<QAction *>(QString::fromLatin1(action));
    const bool enabled = entry && entry->isEnabled();
    if (enabled)
        entry->trigger();
    menu->close();
    return enabled;
}
