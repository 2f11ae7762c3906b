#pragma once
// The Edit menu's commands over the main window's text control. The clipboard
// carries the selection as plain text and as RTF, the formats of the
// control's own clipboard keys; none of the commands moves the focus.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

namespace editing {

class RichTextBox;

// The platform's general date format: the short date, a blank and the long
// time; the time is left out at exactly midnight.
QString generalDateTimeText(const QDateTime &when, const QLocale &locale = QLocale::system());

class EditCommands {
public:
    using Clock = std::function<QDateTime()>;
    explicit EditCommands(RichTextBox &box, Clock clock = &QDateTime::currentDateTime);

    // The control's own undo and redo: a command undoes as one step.
    void Undo();
    void Redo();
    RichTextBox &box() const { return m_box; }

    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void SelectAll();
    void DateTime();

private:
    RichTextBox &m_box;
    Clock m_clock;
};

} // namespace editing
