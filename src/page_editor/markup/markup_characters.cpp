// Character entities: the menu mnuSpeFont. Each caption shows the character,
// one U+3000 and the access key.
#include "page_editor/markup/markup_rows.h"

namespace page_editor::markup_rows {

MarkupItem specialCharsMenu() {
    return submenu("mnuSpeFont", "特殊文字の挿入(&F)",
                   {
                       replace("back", "<　(&1)", {}, "&lt;"),
                       replace("forward", ">　(&2)", {}, "&gt;"),
                       replace("and", "&&　(&3)", {}, "&amp;"),
                       replace("dbquatation", "\"　(&4)", {}, "&quot;"),
                       separator("mnuSpeBar0"),
                       replace("mnuC", "著作権(&C)", {}, "&copy;"),
                       replace("mnuR", "ロゴ(&R)", {}, "&reg;"),
                       replace("mnuTM", "登録商標(&TM)", {}, "&trade;"),
                       separator("mnuSpeBar1"),
                       replace("mnuSpace", "半角スペース(&S)", {}, "&nbsp;"),
                   });
}

} // namespace page_editor::markup_rows
