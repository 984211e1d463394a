// SPDX-License-Identifier: MIT
#include "errorbox.h"
#include "fonts.h"
#include "vcl.h"
#include "window_test.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>

#include <QTest>

#include <memory>
#include <new>
#include <stdexcept>

// A form whose definition binds Button1's OnClick and its own OnCreate to the names given.
class TBoundForm : public TForm {
    Q_OBJECT
public:
    // Static because CreateForm() constructs the form itself, leaving no way to pass names in. A
    // test must set both before calling it, as the constructor reads them.
    static inline QString onClick, onCreate;
    // Handlers append here in the order they run, so a test can tell which were called and by
    // whom.
    QStringList calls;

    // The object names are part of what is tested: error texts are built from them, as in
    // "BoundForm binds Button1.OnClick". TForm's constructor has already finished when the
    // properties are set, so binding cannot have happened by then.
    explicit TBoundForm(TComponent *Owner) : TForm(Owner) {
        setObjectName(QStringLiteral("BoundForm"));
        setProperty("OnCreate", onCreate);
        Button1 = new TButton(this);
        Button1->setObjectName(QStringLiteral("Button1"));
        Button1->setProperty("OnClick", onClick);
    }
    void Created(TObject *) { calls << QStringLiteral("Created"); }
    void Pressed(TObject *Sender) {
        // Logged before the throw, so the test can check both that the handler ran and that its
        // error was reported.
        calls << QStringLiteral("Pressed by ") + Sender->objectName();
        throw EZeroDivide();
    }
    void Exhausted(TObject *Sender) {
        calls << QStringLiteral("Pressed by ") + Sender->objectName();
        // A standard exception rather than one of the E classes; the test expects it to be
        // reported as "Out of memory".
        throw std::bad_alloc();
    }
    // The names a definition may bind to. "Presed" and "Create" in the test rows are near misses
    // of entries here.
    static constexpr THandler Published[] = {
        VCL_PUBLISHED(TBoundForm, Created),
        VCL_PUBLISHED(TBoundForm, Pressed),
        VCL_PUBLISHED(TBoundForm, Exhausted),
    };

    TButton *Button1;
};

// Throws an error of the kind named: the kinds an error report is made from.
[[noreturn]] void Throw(const QString &kind) {
    if (kind == "bad_alloc")
        throw std::bad_alloc();
    if (kind == "library")
        throw EConvertError::InvalidFloat("4x");
    if (kind == "standard")
        throw std::runtime_error("disk gone");
    throw 42;
}

// A form that fails with Throw(thrown): while it is loaded, when `failLoading` (its definition's
// OnCreate cannot be read), or in the handler its button's OnClick runs.
class TFailingForm : public TForm {
    Q_OBJECT
    Q_PROPERTY(QString OnCreate READ unreadableOnCreate)
public:
    static inline QString thrown;
    static inline bool failLoading = false;

    explicit TFailingForm(TComponent *Owner) : TForm(Owner) {
        setObjectName(QStringLiteral("FailingForm"));
        Button1 = new TButton(this);
        Button1->setObjectName(QStringLiteral("Button1"));
        Button1->setProperty("OnClick", QStringLiteral("Fail"));
    }
    QString unreadableOnCreate() const {
        if (failLoading)
            Throw(thrown);
        return {};
    }
    void Fail(TObject *) { Throw(thrown); }
    static constexpr THandler Published[] = {VCL_PUBLISHED(TFailingForm, Fail)};

    TButton *Button1;
};

