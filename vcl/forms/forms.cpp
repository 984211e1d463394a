// SPDX-License-Identifier: MIT
#include "forms.h"

#include "errorbox.h"
#include "fonts.h"
#include "placement.h"
#include "stdctrls.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QVariant>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include <algorithm>

TApplication *Application = nullptr;

namespace {

// The font a definition gives a form or control (FontName, FontHeight), if it gives one.
void ApplyDefinitionFont(QWidget *w) {
    const QVariant name = w->property("FontName"), height = w->property("FontHeight");
    if (!name.isValid() && !height.isValid())
        return;
    w->setFont(vcl::MapFont(name.isValid() ? name.toString() : QStringLiteral("MS Sans Serif"),
                            height.isValid() ? height.toInt() : -11));
}

// A program's window carries the program's icon, as the task bar shows it: the pictures
// compiled in as :/icons/<N>x<N>/<id>.png (add_window_program), one per size.
void ApplyProgramIcon(QWidget *form) {
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString &size : icons.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int side = size.section(QLatin1Char('x'), 0, 0).toInt();
        // Matched by hand: a name filter compiles a regular expression at every start.
        for (const QString &file : QDir(icons.filePath(size)).entryList(QDir::Files))
            if (file.endsWith(QLatin1String(".png")))
                icon.addFile(icons.filePath(size + QLatin1Char('/') + file), QSize(side, side));
    }
    if (!icon.isNull())
        form->setWindowIcon(icon);
}

// A top-level form reaches assistive technology as a window, which AT-SPI calls a frame; Qt
// gives a plain widget the client role, a "filler" that screen readers announce poorly.
QAccessibleInterface *FormAccessible(const QString &className, QObject *object) {
    if (className != QLatin1String("TForm") || !object || !object->isWidgetType())
        return nullptr;
    auto *form = static_cast<QWidget *>(object);
    return form->isWindow() ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

} // namespace

// ---- TForm -----------------------------------------------------------------------------------

TForm::TForm(TComponent *Owner) : TFormBase(Owner, Qt::Window) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    QAccessible::installFactory(FormAccessible); // once: Qt keeps each factory once
}

void TForm::Close() { close(); }

void TForm::Loaded(std::span<const THandler> published, TApplication &application) {
    ApplyFonts();
    ApplyProgramIcon(this);
    ApplyGeometry();
    StackLabels();
    BindEvents(published, application);
}

void TForm::ApplyGeometry() {
    const QVariant left = property("Left"), top = property("Top");
    const QVariant width = property("Width"), height = property("Height");
    if (width.isValid() && height.isValid())
        resize(std::max(1, width.toInt() - kDesignFrameWidth),
               std::max(1, height.toInt() - kDesignFrameHeight));
    if (!left.isValid() || !top.isValid())
        return;
    const QPoint defined(left.toInt(), top.toInt());
    // The definition's place, unless the window would open partly off the screen's free area
    // (a scaled desktop): the outer size is the definition's, as the frame is not known yet.
    const QRect outer(defined, width.isValid() && height.isValid()
                                   ? QSize(width.toInt(), height.toInt())
                                   : frameSize());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(outer)) {
            move(defined);
            return;
        }
    }
    const QScreen *screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = QGuiApplication::screenAt(outer.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(screen ? vcl::PositionOnScreen(outer, screen->availableGeometry()) : defined);
}

void TForm::ApplyFonts() {
    // The window font first: controls the definition gives no font of their own inherit it.
    ApplyDefinitionFont(this);
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        ApplyDefinitionFont(w);
}

void TForm::StackLabels() {
    // Lowering in reverse keeps the labels' own order among themselves.
    const QList<TLabel *> labels = findChildren<TLabel *>(Qt::FindDirectChildrenOnly);
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        (*it)->lower();
}

TNotifyEvent TForm::Handler(std::span<const THandler> published, const QString &control,
                            const char *event, const QString &name) const {
    const auto it = std::find_if(published.begin(), published.end(), [&name](const THandler &h) {
        return name == QLatin1String(h.Name);
    });
    if (it == published.end())
        throw Exception("The window definition " + objectName().toStdString() + " binds " +
                        control.toStdString() + "." + event + " to '" + name.toStdString() +
                        "', which " + metaObject()->className() + " does not publish");
    return it->Method;
}

void TForm::BindEvents(std::span<const THandler> published, TApplication &application) {
    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        const QString name = button->property("OnClick").toString();
        if (name.isEmpty())
            continue;
        const TNotifyEvent handler = Handler(published, button->objectName(), "OnClick", name);
        connect(button, &QAbstractButton::clicked, this, [this, &application, handler, button] {
            application.Dispatch(*this, handler, button);
        });
    }
    const QString onCreate = property("OnCreate").toString();
    onCreate_ =
        onCreate.isEmpty() ? nullptr : Handler(published, objectName(), "OnCreate", onCreate);
}

