// SPDX-License-Identifier: MIT
// The start of a program as its main does it (vcl::TProgram), with Qt's own options on the
// command line, which the programs must ignore.
#include "form1.h"
#include "program.h"
#include "window_test.h"

#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QTest>

#include <memory>

// Makes the enum known to Qt's meta-type system, through which the action column stores its values
// and QFETCH reads them back.
Q_DECLARE_METATYPE(vcl::ProgramAction)

namespace {
const vcl::ProgramInfo kInfo{"Sferon", "io.github.vector_geometry.sferon", "1.0.0",
                             "Finds where a straight line meets a sphere."};
}

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<vcl::ProgramAction>("action");
        using A = vcl::ProgramAction;
        QTest::newRow("none") << QStringList{} << A::Run;
        QTest::newRow("help") << QStringList{"--help"} << A::Help;
        QTest::newRow("version") << QStringList{"--version"} << A::Version;
        // An argument that is neither option is skipped, not taken as the end of the options.
        QTest::newRow("help after others") << QStringList{"soubor.txt", "--help"} << A::Help;
        QTest::newRow("the first of both") << QStringList{"--version", "--help"} << A::Version;
        QTest::newRow("qt options") << QStringList{"-reverse", "-qwindowtitle", "X"} << A::Run;
        // Only the exact spelling counts: a single dash, a longer word or an added value leaves
        // the program to run.
        QTest::newRow("near misses")
            << QStringList{"-h", "-help", "--helpme", "--version=2"} << A::Run;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(vcl::ProgramAction, action);
        QCOMPARE(vcl::ParseCommandLine(arguments), action);
    }

    // On Windows the font engine the layout is tuned for joins the user's platform options.
    // clang-format off
    void windowsPlatform_data() {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("none") << "" << "windows:fontengine=freetype";
        QTest::newRow("windows") << "windows" << "windows:fontengine=freetype";
        // The engine is appended after the options already there, joined by a colon, so darkmode=2
        // survives.
        QTest::newRow("dark mode") << "windows:darkmode=2" << "windows:darkmode=2:fontengine=freetype";
        QTest::newRow("two options")
            << "windows:darkmode=1:nomousefromtouch"
            << "windows:darkmode=1:nomousefromtouch:fontengine=freetype";
        // A font engine the user named wins, alone or after other options; nothing is appended.
        QTest::newRow("engine named") << "windows:fontengine=native" << "windows:fontengine=native";
        QTest::newRow("engine named last")
            << "windows:darkmode=2:fontengine=native" << "windows:darkmode=2:fontengine=native";
        QTest::newRow("another platform") << "offscreen" << "offscreen";
        // Semicolons separate the platforms to try in turn; only the windows entry gains the
        // engine, and offscreen stays as given.
        QTest::newRow("a list") << "windows;offscreen" << "windows:fontengine=freetype;offscreen";
    }
    // clang-format on
    void windowsPlatform() {
        QFETCH(QString, requested);
        QFETCH(QString, chosen);
        QCOMPARE(vcl::WindowsPlatform(requested), chosen);
    }

    // main() below started the program with -reverse, -qwindowtitle and -platform xcb.
    void namesAreFixed() {
        QCOMPARE(QCoreApplication::applicationName(), QString("Sferon"));
        QCOMPARE(QGuiApplication::desktopFileName(), QString(kInfo.id));
        // The arguments ask for xcb, so this value shows that -platform was not followed.
        QCOMPARE(QGuiApplication::platformName(), QString("offscreen"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    void windowKeepsItsCaption() {
        Application->CreateForm(Form1);
        QString title, iconText;
        // Starts as the opposite of the expected value, so the check below fails if the lambda
        // never ran.
        Qt::LayoutDirection direction = Qt::RightToLeft;
        // The lambda reads the window while it is shown, then closes it to end the run; the copies
        // are compared afterwards.
        QVERIFY(RunEndsItself(Form1, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(Form1));
            title = Form1->windowTitle();
            iconText = Form1->windowIconText();
            direction = Form1->layoutDirection();
            Form1->Close();
        }));
        QCOMPARE(title, QString("Průsečíky přímky s kulovou plochou"));
        // The icon text is the program's title, from the program file whatever argv[0] said.
        QCOMPARE(iconText, QString::fromStdString(TApplication::TitleFromPath(
                               QCoreApplication::applicationFilePath().toStdString())));
        QCOMPARE(direction, Qt::LeftToRight);
        CloseMainWindow(Form1);
    }

    // Qt's own texts follow the locale (Czech where the test runs under cs_CZ); the programs'
    // own captions stay as their definitions give them.
    void qtTextsFollowTheLocale() {
        TEdit edit(nullptr);
        // The caller owns this menu; declared after edit, it is destroyed before it.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        // An action's text may carry its shortcut after a tab; only the part before it is kept, so
        // &Paste followed by a tab and Ctrl+V becomes &Paste.
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
        const bool czech = qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("cs"));
        // The expected language comes from LC_ALL alone, so this first makes sure that Qt's
        // default locale agrees with it.
        QCOMPARE(QLocale().language() == QLocale::Czech, czech);
        if (czech && !QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                    QLatin1String("/qtbase_cs.qm")))
            QSKIP("Qt's Czech translation is not installed (Debian package qt6-translations-l10n)");
        QVERIFY2(texts.contains(czech ? QString("&Vložit") : QString("&Paste")),
                 qPrintable(texts.join(", ")));
    }
};

int main(int argc, char **argv) {
    // QApplication keeps referring to argv for its whole life and may rewrite it, so these are
    // writable arrays, not literals.
    static char reverse[] = "-reverse", title[] = "-qwindowtitle", other[] = "Jiný",
                platform[] = "-platform", xcb[] = "xcb";
    char *args[] = {argv[0], reverse, title, other, platform, xcb, nullptr};
    vcl::TProgram program(6, args, kInfo);
    Application->Initialize();
    TestProgram test;
    // The test runner gets the real command line, so its own options still work and the made-up
    // ones never reach it.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program.moc"
