#pragma once
// Text fixtures for the markup tests: "|" marks a bare caret, "[" and "]" a
// selection. marked() writes a box's state back in the same notation.
#include "editing/text/rich_text_box.h"

#include <QString>

namespace markup_fixture {

inline void load(editing::RichTextBox &box, QString fixture) {
    int start = fixture.indexOf(QLatin1Char('['));
    int end = start;
    if (start >= 0) {
        fixture.remove(start, 1);
        end = fixture.indexOf(QLatin1Char(']'));
        fixture.remove(end, 1);
    } else {
        start = end = fixture.indexOf(QLatin1Char('|'));
        fixture.remove(start, 1);
    }
    Q_ASSERT(start >= 0 && end >= start);
    box.setText(fixture);
    box.setSelStart(start);
    box.setSelLength(end - start);
}

inline QString marked(const editing::RichTextBox &box) {
    QString text = box.Text();
    const int start = box.SelStart();
    const int length = box.SelLength();
    if (length == 0)
        return text.insert(start, QLatin1Char('|'));
    return text.insert(start + length, QLatin1Char(']')).insert(start, QLatin1Char('['));
}

// The control holds a CR LF of an inserted text as one '\n'.
inline QString asStored(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace markup_fixture
