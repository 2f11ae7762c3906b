/*
 * Plays the user's part in dialogs from a queue of typed steps. The expect functions append a step
 * with its answer, optional check and the test's line; each dialog override then describes its
 * request and calls take, or takeForm for a form, which records it and compares it with the front
 * step. A match is removed and its answer returned, while a mismatch goes through fail and the
 * override falls back to an answer of its own. Failures pile up in m_failures, which verifyDone
 * consults at the end.
 */
#include "support/scripted_dialog_host.h"

#include <QDialog>
#include <QPrinter>
#include <QtTest>

using namespace editing;

namespace {

// Indexed by Step::index(), so the names must stay in the order of the variant's alternatives:
// index 2 is ColorStep and gives "colour". A new step type needs its name at the same position.
const char *const kKindNames[] = {"message", "file", "colour",     "font",
                                  "printer", "form", "page dialog"};

QString buttonsName(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNoCancel:
        return QStringLiteral("Yes/No/Cancel");
    case MessageButtons::ReloadOverwriteCancel:
        return QStringLiteral("Reload/Overwrite/Cancel");
    case MessageButtons::YesNo:
        return QStringLiteral("Yes/No");
    case MessageButtons::Ok:
        break;
    }
    return QStringLiteral("OK");
}

// Tells whether a user could have given this answer in such a box: Cancel fits YesNoCancel but not
// YesNo, and a plain OK box takes Ok alone.
bool isButtonOf(MessageAnswer answer, MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNoCancel:
        return answer == MessageAnswer::Yes || answer == MessageAnswer::No ||
               answer == MessageAnswer::Cancel;
    case MessageButtons::ReloadOverwriteCancel:
        return answer == MessageAnswer::Reload || answer == MessageAnswer::Overwrite ||
               answer == MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
    case MessageButtons::Ok:
        break;
    }
    return answer == MessageAnswer::Ok;
}

// "kind: detail", or the kind alone.
QString withDetail(const char *kind, const QString &detail) {
    const QString name = QLatin1String(kind);
    return detail.isEmpty() ? name : name + QStringLiteral(": ") + detail;
}

// Returns a copy, and a default-constructed T for an empty list, since last() must not be called
// on one.
template <typename T> T lastOf(const QList<T> &list) {
    return list.isEmpty() ? T() : list.last();
}

} // namespace

ScriptedDialogHost::ScriptedDialogHost() {
    setDialogHost(this);
}

// Unused steps are not reported after a failure, because a test that stopped early leaves some
// behind as a matter of course. The host is then reset to nullptr, not to one set earlier, so
// hosts should not be nested.
ScriptedDialogHost::~ScriptedDialogHost() {
    if (!QTest::currentTestFailed())
        verifyDone();
    setDialogHost(nullptr);
}

void ScriptedDialogHost::queue(Step step) {
    m_steps.push_back(std::move(step));
}

// The answer cannot be checked against the buttons yet, as they are known only once the request
// arrives; message() does that.
ScriptedDialogHost &ScriptedDialogHost::expectMessage(MessageAnswer answer,
                                                      Check<MessageRequest> check, const char *file,
                                                      int line) {
    queue(MessageStep{answer, std::move(check), {file, line}});
    return *this;
}

ScriptedDialogHost &ScriptedDialogHost::expectFile(std::optional<QString> path,
                                                   Check<FileRequest> check, const char *file,
                                                   int line) {
    queue(FileStep{std::move(path), std::move(check), {file, line}});
    return *this;
}

ScriptedDialogHost &ScriptedDialogHost::expectColor(std::optional<QColor> color,
                                                    Check<ColorRequest> check, const char *file,
                                                    int line) {
    queue(ColorStep{color, std::move(check), {file, line}});
    return *this;
}

ScriptedDialogHost &ScriptedDialogHost::expectFont(std::optional<FontChoice> font,
                                                   Check<FontRequest> check, const char *file,
                                                   int line) {
    queue(FontStep{std::move(font), std::move(check), {file, line}});
    return *this;
}

ScriptedDialogHost &ScriptedDialogHost::expectPrinter(bool ok, const QString &pdfPath,
                                                      Check<PrinterRequest> check, const char *file,
                                                      int line) {
    // Cancel is stored as nullopt and any pdfPath given with it is dropped, so printer() needs to
    // look only at the answer.
    queue(PrinterStep{
        ok ? std::optional<QString>(pdfPath) : std::nullopt, std::move(check), {file, line}});
    return *this;
}

