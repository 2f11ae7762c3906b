// The eight settings files: applied to the source pane and the window at
// Load, rewritten from them at every close, and each written as soon as a
// command changes its setting, so that a crash keeps it. One row per file, in
// the order the sequences handle them; a row added here is kept the same way.
#include "page_editor/form1.h"

#include "editing/dialogs/dialog_host.h"
#include "editing/disk/file_io.h"
#include "editing/disk/settings_folder.h"
#include "editing/files/settings_line.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/messages.h"
#include <QTextDocument>
#include <cmath>
#include <limits>

namespace page_editor {

namespace {

using editing::RichTextBox;

struct SettingRow {
    const char *fileName;
    // The line to write; nothing when there is no value to write.
    std::optional<QByteArray> (*save)(Form1 &form);
    void (*load)(Form1 &form, const QString &line);
};

// A property over the selection, or over its first character where the
// selection mixes values: a settings file never gets "Null".
template <typename Read> auto selectionValue(RichTextBox &box, Read read) {
    auto value = read(box);
    if (value)
        return value;
    const int start = box.SelStart();
    const int length = box.SelLength();
    box.setSelLength(1);
    value = read(box);
    box.setSelStart(start);
    box.setSelLength(length);
    return value;
}

template <typename Read> std::optional<QByteArray> selectionLine(Form1 &form, Read read) {
    const auto value = selectionValue(*form.RichTextBox1, read);
    if (!value)
        return std::nullopt;
    return editing::settingsLine(*value);
}

const SettingRow kSettings[] = {
    {"FontName.ini",
     [](Form1 &form) {
         return selectionLine(form, [](RichTextBox &b) { return b.SelFontName(); });
     },
     [](Form1 &form, const QString &line) {
         if (!line.isEmpty())
             form.RichTextBox1->setSelFontName(line);
     }},
    {"FontBold.ini",
     [](Form1 &form) { return selectionLine(form, [](RichTextBox &b) { return b.SelBold(); }); },
     [](Form1 &form, const QString &line) {
         form.RichTextBox1->setSelBold(editing::settingsTrue(line));
     }},
    {"FontItalic.ini",
     [](Form1 &form) { return selectionLine(form, [](RichTextBox &b) { return b.SelItalic(); }); },
     [](Form1 &form, const QString &line) {
         form.RichTextBox1->setSelItalic(editing::settingsTrue(line));
     }},
    {"FontSize.ini",
     [](Form1 &form) {
         return selectionLine(form, [](RichTextBox &b) { return b.SelFontSize(); });
     },
     [](Form1 &form, const QString &line) {
         if (const auto size = editing::settingsNumber(line))
             form.RichTextBox1->setSelFontSize(*size);
     }},
    {"BackColor.ini",
     [](Form1 &form) -> std::optional<QByteArray> {
         return editing::settingsLine(double(form.RichTextBox1->BackColor()));
     },
     [](Form1 &form, const QString &line) {
         if (const auto color = editing::settingsColorNumber(line))
             form.RichTextBox1->setBackColor(*color);
     }},
    {"SelColor.ini",
     [](Form1 &form) {
         return selectionLine(form, [](RichTextBox &b) -> std::optional<double> {
             if (const auto color = b.SelColor())
                 return double(*color);
             return std::nullopt;
         });
     },
     [](Form1 &form, const QString &line) {
         if (const auto color = editing::settingsColorNumber(line))
             form.RichTextBox1->setSelColor(*color);
     }},
    {"AutoUpdate.ini",
     [](Form1 &form) -> std::optional<QByteArray> {
         return editing::settingsLine(form.autoRefreshOff());
     },
     [](Form1 &form, const QString &line) { form.setAutoRefreshOff(editing::settingsTrue(line)); }},
    {"SourceParcent.ini",
     [](Form1 &form) -> std::optional<QByteArray> {
         return editing::settingsLine(double(form.programState().splitValue));
     },
     [](Form1 &form, const QString &line) {
         const auto number = editing::settingsNumber(line);
         if (!number)
             return;
         const double whole = std::floor(*number);
         if (whole < std::numeric_limits<qint16>::min() ||
             whole > std::numeric_limits<qint16>::max())
             return;
         // Only a hand-edited file holds more than the layout can show.
         form.programState().splitValue =
             qint16(qBound(double(kMinSplit), whole, double(kMaxSplit)));
     }},
};

// Lines of older versions for a selection of mixed values; they carry no value.
bool isNullLine(const QString &line) {
    return line == QLatin1String("Null");
}

// Each file given its line; only the files whose line differs, or all.
QStringList writeSettings(Form1 &form, bool changedOnly) {
    QStringList failed;
    for (const SettingRow &row : kSettings) {
        const std::optional<QByteArray> line = row.save(form);
        if (!line)
            continue;
        const QString path = editing::settingsPath(QString::fromLatin1(row.fileName));
        const editing::WriteResult written = changedOnly ? editing::updateSettingsFile(path, *line)
                                                         : editing::writeFileBytes(path, *line);
        if (!written)
            failed << path + QStringLiteral("（") + written.error + QStringLiteral("）");
    }
    return failed;
}

void reportFailures(Form1 &form, const QStringList &failed) {
    if (!failed.isEmpty())
        editing::showMessage(&form,
                             QString::fromUtf8(kSettingsWriteFailed) + u'\n' + failed.join(u'\n'));
}

} // namespace

void Form1::loadSettings() {
    m_state.splitValue = kDefaultSplit;
    m_loadGuard = false;
    RichTextBox1->setSelStart(0);
    RichTextBox1->setSelLength(int(RichTextBox1->Text().size()));
    for (const SettingRow &row : kSettings) {
        const std::optional<QString> line =
            editing::readSettingsLine(editing::settingsPath(QString::fromLatin1(row.fileName)));
        if (line && !isNullLine(*line))
            row.load(*this, *line);
    }
    RichTextBox1->setSelLength(0);
    // The designed and saved formatting is where editing starts, not a step to undo.
    RichTextBox1->document()->clearUndoRedoStacks();
}

void Form1::saveSettings() {
    reportFailures(*this, writeSettings(*this, false));
}

void Form1::settingsChanged() {
    reportFailures(*this, writeSettings(*this, true));
}

} // namespace page_editor
