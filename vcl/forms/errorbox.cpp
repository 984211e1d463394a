// SPDX-License-Identifier: MIT
#include "errorbox.h"

#include "placement.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kLeftToRightIsolate = 0x2066, kRightToLeftIsolate = 0x2067,
                   kFirstStrongIsolate = 0x2068, kPopDirectionalIsolate = 0x2069;

// The widest the message runs before it wraps, in pixels.
constexpr int kLongestLine = 560;

// A button's text as it reads, without the mnemonic's ampersand ("&&" is one ampersand).
QString WithoutMnemonic(const QString &text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

// Assistive technology meets the box as an alert named by its title, the message as its value
// and as a text of its own, as it would meet Qt's message box.
class AlertAccessible : public QAccessibleWidget {
public:
    explicit AlertAccessible(TErrorBox *box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text t) const override {
        const auto *box = static_cast<const TErrorBox *>(widget());
        if (t == QAccessible::Name)
            return box->windowTitle();
        if (t == QAccessible::Value || t == QAccessible::Description)
            return box->Text();
        return QAccessibleWidget::text(t);
    }
};

class MessageAccessible : public QAccessibleWidget {
public:
    MessageAccessible(QWidget *view, QString message)
        : QAccessibleWidget(view, QAccessible::StaticText), message_(std::move(message)) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? message_ : QAccessibleWidget::text(t);
    }

private:
    QString message_;
};

} // namespace

// The message, selectable and copied through QTextEdit's own hook, which leaves out the
// isolates the box put in (and only those: the user's own are part of the message).
class TErrorBox::View : public QTextEdit {
public:
    View(const QString &drawn, QList<qsizetype> added, QWidget *parent)
        : QTextEdit(parent), drawn_(drawn), added_(std::move(added)) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::ClickFocus); // Tab and the first focus go to OK
        viewport()->setAutoFillBackground(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        document()->setDocumentMargin(0);
        document()->setUndoRedoEnabled(false);
        setLayoutDirection(Qt::LeftToRight);
        // Anywhere: at words only, Qt takes minutes over a megabyte without spaces.
        setWordWrapMode(QTextOption::WrapAnywhere);
    }

    const QString &Drawn() const { return drawn_; }

    // Set once the box has its size: each change of width lays the whole text out again.
    void ShowText() {
        if (shown_)
            return;
        shown_ = true;
        setPlainText(drawn_);
        // The sentence is English: left to right, whatever the quoted text starts with.
        QTextOption option = document()->defaultTextOption();
        option.setTextDirection(Qt::LeftToRight);
        document()->setDefaultTextOption(option);
        QTextBlockFormat block;
        block.setLayoutDirection(Qt::LeftToRight);
        QTextCursor all(document());
        all.select(QTextCursor::Document);
        all.mergeBlockFormat(block);
    }

    // The message's own characters between document positions `from` and `to`.
    QString Own(qsizetype from, qsizetype to) const {
        QString own;
        own.reserve(to - from);
        from = std::max<qsizetype>(from, 0);
        auto next = std::lower_bound(added_.cbegin(), added_.cend(), from);
        for (qsizetype i = from; i < std::min(to, drawn_.size()); ++i) {
            if (next != added_.cend() && *next == i)
                ++next;
            else
                own += drawn_.at(i);
        }
        return own;
    }

