// SPDX-License-Identifier: MIT
#include "program.h"

#include "forms.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vcl {
namespace {

QString Env(const char *name) { return qEnvironmentVariable(name); }

[[noreturn]] void Fail(const char *program, const QString &message) {
    std::fprintf(stderr, "%s: %s\n", program, message.toLocal8Bit().constData());
    std::fflush(stderr);
    // Also from inside Qt's start, where nothing may be unwound.
    std::_Exit(1);
}

// A stream the caller closed would be the next file opened: the display connection would
// take fd 2, and Qt's first warning would go into the X protocol stream. Returns whether
// standard output was one of them: a text written to it now reaches no one.
bool ReopenClosedStandardStreams() {
    bool outputClosed = false;
#ifndef _WIN32
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) == -1)
            std::_Exit(1); // with nothing to say it on
        outputClosed = outputClosed || fd == 1;
    }
#endif
    return outputClosed;
}

// The text of --help or --version; exit status 1 and a line on stderr when it cannot be
// written (a full disk, a closed pipe, standard output closed at the start).
[[noreturn]] void PrintAndExit(const char *program, const QByteArray &text, bool outputClosed) {
    errno = outputClosed ? EBADF : 0; // the write's own error, had the stream stayed closed
    const bool written = !outputClosed &&
                         std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout) ==
                             std::size_t(text.size()) &&
                         std::fflush(stdout) == 0;
    if (written)
        std::exit(0);
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                 std::strerror(errno ? errno : EIO));
    std::fflush(stderr);
    std::_Exit(1); // exit() would only try the same write again
}

// With no session bus named and none where a user session puts it, libdbus would start one
// (dbus-launch), which outlives the program and writes into HOME. Naming that place instead
// makes the accessibility bridge's connection fail at once; assistive technology that runs
// has a bus there.
void NoAutolaunchedBus() {
#ifndef _WIN32
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QString runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStringLiteral("/run/user/%1").arg(getuid());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(runtime + "/bus"));
#endif
}

// The Qt platform to ask for: on Windows, WindowsPlatform(). Elsewhere, where the user set none
// (QT_QPA_PLATFORM), Wayland where a compositor is named, falling back to X11; empty for Qt's
// choice (the user's, or X11).
QString PlatformChoice() {
#ifdef Q_OS_WIN
    return WindowsPlatform(Env("QT_QPA_PLATFORM"));
#endif
    if (!Env("QT_QPA_PLATFORM").isEmpty() || Env("WAYLAND_DISPLAY").isEmpty())
        return {};
    return QStringLiteral("wayland;xcb");
}

// The one line printed when no window can be opened, or empty when a display is named.
QString NoDisplayMessage() {
#ifdef Q_OS_WIN
    return {}; // a Windows desktop is always there
#else
    if (!Env("QT_QPA_PLATFORM").isEmpty() || !Env("DISPLAY").isEmpty() ||
        !Env("WAYLAND_DISPLAY").isEmpty())
        return {};
    return QStringLiteral(
        "cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY is not set)");
#endif
}

// Whether Qt can load a Wayland platform plugin. Qt says which plugin it missed only in the
// wording of a log message; its plugin files are looked for where Qt itself looks.
bool WaylandPluginInstalled() {
    QStringList dirs =
        Env("QT_QPA_PLATFORM_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString &dir : std::as_const(dirs))
        if (!QDir(dir).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}

// While Qt opens the display its messages are held back, and its fatal error (no platform could
// start, which would abort) becomes one line and exit status 1.
const ProgramInfo *startingProgram = nullptr;
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> heldMessages;

void StartMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtFatalMsg) {
        QString reason;
        if (const QString platform = Env("QT_QPA_PLATFORM"); !platform.isEmpty()) {
            reason = QStringLiteral("Qt's platform \"%1\" (QT_QPA_PLATFORM) could not be started")
                         .arg(platform);
        } else {
            QStringList displays;
            for (const char *name : {"WAYLAND_DISPLAY", "DISPLAY"})
                if (const QString value = Env(name); !value.isEmpty())
                    displays << QStringLiteral("%1=%2").arg(QLatin1String(name), value);
            reason = QStringLiteral("the display cannot be reached (%1)").arg(displays.join(", "));
            if (!Env("WAYLAND_DISPLAY").isEmpty() && !WaylandPluginInstalled())
                reason += QStringLiteral("; Qt's Wayland plugin is not installed (Debian package "
                                         "qt6-wayland)");
        }
        Fail(startingProgram->name, QStringLiteral("cannot open a window: ") + reason);
    }
    heldMessages.append(
        {type, context.category ? QByteArray(context.category) : QByteArray(), message});
}