ScriptedDialogHost &ScriptedDialogHost::expectForm(const QString &objectName, FormScript script,
                                                   const char *file, int line) {
    queue(FormStep{objectName, std::move(script), {file, line}});
    return *this;
}

ScriptedDialogHost &ScriptedDialogHost::expectPageDialog(PageDialogReply reply,
                                                         Check<PageDialogRequest> check,
                                                         const char *file, int line) {
    queue(PageDialogStep{std::move(reply), std::move(check), {file, line}});
    return *this;
}

MessageRequest ScriptedDialogHost::lastMessage() const {
    return lastOf(m_messages);
}
FileRequest ScriptedDialogHost::lastFile() const {
    return lastOf(m_files);
}
ColorRequest ScriptedDialogHost::lastColor() const {
    return lastOf(m_colors);
}
FontRequest ScriptedDialogHost::lastFont() const {
    return lastOf(m_fonts);
}
PrinterRequest ScriptedDialogHost::lastPrinter() const {
    return lastOf(m_printers);
}

// Reporting does not stop the caller, so each caller still has to return something usable. The
// message is kept for verifyDone, then goes to QTest if a test function is running and to the log
// otherwise.
void ScriptedDialogHost::fail(const QString &message, Where where) {
    m_failures << message;
    const QByteArray text = ("ScriptedDialogHost: " + message).toUtf8();
    if (QTest::currentTestFunction())
        QTest::qFail(text.constData(), where.file, where.line);
    else
        qCritical("%s (%s:%d)", text.constData(), where.file, where.line);
}

// The request is recorded before any matching, so an unexpected dialog shows up in the logs too.
// StepType selects the variant alternative that the front step must hold; on a mismatch the step
// stays queued for a later dialog.
template <typename StepType, typename Request>
std::optional<StepType> ScriptedDialogHost::take(const Request &request, QList<Request> &log,
                                                 const QString &shown) {
    log << request;
    m_shown << shown;
    // With nothing queued there is no test line to blame, so the report points here.
    const Where here{__FILE__, __LINE__};
    if (m_steps.empty()) {
        fail(QStringLiteral("unexpected dialog, nothing was expected: %1").arg(shown), here);
        return std::nullopt;
    }
    const Step &next = m_steps.front();
    if (!std::holds_alternative<StepType>(next)) {
        // Every alternative has a where member, which lets one generic lambda read the line of
        // whatever step was expected.
        const Where where = std::visit([](const auto &step) { return step.where; }, next);
        fail(QStringLiteral("a %1 dialog was expected next, but this was shown: %2")
                 .arg(QLatin1String(kKindNames[next.index()]), shown),
             where);
        return std::nullopt;
    }
    // Copied out first, because next refers into the deque and dangles after pop_front. The step
    // is gone before its check runs, so a dialog opened from within the check meets the following
    // step.
    StepType step = std::get<StepType>(next);
    m_steps.pop_front();
    if (step.check)
        step.check(request);
    return step;
}

// Separate from take because a FormStep has no check member and must match by name as well as by
// kind.
std::optional<ScriptedDialogHost::FormStep> ScriptedDialogHost::takeForm(const QString &name) {
    // A form is no request of its own: the check is the form's script.
    m_forms << name;
    m_shown << QStringLiteral("form: ") + name;
    const Where here{__FILE__, __LINE__};
    if (m_steps.empty()) {
        fail(QStringLiteral("unexpected form, nothing was expected: %1").arg(name), here);
        return std::nullopt;
    }
    const Step &next = m_steps.front();
    const FormStep *form = std::get_if<FormStep>(&next);
    // Two mismatches end here: another kind of step, where form is null, and a form of another
    // name. The message names the expected form in the second case, the kind in the first.
    if (!form || form->name != name) {
        const Where where = std::visit([](const auto &step) { return step.where; }, next);
        const QString expected =
            form ? QStringLiteral("the form ") + form->name
                 : QStringLiteral("a %1 dialog").arg(QLatin1String(kKindNames[next.index()]));
        fail(QStringLiteral("%1 was expected next, but the form %2 was shown").arg(expected, name),
             where);
        return std::nullopt;
    }
    FormStep step = *form;
    m_steps.pop_front();
    return step;
}

