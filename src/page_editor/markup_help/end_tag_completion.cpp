/*
 * Answers a typed '/' by checking that "</" stands before the caret, then inserting the name
 * elementToClose() gives, plus '>'.
 */
#include "page_editor/markup_help/end_tag_completion.h"

#include "editing/text/rich_text_box.h"
#include "page_editor/html/open_elements.h"

namespace page_editor {

EndTagCompletion::EndTagCompletion(editing::RichTextBox &box) : QObject(&box), m_box(box) {
    connect(&box, &editing::RichTextBox::typed, this, [this](const QString &text) {
        if (text.endsWith(u'/'))
            complete();
    });
}

bool EndTagCompletion::complete() {
    if (!m_enabled || m_box.SelLength() != 0)
        return false;
    const QString text = m_box.Text();
    const int caret = m_box.SelStart();
    if (caret < 2 || QStringView(text).mid(caret - 2, 2) != u"</")
        return false;
    // The search ends before the "</" itself: for "<p>a</" with the caret at 6 it gets position 4.
    const QString name = elementToClose(text, caret - 2);
    if (name.isEmpty())
        return false;
    m_box.setSelText(name + u'>');
    return true;
}

} // namespace page_editor
