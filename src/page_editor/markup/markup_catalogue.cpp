/*
 * Builds the menus' rows once, finds a row by name and turns a command row into a call on the
 * target. The table is made on the first call of markupCatalogue() and kept, so captions stay as
 * translated then, and pointers from findMarkupItem() stay valid. Submenus and separators do
 * nothing when run.
 */
#include "page_editor/markup/markup_catalogue.h"

#include "page_editor/markup/markup_rows.h"
#include "page_editor/markup/markup_target.h"

namespace page_editor {

const std::vector<MarkupItem> &markupCatalogue() {
    static const std::vector<MarkupItem> catalogue = {
        markup_rows::tagMenu(),
        markup_rows::specialCharsMenu(),
        markup_rows::scriptMenu(),
    };
    return catalogue;
}

namespace {

// Searches depth first: a row is tested before its own items, and the first match wins.
const MarkupItem *findIn(const std::vector<MarkupItem> &items, const QString &name) {
    for (const MarkupItem &item : items) {
        if (item.name == name)
            return &item;
        if (const MarkupItem *found = findIn(item.items, name))
            return found;
    }
    return nullptr;
}

} // namespace

const MarkupItem *findMarkupItem(const QString &name) {
    return findIn(markupCatalogue(), name);
}

void runMarkupItem(const MarkupItem &item, MarkupTarget &target) {
    switch (item.kind) {
    case MarkupItem::Wrap:
        target.V(item.text, item.closing);
        break;
    case MarkupItem::Replace:
        target.s(item.text);
        break;
    case MarkupItem::Submenu:
    case MarkupItem::Separator:
        break;
    }
}

} // namespace page_editor
