// SPDX-License-Identifier: MIT
#pragma once

// The application object and forms.
//
// A form class loads its definition (a Designer .ui file) in its constructor; the application's
// CreateForm then finishes it: applies the definition's outer geometry and fonts, puts labels
// beneath the other controls, binds events to handlers by name and runs OnCreate.
//
// Handlers are bound by name through a table the form class keeps, `Published`: each entry a
// name and a pointer to the member function it stands for, so the compiler checks every one.
// CreateForm reads the table once, while it binds the definition's events; a name the table
// lacks stops CreateForm with an error naming the definition, the control and the name. Each
// bound handler runs through TApplication::Dispatch, which calls it directly and catches every
// error it raises, so no exception ever unwinds through a Qt frame.

#include "classes.h"
#include "report.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TApplication;
class TForm;

// An event handler: a published member function of a form, given the control that raised the
// event.
using TNotifyEvent = void (TForm::*)(TObject *Sender);

// One entry of a form class's `Published` table: a handler's name in the definition and the
// member function it calls.
struct THandler {
    const char *Name;
    TNotifyEvent Method;
};
// The entry for Form::Handler, its name spelt once: VCL_PUBLISHED(TForm1, Vypocet).
#define VCL_PUBLISHED(Form, Handler)                                                               \
    THandler { #Handler, static_cast < TNotifyEvent>(&Form::Handler) }

// A form: a sizeable top-level window on the button-face colour.
// Definition properties on the form: Left, Top, Width, Height (outer, in pixels), Caption,
// FontName/FontHeight (the window font), OnCreate (a handler's name).
// On any control: FontName/FontHeight; on labels and static texts also FontCharset; OnClick
// on buttons.
using TFormBase = vcl::Captioned<QWidget, QWidget, &QWidget::windowTitle, &QWidget::setWindowTitle>;
class TForm : public TFormBase {
    Q_OBJECT
public:
    explicit TForm(TComponent *Owner = nullptr);

    // Closes the form; closing the main form ends the program.
    void Close();

    // The frame the definitions' outer sizes were drawn for (a classic sizeable frame at
    // 96 dpi); the client area is the outer size less this frame.
    static constexpr int kDesignFrameWidth = 8;   // 4 px each side
    static constexpr int kDesignFrameHeight = 27; // 23 px caption and border, 4 px bottom

    // A form class lists its handlers here (see the top of this header); a form with none
    // keeps this empty one.
    static constexpr std::span<const THandler> Published{};

    // Called once, by CreateForm, after the form class's constructor has set up the
    // definition: applies what it says beyond Qt's own properties and binds its events to the
    // handlers of `published`, which `application` runs. Throws when the definition names a
    // handler `published` lacks.
    void Loaded(std::span<const THandler> published, TApplication &application);
    // The handler the definition names for OnCreate, or null.
    TNotifyEvent OnCreate() const { return onCreate_; }

private:
    void ApplyGeometry();
    void ApplyFonts();
    void StackLabels();
    void BindEvents(std::span<const THandler> published, TApplication &application);
    TNotifyEvent Handler(std::span<const THandler> published, const QString &control,
                         const char *event, const QString &name) const;

    TNotifyEvent onCreate_ = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    // On Windows, the system's note that the regional settings changed (WM_SETTINGCHANGE).
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
};

// The application object. The program's start (vcl::TProgram) makes the one instance, after the
// Qt application, and sets `Application` to it.
class TApplication : public QObject {
    Q_OBJECT
public:
    // `title`: the program's title (TitleFromPath of the program file).
    explicit TApplication(const String &title);
    ~TApplication() override;

    void Initialize();

    // Creates a form from its definition; the first one created is the main form.
    // `reference` is set before the form's OnCreate runs. A definition that names a handler
    // F::Published lacks is reported as an error; the form is then not made and `reference`
    // is null.
    template <class F> void CreateForm(F *&reference) {
        reference = nullptr;
        auto form = std::make_unique<F>(nullptr);
        if (!Load(*form, F::Published))
            return;
        reference = form.release();
        Adopt(reference);
        if (const TNotifyEvent onCreate = reference->OnCreate())
            Dispatch(*reference, onCreate, reference);
    }

    // Runs `form`'s `handler` for `sender`; every error it raises goes to HandleException, an
    // allocation that fails as "Out of memory". Never throws.
    void Dispatch(TForm &form, TNotifyEvent handler, TObject *sender) noexcept;

    // Shows the main form and runs the message loop until it ends; without a main form (its
    // definition was rejected) returns 1 at once.
    int Run();
    void Terminate();

    TForm *MainForm() const { return mainForm_; }
    // The user's regional settings, read at start and again when the system reports a change.
    const TFormatSettings &FormatSettings() const { return formatSettings_; }

    // The title of the error report's boxes and of the main form's task-bar button.
    QString title() const { return QString::fromStdString(title_); }
    void setTitle(const QString &title) { title_ = title.toStdString(); }
    vcl::TextProperty<TApplication, &TApplication::title, &TApplication::setTitle> Title{this};

    // Called with every error a handler raises. When set, replaces the standard report
    // (tests use it to see errors); by default the report's error box is shown.
    std::function<void(TObject *Sender, const Exception &E)> OnException;

    // To OnException when set, else to the standard report; a report that fails is followed by
    // one of what it failed with (ReportCurrentException): one that runs out of memory by one
    // saying so. Never throws.
    void HandleException(TObject *sender, const Exception &e) noexcept;

    // "dir/Name.ext" -> "Name": folder dropped, cut at the first '.', lower case after the
    // first character.
    static String TitleFromPath(const String &path);
    // The error's message as the report shows it: a '.' added when the last character sorts
    // after it.
    static String ReportText(const String &message);
    // The decimal separator of the user's regional settings: on Windows their own
    // (LOCALE_SDECIMAL), elsewhere the locale's of LC_ALL, else LC_NUMERIC, else LANG.
    static char32_t LocaleDecimalSeparator();

protected:
    // A form's LocaleChange, sent when the system's regional settings change, reads them again.
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // The standard error report: a modal error box (errorbox.h), titled after the program, over
    // the window of `sender` (else the active window, else the main form).
    void ShowException(TObject *sender, const Exception &e);
    void ReadRegionalSettings();
    bool Load(TForm &form, std::span<const THandler> published) noexcept;
    void Adopt(TForm *form);

    std::vector<QPointer<TForm>> forms_;
    QPointer<TForm> mainForm_;
    String title_;
    TFormatSettings formatSettings_;
};

extern TApplication *Application;
