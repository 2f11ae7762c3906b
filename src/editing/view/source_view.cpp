#include "editing/view/source_view.h"

#include "editing/text/rich_text_box.h"
#include "editing/view/line_number_gutter.h"
#include "editing/view/switch_setting.h"
#include "editing/view/syntax_painter.h"

namespace editing {

namespace {

// On unless the file says otherwise.
bool readSwitch(const char *fileName) {
    return readSwitchSetting(QString::fromLatin1(fileName), true);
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
    writeSwitchSetting(m_owner, QString::fromLatin1(fileName), on);
}

} // namespace editing