class TestForms : public QObject {
    Q_OBJECT
private slots:
    // A static text sizes itself to its caption exactly as Qt's label would.
    void staticTextSizesToItsCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("height");
        QTest::newRow("report") << "Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]" << -13;
        QTest::newRow("czech") << "Zpráva o výsledku" << -13;
        QTest::newRow("line text") << "x =           +            t" << -16;
        QTest::newRow("sphere text")
            << "(x-             ) + (y-            ) + (z-             ) = " << -16;
        QTest::newRow("exponent") << "2" << -11;
        // Leading and trailing spaces must count in the width, as they do in a QLabel.
        QTest::newRow("spaces around") << "  a  " << -11;
        // With no text the size must still agree with the label's, not simply be zero.
        QTest::newRow("empty") << "" << -13;
        // 400 characters without a break check that a long caption gets the label's size too.
        QTest::newRow("long") << QString(400, QLatin1Char('8')) << -13;
        // Hebrew followed by digits mixes two writing directions in one line.
        QTest::newRow("right to left") << "שלום 12" << -13;
    }
    void staticTextSizesToItsCaption() {
        QFETCH(QString, caption);
        QFETCH(int, height);
        QWidget form;
        // The form is the parent and deletes the text when it goes out of scope.
        auto *text = new TStaticText(&form);
        text->setFont(vcl::MapFont(QStringLiteral("MS Sans Serif"), height));
        text->setCaption(QStringLiteral("before"));
        form.show();
        // The caption changes after the form is shown, so the size has to follow a later change
        // and not just the first caption.
        text->setCaption(caption);
        QLabel qt(QStringLiteral("before"));
        qt.setText(caption);
        // Font and alignment are taken from the text under test, which leaves the size calculation
        // as the thing compared.
        qt.setFont(text->font());
        qt.setAlignment(text->alignment());
        QCOMPARE(text->size(), qt.sizeHint());
    }

    // The face the definitions are laid out for is found through fontconfig by its own name
    // (on Windows loaded from the file beside the program); any other answer is a stand-in, and
    // the warning names both, and where the face should have come from in the platform's terms.
    void missingFaceIsNamed() {
        QCOMPARE(vcl::MissingFaceWarning(), QString());
        QCOMPARE(QFontInfo(vcl::MapFont(QStringLiteral("MS Sans Serif"), -11)).family(),
                 QString(vcl::kStandInFamily));
        const QString warning = vcl::MissingFaceWarning(QFont(QStringLiteral("No Such Face Sans")));
        QVERIFY(warning.contains(QStringLiteral("No Such Face Sans")));
        QVERIFY(warning.contains(QFontInfo(QFont(QStringLiteral("No Such Face Sans"))).family()));
#ifdef Q_OS_WIN
        QVERIFY2(warning.contains(QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                                           "/fonts/LiberationSans-Regular.ttf")),
                 qPrintable(warning));
        QVERIFY2(!warning.contains(QStringLiteral("fontconfig")) &&
                     !warning.contains(QStringLiteral("Debian")),
                 qPrintable(warning));
#else
        QVERIFY2(warning.contains(QStringLiteral("Debian package fonts-liberation2")),
                 qPrintable(warning));
