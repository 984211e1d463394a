// SPDX-License-Identifier: MIT
#pragma once

// The application object and forms.
//
// A form class loads its definition (a Designer .ui file) in its constructor; the application's
// CreateForm then finishes it: applies the definition's outer geometry and fonts, puts labels
// beneath the other controls, binds events to handlers by name and runs OnCreate. Every handler
// runs through TApplication::Dispatch, the one place that catches errors and hands them to the
// error report, so no exception ever reaches Qt's event loop.

#include "classes.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class TForm;

// A form: a sizeable top-level window on the button-face colour.
// Definition properties on the form: Left, Top, Width, Height (outer, in pixels), Caption,
// FontName/FontHeight (the window font), OnCreate (a handler's name).
// On any control: FontName/FontHeight/FontCharset, and OnClick on buttons.
// Handlers are slots taking (TObject *Sender).
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    explicit TForm(TComponent *Owner = nullptr);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    vcl::TextProperty<QWidget, &QWidget::windowTitle, &QWidget::setWindowTitle> Caption{this};

    // Closes the form; closing the main form ends the program.
    void Close();

    // The frame the definitions' outer sizes were drawn for (a classic sizeable frame at
    // 96 dpi); the client area is the outer size less this frame.
    static constexpr int kDesignFrameWidth = 8;   // 4 px each side
    static constexpr int kDesignFrameHeight = 27; // 23 px caption and border, 4 px bottom

    // Where a window whose outer rectangle is `outer` opens on a screen whose free area is
    // `available`: where it fits, at its own place; otherwise moved just enough to fit, and
    // where it is larger than the area, with its top left corner (caption, system menu) on it.
    static QPoint PositionOnScreen(const QRect &outer, const QRect &available);

private:
    friend class TApplication;
    // Applies what the definition says beyond Qt's own properties, then runs OnCreate.
    void AfterConstruction();
    void ApplyGeometry();
    void ApplyFonts();
    void StackLabels();
    void BindEvents();
    int HandlerIndex(const QString &name) const;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
};

class TApplication : public QObject {
    Q_OBJECT
public:
    // Creates the Qt application unless one exists already (as in tests).
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    void Initialize();

    // Creates a form from its definition; the first one created is the main form.
    // `reference` is set before the form's OnCreate runs.
    template <class F> void CreateForm(F *&reference) {
        auto *form = new F(nullptr);
        reference = form;
        Adopt(form);
        form->AfterConstruction();
    }

    // Shows the main form and runs the message loop until it ends.
    int Run();
    void Terminate();

    TForm *MainForm() const { return mainForm_; }
    const String &Title() const { return title_; }
    const TFormatSettings &FormatSettings() const { return formatSettings_; }

    // Called with every error a handler raises. When set, replaces the standard report
    // (tests use it to see errors); by default the report's message box is shown.
    std::function<void(TObject *Sender, const Exception &E)> OnException;

    // Runs the handler with index `method` of `target` for `sender`; never throws.
    void Dispatch(QObject *target, int method, TObject *sender) noexcept;
    void HandleException(TObject *sender, const Exception &e) noexcept;
    // The standard error report: a modal error box, titled Title(), with one OK button.
    void ShowException(const Exception &e);

    // "dir/Name.ext" -> "Name": folder dropped, cut at the first '.', lower case after the
    // first character.
    static String TitleFromPath(const String &path);
    // The error's message as the report shows it: a '.' added when the last character sorts
    // after it. A message of more than `shownWhole` characters (a long pasted text quoted in
    // it) keeps its two ends, joined by an ellipsis; the box then holds the whole text in its
    // details.
    static constexpr std::size_t kReportShownWhole = 4000;
    static String ReportText(const String &message, std::size_t shownWhole = kReportShownWhole);
    // The decimal separator of the user's locale: LC_ALL, else LC_NUMERIC, else LANG.
    static char32_t LocaleDecimalSeparator();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Adopt(TForm *form);

    std::unique_ptr<QApplication> ownApp_;
    std::vector<QPointer<TForm>> forms_;
    QPointer<TForm> mainForm_;
    String title_;
    TFormatSettings formatSettings_;
};

extern TApplication *Application;
