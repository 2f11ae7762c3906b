/*
 * Turns the program's arguments into a CommandLine value that says either what to print and with
 * which code to end, or which file to open. The argument list made from main's arguments goes
 * through the parser, which itself neither prints nor exits; a separate step writes the texts and
 * hands back the exit code. The order of the checks sets what wins: parse errors, then help, then
 * version, then the file.
 */
#include "editing/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <cstdio>

namespace editing {

namespace {

// Qt's own options, which the application object takes from the arguments
// later: accepted here and left alone, so that "-platform offscreen" works.
const char *const kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "display",
    "geometry",
    "qwindowgeometry",
    "title",
    "qwindowtitle",
    "icon",
    "qwindowicon",
    "style",
    "stylesheet",
    "session",
    "name",
};
const char *const kQtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString usageLine(const ProgramCommand &program) {
    return QStringLiteral("使い方: %1 [オプション] [ファイル]").arg(program.command);
}

QString helpText(const ProgramCommand &program) {
    return usageLine(program) + u'\n' + program.summary +
           QStringLiteral("\n\n"
                          "オプション:\n"
                          "  -h, --help     この使い方を表示して終了します\n"
                          "  -v, --version  バージョンを表示して終了します\n"
                          "\n"
                          "引数:\n"
                          "  ファイル       開くファイル（相対パスは現在のフォルダーから）\n");
}

// The reason comes first, after the command's name, then the usage line and the pointer to --help.
CommandLine usageError(const ProgramCommand &program, const QString &reason) {
    CommandLine line;
    line.exits = true;
    line.exitCode = 2;
    line.error = program.command + QStringLiteral(": ") + reason + u'\n' + usageLine(program) +
                 u'\n' +
                 QStringLiteral("詳しくは %1 --help を見てください。\n").arg(program.command);
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const ProgramCommand &program,
                             const QString &currentFolder) {
    QCommandLineParser parser;
    // "-platform x" is one option with a value, as Qt reads it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // The value name makes the parser take the next argument as the option's value; without it,
    // "offscreen" in "-platform offscreen" would count as the file.
    for (const char *name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // No value name here, so "-sync a.txt" still leaves a.txt as the file.
    for (const char *name : kQtSwitches) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(arguments)) {
        // An empty list means that parsing failed on something other than an unknown name, which
        // is reported as a missing value.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            // The parser gives names without their dashes, so the length decides: "x" is shown as
            // "-x", and "foo" as "--foo" even if typed "-foo".
            const QString dashes = name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-");
            return usageError(program,
                              QStringLiteral("不明なオプションです: %1").arg(dashes + name));
        }
        return usageError(program, QStringLiteral("オプションに値がありません"));
    }
    CommandLine line;
    // Returning before the files are counted keeps "--help a b" from being a usage error.
    if (parser.isSet(help)) {
        line.exits = true;
        line.output = helpText(program);
        return line;
    }
    if (parser.isSet(version)) {
        line.exits = true;
        line.output = program.version + u'\n';
        return line;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(program, QStringLiteral("開けるファイルは1つだけです"));
    // An absolute argument ignores currentFolder; from /home/a, "./x//y.txt" becomes
    // /home/a/x/y.txt.
    if (!files.isEmpty())
        line.file = QDir::cleanPath(QDir(currentFolder).absoluteFilePath(files.first()));
    return line;
}

QStringList commandLineArguments(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Both texts go out as UTF-8 whatever the locale, and an empty one writes nothing.
int printCommandLine(const CommandLine &line) {
    const QByteArray output = line.output.toUtf8();
    const QByteArray error = line.error.toUtf8();
    std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
    std::fwrite(error.constData(), 1, size_t(error.size()), stderr);
    std::fflush(stdout);
    return line.exitCode;
}

} // namespace editing
