// SPDX-License-Identifier: MIT
#include "program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace vcl {
namespace {

QString Env(const char *name) { return qEnvironmentVariable(name); }

[[noreturn]] void Fail(const char *program, const QString &message) {
    std::fprintf(stderr, "%s: %s\n", program, message.toLocal8Bit().constData());
    std::fflush(stderr);
    // Also from inside Qt's start, where nothing may be unwound.
    std::_Exit(1);
}

// While Qt opens the display its messages are held back, and its fatal error (no platform could
// start, which would abort) becomes one line and exit status 1.
const ProgramInfo *startingProgram = nullptr;
QtMessageHandler previousHandler = nullptr;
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
        }
        for (const HeldMessage &held : std::as_const(heldMessages))
            if (held.text.contains(QLatin1String("\"wayland\"")) &&
                held.text.contains(QLatin1String("Could not find"))) {
                reason += QStringLiteral("; Qt's Wayland plugin is not installed (Debian package "
                                         "qt6-wayland)");
                break;
            }
        Fail(startingProgram->name, QStringLiteral("cannot open a window: ") + reason);
    }
    heldMessages.append(
        {type, context.category ? QByteArray(context.category) : QByteArray(), message});
}

} // namespace

ProgramAction ParseCommandLine(const QStringList &arguments) {
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--help"))
            return ProgramAction::Help;
        if (argument == QLatin1String("--version"))
            return ProgramAction::Version;
    }
    return ProgramAction::Run;
}

QString PlatformChoice() {
#ifdef Q_OS_WIN
    if (Env("QT_QPA_PLATFORM").isEmpty())
        return QStringLiteral("windows:fontengine=freetype");
#endif
    if (!Env("QT_QPA_PLATFORM").isEmpty() || Env("WAYLAND_DISPLAY").isEmpty())
        return {};
    return QStringLiteral("wayland;xcb");
}

QString NoDisplayMessage() {
#ifdef Q_OS_WIN
    return {}; // a Windows desktop is always there
#endif
    if (!Env("QT_QPA_PLATFORM").isEmpty() || !Env("DISPLAY").isEmpty() ||
        !Env("WAYLAND_DISPLAY").isEmpty())
        return {};
    return QStringLiteral(
        "cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY is not set)");
}

bool LoadQtTranslation(QTranslator &translator) {
    if (!translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

namespace {
// What Qt itself is handed: the fixed name as argv[0] (the instance part of WM_CLASS) and the
// platform choice; none of the user's arguments.
int qtArgc = 1;
QByteArray qtName, qtPlatform;
char platformOption[] = "-platform";
char *qtArgv[4] = {nullptr, nullptr, nullptr, nullptr};
} // namespace

TProgram::TProgram(int argc, char **argv, const ProgramInfo &info) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    switch (ParseCommandLine(arguments)) {
    case ProgramAction::Help:
        std::printf("Usage: %s\n%s\nIt takes no options: --help prints this text, --version the "
                    "version, and any other argument is ignored.\n",
                    info.name, info.summary);
        std::exit(0);
    case ProgramAction::Version:
        std::printf("%s %s\n", info.name, info.version);
        std::exit(0);
    case ProgramAction::Run:
        break;
    }
    if (const QString message = NoDisplayMessage(); !message.isEmpty())
        Fail(info.name, message);

    QCoreApplication::setApplicationName(QString::fromUtf8(info.name));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(info.version));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(info.id));

    qtName = info.name;
    qtArgv[0] = qtName.data();
    qtPlatform = PlatformChoice().toLatin1();
    if (!qtPlatform.isEmpty()) {
        qtArgv[1] = platformOption;
        qtArgv[2] = qtPlatform.data();
        qtArgc = 3;
    }
    startingProgram = &info;
    previousHandler = qInstallMessageHandler(StartMessages);
    app_ = std::make_unique<QApplication>(qtArgc, qtArgv);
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

    filePath_ = QCoreApplication::applicationFilePath().toLocal8Bit();
    appArgv_[0] = filePath_.data();
    LoadQtTranslation(qtTranslator_);
}

TProgram::~TProgram() = default;

} // namespace vcl
