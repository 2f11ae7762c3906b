/*
 * Runs tidy over a page on a worker thread, adds a look at the charset declarations, and hands one
 * list sorted by position back to the thread of the HtmlChecker. check() starts a thread, or
 * overwrites the single waiting request while one runs. finished() starts that request instead of
 * emitting, so outdated results are dropped. The worker uses its own copies of the text and
 * encoding, which leaves the running and pending members to the checker's thread. During a run,
 * collect() receives tidy's messages and appends rows to the TidyRun on runTidy()'s stack.
 */
#include "page_editor/markup_help/html_checker.h"

#include "page_editor/messages/messages.h"
#include <QMetaObject>
#include <QRegularExpression>
#include <thread>
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>
#include <utility>

namespace page_editor {

namespace {

struct TidyRun {
    QList<CheckProblem> problems;
};

// Arguments found in the catalogue are translated; others, such as an element's name, pass through
// unchanged.
QString argumentText(const QString &argument) {
    for (const CheckMessageText &a : kCheckArguments) {
        if (argument == QLatin1String(a.code))
            return translated(a.text);
    }
    return argument;
}

Bool TIDY_CALL collect(TidyMessage message) {
    const TidyReportLevel level = tidyGetMessageLevel(message);
    const int line = tidyGetMessageLine(message);
    // Notes, summaries and the options' own reports are no problems of the page.
    const bool error = level == TidyError || level == TidyBadDocument || level == TidyFatal;
    if ((!error && level != TidyWarning && level != TidyAccess) || line <= 0)
        return no;
    auto *run = static_cast<TidyRun *>(tidyGetAppData(tidyGetMessageDoc(message)));
    QStringList arguments;
    TidyIterator it = tidyGetMessageArguments(message);
    // Tidy sets the iterator to null after the last argument, so a message without arguments skips
    // the loop.
    while (it) {
        TidyMessageArgument argument = tidyGetNextMessageArgument(message, &it);
        switch (tidyGetArgType(message, &argument)) {
        case tidyFormatType_STRING:
            arguments << QString::fromUtf8(tidyGetArgValueString(message, &argument));
            break;
        case tidyFormatType_INT:
            arguments << QString::number(tidyGetArgValueInt(message, &argument));
            break;
        case tidyFormatType_UINT:
            arguments << QString::number(tidyGetArgValueUInt(message, &argument));
            break;
        default:
            // An empty entry holds the place of an argument of another type, so that the third
            // argument still answers to %3.
            arguments << QString();
            break;
        }
    }
    const QString code = QString::fromLatin1(tidyGetMessageKey(message));
    run->problems.append(
        {line, qMax(1, tidyGetMessageColumn(message)), error, code,
         checkMessage(code, arguments, QString::fromUtf8(tidyGetMessageDefault(message)))});
    return no; // tidy prints nothing itself
}

QList<CheckProblem> runTidy(const QString &text) {
    TidyRun run;
    TidyDoc doc = tidyCreate();
    // The callback has no other way to reach the run, so this is set before parsing can report
    // anything.
    tidySetAppData(doc, &run);
    tidySetMessageCallback(doc, &collect);
    tidyOptSetBool(doc, TidyQuiet, yes);
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetBool(doc, TidyShowInfo, no);
    // Tidy stops listing errors at this count, and its default is only a handful.
    tidyOptSetInt(doc, TidyShowErrors, 1000000);
    tidyOptSetInt(doc, TidyDoctypeMode, TidyDoctypeAuto);
    // Custom elements are HTML too; a tab is one column, as in the pane.
    tidyOptSetInt(doc, TidyUseCustomTags, TidyCustomBlocklevel);
    tidyOptSetInt(doc, TidyTabSize, 1);
    tidySetInCharEncoding(doc, "utf8");
    // A buffer of its length: a NUL in a binary file does not end the page.
    QByteArray bytes = text.toUtf8();
    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte *>(bytes.data()), uint(bytes.size()));
    // A negative result is a severe failure: the later passes are skipped, but what was collected
    // up to then is still returned.
    if (tidyParseBuffer(doc, &input) >= 0) {
        // The checks tidy runs while it tidies (attributes, duplicate
        // elements) report more; what it made of the page is thrown away.
        tidyCleanAndRepair(doc);
        tidyRunDiagnostics(doc);
    }
    // The bytes belong to the QByteArray. Detaching empties the buffer without freeing them, so
    // they are released once, by their owner.
    tidyBufDetach(&input);
    tidyRelease(doc);
    return run.problems;
}

// Charset names that name one encoding.
QString canonicalCharset(QString name) {
    // Case, '-' and '_' are dropped before the comparison: "Shift_JIS" becomes "shiftjis" and then
    // "cp932", the same result as for "CP932". The table's entries have to be spelled in this
    // reduced form to be found.
    name = name.toLower().remove(u'-').remove(u'_');
    static const QList<QPair<QString, QStringList>> kSame = {
        {QStringLiteral("utf8"), {QStringLiteral("unicode11utf8")}},
        {QStringLiteral("cp932"),
         {QStringLiteral("shiftjis"), QStringLiteral("sjis"), QStringLiteral("windows31j"),
          QStringLiteral("xsjis"), QStringLiteral("mskanji"), QStringLiteral("csshiftjis")}},
        {QStringLiteral("eucjp"),
         {QStringLiteral("xeucjp"), QStringLiteral("cseucpkdfmtjapanese")}},
        {QStringLiteral("iso2022jp"), {QStringLiteral("csiso2022jp")}},
    };
    for (const auto &same : kSame) {
        if (same.second.contains(name))
            return same.first;
    }
    return name;
}

struct LinePosition {
    int line;
    int column;
};

LinePosition linePosition(QStringView text, qsizetype at) {
    const qsizetype lineStart = text.left(at).lastIndexOf(u'\n') + 1;
    return {int(text.left(at).count(u'\n')) + 1, int(at - lineStart) + 1};
}

// The charset declarations of the page's head: declared twice, or not the
// encoding the file is written in.
QList<CheckProblem> checkCharset(const QString &text, const QByteArray &fileEncoding) {
    static const QRegularExpression kMeta(
        QStringLiteral("<meta\\s[^>]*?charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    qsizetype headEnd = text.indexOf(QLatin1String("</head"), 0, Qt::CaseInsensitive);
    // Without a closing head tag the search is limited to the start of the text.
    if (headEnd < 0)
        headEnd = qMin<qsizetype>(text.size(), 64 * 1024);
    QList<CheckProblem> problems;
    std::optional<LinePosition> first;
    auto it = kMeta.globalMatch(QStringView(text).left(headEnd));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const LinePosition at = linePosition(text, m.capturedStart());
        const QString charset = m.captured(1);
        // Each later declaration is reported with the line of the first one and is not compared
        // with the file's encoding.
        if (first) {
            problems.append({at.line, at.column, false, QStringLiteral("CHARSET_DECLARED_TWICE"),
                             checkMessage(QStringLiteral("CHARSET_DECLARED_TWICE"),
                                          {QString::number(first->line)}, {})});
            continue;
        }
        first = at;
        const QString file = QString::fromLatin1(fileEncoding);
        // An empty encoding name means there is nothing to compare with, so no mismatch is
        // reported.
        if (!fileEncoding.isEmpty() && canonicalCharset(charset) != canonicalCharset(file))
            problems.append(
                {at.line, at.column, false, QStringLiteral("CHARSET_NOT_FILE_ENCODING"),
                 checkMessage(QStringLiteral("CHARSET_NOT_FILE_ENCODING"), {charset, file}, {})});
    }
    return problems;
}

} // namespace

QString checkMessage(const QString &code, const QStringList &arguments, const QString &english) {
    for (const CheckMessageText &m : kCheckMessages) {
        if (code != QLatin1String(m.code))
            continue;
        // Placeholders count from 1 while the list counts from 0: arguments[0] replaces %1.
        QString text = translated(m.text);
        for (int k = 0; k < arguments.size(); ++k)
            text.replace(QStringLiteral("%") + QString::number(k + 1), argumentText(arguments[k]));
        return text;
    }
    return english;
}

QList<CheckProblem> checkHtml(const QString &text, const QByteArray &fileEncoding) {
    QList<CheckProblem> problems = runTidy(text);
    problems << checkCharset(text, fileEncoding);
    // Stable, so at the same line and column tidy's problems stay in their reported order and come
    // before the charset ones.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const CheckProblem &a, const CheckProblem &b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return problems;
}

// Holds the thread of the current or last check. join() does nothing when no thread was started or
// it was already joined.
struct HtmlChecker::Worker {
    std::thread thread;
    void join() {
        if (thread.joinable())
            thread.join();
    }
};

HtmlChecker::HtmlChecker(QObject *parent) : QObject(parent), m_worker(new Worker) {}

HtmlChecker::~HtmlChecker() {
    // The thread uses the checker, and destroying a std::thread that is still joinable terminates
    // the program, so it has to end before the members go.
    m_worker->join();
}

void HtmlChecker::check(const QString &text, const QByteArray &fileEncoding) {
    if (m_running) {
        // If B and then C are asked for while A is checked, C replaces B: only C is checked next,
        // and only its problems are emitted.
        m_pending = true;
        m_pendingText = text;
        m_pendingEncoding = fileEncoding;
        return;
    }
    start(text, fileEncoding);
}

void HtmlChecker::start(const QString &text, const QByteArray &fileEncoding) {
    // Assigning over a joinable std::thread would terminate the program. The wait is short, since
    // posting finished() is the last thing the old thread does.
    m_worker->join();
    m_running = true;
    m_worker->thread = std::thread([this, text, fileEncoding] {
        const QList<CheckProblem> problems = checkHtml(text, fileEncoding);
        // The window's thread takes the rows. A checker being destroyed
        // waits for this thread, and its queued call is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, problems] { finished(problems); }, Qt::QueuedConnection);
    });
}

void HtmlChecker::finished(const QList<CheckProblem> &problems) {
    m_running = false;
    if (m_pending) {
        m_pending = false;
        // The exchange empties the members, so the waiting page's text is not held on to after its
        // check has begun.
        start(std::exchange(m_pendingText, {}), std::exchange(m_pendingEncoding, {}));
        return;
    }
    emit checked(problems);
}

} // namespace page_editor