// Installs Qt's own translation (qtbase) for the user's locale, where Debian's
// qt6-translations-l10n provides it.
void LoadQtTranslation(QTranslator &translator) {
    if (translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

// An error that leaves an event handler, ours or Qt's (an allocation that fails while a
// megabyte is laid out), goes to the standard report once the event is over, instead of
// unwinding through the event loop.
class ReportingApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ReportCurrentException(Report);
        }
        return false;
    }

private:
    static void Report(const Exception &e) {
        QMetaObject::invokeMethod(
            qApp,
            [e] {
                if (::Application)
                    ::Application->HandleException(nullptr, e);
            },
            Qt::QueuedConnection);
    }
};

char platformOption[] = "-platform";

} // namespace

QString WindowsPlatform(const QString &requested) {
    QStringList entries = requested.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (entries.isEmpty())
        entries << QStringLiteral("windows");
    for (QString &entry : entries) {
        // "name:option:option", as Qt reads it.
        const QStringList parts = entry.split(QLatin1Char(':'));
        if (parts.first().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0)
            continue;
        const bool named = std::any_of(parts.cbegin() + 1, parts.cend(), [](const QString &o) {
            return o.startsWith(QLatin1String("fontengine="));
        });
        if (!named)
            entry += QStringLiteral(":fontengine=freetype");
    }
    return entries.join(QLatin1Char(';'));
}

ProgramAction ParseCommandLine(const QStringList &arguments) {
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--help"))
            return ProgramAction::Help;
        if (argument == QLatin1String("--version"))
            return ProgramAction::Version;
    }
    return ProgramAction::Run;
}

TProgram::TProgram(int argc, char **argv, const ProgramInfo &info) {
    const bool outputClosed = ReopenClosedStandardStreams();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    switch (ParseCommandLine(arguments)) {
    case ProgramAction::Help:
        PrintAndExit(info.name,
                     QStringLiteral("Usage: %1\n%2\nIt takes no options: --help prints this text, "
                                    "--version the version, and any other argument is ignored.\n")
                         .arg(QString::fromUtf8(info.name), QString::fromUtf8(info.summary))
                         .toLocal8Bit(),
                     outputClosed);
    case ProgramAction::Version:
        PrintAndExit(info.name, QByteArray(info.name) + ' ' + info.version + '\n', outputClosed);
    case ProgramAction::Run:
        break;
    }
    if (const QString message = NoDisplayMessage(); !message.isEmpty())
        Fail(info.name, message);
    NoAutolaunchedBus();

    QCoreApplication::setApplicationName(QString::fromUtf8(info.name));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(info.version));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(info.id));

    qtName_ = info.name;
    qtArgv_[0] = qtName_.data();
    const QByteArray qtPlatform = PlatformChoice().toLatin1();
    if (!qtPlatform.isEmpty()) {
        qtPlatform_ = qtPlatform;
        qtArgv_[1] = platformOption;
        qtArgv_[2] = qtPlatform_.data();
        qtArgc_ = 3;
    }
    startingProgram = &info;
    const QtMessageHandler previousHandler = qInstallMessageHandler(StartMessages);
    qt_ = std::make_unique<ReportingApplication>(qtArgc_, qtArgv_);
    qInstallMessageHandler(previousHandler);
    // The messages go on, unless they tell of the platform we asked for first and did without
    // (Wayland's plugin not installed, or its compositor gone): X11 then serves as well.
    const bool fellBack = qtPlatform.contains(';') &&
                          !qtPlatform.startsWith(QGuiApplication::platformName().toLatin1() + ';');
    for (const HeldMessage &held : std::as_const(heldMessages)) {
        if (fellBack)
            break;
        const QMessageLogContext context(
            nullptr, 0, nullptr, held.category.isEmpty() ? "default" : held.category.constData());
        previousHandler(held.type, context, held.text);
    }
    heldMessages.clear();

    // Titled after the program file, whatever argv[0] said.
    application_ = std::make_unique<TApplication>(
        TApplication::TitleFromPath(QCoreApplication::applicationFilePath().toStdString()));
    LoadQtTranslation(qtTranslator_);
}

TProgram::~TProgram() {
    application_.reset(); // its forms before the Qt application
    qt_.reset();
}

} // namespace vcl
