#pragma once
// The markup commands reach the source through the two insertion primitives
// of the main window: V wraps the selection, s replaces it.
#include <QString>

class QMenuBar;
class QWidget;

namespace editing {
class RichTextBox;
}

namespace page_editor {

class MarkupTarget {
public:
    virtual ~MarkupTarget() = default;
    virtual void V(const QString &opening, const QString &closing) = 0;
    virtual void s(const QString &text) = 0;
};

// The primitives over a text control; Form1's V and s call these.
void wrapSelection(editing::RichTextBox &box, const QString &opening, const QString &closing);
void replaceSelection(editing::RichTextBox &box, const QString &text);

// Appends the menus mnuTag, mnuSpeFont and mnuJava to the bar. Every item is a
// QAction named after its menu item (parented to actionOwner, so that
// actionOwner->findChild<QAction *>("mnuHina") finds it) calling target.
void addMarkupMenus(QMenuBar *bar, MarkupTarget &target, QWidget *actionOwner);

} // namespace page_editor
