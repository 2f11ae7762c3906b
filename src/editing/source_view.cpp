#include "editing/source_view.h"

#include "editing/dialog_host.h"
#include "editing/line_number_gutter.h"
#include "editing/rich_text_box.h"
#include "editing/settings_folder.h"
#include "editing/settings_line.h"
#include "editing/syntax_painter.h"
#include "editing/text_file.h"

namespace editing {

namespace {

const char *const kWriteFailed = "設定ファイルの書き込みに失敗しました！";

// On unless the file says otherwise.
bool readSwitch(const char *fileName) {
    const std::optional<QString> line =
        readSettingsLine(settingsPath(QString::fromLatin1(fileName)));
    return !line || settingsTrue(*line);
}

} // namespace

SourceView::SourceView(RichTextBox &box, QWidget *owner, const SourceViewSettings &settings)
    : m_box(box), m_owner(owner), m_settings(settings),
      m_painter(new SyntaxPainter(box, settings.language)), m_gutter(new LineNumberGutter(box)) {
    m_painter->setEnabled(readSwitch(settings.highlightFile));
    m_gutter->setShown(readSwitch(settings.lineNumbersFile));
    SyntaxPainter *painter = m_painter;
    box.setBeforePaint(
        [painter](const QTextBlock &first, int height) { painter->prepare(first, height); });
}

bool SourceView::highlighting() const {
    return m_painter->isEnabled();
}

bool SourceView::lineNumbers() const {
    return m_gutter->isShown();
}

void SourceView::setHighlighting(bool on) {
    m_painter->setEnabled(on);
    write(m_settings.highlightFile, on);
}

void SourceView::setLineNumbers(bool on) {
    m_gutter->setShown(on);
    write(m_settings.lineNumbersFile, on);
}

void SourceView::write(const char *fileName, bool on) {
    const QString path = settingsPath(QString::fromLatin1(fileName));
    const WriteResult written = writeFileBytes(path, settingsLine(on));
    if (!written)
        showMessage(m_owner, QString::fromUtf8(kWriteFailed) + u'\n' + path + QStringLiteral("（") +
                                 written.error + QStringLiteral("）"));
}

} // namespace editing
