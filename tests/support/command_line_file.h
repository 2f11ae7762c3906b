#pragma once
// The FILE a program started with these bytes as its one argument would
// open, from folder: main's own path from argv to the file name.
#include "editing/app/command_line.h"
#include <QByteArray>
#include <QString>

inline QString commandLineFile(const QByteArray &argument, const QString &folder) {
    QByteArray program("pagelark"), name(argument);
    char *argv[] = {program.data(), name.data(), nullptr};
    const editing::ProgramCommand command{QStringLiteral("pagelark"),
                                          QStringLiteral("Pagelark 2.3"), QString()};
    return editing::parseCommandLine(editing::commandLineArguments(2, argv), command, folder).file;
}
