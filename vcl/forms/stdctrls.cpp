// SPDX-License-Identifier: MIT
#include "stdctrls.h"

#include "fonts.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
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
    if (e->type() == QEvent::Polish)
        resize(sizeHint());
    return handled;
}

void TCustomLabel::changeEvent(QEvent *e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        Refresh();
}

void TCustomLabel::contextMenuEvent(QContextMenuEvent *e) {
    // QLabel offers a menu for links only; without the focus, Ctrl+C cannot reach the label.
    if (!selectable_) {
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

// Qt lays a selectable label's text out through a text document, which costs several plain
// layouts on each new caption and each paint (docs/performance.md): the label takes it only
// when the mouse comes, and drops it with the next caption.
void TCustomLabel::mousePressEvent(QMouseEvent *e) {
    if (selectable_) {
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Qt makes a selectable label take the focus on a click; this one selects, and the
        // focus stays in the box the user was typing in.
        setFocusPolicy(Qt::NoFocus);
    }
    QLabel::mousePressEvent(e);
}

void TCustomLabel::Refresh() {
    if (textInteractionFlags() & Qt::TextSelectableByMouse)
        selectable_ = true;
    if (selectable_)
        setTextInteractionFlags(Qt::NoTextInteraction);
    const bool symbol = property("FontCharset").toString() == QLatin1String("SYMBOL_CHARSET");
    setText(symbol ? vcl::SymbolToUnicode(caption_) : caption_);
    // Sized once polished (before it is first shown or measured), not for each of the
    // definition's font, height and caption in turn: each sizing lays the text out three times.
    if (testAttribute(Qt::WA_WState_Polished))
        resize(sizeHint());
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {
    // No length limit of its own: a pasted text is kept whole, never cut to Qt's 32767.
    setMaxLength(std::numeric_limits<int>::max());
}

QString TEdit::FirstLine(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text.at(i).unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x85:
        case 0x2028:
        case 0x2029:
            return text.left(i);
        default:
            break;
        }
    }
    return text;
}

// Qt's line edit would take the line breaks in and show them as spaces: the text looks right
// but reads as another, and an error quoting it spreads over two lines. Each way in of a
// pasted text is Qt's own, with the text cut first.
void TEdit::PasteFirstLine(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (!text.isEmpty() || hasSelectedText())
        insert(FirstLine(text));
}

void TEdit::keyPressEvent(QKeyEvent *e) {
    if (!e->matches(QKeySequence::Paste)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const bool selection = e->key() == Qt::Key_Insert &&
                           e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    PasteFirstLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    e->accept();
}

void TEdit::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::MiddleButton || isReadOnly() ||
        !QGuiApplication::clipboard()->supportsSelection()) {
        QLineEdit::mouseReleaseEvent(e);
        return;
    }
    deselect();
    insert(FirstLine(QGuiApplication::clipboard()->text(QClipboard::Selection)));
    e->accept();
}

void TEdit::contextMenuEvent(QContextMenuEvent *e) {
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    // Qt's Paste, found by its own wording (before the tab that shows its key).
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) != paste)
            continue;
        action->setObjectName(QStringLiteral("edit-paste"));
        action->disconnect(this);
        connect(action, &QAction::triggered, this,
                [this] { PasteFirstLine(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
}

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

TButton::TButton(QWidget *parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}
