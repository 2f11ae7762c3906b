#include "editing/commands/edit_commands.h"

#include "editing/text/rich_text_box.h"

namespace editing {

namespace {

// The locale's long time format without its time zone ("t"), which a date
// and time typed into a page does not carry: "H時mm分ss秒 t" becomes "H時mm分ss秒".
QString longTimeFormatWithoutZone(const QLocale &locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

} // namespace

QString generalDateTimeText(const QDateTime &when, const QLocale &locale) {
    QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') +
           locale.toString(when.time(), longTimeFormatWithoutZone(locale));
}

EditCommands::EditCommands(RichTextBox &box, Clock clock) : m_box(box), m_clock(std::move(clock)) {}

void EditCommands::Undo() {
    m_box.undo();
}

void EditCommands::Redo() {
    m_box.redo();
}

// Cut, Copy and Paste are the control's own, so that the menu and the keys
// put and take the same formats. With nothing selected the clipboard keeps
// what it holds.
void EditCommands::Cut() {
    m_box.cut();
}

void EditCommands::Copy() {
    m_box.copy();
}

void EditCommands::Paste() {
    // A clipboard with nothing the control takes still replaces the selection.
    if (m_box.canPaste())
        m_box.paste();
    else if (!m_box.isReadOnly())
        m_box.setSelRTF(QString());
}

void EditCommands::Delete() {
    m_box.setSelRTF(QString());
}

void EditCommands::SelectAll() {
    m_box.setSelStart(0);
    m_box.setSelLength(int(m_box.Text().size()));
}

void EditCommands::DateTime() {
    m_box.setSelText(generalDateTimeText(m_clock()));
}

} // namespace editing
