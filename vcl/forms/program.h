// SPDX-License-Identifier: MIT
#pragma once

// The start of a windowed program, before its application object: the command line, the names
// the desktop knows the program by, the connection to the window system and Qt's own texts in
// the user's language.

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

class QApplication;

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

// The Qt platform to ask for when the user set none (QT_QPA_PLATFORM): Wayland where a
// compositor is named, falling back to X11; empty for Qt's default (X11). On Windows, Windows'
// own platform with FreeType drawing the texts, as on Linux.
QString PlatformChoice();

// The one line printed when no window can be opened, or empty when a display is named.
QString NoDisplayMessage();

class TProgram {
public:
    // Handles --help and --version (prints, then exits with 0), opens the connection to the
    // window system (prints one line and exits with 1 when none can be opened) and loads Qt's
    // translation for the user's locale. Lives as long as the program.
    TProgram(int argc, char **argv, const ProgramInfo &info);
    ~TProgram();
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

    // The command line for the application object: the program file alone, which titles it.
    int &Argc() { return appArgc_; }
    char **Argv() { return appArgv_; }

private:
    QByteArray filePath_;
    int appArgc_ = 1;
    char *appArgv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
    QTranslator qtTranslator_;
};

// Installs Qt's own translation (qtbase) for the user's locale, where Debian's
// qt6-translations-l10n provides it; false when there is none.
bool LoadQtTranslation(QTranslator &translator);

} // namespace vcl
