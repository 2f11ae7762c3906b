#pragma once
// The elements open at a place in HTML source, as the parser would have them
// from the source before it: void elements never open, a <p>, <li>, <dt>,
// <dd>, <option> or table cell ends where the parser ends it, and tags inside
// comments and raw-text elements count for nothing.
#include <QList>
#include <QString>
#include <QStringView>

namespace page_editor {

class OpenElements {
public:
    // Names as the source writes them (the end tag keeps their case).
    void startTag(QStringView name, bool selfClosing = false);
    void endTag(QStringView name);
    const QList<QString> &names() const { return m_stack; }

private:
    void popThrough(int index);
    int find(QStringView name) const;
    void closeInScope(QStringView name, const char *boundaries);
    bool inForeignContent() const;

    QList<QString> m_stack; // innermost last
};

// The element whose end tag belongs at `position` of text: the innermost
// open there. Nothing where nothing is open, or inside a comment, a
// doctype or a tag.
QString elementToClose(QStringView text, int position);

} // namespace page_editor