// m_failures is never cleared, so after one failure every later call returns false, even with an
// empty queue.
bool ScriptedDialogHost::verifyDone() {
    if (m_steps.empty())
        return m_failures.isEmpty();
    QStringList left;
    for (const Step &step : m_steps) {
        const Where where = std::visit([](const auto &s) { return s.where; }, step);
        left << QStringLiteral("%1 (%2:%3)")
                    .arg(QLatin1String(kKindNames[step.index()]), QString::fromUtf8(where.file))
                    .arg(where.line);
    }
    // Taken before the queue is cleared; the report carries the line of the first unused step and
    // lists the rest in its text, as "message (file:line)".
    const Where first = std::visit([](const auto &s) { return s.where; }, m_steps.front());
    // Clearing makes sure the same leftovers are not reported again by a later call or the
    // destructor.
    m_steps.clear();
    fail(QStringLiteral("expected dialogs were not shown: %1").arg(left.join(QStringLiteral(", "))),
         first);
    return false;
}

MessageAnswer ScriptedDialogHost::message(const MessageRequest &request) {
    const QString shown = withDetail("message", request.text);
    const std::optional<MessageStep> step = take<MessageStep>(request, m_messages, shown);
    if (!step)
        return escapeAnswer(request.buttons);
    // By now take has removed the step and run its check, so a wrong answer uses up the
    // expectation.
    if (!isButtonOf(step->answer, request.buttons)) {
        fail(QStringLiteral("the scripted answer is no button of this %1 box: %2")
                 .arg(buttonsName(request.buttons), request.text),
             step->where);
        return escapeAnswer(request.buttons);
    }
    return step->answer;
}

std::optional<QString> ScriptedDialogHost::file(const FileRequest &request) {
    const QString shown =
        withDetail(request.save ? "file: save" : "file: open", request.initialName);
    const std::optional<FileStep> step = take<FileStep>(request, m_files, shown);
    // A scripted Cancel and a missing step both give nullopt; only the recorded failure tells them
    // apart.
    return step ? step->answer : std::nullopt;
}

std::optional<QColor> ScriptedDialogHost::color(const ColorRequest &request) {
    const QString shown = withDetail("colour", request.initial.name());
    const std::optional<ColorStep> step = take<ColorStep>(request, m_colors, shown);
    return step ? step->answer : std::nullopt;
}

std::optional<FontChoice> ScriptedDialogHost::font(const FontRequest &request) {
    const QString shown = withDetail("font", request.initial.name);
    const std::optional<FontStep> step = take<FontStep>(request, m_fonts, shown);
    return step ? step->answer : std::nullopt;
}

bool ScriptedDialogHost::printer(const PrinterRequest &request, QPrinter &printer) {
    const QString shown = withDetail("printer", request.title);
    const std::optional<PrinterStep> step = take<PrinterStep>(request, m_printers, shown);
    // Tests the step first, then the optional path inside it; on either kind of false the printer
    // is left untouched.
    if (!step || !step->answer)
        return false;
    // As a user who takes the dialog's presets would leave the printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*step->answer);
    printer.setPrintRange(request.selectionPreset ? QPrinter::Selection : QPrinter::AllPages);
    return true;
}

PageDialogReply ScriptedDialogHost::pageDialog(const PageDialogRequest &request) {
    const QString shown = withDetail("page dialog", request.text);
    const std::optional<PageDialogStep> step = take<PageDialogStep>(request, m_pageDialogs, shown);
    // The qualified call reaches the base class's own reply; an unqualified one would come back to
    // this override without end.
    return step ? step->answer : DialogHost::pageDialog(request);
}

// Forms are matched by objectName, so a dialog has to have its name set before it gets here.
int ScriptedDialogHost::exec(QDialog &dialog) {
    const std::optional<FormStep> step = takeForm(dialog.objectName());
    // An empty script counts as Cancel: the step is used up and the form is never shown.
    if (!step || !step->script)
        return QDialog::Rejected;
    dialog.show();
    const int result = step->script(dialog);
    // A button clicked by the script may have closed the form already, and done() would then
    // finish it a second time. The script's value is returned in both cases, so a script that
    // clicks should return dialog.result().
    if (dialog.isVisible())
        dialog.done(result);
    return result;
}
