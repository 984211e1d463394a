#include "stdctrls.h"

#include "fonts.h"

#include <QEvent>
#include <QVariant>

TCustomLabel::TCustomLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

void TCustomLabel::setCaption(const QString &caption) {
    caption_ = caption;
    refresh();
}

void TCustomLabel::setAutoSize(bool on) {
    autoSize_ = on;
    refresh();
}

bool TCustomLabel::event(QEvent *e) {
    if (e->type() == QEvent::DynamicPropertyChange)
        refresh();
    return QLabel::event(e);
}

void TCustomLabel::changeEvent(QEvent *e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        refresh();
}

void TCustomLabel::refresh() {
    const bool symbol = property("FontCharset").toString() == QLatin1String("SYMBOL_CHARSET");
    setText(symbol ? vcl::SymbolToUnicode(caption_) : caption_);
    if (autoSize_)
        resize(sizeHint());
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {}

TButton::TButton(QWidget *parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}
