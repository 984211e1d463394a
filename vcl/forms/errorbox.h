// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QList>
#include <QTextEdit>

class QAbstractButton;
class QLabel;

// The standard error report's box: an error icon, the message, one OK button; Enter and Esc
// close it. The message is drawn with its quoted part (between its first and last apostrophe,
// the user's own text) set apart by Unicode bidi isolates, so that no character of it can move
// the sentence around it; a copy gives the message itself, without them. A long message wraps
// anywhere and is shown whole: the box grows to the free area of the screen it opens on and
// the message scrolls inside it beyond that. On Windows, Ctrl+C copies the whole box as the
// system's own message boxes do (Copied()), unless part of the message is selected.
class TErrorBox : public QDialog {
    Q_OBJECT
public:
    TErrorBox(const QString &title, const QString &message, QWidget *parent = nullptr);

    // The message as it reads: what a copy of all of it gives.
    const QString &Text() const { return message_; }
    // The whole box as a Windows message box copies it: title, message, buttons, each between
    // lines of dashes.
    QString Copied() const;
    QTextEdit *MessageView() const;
    QLabel *Icon() const { return icon_; }
    QAbstractButton *OkButton() const { return ok_; }

    // `message` with its quoted part as an isolate of its own (FSI before it, PDI after it)
    // that nothing in it can end early or leave open: each pop of an isolate that none of the
    // part's own opened closes one opened for it at the part's start, each isolate the part
    // leaves open is closed at its end (and every embedding and override with it), and each
    // paragraph of the part is isolated on its own. `added` receives the positions of the
    // characters put in, in order (the first the opening FSI, the last the closing PDI); empty
    // when the message quotes nothing.
    static QString Isolated(const QString &message, QList<qsizetype> *added = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    class View;
    void FitScreen();

    QString message_;
    View *view_ = nullptr;
    QLabel *icon_ = nullptr;
    QAbstractButton *ok_ = nullptr;
    QMargins frame_; // the window frame the box was last fitted with
};
