// Font, headings, decoration and alignment: the submenus TagFontSize and Place.
#include "page_editor/markup/markup_rows.h"

namespace page_editor::markup_rows {

// Every command here wraps, so it keeps the selected text: fontB turns "abc" into "abc" between B
// tags. With nothing selected the two tags meet, and the caret is left between them, ready for
// typing. mnuFontSet and mnuColor carry placeholders inside the opening tag, which the user must
// still replace with real values.
MarkupItem fontStyleMenu() {
    return submenu(
        "TagFontSize", kFontStyleMenu,
        {
            wrap("mnuFontSet", kFontSet, {},
                 "<FONT size=\"サイズ(1～7 or -2～+0～+4)\" face=\"フォント名\">", "</FONT>"),
            separator("TagBar0"),
            wrap("H1", kHeading1, {}, "<H1>", "</H1>"),
            wrap("H2", kHeading2, {}, "<H2>", "</H2>"),
            wrap("H3", kHeading3, {}, "<H3>", "</H3>"),
            wrap("H4", kHeading4, {}, "<H4>", "</H4>"),
            wrap("H5", kHeading5, {}, "<H5>", "</H5>"),
            wrap("H6", kHeading6, {}, "<H6>", "</H6>"),
            separator("TagBar1"),
            wrap("fontB", kBold, Qt::CTRL | Qt::Key_B, "<B>", "</B>"),
            wrap("fontItalic", kItalic, Qt::CTRL | Qt::Key_I, "<I>", "</I>"),
            wrap("fontUnder", kUnderline, Qt::CTRL | Qt::Key_U, "<U>", "</U>"),
            wrap("TagTT", kTeletype, {}, "<TT>", "</TT>"),
            wrap("FontNot", kStrikeOut, {}, "<s>", "</s>"),
            separator("fontBar2"),
            wrap("mnuColor", kTextColor, {}, "<FONT color=\"ここに色コードを入力！\">", "</FONT>"),
        });
}

// The three alignments use DIV, a block, so wrapping part of a line sets that part on a line of
// its own. TopSet and BtmSet are inline and leave the line whole.
MarkupItem placeMenu() {
    return submenu(
        "Place", kPlaceMenu,
        {
            wrap("Pl", kAlignLeft, Qt::CTRL | Qt::Key_L, "<DIV align=\"left\">", "</DIV>"),
            wrap("PC", kAlignCenter, Qt::CTRL | Qt::Key_M, "<DIV align=\"center\">", "</DIV>"),
            wrap("Pr", kAlignRight, Qt::CTRL | Qt::Key_R, "<DIV align=\"right\">", "</DIV>"),
            separator("Bar1"),
            wrap("TopSet", kSuperscript, {}, "<SUP>", "</SUP>"),
            wrap("BtmSet", kSubscript, {}, "<SUB>", "</SUB>"),
        });
}

} // namespace page_editor::markup_rows
