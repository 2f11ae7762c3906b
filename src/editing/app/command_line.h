#pragma once
// The programs' command line: [FILE], --help and --version. It is read before
// any application object exists, so that --help and --version need no display.
#include <QString>
#include <QStringList>

namespace editing {

struct ProgramCommand {
    QString command; // the name the program is started by: "pagelark"
    QString version; // what --version prints: "Pagelark 2.3"
    QString summary; // the line under the usage line
};

struct CommandLine {
    bool exits = false; // --help, --version or a usage error: print, then end
    int exitCode = 0;   // 0 after --help and --version, 2 after a usage error
    QString output;     // for standard output
    QString error;      // for standard error
    QString file;       // the FILE to open, as an absolute path; empty for none
};

// arguments: the program's own arguments, the program name first.
// A relative FILE is taken from currentFolder; FILE names the file the
// system would open by that name (a ".." after a link goes up from where
// the link leads).
CommandLine parseCommandLine(const QStringList &arguments, const ProgramCommand &program,
                             const QString &currentFolder);

// main's arguments as text, without an application object: each taken as
// the bytes of a file name. A name whose bytes are no text in the system's
// encoding of file names comes out as text that names no file: opening it
// fails with the program's usual read failure, and no other file is taken for it.
QStringList commandLineArguments(int argc, char *argv[]);

// Prints what the command line says to print; its exit code.
int printCommandLine(const CommandLine &line);

} // namespace editing
