#pragma once
// The tests' dialog host: answers every dialog from a script, so that a test
// states which dialogs the program shows, in which order, and what the user
// answers; anything else fails the test.
//
//     ScriptedDialogHost host;                  // installed until it goes out of scope
//     host.expectMessage(MessageAnswer::Yes, [](const MessageRequest &r) {
//         QCOMPARE(r.text, QStringLiteral("保存しますか？"));
//     });
//     host.expectFile(dir.filePath("a.html")); // a path: OK; std::nullopt: Cancel
//     host.expectForm("frmFind", [](QDialog &form) {
//         form.findChild<QLineEdit *>("Text")->setText("abc");
//         form.findChild<QPushButton *>("Command1")->click();
//         return form.result();
//     });
//     ... run the command ...
//     QVERIFY(host.verifyDone());              // every queued dialog was shown
//     QCOMPARE(host.lastMessage().buttons, MessageButtons::YesNoCancel);
//
// Expectations are used in the order queued, one per dialog shown; the
// optional check runs on the request (QCOMPARE and QVERIFY work in it).
// A dialog that was not expected next (nothing queued, another kind queued,
// a form of another name) fails the test, is answered as Escape would be
// (editing::escapeAnswer; Cancel for the other dialogs) and leaves the queue
// as it was. A scripted answer that is no button of the box shown fails too,
// uses up its expectation, and is answered as Escape would be. Every dialog
// shown, expected or not, is recorded. The destructor reports expectations left
// unused, unless the test has already failed.
#include "editing/dialogs/dialog_host.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <variant>

class ScriptedDialogHost : public editing::DialogHost {
public:
    template <typename Request> using Check = std::function<void(const Request &)>;
    using FormScript = std::function<int(QDialog &)>;

    ScriptedDialogHost();
    ~ScriptedDialogHost() override;
    ScriptedDialogHost(const ScriptedDialogHost &) = delete;
    ScriptedDialogHost &operator=(const ScriptedDialogHost &) = delete;

    // The trailing file and line name the test's own line in failure reports.
    ScriptedDialogHost &expectMessage(editing::MessageAnswer answer,
                                      Check<editing::MessageRequest> check = {},
                                      const char *file = __builtin_FILE(),
                                      int line = __builtin_LINE());
    // A path: the user chose it (OK); std::nullopt: Cancel.
    ScriptedDialogHost &expectFile(std::optional<QString> path,
                                   Check<editing::FileRequest> check = {},
                                   const char *file = __builtin_FILE(),
                                   int line = __builtin_LINE());
    ScriptedDialogHost &expectColor(std::optional<QColor> color,
                                    Check<editing::ColorRequest> check = {},
                                    const char *file = __builtin_FILE(),
                                    int line = __builtin_LINE());
    ScriptedDialogHost &expectFont(std::optional<editing::FontChoice> font,
                                   Check<editing::FontRequest> check = {},
                                   const char *file = __builtin_FILE(),
                                   int line = __builtin_LINE());
    // OK sets the printer to PDF output into pdfPath; false is Cancel.
    ScriptedDialogHost &expectPrinter(bool ok, const QString &pdfPath = QString(),
                                      Check<editing::PrinterRequest> check = {},
                                      const char *file = __builtin_FILE(),
                                      int line = __builtin_LINE());
    // One of our own forms, by object name. The form is shown (not modal)
    // while the script fills it and clicks its buttons; the script's value is
    // the result code, and a form still open afterwards is closed with it.
    ScriptedDialogHost &expectForm(const QString &objectName, FormScript script,
                                   const char *file = __builtin_FILE(),
                                   int line = __builtin_LINE());
    // A page's own dialog in the preview, answered with reply.
    ScriptedDialogHost &expectPageDialog(editing::PageDialogReply reply,
                                         Check<editing::PageDialogRequest> check = {},
                                         const char *file = __builtin_FILE(),
                                         int line = __builtin_LINE());

    // Every dialog shown, per kind, in order.
    const QList<editing::MessageRequest> &messages() const { return m_messages; }
    const QList<editing::FileRequest> &files() const { return m_files; }
    const QList<editing::ColorRequest> &colors() const { return m_colors; }
    const QList<editing::FontRequest> &fonts() const { return m_fonts; }
    const QList<editing::PrinterRequest> &printers() const { return m_printers; }
    const QStringList &forms() const { return m_forms; } // object names
    const QList<editing::PageDialogRequest> &pageDialogs() const { return m_pageDialogs; }
    // The last of each kind; an empty request when there was none.
    editing::MessageRequest lastMessage() const;
    editing::FileRequest lastFile() const;
    editing::ColorRequest lastColor() const;
    editing::FontRequest lastFont() const;
    editing::PrinterRequest lastPrinter() const;
    // All dialogs in the order shown, one line each ("message: <text>", "form: frmFind").
    const QStringList &shown() const { return m_shown; }

    // Expectations not used yet.
    int pending() const { return int(m_steps.size()); }
    // Reports every expectation not used and drops it; true when nothing was
    // left and nothing unexpected was shown.
    bool verifyDone();
    // The failures reported so far.
    const QStringList &failures() const { return m_failures; }

    editing::MessageAnswer message(const editing::MessageRequest &request) override;
    std::optional<QString> file(const editing::FileRequest &request) override;
    std::optional<QColor> color(const editing::ColorRequest &request) override;
    std::optional<editing::FontChoice> font(const editing::FontRequest &request) override;
    bool printer(const editing::PrinterRequest &request, QPrinter &printer) override;
    int exec(QDialog &dialog) override;
    editing::PageDialogReply pageDialog(const editing::PageDialogRequest &request) override;

private:
    struct Where {
        const char *file;
        int line;
    };
    template <typename Request, typename Answer> struct Scripted {
        Answer answer;
        Check<Request> check;
        Where where;
    };
    using MessageStep = Scripted<editing::MessageRequest, editing::MessageAnswer>;
    using FileStep = Scripted<editing::FileRequest, std::optional<QString>>;
    using ColorStep = Scripted<editing::ColorRequest, std::optional<QColor>>;
    using FontStep = Scripted<editing::FontRequest, std::optional<editing::FontChoice>>;
    using PrinterStep = Scripted<editing::PrinterRequest, std::optional<QString>>;
    using PageDialogStep = Scripted<editing::PageDialogRequest, editing::PageDialogReply>;
    struct FormStep {
        QString name;
        FormScript script;
        Where where;
    };
    using Step = std::variant<MessageStep, FileStep, ColorStep, FontStep, PrinterStep, FormStep,
                              PageDialogStep>;

    template <typename StepType, typename Request>
    std::optional<StepType> take(const Request &request, QList<Request> &log, const QString &shown);
    std::optional<FormStep> takeForm(const QString &name);
    void queue(Step step);
    void fail(const QString &message, Where where);

    std::deque<Step> m_steps;
    QList<editing::MessageRequest> m_messages;
    QList<editing::FileRequest> m_files;
    QList<editing::ColorRequest> m_colors;
    QList<editing::FontRequest> m_fonts;
    QList<editing::PrinterRequest> m_printers;
    QStringList m_forms;
    QList<editing::PageDialogRequest> m_pageDialogs;
    QStringList m_shown;
    QStringList m_failures;
};