protected:
#ifdef Q_OS_WIN
    void keyPressEvent(QKeyEvent *event) override {
        // With nothing selected, Ctrl+C is the box's: it copies itself whole.
        if (event->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
            event->ignore();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
#endif

    QMimeData *createMimeDataFromSelection() const override {
        const QTextCursor c = textCursor();
        auto *copied = new QMimeData;
        copied->setText(Own(c.selectionStart(), c.selectionEnd()));
        return copied;
    }

private:
    QString drawn_;
    QList<qsizetype> added_; // where the box's own isolates are, in order
    bool shown_ = false;
};

TErrorBox::TErrorBox(const QString &title, const QString &message, QWidget *parent)
    : QDialog(parent), message_(message) {
    static const bool accessible = [] {
        QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
            if (auto *box = qobject_cast<TErrorBox *>(object))
                return new AlertAccessible(box);
            if (auto *view = dynamic_cast<View *>(object))
                if (auto *box = qobject_cast<TErrorBox *>(view->parentWidget()))
                    return new MessageAccessible(view, box->Text());
            return nullptr;
        });
        return true;
    }();
    (void)accessible;
    setWindowTitle(title);
    setModal(true);
    setSizeGripEnabled(false);

    QList<qsizetype> added;
    const QString drawn = Isolated(message, &added);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("icon"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon_->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                         .pixmap(QSize(side, side), devicePixelRatioF()));
    icon_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    view_ = new View(drawn, std::move(added), this);
    view_->setObjectName(QStringLiteral("message"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    ok_ = ok;
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(icon_, 0, 0, Qt::AlignTop);
    grid->addWidget(view_, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // The native window now, so that the window system can tell its frame before it is shown.
    create();
    FitScreen();
    ok->setFocus();
}

QTextEdit *TErrorBox::MessageView() const { return view_; }

QString TErrorBox::Copied() const {
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + windowTitle() + QLatin1Char('\n') + rule + message_ + QLatin1Char('\n') + rule +
           WithoutMnemonic(ok_->text()) + QStringLiteral("   \n") + rule;
}

void TErrorBox::keyPressEvent(QKeyEvent *event) {
#ifdef Q_OS_WIN
    // As Windows' own message boxes: the whole box, whatever has the focus in it, unless the
    // user has selected part of the message.
    if (event->matches(QKeySequence::Copy)) {
        if (view_->textCursor().hasSelection())
            view_->copy();
        else
            QGuiApplication::clipboard()->setText(Copied());
        return;
    }
#endif
    QDialog::keyPressEvent(event);
}

void TErrorBox::moveEvent(QMoveEvent *event) {
    QDialog::moveEvent(event);
    // A window manager on X11 frames the box only once it is shown: fitted again with the frame
    // it got, which may leave it no longer on the screen.
    if (isVisible() && windowHandle() && windowHandle()->frameMargins() != frame_)
        FitScreen();
}

QString TErrorBox::Isolated(const QString &message, QList<qsizetype> *added) {
    if (added)
        added->clear();
    const qsizetype first = message.indexOf(QLatin1Char('\''));
    const qsizetype last = message.lastIndexOf(QLatin1Char('\''));
    if (first < 0 || last == first)
        return message;
    QString drawn;
    drawn.reserve(message.size() + 2);
    const auto put = [&](char16_t c, qsizetype n) {
        for (; n > 0; --n) {
            if (added)
                added->append(drawn.size());
            drawn += QChar(c);
        }
    };
    drawn += QStringView(message).left(first + 1);
    // A paragraph separator ends every isolate: each paragraph is set apart by itself.
    const QStringView quoted = QStringView(message).sliced(first + 1, last - first - 1);
    for (qsizetype from = 0;;) {
        qsizetype to = from;
        qsizetype opened = 0, unmatched = 0;
        for (; to < quoted.size() && quoted[to].direction() != QChar::DirB; ++to) {
            const char16_t c = quoted[to].unicode();
            if (c == kLeftToRightIsolate || c == kRightToLeftIsolate || c == kFirstStrongIsolate)
                ++opened;
            else if (c == kPopDirectionalIsolate)
                opened > 0 ? --opened : ++unmatched;
        }
        put(kFirstStrongIsolate, 1 + unmatched);
        drawn += quoted.sliced(from, to - from);
        put(kPopDirectionalIsolate, opened + 1);
        if (to == quoted.size())
            break;
        drawn += quoted[to];
        from = to + 1;
    }
    drawn += QStringView(message).sliced(last);
    return drawn;
}

void TErrorBox::FitScreen() {
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    ensurePolished();
    const QRect free = screen->availableGeometry();
    // The frame as the window system draws it; none where it is not known yet.
    frame_ = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize inside = free.size().shrunkBy(frame_);
    // What the layout puts around the message, asked of the layout with the message as wide as
    // a line and as tall as the icon, which it then sets the rows by.
    const int iconHeight = icon_->sizeHint().height();
    view_->setFixedSize(kLongestLine, iconHeight);
    const QSize around = layout()->totalSizeHint() - view_->size();
    const int scrollBar = view_->verticalScrollBar()->sizeHint().width();
    const QFontMetrics metrics = view_->fontMetrics();
    const int widest = std::max(
        metrics.maxWidth(), std::min(kLongestLine, inside.width() - around.width() - scrollBar));
    const int tallest = std::max(metrics.lineSpacing(), inside.height() - around.height());

    // Laid out as the message view lays it out, on a beginning of the text that doubles until
    // it is the whole text or already taller than the box can be (more text never takes fewer
    // lines): a long message is laid out whole only once, when it is shown.
    QTextDocument measure;
    measure.setDefaultFont(view_->font());
    measure.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    measure.setDefaultTextOption(option);
    measure.setTextWidth(widest);
    const QString &drawn = view_->Drawn();
    int height = 0;
    for (qsizetype part = 4096;; part *= 2) {
        const bool whole = part >= drawn.size();
        measure.setPlainText(whole ? drawn : drawn.first(part));
        height = int(std::ceil(measure.size().height()));
        if (whole || height > tallest)
            break;
    }
    const bool scrolls = height > tallest;
    // Only as wide as its longest line (and the text cursor), if it keeps its lines so.
    int width = widest;
    if (!scrolls) {
        const int narrower = int(std::ceil(measure.idealWidth())) + view_->cursorWidth();
        if (narrower < widest) {
            measure.setTextWidth(narrower);
            if (int(std::ceil(measure.size().height())) == height)
                width = narrower;
        }
    }
    view_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    view_->setFixedSize(width + (scrolls ? scrollBar : 0),
                        std::max(std::min(height, tallest), iconHeight));
    view_->ShowText();
    adjustSize();
    // Over the window it reports for, moved onto the free area where it would leave it.
    const QRect near = over ? over->frameGeometry() : free;
    QRect outer(QPoint(), size().grownBy(frame_));
    outer.moveCenter(near.center());
    move(vcl::PositionOnScreen(outer, free));
}
