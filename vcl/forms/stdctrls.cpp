// SPDX-License-Identifier: MIT
#include "stdctrls.h"

#include "fonts.h"
#include "forms.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyleHints>
#include <QValidator>
#include <QVariant>

#include <limits>

TCustomLabel::TCustomLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

void TCustomLabel::setCaption(const QString &caption) {
    caption_ = caption;
    // A selection belongs to the text it was made in.
    if (hasSelectedText())
        setSelection(0, 0);
    Refresh();
}

bool TCustomLabel::event(QEvent *e) {
    if (e->type() == QEvent::DynamicPropertyChange)
        Refresh();
    const bool handled = QLabel::event(e);
    if (e->type() == QEvent::Polish) {
        polished_ = true;
        resize(sizeHint());
    }
    return handled;
}

void TCustomLabel::changeEvent(QEvent *e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        Refresh();
}

void TCustomLabel::contextMenuEvent(QContextMenuEvent *e) {
    // Qt's own menu names Ctrl+C, which cannot reach a label that never takes the focus.
    if (!(textInteractionFlags() & Qt::TextSelectableByMouse)) {
        QLabel::contextMenuEvent(e);
        return;
    }
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own wording, so the edit boxes' menus and this one read alike in any translation.
    QAction *copy =
        menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this,
                        [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setEnabled(hasSelectedText());
    menu->addSeparator();
    QAction *all = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"),
                                   this, [this] { setSelection(0, int(text().size())); });
    all->setObjectName(QStringLiteral("select-all"));
    e->accept();
    menu->popup(e->globalPos());
}

void TCustomLabel::Refresh() {
    const bool symbol = property("FontCharset").toString() == QLatin1String("SYMBOL_CHARSET");
    setText(symbol ? vcl::SymbolToUnicode(caption_) : caption_);
    // Sized once polished (before it is first shown or measured), not for each of the
    // definition's font, height and caption in turn: each sizing lays the text out three times.
    if (polished_)
        resize(sizeHint());
}

namespace {

// Every change of a line edit's text goes past its validator, whatever made it: a text that
// comes in with a line break loses that break and the rest of what came in, which ends at the
// cursor, and keeps what stood after it. Qt would keep the breaks and draw them as spaces: the
// text would look right but read as another, and an error quoting it would spread over lines.
class OneLine final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &text, int &cursor) const override {
        const qsizetype at = TEdit::LineBreak(text);
        if (at < 0)
            return Acceptable;
        if (cursor > at) {
            text.remove(at, cursor - at);
            cursor = int(at);
        }
        // What stood after it has no break, unless the program set one there.
        if (const qsizetype rest = TEdit::LineBreak(QStringView(text).sliced(at)); rest >= 0)
            text.truncate(at + rest);
        return Acceptable;
    }
};

} // namespace

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {
    // No length limit of its own: a pasted text is kept whole, never cut to Qt's 32767.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new OneLine(this));
    connect(this, &QLineEdit::textEdited, this, &TEdit::Edited);
    // An edit's textChanged comes after its textEdited, which has recorded it; any other change
    // of the text is the program's.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &now) {
        if (!showing_ && now != history_.Text())
            history_.Restart(now);
    });
}

qsizetype TEdit::LineBreak(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x85:
        case 0x2028:
        case 0x2029:
            return i;
        default:
            break;
        }
    }
    return -1;
}

QString TEdit::FirstLine(const QString &text) {
    const qsizetype at = LineBreak(text);
    return at < 0 ? text : text.left(at);
}

bool TEdit::CanUndo() const { return !isReadOnly() && history_.CanUndo(); }
bool TEdit::CanRedo() const { return !isReadOnly() && history_.CanRedo(); }

void TEdit::Edited(const QString &text) {
    // An undo or redo: the history already ends in it.
    if (text != history_.Text())
        history_.Record(text, typing_);
    // Qt's own steps, which QLineEdit::undo() would take back past this history: the text set
    // again has none. Not while an input method composes, whose text a new one would drop.
    if ((isUndoAvailable() || isRedoAvailable()) && !composing_) {
        const int cursor = cursorPosition();
        const int start = selectionStart();
        const int length = int(selectedText().size());
        const QScopedValueRollback showing(showing_, true);
        setText(text);
        if (start < 0)
            setCursorPosition(cursor);
        else if (cursor == start) // selected backwards
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    }
}

void TEdit::Show(const QString &shown, qsizetype cursor) {
    {
        const QScopedValueRollback showing(showing_, true);
        setText(shown);
    }
    setCursorPosition(int(cursor));
    // What Qt says of the user's own edit: the history and a grid's cell take it from there.
    emit textEdited(text());
}

template <class F> void TEdit::Guarded(F &&change) {
    const QString before = text();
    const int cursor = cursorPosition();
    try {
        change();
    } catch (...) {
        if (text().size() != before.size() || text() != before) {
            setText(before);
            setCursorPosition(cursor);
        }
        if (history_.Text() != text())
            history_.Restart(text());
        vcl::ReportCurrentException([this](const Exception &e) {
            if (Application)
                Application->HandleException(this, e);
        });
    }
}

