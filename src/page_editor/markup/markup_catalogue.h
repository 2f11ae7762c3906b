#pragma once
// The markup catalogue as data: the menus mnuTag, mnuSpeFont and mnuJava, one
// row per menu entry in menu order. Adding a command is adding a row; the
// builder in markup_menus.h turns the rows into menus.
#include <QKeySequence>
#include <QString>
#include <vector>

namespace page_editor {

class MarkupTarget;

struct MarkupItem {
    enum Kind {
        Wrap,    // calls V(text, closing)
        Replace, // calls s(text)
        Submenu, // holds items
        Separator,
    };
    Kind kind = Separator;
    QString name;    // object name of the action, submenu or separator
    QString caption; // '&' marks the access key, "&&" shows one ampersand
    QKeySequence shortcut;
    QString text;    // Wrap: the opening text; Replace: the text
    QString closing; // Wrap only
    std::vector<MarkupItem> items;
};

// The Flash player's download page, written into the Flash object's text.
inline constexpr char kFlashPlayerAddress[] = "http://www.macromedia.com/go/getflashplayer";

// The three menus in menu bar order: mnuTag, mnuSpeFont, mnuJava.
const std::vector<MarkupItem> &markupCatalogue();

// The entry of that name anywhere in the catalogue, or nullptr.
const MarkupItem *findMarkupItem(const QString &name);

// A command row makes exactly one call: V for Wrap, s for Replace.
void runMarkupItem(const MarkupItem &item, MarkupTarget &target);

} // namespace page_editor
