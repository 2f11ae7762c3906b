#pragma once
// The elements open at a place in HTML source (which it reads the names
// from: the source outlives it), as the parser would have them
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
    QString innermost() const {
        return m_stack.isEmpty() ? QString() : m_stack.last().name.toString();
    }

private:
    struct Open {
        QStringView name;
        quint32 kind; // what the parser's rules know of it
    };
    void popThrough(int index);
    int find(QStringView name) const;
    int findKind(quint32 kind) const;
    void closeInScope(quint32 kind, quint32 boundaries);

    QList<Open> m_stack; // innermost last
};

// The element whose end tag belongs at `position` of text: the innermost
// open there. Nothing where nothing is open, or inside a comment, a
// doctype or a tag.
QString elementToClose(QStringView text, int position);

} // namespace page_editor
