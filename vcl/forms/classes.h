// SPDX-License-Identifier: MIT
#pragma once

// Base names of the class library, mapped onto Qt, and the property helpers that let window
// code read `EditS1->Text` and write `StaticText5->Caption = ...` as the programs always did.

#include "sysutils.h"

#include <QObject>
#include <QString>
#include <QWidget>

using TObject = QObject;
using TComponent = QWidget; // a form's owner: a parent widget, or none for a main window

namespace vcl {

inline QString ToQString(const String &s) { return QString::fromStdString(s); }
inline String FromQString(const QString &s) { return s.toStdString(); }

// A text property of a control: reads and assigns like a String field.
template <class Owner, QString (Owner::*Get)() const, void (Owner::*Set)(const QString &)>
class TextProperty {
public:
    explicit TextProperty(Owner *owner) : owner_(owner) {}
    TextProperty(const TextProperty &) = delete;
    // Assigning one property to another copies the text, never the binding.
    TextProperty &operator=(const TextProperty &other) { return *this = String(other); }
    operator String() const { return FromQString((owner_->*Get)()); }
    TextProperty &operator=(const String &value) {
        (owner_->*Set)(ToQString(value));
        return *this;
    }
    TextProperty &operator=(const char *value) { return *this = String(value); }

private:
    Owner *owner_;
};

// A widget with a caption, the Qt text `Get` and `Set` stand for (members of `Owner`, `Base` or a
// base of it): a definition's Caption sets it (uic calls setCaption), window code writes
// `Form1->Caption = ...`.
template <class Base, class Owner, QString (Owner::*Get)() const,
          void (Owner::*Set)(const QString &)>
class Captioned : public Base {
public:
    using Base::Base;

    QString caption() const { return (this->*Get)(); }
    void setCaption(const QString &caption) { (this->*Set)(caption); }

    TextProperty<Owner, Get, Set> Caption{this};
};

} // namespace vcl
