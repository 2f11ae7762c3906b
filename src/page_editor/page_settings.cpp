// One row per settings file, in the order the sequences handle them; a row
// added here is kept the same way.
#include "page_editor/page_settings.h"

#include "editing/dialogs/dialog_host.h"
#include "editing/disk/file_io.h"
#include "editing/disk/settings_folder.h"
#include "editing/files/settings_line.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/messages/messages.h"
#include "page_editor/preview/live_preview.h"
#include "page_editor/program_state.h"
#include <QTextDocument>
#include <cmath>
#include <limits>

namespace page_editor {

namespace {

using editing::RichTextBox;

// What the settings are of.
struct Window {
    // References, so even a const Window lets a row's load change the box, the preview and the
    // state.
    RichTextBox &box;
    LivePreview &preview;
    PageProgramState &state;
};

struct SettingRow {
    const char *fileName;
    // The line to write; nothing when there is no value to write.
    std::optional<QByteArray> (*save)(const Window &window);
    // Gets a line only when the file could be read and doesn't say "Null". The line may still be
    // empty or malformed, so each row decides what to do with it.
    void (*load)(const Window &window, const QString &line);
};

// A property over the selection, or over its first character where the
// selection mixes values: a settings file never gets "Null".
template <typename Read> auto selectionValue(RichTextBox &box, Read read) {
    // read returns an optional; an empty one is taken to mean that the selection mixes values.
    auto value = read(box);
    if (value)
        return value;
    const int start = box.SelStart();
    const int length = box.SelLength();
    // One character can't mix values. With start 5 and length 10, the second read sees only the
    // character at 5, and then 5 and 10 are put back so that saving leaves the user's selection as
    // it was.
    box.setSelLength(1);
    value = read(box);
    box.setSelStart(start);
    box.setSelLength(length);
    return value;
}

template <typename Read> std::optional<QByteArray> selectionLine(const Window &window, Read read) {
    const auto value = selectionValue(window.box, read);
    // Still no value after the first-character try, so the row reports nothing to write.
    if (!value)
        return std::nullopt;
    return editing::settingsLine(*value);
}

const SettingRow kSettings[] = {
    {"FontName.ini",
     [](const Window &w) {
         return selectionLine(w, [](RichTextBox &b) { return b.SelFontName(); });
     },
     [](const Window &w, const QString &line) {
         // An empty line is no font name, so the font stays as it is.
         if (!line.isEmpty())
             w.box.setSelFontName(line);
     }},
    {"FontBold.ini",
     [](const Window &w) { return selectionLine(w, [](RichTextBox &b) { return b.SelBold(); }); },
     [](const Window &w, const QString &line) { w.box.setSelBold(editing::settingsTrue(line)); }},
    {"FontItalic.ini",
     [](const Window &w) { return selectionLine(w, [](RichTextBox &b) { return b.SelItalic(); }); },
     [](const Window &w, const QString &line) { w.box.setSelItalic(editing::settingsTrue(line)); }},
    {"FontSize.ini",
     [](const Window &w) {
         return selectionLine(w, [](RichTextBox &b) { return b.SelFontSize(); });
     },
     [](const Window &w, const QString &line) {
         // A line that gives no number leaves the current size alone.
         if (const auto size = editing::settingsNumber(line))
             w.box.setSelFontSize(*size);
     }},
    {"BackColor.ini",
     [](const Window &w) -> std::optional<QByteArray> {
         return editing::settingsLine(double(w.box.BackColor()));
     },
     [](const Window &w, const QString &line) {
         if (const auto color = editing::settingsColorNumber(line))
             w.box.setBackColor(*color);
     }},
    {"SelColor.ini",
     [](const Window &w) {
         // The colour becomes a double inside the optional. The empty case has to be passed on,
         // because it is what makes selectionValue retry with the first character.
         return selectionLine(w, [](RichTextBox &b) -> std::optional<double> {
             if (const auto color = b.SelColor())
                 return double(*color);
             return std::nullopt;
         });
     },
     [](const Window &w, const QString &line) {
         if (const auto color = editing::settingsColorNumber(line))
             w.box.setSelColor(*color);
     }},
    {"AutoUpdate.ini",
     [](const Window &w) -> std::optional<QByteArray> {
         // The value kept is the off state: a true line means that the preview does not refresh by
         // itself.
         return editing::settingsLine(w.preview.autoRefreshOff());
     },
     [](const Window &w, const QString &line) {
         w.preview.setAutoRefreshOff(editing::settingsTrue(line));
     }},
    {"SourceParcent.ini",
     [](const Window &w) -> std::optional<QByteArray> {
         return editing::settingsLine(double(w.state.splitValue));
     },
     [](const Window &w, const QString &line) {
         const auto number = editing::settingsNumber(line);
         if (!number)
             return;
         // Rounds down before the range test, so 40.7 gives 40 and 32767.5 still passes as 32767.
         // A number outside 16 bits, such as 40000, is ignored and leaves the split as load() set
         // it; one inside is clamped to the layout's limits.
         const double whole = std::floor(*number);
         if (whole < std::numeric_limits<qint16>::min() ||
             whole > std::numeric_limits<qint16>::max())
             return;
         // Only a hand-edited file holds more than the layout can show.
         w.state.splitValue = qint16(qBound(double(kMinSplit), whole, double(kMaxSplit)));
     }},
};

// Lines of older versions for a selection of mixed values; they carry no value.
bool isNullLine(const QString &line) {
    // Matches this exact spelling only. load() skips such a line, so the current value stays.
    return line == QLatin1String("Null");
}

// Each file given its line; only the files whose line differs, or all.
QStringList writeSettings(const Window &window, bool changedOnly) {
    // Failures are collected rather than ending the loop, so one file that can't be written
    // doesn't keep the others from being saved.
    QStringList failed;
    for (const SettingRow &row : kSettings) {
        const std::optional<QByteArray> line = row.save(window);
        // Skipping leaves the file on disk untouched, with whatever value it had.
        if (!line)
            continue;
        const QString path = editing::settingsPath(QString::fromLatin1(row.fileName));
        const editing::WriteResult written = changedOnly ? editing::updateSettingsFile(path, *line)
                                                         : editing::writeFileBytes(path, *line);
        if (!written)
            failed << path + editing::translated(editing::kReasonOpen) + written.error +
                          editing::translated(editing::kReasonClose);
    }
    return failed;
}

// Shows one message for the whole run, with a line for each failed file, and none when the list is
// empty.
void reportFailures(QWidget *owner, const QStringList &failed) {
    if (!failed.isEmpty())
        editing::showMessage(owner, editing::translated(editing::kSettingsWriteFailed) + u'\n' +
                                        failed.join(u'\n'));
}

} // namespace

PageSettings::PageSettings(editing::RichTextBox &box, LivePreview &preview, PageProgramState &state,
                           QWidget *owner)
    : m_box(box), m_preview(preview), m_state(state), m_owner(owner) {}

void PageSettings::load() {
    // Set before the rows run, so a missing, "Null" or unusable split line ends in the default and
    // not in the value of an earlier load.
    m_state.splitValue = kDefaultSplit;
    // The Sel setters in the rows act on the selection, so the whole text is selected first to
    // give all of it the saved font and colour.
    m_box.setSelStart(0);
    m_box.setSelLength(int(m_box.Text().size()));
    const Window window{m_box, m_preview, m_state};
    for (const SettingRow &row : kSettings) {
        // No line from the file means that the row's load isn't called and its setting keeps its
        // present value.
        const std::optional<QString> line =
            editing::readSettingsLine(editing::settingsPath(QString::fromLatin1(row.fileName)));
        if (line && !isNullLine(*line))
            row.load(window, *line);
    }
    // Drops the selection made above, leaving the caret at the start of the text.
    m_box.setSelLength(0);
    // The designed and saved formatting is where editing starts, not a step to undo.
    m_box.document()->clearUndoRedoStacks();
}

// Writes each row that has a value, even where the file already holds the same line.
void PageSettings::save() {
    reportFailures(m_owner, writeSettings({m_box, m_preview, m_state}, false));
}

// Goes through the same rows as save(), but leaves files whose line is unchanged alone.
void PageSettings::changed() {
    reportFailures(m_owner, writeSettings({m_box, m_preview, m_state}, true));
}

} // namespace page_editor
