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
#include <QStyleHints>
#include <QValidator>
#include <QVariant>

#include <cstdlib>
#include <limits>
#include <new>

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

bool TEdit::CanUndo() const { return !isReadOnly() && !Stale() && history_.CanUndo(); }
bool TEdit::CanRedo() const { return !isReadOnly() && !Stale() && history_.CanRedo(); }

template <class F> void TEdit::Edited(F &&edit, bool typed) {
    const QString before = text();
    edit();
    const QString after = text();
    if (after.size() == before.size() && after == before)
        return;
    history_.Record(before, after, typed);
    // Qt's line edit kept a record of each character of it, which it will never use.
    constexpr qsizetype kLongEdit = 4096;
    if (std::abs(after.size() - before.size()) > kLongEdit) {
        const int cursor = cursorPosition();
        setText(after);
        setCursorPosition(cursor);
    }
}

void TEdit::Show(const QString &shown, qsizetype cursor) {
    setText(shown);
    setCursorPosition(int(cursor));
    // What the user's own edit would say: a grid's cell takes its editor's text from it.
    emit textEdited(text());
}

// Where the text to show has no room, the step stays and the report says why.
static bool RoomFor(QObject *sender, qsizetype characters) {
    if (vcl::RoomToLayOut(characters))
        return true;
    if (Application)
        Application->HandleException(sender, Exception(kOutOfMemory));
    return false;
}

void TEdit::Undo() {
    if (!CanUndo() || !RoomFor(this, history_.SizeAfterUndo()))
        return;
    const qsizetype cursor = history_.Undo();
    Show(history_.Text(), cursor);
}

void TEdit::Redo() {
    if (!CanRedo() || !RoomFor(this, history_.SizeAfterRedo()))
        return;
    const qsizetype cursor = history_.Redo();
    Show(history_.Text(), cursor);
}

// The text is put together here, and shown at once: Qt's insert() would keep a record of each
// character. Only the first line of the clipboard is taken, as the validator would keep it, so
// that a long rest is never copied.
void TEdit::PasteFirstLine(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    const QString before = text();
    const int cursor = cursorPosition();
    try {
        const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
        if (line.isEmpty() && !hasSelectedText())
            return;
        const qsizetype from = hasSelectedText() ? selectionStart() : cursor;
        const qsizetype to = hasSelectedText() ? selectionEnd() : cursor;
        if (failPasteAllocation_ || !vcl::RoomToLayOut(before.size() - (to - from) + line.size())) {
            failPasteAllocation_ = false;
            throw std::bad_alloc();
        }
        QString after;
        after.reserve(before.size() - (to - from) + line.size());
        after += QStringView(before).left(from);
        after += line;
        after += QStringView(before).sliced(to);
        history_.Record(before, after, false);
        Show(after, from + line.size());
    } catch (const std::bad_alloc &) {
        // What the box held stays; what no longer fits is reported.
        if (text().size() != before.size() || text() != before) {
            setText(before);
            setCursorPosition(cursor);
        }
        history_.Restart(text());
        if (Application)
            Application->HandleException(this, Exception(kOutOfMemory));
    }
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
        Edited([&] { QLineEdit::keyPressEvent(e); },
               !e->text().isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete);
        return;
    }
    const bool selection = e->key() == Qt::Key_Insert &&
                           e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    PasteFirstLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    e->accept();
}

void TEdit::inputMethodEvent(QInputMethodEvent *e) {
    Edited([&] { QLineEdit::inputMethodEvent(e); });
}

void TEdit::mouseMoveEvent(QMouseEvent *e) {
    Edited([&] { QLineEdit::mouseMoveEvent(e); });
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
    add("edit-cut", "Cu&t", QKeySequence::Cut, editable && selected && shown,
        [this] { Edited([this] { cut(); }); });
    add("edit-copy", "&Copy", QKeySequence::Copy, selected && shown, [this] { copy(); });
    add("edit-paste", "&Paste", QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { PasteFirstLine(QClipboard::Clipboard); });
    add("edit-delete", "Delete", QKeySequence::UnknownKey, editable && selected,
        [this] { Edited([this] { del(); }); });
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
        Edited([&] { QLineEdit::dropEvent(e); });
        return;
    }
    QMimeData line;
    line.setText(FirstLine(dropped->text()));
    QDropEvent cut(e->position(), e->possibleActions(), &line, e->buttons(), e->modifiers(),
                   e->type());
    cut.setDropAction(e->dropAction());
    Edited([&] { QLineEdit::dropEvent(&cut); });
    e->setDropAction(cut.dropAction());
    e->setAccepted(cut.isAccepted());
}

TButton::TButton(QWidget *parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}
