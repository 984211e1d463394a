// SPDX-License-Identifier: MIT
#include "errorbox.h"

#include "forms.h"

#include <QAccessibleWidget>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068, kPopDirectionalIsolate = 0x2069;

// What a window manager's frame may add around the box (title bar and borders).
constexpr int kFrameWidth = 16, kFrameHeight = 48;
// The widest the message runs before it wraps, in pixels.
constexpr int kLongestLine = 560;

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
    View(const QString &drawn, qsizetype open, qsizetype close, QWidget *parent)
        : QTextEdit(parent), drawn_(drawn), open_(open), close_(close) {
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
        setWordWrapMode(QTextOption::WrapAnywhere);
    }

    const QString &Drawn() const { return drawn_; }

    // Set once the box has its size: each change of width lays the whole text out again.
    void ShowText() {
        setPlainText(drawn_);
        // Anywhere: at words only, Qt takes minutes over a megabyte without spaces.
        setWordWrapMode(QTextOption::WrapAnywhere);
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
        for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, drawn_.size()); ++i)
            if (i != open_ && i != close_)
                own += drawn_.at(i);
        return own;
    }

protected:
    QMimeData *createMimeDataFromSelection() const override {
        const QTextCursor c = textCursor();
        auto *copied = new QMimeData;
        copied->setText(Own(c.selectionStart(), c.selectionEnd()));
        return copied;
    }

private:
    QString drawn_;
    qsizetype open_, close_;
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

    qsizetype open = -1, close = -1;
    const QString drawn = Isolated(message, &open, &close);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("icon"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon_->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                         .pixmap(QSize(side, side), devicePixelRatioF()));
    icon_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    view_ = new View(drawn, open, close, this);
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
    FitScreen();
    ok->setFocus();
}

QTextEdit *TErrorBox::MessageView() const { return view_; }

QString TErrorBox::DrawnText() const { return Isolated(message_); }

QString TErrorBox::Isolated(const QString &message, qsizetype *open, qsizetype *close) {
    const qsizetype first = message.indexOf(QLatin1Char('\''));
    const qsizetype last = message.lastIndexOf(QLatin1Char('\''));
    if (open)
        *open = -1;
    if (close)
        *close = -1;
    if (first < 0 || last == first)
        return message;
    QString drawn;
    drawn.reserve(message.size() + 2);
    drawn += QStringView(message).left(first + 1);
    drawn += QChar(kFirstStrongIsolate);
    drawn += QStringView(message).sliced(first + 1, last - first - 1);
    drawn += QChar(kPopDirectionalIsolate);
    drawn += QStringView(message).sliced(last);
    if (open)
        *open = first + 1;
    if (close)
        *close = last + 1;
    return drawn;
}

void TErrorBox::FitScreen() {
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QMargins margins = layout()->contentsMargins();
    const auto *grid = static_cast<const QGridLayout *>(layout());
    const int spacingX = std::max(grid->horizontalSpacing(), 0);
    const int spacingY = std::max(grid->verticalSpacing(), 0);
    const int aroundX = margins.left() + margins.right() + spacingX + icon_->sizeHint().width();
    const int aroundY = margins.top() + margins.bottom() + spacingY +
                        grid->itemAtPosition(1, 0)->sizeHint().height();
    const int scrollBar = view_->verticalScrollBar()->sizeHint().width();
    const int widest =
        std::max(40, std::min(kLongestLine, free.width() - kFrameWidth - aroundX - scrollBar));
    const int tallest =
        std::max(view_->fontMetrics().lineSpacing(), free.height() - kFrameHeight - aroundY);

    // Measured on a sample: laid out as one line, a megabyte takes Qt minutes, and anything
    // that long is wider than a screen anyway.
    constexpr qsizetype kSample = 2000;
    // A text this long is taller than any screen at any width the box takes: it scrolls, and
    // is laid out only once, when shown.
    constexpr qsizetype kSurelyTaller = 50000;
    const QString &drawn = view_->Drawn();
    const int oneLine =
        drawn.size() > kSample
            ? widest
            : int(std::ceil(QFontMetricsF(view_->font()).horizontalAdvance(drawn))) +
                  2; // and the text cursor
    const int width = std::min(oneLine, widest);
    int height = tallest;
    if (drawn.size() <= kSurelyTaller) {
        QTextDocument measure;
        measure.setDefaultFont(view_->font());
        measure.setDocumentMargin(0);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        option.setTextDirection(Qt::LeftToRight);
        measure.setDefaultTextOption(option);
        measure.setPlainText(drawn);
        measure.setTextWidth(width);
        height = int(std::ceil(measure.size().height()));
    }
    const bool scrolls = height > tallest;
    view_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    view_->setFixedSize(width + (scrolls ? scrollBar : 0),
                        std::max(std::min(height, tallest), icon_->sizeHint().height()));
    view_->ShowText();
    adjustSize();
    // Over the window it reports for, moved onto the free area where it would leave it.
    const QRect near = over ? over->frameGeometry() : free;
    QRect outer(QPoint(), size() + QSize(kFrameWidth, kFrameHeight));
    outer.moveCenter(near.center());
    move(TForm::PositionOnScreen(outer, free));
}
