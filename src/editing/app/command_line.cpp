#include "editing/app/command_line.h"
#include "editing/messages/messages.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    return translated(kUsage).arg(program.command);
}

QString helpText(const ProgramCommand &program) {
    return usageLine(program) + u'\n' + program.summary + translated(kHelp);
}

CommandLine usageError(const ProgramCommand &program, const QString &reason) {
    CommandLine line;
    line.exits = true;
    line.exitCode = 2;
    line.error = program.command + QStringLiteral(": ") + reason + u'\n' + usageLine(program) +
                 u'\n' + translated(kSeeHelp).arg(program.command);
    return line;
}

// The code point of the UTF-8 sequence at bytes[at], and its length; 0 for
// a byte that starts no valid sequence (a stray, overlong or surrogate form).
int utf8Sequence(const QByteArray &bytes, qsizetype at, char32_t *codePoint) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(at + k) & 0x3F);
    }
    if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    *codePoint = cp;
    return length;
}

// An argument as the text of a file name. One whose bytes do not come back
// from that text keeps every byte that is no text as a lone surrogate
// (U+DC80 to U+DCFF), which no file name's text holds: such a name is
// refused by every read and write, never taken for another file's.
QString argumentText(const QByteArray &bytes) {
    QString decoded = QFile::decodeName(bytes);
    if (QFile::encodeName(decoded) == bytes)
        return decoded;
    QString kept;
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t cp = 0;
        const int length = utf8Sequence(bytes, at, &cp);
        if (length == 0) {
            kept += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        const QChar pair[2] = {QChar::highSurrogate(cp), QChar::lowSurrogate(cp)};
        if (QChar::requiresSurrogates(cp))
            kept.append(pair, 2);
        else
            kept += QChar(char16_t(cp));
        at += length;
    }
    return kept;
}

// An absolute path as the system reads it: ".." goes up from the folder a
// link leads to, not from the link's own place, so it is resolved where
// the path exists; "." and repeated slashes go.
QString systemPath(const QString &path) {
    QString out;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            const QString real =
                QFileInfo(out.isEmpty() ? QStringLiteral("/") : out).canonicalFilePath();
            if (!real.isEmpty())
                out = real == QLatin1String("/") ? QString() : real;
            out.truncate(std::max<qsizetype>(out.lastIndexOf(u'/'), 0));
            continue;
        }
        out += u'/' + part;
    }
    return out.isEmpty() ? QStringLiteral("/") : out;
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
    for (const char *name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kQtSwitches) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString &name = unknown.first();
            const QString dashes = name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-");
            return usageError(program, translated(kUnknownOption).arg(dashes + name));
        }
        return usageError(program, translated(kMissingValue));
    }
    CommandLine line;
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
        return usageError(program, translated(kOneFileOnly));
    if (!files.isEmpty()) {
        const QString path = QDir(currentFolder).absoluteFilePath(files.first());
        // A name that is no text stays as it came, to be refused whole.
        const bool text = QFile::decodeName(QFile::encodeName(path)) == path;
        line.file = text ? systemPath(path) : path;
    }
    return line;
}

QStringList commandLineArguments(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << argumentText(QByteArray(argv[i]));
    return arguments;
}

int printCommandLine(const CommandLine &line) {
    const QByteArray output = line.output.toUtf8();
    const QByteArray error = line.error.toUtf8();
    std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
    std::fwrite(error.constData(), 1, size_t(error.size()), stderr);
    std::fflush(stdout);
    return line.exitCode;
}

} // namespace editing
