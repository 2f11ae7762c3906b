// Character entities: the menu mnuSpeFont.
#include "page_editor/markup/markup_rows.h"

namespace page_editor::markup_rows {

// Each command puts an entity in place of the selection, since a bare "<" or "&" could be read as
// markup: with "<" selected, back leaves "&lt;". The empty braces mean no shortcut. Row order is
// menu order, so the separators split the commands into groups of four, three and one.
MarkupItem specialCharsMenu() {
    return submenu("mnuSpeFont", kSpecialCharsMenu,
                   {
                       replace("back", kLessThan, {}, "&lt;"),
                       replace("forward", kGreaterThan, {}, "&gt;"),
                       replace("and", kAmpersand, {}, "&amp;"),
                       replace("dbquatation", kQuotationMark, {}, "&quot;"),
                       separator("mnuSpeBar0"),
                       replace("mnuC", kCopyrightSign, {}, "&copy;"),
                       replace("mnuR", kRegisteredSign, {}, "&reg;"),
                       replace("mnuTM", kTradeMarkSign, {}, "&trade;"),
                       separator("mnuSpeBar1"),
                       replace("mnuSpace", kNoBreakSpace, {}, "&nbsp;"),
                   });
}

} // namespace page_editor::markup_rows
