// Font, headings, decoration and alignment: the submenus TagFontSize and Place.
#include "page_editor/markup/markup_rows.h"

namespace page_editor::markup_rows {

MarkupItem fontStyleMenu() {
    return submenu(
        "TagFontSize", "文字サイズ or 文字装飾(&S)",
        {
            wrap("mnuFontSet", "フォントを指定(&F)", {},
                 "<FONT size=\"サイズ(1～7 or -2～+0～+4)\" face=\"フォント名\">", "</FONT>"),
            separator("TagBar0"),
            // U+3000 between the digit and the mark
            wrap("H1", "見出し&1　大", {}, "<H1>", "</H1>"),
            wrap("H2", "見出し&2　↑", {}, "<H2>", "</H2>"),
            wrap("H3", "見出し&3", {}, "<H3>", "</H3>"),
            wrap("H4", "見出し&4", {}, "<H4>", "</H4>"),
            wrap("H5", "見出し&5　↓", {}, "<H5>", "</H5>"),
            wrap("H6", "見出し&6　小", {}, "<H6>", "</H6>"),
            separator("TagBar1"),
            wrap("fontB", "太字(&B)", Qt::CTRL | Qt::Key_B, "<B>", "</B>"),
            wrap("fontItalic", "斜体(&I)", Qt::CTRL | Qt::Key_I, "<I>", "</I>"),
            wrap("fontUnder", "下線(&U)", Qt::CTRL | Qt::Key_U, "<U>", "</U>"),
            wrap("TagTT", "等幅フォント(&T)", {}, "<TT>", "</TT>"),
            wrap("FontNot", "打ち消し文字(&N)", {}, "<s>", "</s>"),
            separator("fontBar2"),
            wrap("mnuColor", "部分的に文字色を変更(&C)", {},
                 "<FONT color=\"ここに色コードを入力！\">", "</FONT>"),
        });
}

MarkupItem placeMenu() {
    return submenu(
        "Place", "配置(&A)",
        {
            wrap("Pl", "左揃え(&L)", Qt::CTRL | Qt::Key_L, "<DIV align=\"left\">", "</DIV>"),
            // the leading U+3000 indent the caption in the menu
            wrap("PC", "　　　　中央揃え(&M)", Qt::CTRL | Qt::Key_M, "<DIV align=\"center\">",
                 "</DIV>"),
            wrap("Pr", "　　　　　　　　　　右揃え(&R)", Qt::CTRL | Qt::Key_R,
                 "<DIV align=\"right\">", "</DIV>"),
            separator("Bar1"),
            wrap("TopSet", "上付け(&T)", {}, "<SUP>", "</SUP>"),
            wrap("BtmSet", "下付け(&B)", {}, "<SUB>", "</SUB>"),
        });
}

} // namespace page_editor::markup_rows