bool TForm::nativeEvent(const QByteArray &eventType, void *message, qintptr *result) {
#ifdef Q_OS_WIN
    // Sent to every top-level window when the user changes the regional settings.
    const MSG *msg = static_cast<const MSG *>(message);
    if (eventType == "windows_generic_MSG" && msg->message == WM_SETTINGCHANGE && msg->lParam &&
        QStringView(reinterpret_cast<const char16_t *>(msg->lParam)) == u"intl") {
        QEvent change(QEvent::LocaleChange); // read again where it is on other systems
        QCoreApplication::sendEvent(this, &change);
    }
#endif
    return QWidget::nativeEvent(eventType, message, result);
}

void TForm::closeEvent(QCloseEvent *e) {
    QWidget::closeEvent(e);
    if (e->isAccepted() && Application && Application->MainForm() == this)
        Application->Terminate();
}

// ---- TApplication ----------------------------------------------------------------------------

TApplication::TApplication(const String &title) : title_(title) { Application = this; }

TApplication::~TApplication() {
    for (const QPointer<TForm> &form : forms_)
        delete form.data();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {
    // The names the desktop knows a program by are fixed at its start (program.h), not taken
    // from the title; no display name is set, so Qt appends nothing to the forms' captions.
    ReadRegionalSettings();
    vcl::UseWindowFaceForDialogs();
    vcl::ReportMissingFace(title_);
}

void TApplication::Adopt(TForm *form) {
    forms_.emplace_back(form);
    form->installEventFilter(this);
    if (!mainForm_)
        mainForm_ = form;
}

int TApplication::Run() {
    if (!mainForm_)
        return 1;
    // A task bar that shows icon names shows the title, as the caption is the window's own.
    mainForm_->setWindowIconText(QString::fromStdString(title_));
    mainForm_->show();
    return QCoreApplication::exec();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

bool TApplication::Load(TForm &form, std::span<const THandler> published) noexcept {
    try {
        form.Loaded(published, *this);
        return true;
    } catch (...) {
        vcl::ReportCurrentException([&](const Exception &e) { HandleException(&form, e); });
    }
    return false;
}

void TApplication::Dispatch(TForm &form, TNotifyEvent handler, TObject *sender) noexcept {
    try {
        (form.*handler)(sender);
    } catch (...) {
        vcl::ReportCurrentException([&](const Exception &e) { HandleException(sender, e); });
    }
}

bool TApplication::eventFilter(QObject *watched, QEvent *e) {
    if (e->type() == QEvent::LocaleChange)
        ReadRegionalSettings();
    return QObject::eventFilter(watched, e);
}

void TApplication::HandleException(TObject *sender, const Exception &e) noexcept {
    const auto report = [&](const Exception &error) {
        if (OnException)
            OnException(sender, error);
        else
            ShowException(sender, error);
    };
    try {
        report(e);
    } catch (...) {
        // Once more, with what the report failed with: where a long message no longer fits,
        // the short one may still.
        vcl::ReportCurrentException(report);
    }
}

void TApplication::ShowException(TObject *sender, const Exception &e) {
    vcl::CheckRoomToLayOut(qsizetype(e.Message().size()));
    // Over the window of the control that reported it: a middle-click paste leaves no window
    // active, and what is active need not be where the error came from.
    QWidget *over = nullptr;
    for (QObject *o = sender; o && !over; o = o->parent())
        over = qobject_cast<QWidget *>(o);
    if (!over)
        over = QApplication::activeWindow();
    if (!over)
        over = mainForm_;
    TErrorBox box(QString::fromStdString(title_), QString::fromStdString(ReportText(e.Message())),
                  over ? over->window() : nullptr);
    box.exec();
}

String TApplication::TitleFromPath(const String &path) {
    QString name = QFileInfo(QString::fromStdString(path)).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name.toStdString();
}

String TApplication::ReportText(const String &message) {
    String shown = message;
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.')
        shown += '.';
    return shown;
}

char32_t TApplication::LocaleDecimalSeparator() {
#ifdef Q_OS_WIN
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1)
        return QString::fromWCharArray(separator).toUcs4().value(0, U'.');
    return U'.';
#else
    QByteArray name;
    for (const char *var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        name = qgetenv(var);
        if (!name.isEmpty())
            break;
    }
    // "cs_CZ.UTF-8@euro" -> "cs_CZ"
    const qsizetype cut = name.indexOf('.') >= 0 ? name.indexOf('.') : name.indexOf('@');
    if (cut >= 0)
        name.truncate(cut);
    const QLocale locale = (name.isEmpty() || name == "C" || name == "POSIX")
                               ? QLocale::c()
                               : QLocale(QString::fromLatin1(name));
    const QString point = locale.decimalPoint();
    if (point.isEmpty())
        return U'.';
    return point.toUcs4().value(0, U'.');
#endif
}

void TApplication::ReadRegionalSettings() {
    formatSettings_.DecimalSeparator = LocaleDecimalSeparator();
}
