#pragma once
// Checks a page with libtidy (HTML5, the page's own doctype) beside the GUI
// thread. The page is only read: tidy's cleaned-up output is never made
// into anything. Each problem has its line and column (from 1, characters),
// its kind and a message: Japanese for the problems in the catalogue,
// tidy's own English for the rest.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace page_editor {

struct CheckProblem {
    int line = 0;
    int column = 0;
    bool error = false; // else a warning
    QString code;       // tidy's message code ("MISSING_ENDTAG_FOR"), or ours
    QString message;
    bool operator==(const CheckProblem &o) const {
        return line == o.line && column == o.column && error == o.error && code == o.code &&
               message == o.message;
    }
};

// The problems of the page, in the order of the text. fileEncoding: the
// iconv name of the encoding the page is written in (a charset the page
// declares otherwise is a problem).
QList<CheckProblem> checkHtml(const QString &text, const QByteArray &fileEncoding);

// The message for a tidy code with its arguments: the catalogue's Japanese
// text, else tidy's English one.
QString checkMessage(const QString &code, const QStringList &arguments, const QString &english);

class HtmlChecker : public QObject {
    Q_OBJECT
public:
    explicit HtmlChecker(QObject *parent = nullptr);
    ~HtmlChecker() override; // waits for a check that runs

    // Checks this text beside the GUI thread; while one check runs, the
    // newest text asked for waits and is checked next.
    void check(const QString &text, const QByteArray &fileEncoding);
    bool isRunning() const { return m_running; }

signals:
    // For the text last asked for, once its check is done.
    void checked(const QList<CheckProblem> &problems);

private:
    struct Worker;
    void start(const QString &text, const QByteArray &fileEncoding);
    void finished(const QList<CheckProblem> &problems);

    std::unique_ptr<Worker> m_worker;
    bool m_running = false;
    bool m_pending = false;
    QString m_pendingText;
    QByteArray m_pendingEncoding;
};

} // namespace page_editor
