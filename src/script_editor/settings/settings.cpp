// Loading the settings at start, saving them at a normal close, and writing
// each as soon as a command changes it, so that a crash keeps it.
#include "script_editor/settings/settings.h"

#include "editing/dialogs/dialog_host.h"
#include "editing/disk/file_io.h"
#include "editing/disk/settings_folder.h"
#include "editing/files/settings_line.h"
#include "editing/files/text_file.h"
#include "editing/rtf/rtf.h"
#include "editing/text/rich_text_box.h"
#include "script_editor/messages.h"

#include <QStringList>

namespace script_editor {

namespace {

// The highest system colour index the control knows.
constexpr std::uint32_t kLastSystemColorIndex = 30;

bool acceptedColor(editing::ColorNumber number) {
    const auto bits = static_cast<std::uint32_t>(number);
    if (editing::isSystemColor(number))
        return (bits & 0x7FFFFFFFu) <= kLastSystemColorIndex;
    return bits <= 0xFFFFFFu;
}

} // namespace

QString fontSettingsPath() {
    return editing::settingsPath(QString::fromLatin1(kFontSettingsFile));
}

QString backSettingsPath() {
    return editing::settingsPath(QString::fromLatin1(kBackSettingsFile));
}

std::optional<editing::ColorNumber> backColorFromLine(const QString &line) {
    const std::optional<editing::ColorNumber> color = editing::settingsColorNumber(line);
    if (!color || !acceptedColor(*color))
        return std::nullopt;
    return color;
}

bool applyFontSettings(editing::RichTextBox &box) {
    const editing::ReadResult read = editing::readFileBytes(fontSettingsPath());
    if (!read.ok || !editing::looksLikeRtf(read.bytes))
        return false;
    const QString text = box.Text();
    const editing::TextEncoding encoding = box.encoding();
    if (!box.LoadFile(fontSettingsPath()))
        return false;
    box.setText(text);
    box.setEncoding(encoding);
    return true;
}

bool applyBackSettings(editing::RichTextBox &box) {
    const std::optional<QString> line = editing::readSettingsLine(backSettingsPath());
    if (!line)
        return false;
    const std::optional<editing::ColorNumber> color = backColorFromLine(*line);
    if (!color)
        return false;
    box.setBackColor(*color);
    return true;
}

// Every step goes on when the one before it failed, and nothing is shown:
// a missing or unusable file leaves the designed font or colour.
void loadSettings(editing::RichTextBox &box) {
    box.LoadFile(fontSettingsPath());
    applyBackSettings(box);
}

// One space keeps the formatting of the text's start, so the font file
// records the editor's font, size, bold, italic and colour.
void saveSettings(editing::RichTextBox &box, QWidget *owner) {
    box.setSelStart(0);
    box.setText(QStringLiteral(" "));
    QStringList failed;
    const auto note = [&failed](const QString &path, const editing::WriteResult &result) {
        if (!result.ok)
            failed << failureLine(path, result.error);
    };
    note(fontSettingsPath(), box.SaveFile(fontSettingsPath(), editing::RichTextBox::rtfRTF));
    note(backSettingsPath(),
         editing::writeFileBytes(backSettingsPath(), editing::settingsLine(box.BackColor())));
    if (!failed.isEmpty())
        editing::showMessage(owner, settingsWriteFailure(failed));
}

// What the close would write, without touching the document: the font file
// is the one space in the format of the text's start.
void updateSettings(const editing::RichTextBox &box, QWidget *owner) {
    QStringList failed;
    const auto update = [&failed](const QString &path, const QByteArray &bytes) {
        const editing::WriteResult result = editing::updateSettingsFile(path, bytes);
        if (!result.ok)
            failed << failureLine(path, result.error);
    };
    update(fontSettingsPath(), box.startFormatRtf(QStringLiteral(" ")));
    update(backSettingsPath(), editing::settingsLine(box.BackColor()));
    if (!failed.isEmpty())
        editing::showMessage(owner, settingsWriteFailure(failed));
}

} // namespace script_editor