#endif
    }

    // Qt's own dialogs and menus are drawn in the windows' face, whatever fontconfig would
    // take for the default family.
    void dialogsAndMenusUseTheWindowFace() {
        StartApplication();
        TErrorBox box(QStringLiteral("t"), QStringLiteral("message"));
        QMenu menu;
        menu.addAction(QStringLiteral("Kopírovat"));
        // An edit box's own menu, as a right click opens it: a popup of the box.
        QWidget window;
        auto *edit = new TEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                                edit->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(edit, &event);
        const QMenu *editMenu = edit->findChild<QMenu *>();
        QVERIFY(editMenu);
        // Asked for by name, not only found: where Liberation Sans is the one face there is,
        // any family asked for finds it (Windows' theme asks for its own menu face).
        for (const QWidget *w : std::initializer_list<const QWidget *>{&box, &menu, editMenu}) {
            QCOMPARE(w->font().family(), QString(vcl::kStandInFamily));
            QCOMPARE(QFontInfo(w->font()).family(), QString(vcl::kStandInFamily));
        }
        edit->findChild<QMenu *>()->close();
    }

    // Handlers are found by name in the form class's table; a name it lacks stops the form
    // from being made, with an error naming the definition, the control and the name.
    // The data tables below keep one row a line, as clang-format would not.
    // clang-format off
    void handlersBindByName_data() {
        QTest::addColumn<QString>("onCreate");
        QTest::addColumn<QString>("onClick");
        QTest::addColumn<QString>("error");
        // An empty error column means that the form must be made; otherwise the column is the
        // exact text of the report.
        QTest::newRow("both known") << "Created" << "Pressed" << "";
        // An empty name leaves the event without a handler and is no error.
        QTest::newRow("none named") << "" << "" << "";
        QTest::newRow("a handler out of memory") << "Created" << "Exhausted" << "";
        QTest::newRow("unknown OnClick")
            << "Created" << "Presed"
            << "The window definition BoundForm binds Button1.OnClick to 'Presed', which "
               "TBoundForm does not publish";
        QTest::newRow("unknown OnCreate")
            << "Create" << "Pressed"
            << "The window definition BoundForm binds BoundForm.OnCreate to 'Create', which "
               "TBoundForm does not publish";
        // The whole string is looked up, so "Created(TObject*)" does not match the published
        // "Created".
        QTest::newRow("a slot's signature is no handler name")
            << "Created(TObject*)" << ""
            << "The window definition BoundForm binds BoundForm.OnCreate to "
               "'Created(TObject*)', which TBoundForm does not publish";
    }
    // clang-format on
    void handlersBindByName() {
        QFETCH(QString, onCreate);
        QFETCH(QString, onClick);
        QFETCH(QString, error);
        TApplication &app = StartApplication("/usr/bin/Bound");
        QList<QPair<TObject *, QString>> errors;
        // Set before CreateForm(), because a failed binding is reported during that call. It
        // collects the reports for the checks below.
        app.OnException = [&errors](TObject *sender, const Exception &e) {
            errors.append({sender, QString::fromStdString(e.Message())});
        };
        TBoundForm::onCreate = onCreate;
        TBoundForm::onClick = onClick;
        // Starts null, so the check below can tell that a failed CreateForm() left no form behind.
        TBoundForm *form = nullptr;
        app.CreateForm(form);
        if (!error.isEmpty()) {
            QVERIFY(!form);
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors[0].second, error);
            QCOMPARE(app.MainForm(), nullptr);
            QCOMPARE(app.Run(), 1); // nothing to show: the program ends at once
            return;
        }
        QVERIFY(form);
        // From here on the test owns the form, so the early return below deletes it too.
        const std::unique_ptr<TBoundForm> made(form);
        QCOMPARE(app.MainForm(), form);
        // OnCreate has already run by the time CreateForm() returns.
        QCOMPARE(form->calls, onCreate.isEmpty() ? QStringList() : QStringList{"Created"});
        // click() calls the handler before it returns. Both named handlers throw, so reaching the
        // next line shows that the exception was stopped on the way.
        form->Button1->click();
        if (onClick.isEmpty()) {
            QCOMPARE(errors.size(), 0);
            return;
        }
        // The handler's error reaches the report from the button, and nothing else breaks.
        QCOMPARE(form->calls.last(), QString("Pressed by Button1"));
        QCOMPARE(errors.size(), 1);
        // The sender in the report is the button that was clicked, not the form that holds the
        // handler.
        QCOMPARE(errors[0].first, form->Button1);
        QCOMPARE(errors[0].second, onClick == "Exhausted"
                                       ? QString("Out of memory")
                                       : QString("Floating point division by zero"));
    }

    // An error that leaves an event handler, ours or Qt's, reaches the report once the event is
    // over; a report that fails is followed by one of what it failed with (one that runs out of
    // memory by one saying so), and no more.
    void errorLeavingAnEventIsReported() {
        TApplication &app = StartApplication("/usr/bin/Bound");
        QStringList errors;
        app.OnException = [&errors](TObject *, const Exception &e) {
            errors << QString::fromStdString(e.Message());
            if (errors.size() == 2)
                throw std::bad_alloc();
        };
        struct Failing : QObject {
            bool event(QEvent *) override { throw std::bad_alloc(); }
        } failing;
        QEvent event(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&failing, &event), false);
        QCOMPARE(errors, QStringList());
        QTRY_COMPARE(errors, QStringList{"Out of memory"});
        app.HandleException(nullptr, EZeroDivide());
        QCOMPARE(errors, (QStringList{"Out of memory", "Floating point division by zero",
                                      "Out of memory"}));
        // A report that fails each time is tried with what it failed with, once.
        errors.clear();
        app.OnException = [&errors](TObject *, const Exception &e) {
            errors << QString::fromStdString(e.Message());
            throw EZeroDivide();
        };
        app.HandleException(nullptr, EOverflow());
        QCOMPARE(errors,
                 (QStringList{"Floating point overflow", "Floating point division by zero"}));
    }

    // Every kind of error becomes the same report, whether a form fails to load, a handler
    // fails or an event fails.
    void errorBecomesItsReport_data() {
        QTest::addColumn<QString>("thrown");
        QTest::addColumn<QString>("report");
        QTest::newRow("out of memory") << "bad_alloc"
                                       << "Out of memory";
        QTest::newRow("the library's error") << "library"
                                             << "'4x' is not a valid floating point value";
        QTest::newRow("a standard exception") << "standard"
                                              << "disk gone";
        QTest::newRow("no standard exception") << "int"
                                               << "Unknown error";
    }
    void errorBecomesItsReport() {
        QFETCH(QString, thrown);
        QFETCH(QString, report);
        TApplication &app = StartApplication("/usr/bin/Failing");
        QStringList errors;
        RecordErrors(errors);
        TFailingForm::thrown = thrown;
        // While the form is loaded: it is not made.
        TFailingForm::failLoading = true;
        TFailingForm *form = nullptr;
        app.CreateForm(form);
        QVERIFY(!form);
        QCOMPARE(app.MainForm(), nullptr);
        QCOMPARE(errors, QStringList{report});
        // In a handler: the form goes on.
        TFailingForm::failLoading = false;
        app.CreateForm(form);
        QVERIFY(form);
        const std::unique_ptr<TFailingForm> made(form);
        errors.clear();
        form->Button1->click();
        QCOMPARE(errors, QStringList{report});
        form->Button1->click();
        QCOMPARE(errors, (QStringList{report, report}));
        // Leaving an event: once the event is over.
        errors.clear();
        struct Failing : QObject {
            bool event(QEvent *) override { Throw(TFailingForm::thrown); }
        } failing;
        QEvent event(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&failing, &event), false);
        QCOMPARE(errors, QStringList());
        QTRY_COMPARE(errors, QStringList{report});
    }

    // clang-format off
    void title_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/Sferon" << "Sferon";
        // The folder and everything from the dot go, leaving "VEKTUM"; the first letter stays and
        // the rest become small letters.
        QTest::newRow("extension") << "C:\\x/VEKTUM.EXE" << "Vektum";
        // The name is cut at the first dot, not the last, and a small first letter is not raised.
        QTest::newRow("first dot cuts, first letter kept") << "./my.App.v2" << "my";
        // Lowering the case must work beyond ASCII: Č becomes č. The path is passed as UTF-8.
        QTest::newRow("czech") << "/opt/SOUČET" << "Součet";
    }
    // clang-format on
    void title() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(QString::fromStdString(TApplication::TitleFromPath(path.toStdString())), title);
    }

    // clang-format off
    void reportText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Floating point overflow" << "Floating point overflow.";
        // A message that ends in an apostrophe gets no full stop, while one ending in a letter or
        // a digit does.
        QTest::newRow("quote") << "'abc'" << "'abc'";
        QTest::newRow("full stop") << "Done." << "Done.";
        QTest::newRow("digit") << "Error 5" << "Error 5.";
        // An empty message stays empty and does not turn into a lone full stop.
        QTest::newRow("empty") << "" << "";
    }
    // clang-format on
    void reportText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(TApplication::ReportText(message.toStdString())), shown);
    }

    // The error box draws the quoted part of a message between bidi isolates, at the first and
    // last apostrophe, and nowhere else; what it puts in closes whatever the part leaves open
    // and whatever would close the box's own isolate early.
    // clang-format off
    void quotedPartIsIsolated_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("drawn");
        const QString fsi(QChar(0x2068)), pdi(QChar(0x2069)), rli(QChar(0x2067)), rlo(QChar(0x202E));
        const QString fs(QChar(0x1C));
        QTest::newRow("conversion") << "'4x' is not a valid floating point value."
                                    << "'" + fsi + "4x" + pdi + "' is not a valid floating point value.";
        QTest::newRow("apostrophes inside") << "'a'b'' c" << "'" + fsi + "a'b'" + pdi + "' c";
        QTest::newRow("empty quote") << "'' is" << "'" + fsi + pdi + "' is";
        QTest::newRow("no quote") << "Floating point overflow." << "Floating point overflow.";
        QTest::newRow("one apostrophe") << "it's" << "it's";
        QTest::newRow("unmatched pop") << "'" + pdi + "4" + rlo + "' is"
                                       << "'" + fsi + fsi + pdi + "4" + rlo + pdi + "' is";
        QTest::newRow("matched pop") << "'" + rli + "4" + pdi + "' is"
                                     << "'" + fsi + rli + "4" + pdi + pdi + "' is";
        QTest::newRow("open isolate") << "'" + rli + "4' is" << "'" + fsi + rli + "4" + pdi + pdi + "' is";
        QTest::newRow("two paragraphs") << "'a" + fs + pdi + "b' is"
                                        << "'" + fsi + "a" + pdi + fs + fsi + fsi + pdi + "b" + pdi + "' is";
    }
    // clang-format on
    void quotedPartIsIsolated() {
        QFETCH(QString, message);
        QFETCH(QString, drawn);
        QList<qsizetype> added{0};
        QCOMPARE(TErrorBox::Isolated(message, &added), drawn);
        if (drawn == message) {
            QVERIFY(added.isEmpty());
            return;
        }
        QCOMPARE(drawn.at(added.first()), QChar(0x2068));
        QCOMPARE(drawn.at(added.last()), QChar(0x2069));
        QString own = drawn;
        for (qsizetype i = added.size() - 1; i >= 0; --i)
            own.remove(added[i], 1);
        QCOMPARE(own, message);
    }

    // The whole box as Windows copies a message box on Ctrl+C: the message as it reads (no
    // isolates), the button's text as it reads (no mnemonic), each between rules of dashes.
    void boxCopiedWhole_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("copied");
        const QString rule = "---------------------------\n";
        QTest::newRow("quoted part")
            << "Sferon"
            << "'4x' is not a valid floating point value."
            << ""
            << rule + "Sferon\n" + rule + "'4x' is not a valid floating point value.\n" + rule +
                   "OK   \n" + rule;
        QTest::newRow("no quote, Czech title")
            << "Součet vektorů"
            << "Floating point overflow."
            << ""
            << rule + "Součet vektorů\n" + rule + "Floating point overflow.\n" + rule + "OK   \n" +
                   rule;
        QTest::newRow("the user's own isolate kept")
            << "t" << QString("'") + QChar(0x2068) + "4'"
            << "" << rule + "t\n" + rule + "'" + QChar(0x2068) + "4'\n" + rule + "OK   \n" + rule;
        QTest::newRow("translated, with mnemonic")
            << "t"
            << "m"
            << "&Budiž && dobře"
            << rule + "t\n" + rule + "m\n" + rule + "Budiž & dobře   \n" + rule;
    }
    void boxCopiedWhole() {
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, button);
        QFETCH(QString, copied);
        StartApplication();
        TErrorBox box(title, message);
        if (!button.isEmpty())
            box.OkButton()->setText(button);
        QCOMPARE(box.Copied(), copied);
    }

    // An edit box's menu is Qt's own, entry by entry in the user's language, with its undo,
    // redo and paste bound to the box's own.
    void editMenuReadsAsQts() {
        QWidget window;
        auto *edit = new TEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setText("12");
        edit->selectAll();
        // Made from the same box with the same text and selection, to serve as the pattern to
        // compare with.
        const std::unique_ptr<QMenu> qt(edit->createStandardContextMenu());
        // Compares the texts with their shortcuts and the places of the separators; whether an
        // entry is enabled is not looked at.
        const auto entries = [](const QMenu *menu) {
            QStringList texts;
            for (const QAction *action : menu->actions())
                texts << (action->isSeparator() ? QString("--") : action->text());
            return texts;
        };
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                                edit->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(edit, &event);
        auto *ours = edit->findChild<QMenu *>();
        QVERIFY(ours);
        QCOMPARE(entries(ours), entries(qt.get()));
        ours->close();
    }

    // A text the program sets restarts the box's history, unless the box holds it already.
    // Each action in turn: "set:T" the program sets T, "keys:T" T is typed, "undo" Ctrl+Z,
    // noted as the text it leaves.
    void programTextRestartsHistory_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("noted");
        QTest::newRow("another text starts afresh")
            << QStringList{"set:1", "keys:2", "set:5", "keys:6", "undo", "undo"}
            << QStringList{"5", "5"};
        QTest::newRow("the text the box holds changes nothing")
            << QStringList{"set:1", "keys:2", "set:12", "keys:ab", "undo", "undo"}
            << QStringList{"1", "1"};
    }
    void programTextRestartsHistory() {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, noted);
        QWidget window;
        auto *edit = new TEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList seen;
        for (const QString &action : std::as_const(actions)) {
            const QString text = action.section(QLatin1Char(':'), 1);
            if (action.startsWith("set:")) {
                edit->setText(text);
            } else if (action.startsWith("keys:")) {
                edit->end(false);
                QTest::keyClicks(edit, text);
            } else {
                QTest::keySequence(edit, QKeySequence::keyBindings(QKeySequence::Undo).value(0));
                seen << edit->text();
            }
        }
        QCOMPARE(seen, noted);
    }

    // What stays of a pasted text: the text up to its first line break, nothing else changed.
    // clang-format off
    void firstLine_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("LF at the end") << "1.5\n" << "1.5";
        // CR alone already ends the line, so the LF and the 2 after it are both dropped.
        QTest::newRow("CR LF, then more") << "1.5\r\n2" << "1.5";
        QTest::newRow("CR") << "1.5\r2" << "1.5";
        // A break at the very start leaves nothing; the text after it is not used instead.
        QTest::newRow("break first") << "\n1.5" << "";
        QTest::newRow("no break") << "1.5" << "1.5";
        // Blanks at either end are kept, so this is a cut and not a trim.
        QTest::newRow("tab and spaces kept") << " \t1,5 " << " \t1,5 ";
        QTest::newRow("vertical tab") << "1\v2" << "1";
        QTest::newRow("form feed") << "1\f2" << "1";
        QTest::newRow("next line") << QString("1") + QChar(0x85) + "2" << "1";
        QTest::newRow("line separator") << QString("1") + QChar(0x2028) + "2" << "1";
        QTest::newRow("paragraph separator") << QString("1") + QChar(0x2029) + "2" << "1";
        // Escape and even a null character are ordinary here. The text is handled by its length,
        // not as a null-terminated string.
        QTest::newRow("other controls kept") << QString("1") + QChar(0x1B) + QChar(0) + "2"
                                             << QString("1") + QChar(0x1B) + QChar(0) + "2";
        QTest::newRow("empty") << "" << "";
    }
    // clang-format on
    void firstLine() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QCOMPARE(TEdit::FirstLine(pasted), kept);
    }

    // clang-format off
    void decimalSeparatorFollowsEnvironment_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcNumeric");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<uint>("separator");
        // An empty value in a row means that the variable is unset for the test.
        QTest::newRow("C") << QByteArray() << QByteArray() << QByteArray("C") << uint('.');
        QTest::newRow("LANG cs") << QByteArray() << QByteArray() << QByteArray("cs_CZ.UTF-8") << uint(',');
        // German has the comma and English the point, so the result shows which variable was used.
        QTest::newRow("LC_NUMERIC over LANG")
            << QByteArray() << QByteArray("de_DE.UTF-8") << QByteArray("en_US.UTF-8") << uint(',');
        QTest::newRow("LC_ALL over all")
            << QByteArray("en_GB.UTF-8") << QByteArray("de_DE") << QByteArray("cs_CZ") << uint('.');
    }
    // clang-format on
    void decimalSeparatorFollowsEnvironment() {
#ifdef Q_OS_WIN
        QSKIP("Windows has its regional settings instead, which the window tests change");
#endif
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcNumeric);
        QFETCH(QByteArray, lang);
        QFETCH(uint, separator);
        const char *vars[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
        const QByteArray values[] = {lcAll, lcNumeric, lang};
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing, which lets the guard restore either state.
        const QByteArray saved[] = {qgetenv(vars[0]), qgetenv(vars[1]), qgetenv(vars[2])};
        // QCOMPARE returns from the function when it fails, so the environment is put back by a
        // guard and not by code at the end.
        const auto restore = qScopeGuard([&] {
            for (int i = 0; i < 3; ++i) {
                if (saved[i].isNull())
                    qunsetenv(vars[i]);
                else
                    qputenv(vars[i], saved[i]);
            }
        });
        // All three are set or removed for every row, so the environment the tests were started in
        // cannot influence the result.
        for (int i = 0; i < 3; ++i) {
            if (values[i].isEmpty())
                qunsetenv(vars[i]);
            else
                qputenv(vars[i], values[i]);
        }
        QCOMPARE(uint(TApplication::LocaleDecimalSeparator()), separator);
    }

    void gridCells() {
        TStringGrid grid;
        grid.setColCount(4);
        grid.setRowCount(1);
        grid.setFixedRows(0);
        // Cells is indexed by column first and row second, the reverse of QTableWidget's item(row,
        // column).
        grid.Cells[0][0] = "u=";
        grid.Cells[3][0] = "x";
        // Assigning one cell to another must copy the text, not merely make the left side refer to
        // another cell.
        grid.Cells[2][0] = grid.Cells[3][0];
        QCOMPARE(String(grid.Cells[2][0]), String("x"));
        QCOMPARE(grid.cellText(0, 0), QString("u="));
        // A cell that was never written reads as an empty string.
        QCOMPARE(String(grid.Cells[1][0]), String());
        // The fixed heading column cannot be selected or edited.
        QCOMPARE(grid.item(0, 0)->flags(), Qt::ItemIsEnabled);
        // Nothing here chose a cell, so the grid itself must start on the first column after the
        // fixed one.
        QCOMPARE(grid.currentColumn(), 1);
    }
};

WINDOW_TEST_MAIN("Sferon", TestForms)
#include "tst_forms.moc"
