// SPDX-License-Identifier: MIT
#pragma once

// Walks a window's accessibility tree the way a screen reader does: by role and name, never
// by widget pointer.

#include <QAccessible>
#include <QList>
#include <QWidget>

#include <functional>

namespace accessible {

inline QString Name(QAccessibleInterface *i) { return i ? i->text(QAccessible::Name) : QString(); }
inline QString Value(QAccessibleInterface *i) {
    return i ? i->text(QAccessible::Value) : QString();
}
inline QString Description(QAccessibleInterface *i) {
    return i ? i->text(QAccessible::Description) : QString();
}

// Every node below `root`, depth first.
inline QList<QAccessibleInterface *> Descendants(QAccessibleInterface *root) {
    QList<QAccessibleInterface *> all;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int c = 0; node && c < node->childCount(); ++c) {
            QAccessibleInterface *child = node->child(c);
            if (!child)
                continue;
            all << child;
            walk(child);
        }
    };
    walk(root);
    return all;
}

// The nodes below `root` with this role and name.
inline QList<QAccessibleInterface *> Find(QAccessibleInterface *root, QAccessible::Role role,
                                          const QString &name) {
    QList<QAccessibleInterface *> found;
    for (QAccessibleInterface *node : Descendants(root))
        if (node->role() == role && Name(node) == name)
            found << node;
    return found;
}

inline QAccessibleInterface *Of(QWidget *w) { return QAccessible::queryAccessibleInterface(w); }

// Presses a button the way assistive technology does, through its press action.
inline bool Press(QAccessibleInterface *button) {
    QAccessibleActionInterface *actions = button ? button->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace accessible
