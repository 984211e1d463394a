// SPDX-License-Identifier: MIT
#pragma once

// The start of a windowed program: the standard streams, the command line, the names the
// desktop knows the program by, the connection to the window system, the Qt application, the
// application object (`Application`) and Qt's own texts in the user's language. Programs and
// their tests start through it alike.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

class QApplication;
class TApplication;

namespace vcl {

struct ProgramInfo {
    const char *name;    // "Sferon": application name and window-system class (WM_CLASS)
    const char *id;      // reverse-DNS id: launcher entry, AppStream id, Wayland app id
    const char *version; // printed by --version
    const char *summary; // one line for --help
};

// What the command line asks for. The programs take no options: --help and --version print
// and end, everything else is ignored, Qt's own options (-reverse, -qwindowtitle ...) included.
enum class ProgramAction { Run, Help, Version };
ProgramAction ParseCommandLine(const QStringList &arguments);

// The platform a program asks Qt for on Windows, given QT_QPA_PLATFORM (`requested`): Windows'
// own with FreeType drawing the texts, as on Linux (the windows' word spacing is tuned to its
// advances), keeping every option the user gives the Windows platform (darkmode=2 ...). A
// font engine the user names stands; another platform is taken as it is. Each entry of a list
// of platforms to try (";") is treated alike.
QString WindowsPlatform(const QString &requested);

class TProgram {
public:
    // Reopens closed standard streams on /dev/null, handles --help and --version (prints, then
    // exits with 0, or with 1 and a line on stderr when the text cannot be written, as to a
    // standard output closed at the start), opens the connection to the window system (prints
    // one line and exits with 1 when none can be opened), makes the application object and
    // loads Qt's translation for the user's locale. Lives as long as the program; only one at a
    // time.
    TProgram(int argc, char **argv, const ProgramInfo &info);
    ~TProgram();
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

private:
    // What Qt itself is handed, kept as long as it runs: the fixed name as argv[0] (the
    // instance part of WM_CLASS) and the platform choice; none of the user's arguments.
    int qtArgc_ = 1;
    QByteArray qtName_, qtPlatform_;
    char *qtArgv_[4] = {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<TApplication> application_;
    QTranslator qtTranslator_;
};

} // namespace vcl
