/*
 * Joins syntax highlighting and line numbers to one text box and ties each to a settings file. The
 * constructor reads both switches without writing them; a later change is applied to the view
 * first and then saved, so it holds for this session even when the write fails.
 */
#include "editing/source_view.h"

#include "editing/line_number_gutter.h"
#include "editing/rich_text_box.h"
#include "editing/settings_switch.h"
#include "editing/syntax_painter.h"

namespace editing {

SourceView::SourceView(RichTextBox &box, QWidget *owner, const SourceViewSettings &settings)
    : m_box(box), m_owner(owner), m_settings(settings),
      m_painter(new SyntaxPainter(box, settings.language)), m_gutter(new LineNumberGutter(box)) {
    // On unless the file says otherwise.
    m_painter->setEnabled(readSettingsSwitch(settings.highlightFile, true));
    m_gutter->setShown(readSettingsSwitch(settings.lineNumbersFile, true));
    // The callback holds the painter itself, not this view, so the painter must live as long as
    // the box can still call it.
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
    writeSettingsSwitch(m_owner, fileName, on);
}

} // namespace editing