// Where the text to show has no room, the step stays and the report says why.
void TEdit::Undo() {
    if (!CanUndo())
        return;
    Guarded([this] {
        vcl::CheckRoomToLayOut(history_.SizeAfterUndo());
        const qsizetype cursor = history_.Undo();
        Show(history_.Text(), cursor);
    });
}

void TEdit::Redo() {
    if (!CanRedo())
        return;
    Guarded([this] {
        vcl::CheckRoomToLayOut(history_.SizeAfterRedo());
        const qsizetype cursor = history_.Redo();
        Show(history_.Text(), cursor);
    });
}

// The text is put together here, and shown at once: Qt's insert() would keep a record of each
// character. Only the first line of the clipboard is taken, as the validator would keep it, so
// that a long rest is never copied.
void TEdit::PasteFirstLine(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    Guarded([&] {
        const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
        if (line.isEmpty() && !hasSelectedText())
            return;
        const QString before = text();
        const qsizetype from = hasSelectedText() ? selectionStart() : cursorPosition();
        const qsizetype to = hasSelectedText() ? selectionEnd() : cursorPosition();
        const qsizetype size = before.size() - (to - from) + line.size();
        vcl::CheckRoomToLayOut(size);
        QString after;
        after.reserve(size);
        after += QStringView(before).left(from);
        after += line;
        after += QStringView(before).sliced(to);
        Show(after, from + line.size());
    });
}

void TEdit::keyPressEvent(QKeyEvent *e) {
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        if (e->matches(QKeySequence::Undo))
            Undo();
        else
            Redo();
        e->accept();
        return;
    }
    if (!e->matches(QKeySequence::Paste)) {
        const QScopedValueRollback typing(typing_, !e->text().isEmpty() ||
                                                       e->key() == Qt::Key_Backspace ||
                                                       e->key() == Qt::Key_Delete);
        QLineEdit::keyPressEvent(e);
        return;
    }
    const bool selection = e->key() == Qt::Key_Insert &&
                           e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    PasteFirstLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    e->accept();
}

void TEdit::inputMethodEvent(QInputMethodEvent *e) {
    composing_ = !e->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(e);
}

void TEdit::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::MiddleButton || isReadOnly() ||
        !QGuiApplication::clipboard()->supportsSelection()) {
        QLineEdit::mouseReleaseEvent(e);
        return;
    }
    deselect();
    PasteFirstLine(QClipboard::Selection);
    e->accept();
}

// The standard menu with Qt's own wording and order, its entries bound to this box's undo,
// redo and paste.
void TEdit::contextMenuEvent(QContextMenuEvent *e) {
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool showKeys = QGuiApplication::styleHints()->showShortcutsInContextMenus();
    const auto add = [&](const char *name, const char *text, QKeySequence::StandardKey key,
                         bool enabled, auto &&run) {
        QString caption = QCoreApplication::translate("QLineEdit", text);
        if (showKeys && key != QKeySequence::UnknownKey)
            caption += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction *action = menu->addAction(caption, this, std::forward<decltype(run)>(run));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
    };
    const bool editable = !isReadOnly();
    const bool shown = echoMode() == QLineEdit::Normal;
    const bool selected = hasSelectedText();
    add("edit-undo", "&Undo", QKeySequence::Undo, CanUndo(), [this] { Undo(); });
    add("edit-redo", "&Redo", QKeySequence::Redo, CanRedo(), [this] { Redo(); });
    menu->addSeparator();
    add("edit-cut", "Cu&t", QKeySequence::Cut, editable && selected && shown, [this] { cut(); });
    add("edit-copy", "&Copy", QKeySequence::Copy, selected && shown, [this] { copy(); });
    add("edit-paste", "&Paste", QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { PasteFirstLine(QClipboard::Clipboard); });
    add("edit-delete", "Delete", QKeySequence::UnknownKey, editable && selected, [this] { del(); });
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll,
        !text().isEmpty() && selectedText().size() != text().size(), [this] { selectAll(); });
    menu->popup(e->globalPos());
    e->accept();
}

// The dropped text cut to its first line before Qt takes it, so that Qt selects what it put in.
void TEdit::dropEvent(QDropEvent *e) {
    const QMimeData *dropped = e->mimeData();
    if (!dropped || !dropped->hasText() ||
        FirstLine(dropped->text()).size() == dropped->text().size()) {
        QLineEdit::dropEvent(e);
        return;
    }
    QMimeData line;
    line.setText(FirstLine(dropped->text()));
    QDropEvent cut(e->position(), e->possibleActions(), &line, e->buttons(), e->modifiers(),
                   e->type());
    cut.setDropAction(e->dropAction());
    QLineEdit::dropEvent(&cut);
    e->setDropAction(cut.dropAction());
    e->setAccepted(cut.isAccepted());
}

TButton::TButton(QWidget *parent) : TButtonBase(parent) {
    setAutoDefault(false);
    setDefault(false);
}
