// The tag menu mnuTag: templates and text styles (their own files) followed by
// lists, moving text, quotations, colour codes, tables, forms, links and objects.
#include "page_editor/markup/markup_rows.h"

namespace page_editor::markup_rows {

namespace {

// The closing text shared by the list rows. It starts in the middle of the first item, because the
// opening text ends with that item's tag: with "abc" selected, the first item reads "abc項目1" and
// the second stays a placeholder.
const char kListEnd[] = "項目1 </LI>\r\n<LI>項目2 </LI>\r\n</OL>";

// type goes into the TYPE attribute as it is, and its case matters: "A" numbers with capitals, "a"
// with small letters, and likewise "I" and "i" for Roman numerals.
MarkupItem listItem(const QString &name, const char *caption, const QString &type) {
    return wrap(name, caption, {}, "<OL TYPE=\"" + type + "\">\r\n<LI>", kListEnd);
}

MarkupItem listMenu() {
    return submenu("TagKajoGaki", kListMenu,
                   {
                       listItem("KajoSuzi", kListNumbers, "1"),
                       listItem("KajoAlfaOmoji", kListUpperAlpha, "A"),
                       listItem("KajoAlfaKomoji", kListLowerAlpha, "a"),
                       listItem("KanaRomaOmoji", kListUpperRoman, "I"),
                       listItem("KanaRomaKomoji", kListLowerRoman, "i"),
                   });
}

// The rows share one closing tag and differ in the attributes. With a direction alone the text
// scrolls round again and again; "slide" stops it at the far edge, and "alternate" sends it back
// and forth.
MarkupItem movingTextMenu() {
    const QString end = "</MARQUEE>";
    return submenu("TagmoVe", kMovingTextMenu,
                   {
                       wrap("VLeft", kMoveLeft, {}, "<MARQUEE DIRECTION=\"left\">", end),
                       wrap("leftK", kMoveLeftAndStop, {},
                            "<MARQUEE behavior = \"slide\" direction = \"left\">", end),
                       wrap("VRight", kMoveRight, {}, "<MARQUEE DIRECTION=\"right\">", end),
                       wrap("RightE", kMoveRightAndStop, {},
                            "<MARQUEE behavior = \"slide\" direction = \"right\">", end),
                       wrap("Vturn", kMoveBothWays, {}, "<MARQUEE BEHAVIOR=\"alternate\">", end),
                   });
}

// Input1 quotes inside a running line; Input2 makes a block of its own.
MarkupItem quoteMenu() {
    return submenu("InputSent", kQuoteMenu,
                   {
                       wrap("Input1", kQuoteLine, {}, "<q>", "</q>"),
                       wrap("Input2", kQuoteBlock, {}, "<blockquote>", "</blockquote>"),
                   });
}

// The codes are inserted bare, without quotes, so they fit into an attribute that already has
// them. With the placeholder in mnuColor's FONT tag selected, cRed turns the attribute into
// color="#ff0000".
MarkupItem colourCodeMenu() {
    return submenu("TagColCod", kColourCodeMenu,
                   {
                       replace("cRed", kRed, {}, "#ff0000"),
                       replace("cPink", kPink, {}, "#ff00ff"),
                       replace("cOrange", kOrange, {}, "#ff8000"),
                       replace("cYellow", kYellow, {}, "#ffff00"),
                       replace("cLiteGreen", kYellowGreen, {}, "#00ff00"),
                       replace("cGreen", kGreen, {}, "#008000"),
                       replace("cSky", kSkyBlue, {}, "#00ffff"),
                       replace("cBlue", kBlue, {}, "#0000ff"),
                       replace("mnuPerple", kPurple, {}, "#800080"),
                       replace("cCha", kBrown, {}, "#800000"),
                       replace("cBlack", kBlack, {}, "#000000"),
                       replace("cHairo", kGrey, {}, "#c0c0c0"),
                       replace("cWhite", kWhite, {}, "#FFFFFF"),
                   });
}

// lines() puts no break after its last line, so the selection follows the TD tag directly and the
// hint text comes right after it. Four opening and four closing lines therefore make seven in the
// source, when the selection has no break of its own. The hint is one line: its three literals
// have no commas between them.
MarkupItem tableItem() {
    return wrap("TagHyo", kTable, {},
                lines({
                    "<TABLE border=\"1←枠の幅\">",
                    "  <TBODY>",
                    "    <TR>",
                    "      <TD>",
                }),
                lines({
                    "内容(TRは行です。好きなだけコピーして作れます。"
                    "TDはマスで、これもコピーして好きなだけ作れます。"
                    "行(TR)に同じ数だけ必要です。)</TD>",
                    "    </TR>",
                    "  </TBODY>",
                    "</TABLE>",
                }));
}

// Href and Name are a pair: the keyword after "#" in the one must equal the name in the other, so
// both carry the same placeholder. AutoJump is a single tag over two lines, where the CR LF only
// separates its attributes.
MarkupItem linkMenu() {
    return submenu(
        "Link", kLinkMenu,
        {
            submenu("Jamp", kJumpMenu,
                    {
                        wrap("Href", kJumpFrom, {}, "<a href=\"#キーワード\">", "</a>"),
                        wrap("Name", kJumpTo, {}, "<a name=\"キーワード\">", "</a>"),
                    }),
            wrap("TagPage", kPageLink, Qt::Key_F8, "<A href=\"リンク先のHTMLファイル\">", "</A>"),
            wrap("TagMail", kMailLink, Qt::Key_F9, "<A href=\"mailto:メールアドレス\">", "</A>"),
            replace("AutoJump", kAutoJump, {},
                    lines({
                        "<meta http-equiv=\"refresh\"",
                        "content=\"5←時間待ち秒数;url=ジャンプ先アドレス\">",
                    })),
        });
}

// The first operand must be a QString, as two plain character arrays cannot be added with +.
QString flashText() {
    return QString("<EMBED src=\"swfファイル名\" WIDTH=\"横幅\" HEIGHT=\"高さ\"  ALIGN=\"位置\" "
                   "PLUGINSPAGE=\"") +
           kFlashPlayerAddress + "\"></EMBED>";
}

} // namespace

// The order here is the order in the menu, and the names are what findMarkupItem() and the
// actions' object names go by, so each should stay unique. A shortcut must be new as well: Qt
// triggers neither of two active actions that share a key. Wrap rows use the selection as content:
// mnuText1 with "abc" selected gives a box with value="abc", and TagRuby sets the selection as
// base text before the reading. Replace rows drop the selection.
MarkupItem tagMenu() {
    return submenu(
        "mnuTag", kTagMenu,
        {
            basicTemplateItem(),
            frameMenu(),
            separator("Bar5"),
            fontStyleMenu(),
            placeMenu(),
            listMenu(),
            wrap("TagRuby", kRuby, {}, "<RUBY>", "<RP>(<RT>読み方<RP>)</RUBY>"),
            movingTextMenu(),
            wrap("Pre", kPreformatted, {}, "<Pre>", "</Pre>"),
            quoteMenu(),
            wrap("blink", kBlink, {}, "<blink>", "</blink>"),
            separator("Bar6"),
            colourCodeMenu(),
            separator("Bar3"),
            replace("BR", kLineBreak, Qt::Key_F6, "<BR>"),
            replace("BH", kRule, Qt::Key_F7, "<HR>"),
            separator("Bar2"),
            tableItem(),
            wrap("mnuText1", kOneLineBox, {}, "<FORM><INPUT size=\"横幅\" type=\"text\" value=\"",
                 "\"></FORM>"),
            wrap("mnuTextMulti", kMultiLineBox, {}, "<FORM><TEXTAREA rows=\"行数\" cols=\"横幅\">",
                 "</TEXTAREA></FORM>"),
            separator("Tag0"),
            linkMenu(),
            wrap("TagPic", kImage, Qt::Key_F11, "<IMG SRC=画像ファイル", ">"),
            replace("TagMusic", kMusic, {},
                    "<FORM><EMBED src=\"BGMファイル(mid,wav,au,aif,snd)\" "
                    "autostart=\"ページ表示後すぐに再生するかどうか(ture or false)\" "
                    "hidden = \"true\" loop=\"繰り返すかどうか(ture or false)\"></FORM>"),
            replace("mnuFlash", kFlash, Qt::Key_F12, flashText()),
            separator("Bar7"),
            wrap("mnuInLineFrame", kInlineFrame, {},
                 "<iframe src=\"HTMLファイル名\" width=\"横幅(ピクセル数値or%)\" "
                 "height=\"縦幅(ピクセル数値or%)\">",
                 "</iframe>"),
            separator("Bar9"),
            wrap("mnuComment", kComment, {}, "<!--", "-->"),
        });
}

} // namespace page_editor::markup_rows
