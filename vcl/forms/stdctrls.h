// SPDX-License-Identifier: MIT
#pragma once

#include "classes.h"
#include "edithistory.h"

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

private:
    void Refresh();

    QString caption_;
    bool polished_ = false;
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

// A single-line edit box (also a grid's in-place cell editor). It holds one line: what comes
// in, typed, pasted, dropped, an input method's commit or set by the program, is kept up to its
// first line break, and no other character of it is changed.
//
// Undo and redo (Ctrl+Z, Ctrl+Y / Ctrl+Shift+Z, the context menu) run on the box's own history
// (vcl::EditHistory), one step per edit: a paste, a cut or a drop is one step however long, a
// run of typed characters or of deleted ones is one. Qt's line edit keeps a record per
// character and undoes them one at a time, which is quadratic in a pasted megabyte; it is
// kept empty, so QLineEdit::undo() and redo() do nothing. A text the program sets (setText)
// that differs from the box's starts the history afresh; setting the text the box already
// holds changes nothing, its history included.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    vcl::TextProperty<QLineEdit, &QLineEdit::text, &QLineEdit::setText> Text{this};

    // Where `text`'s first line break is (LF, CR, VT, FF, NEL, or the Unicode line or paragraph
    // separator: Unicode's mandatory breaks), -1 where it has none.
    static qsizetype LineBreak(QStringView text);
    // `text` up to its first line break.
    static QString FirstLine(const QString &text);

    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    // Every edit passes here (textEdited), the box's own paste, undo and redo too: the one
    // place the history learns of it.
    void Edited(const QString &text);
    // Shows `text` as an edit of the user's, the cursor at `cursor`.
    void Show(const QString &text, qsizetype cursor);
    // Runs `change` (a paste, an undo, a redo); where memory runs out, the box keeps what it
    // held and the error report says so.
    template <class F> void Guarded(F &&change);
    void PasteFirstLine(QClipboard::Mode mode);

    vcl::EditHistory history_;
    bool typing_ = false;    // inside a key that types or deletes
    bool composing_ = false; // an input method's text is being composed
    bool showing_ = false;   // inside Show(): the text is the user's edit, not the program's
};

// A push button that is never a default or cancel button: Enter and Esc press nothing.
using TButtonBase =
    vcl::Captioned<QPushButton, QAbstractButton, &QAbstractButton::text, &QAbstractButton::setText>;
class TButton : public TButtonBase {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent = nullptr);
};
