// SPDX-License-Identifier: MIT
#pragma once

#include "classes.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Texts shown on the window: a caption, the control sized to it. A definition can
// give a control the Symbol character set (dynamic property FontCharset = "SYMBOL_CHARSET");
// its caption is then shown through that encoding. A definition that makes the text
// selectable by mouse (textInteractionFlags) also gets a Copy / Select All menu, so the text
// can be copied without the label ever taking the keyboard focus; a new caption clears the
// selection.
class TCustomLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    explicit TCustomLabel(QWidget *parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);

    vcl::TextProperty<TCustomLabel, &TCustomLabel::caption, &TCustomLabel::setCaption> Caption{
        this};

protected:
    bool event(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void Refresh();

    QString caption_;
    bool selectable_ = false; // by the mouse, as the definition says
};

// Drawn on the form's own surface: beneath every other control.
class TLabel : public TCustomLabel {
    Q_OBJECT
public:
    using TCustomLabel::TCustomLabel;
};

// A windowed text: stacked among the other controls in creation order; never a tab stop.
class TStaticText : public TCustomLabel {
    Q_OBJECT
public:
    using TCustomLabel::TCustomLabel;
};

// A single-line edit box (also a grid's in-place cell editor). A text pasted or dropped into it
// is kept up to its first line break, and no other character of it is changed.
class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
public:
    explicit TEdit(QWidget *parent = nullptr);

    vcl::TextProperty<QLineEdit, &QLineEdit::text, &QLineEdit::setText> Text{this};

    // `text` up to its first line break (LF, CR, VT, FF, NEL, or the Unicode line or
    // paragraph separator).
    static QString FirstLine(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void PasteFirstLine(QClipboard::Mode mode);
};

// A push button that is never a default or cancel button: Enter and Esc press nothing.
class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    explicit TButton(QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    vcl::TextProperty<QAbstractButton, &QAbstractButton::text, &QAbstractButton::setText> Caption{
        this};
};
