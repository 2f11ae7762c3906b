// The tag menu mnuTag: templates and text styles (their own files) followed by
// lists, moving text, quotations, colour codes, tables, forms, links and objects.
#include "page_editor/markup/markup_rows.h"

namespace page_editor::markup_rows {

namespace {

const char kListEnd[] = "項目1 </LI>\r\n<LI>項目2 </LI>\r\n</OL>";

MarkupItem listItem(const QString &name, const QString &caption, const QString &type) {
    return wrap(name, caption, {}, "<OL TYPE=\"" + type + "\">\r\n<LI>", kListEnd);
}

MarkupItem listMenu() {
    return submenu("TagKajoGaki", "箇条書き(&I)",
                   {
                       listItem("KajoSuzi", "数字[1. 2. 3.](&1)", "1"),
                       listItem("KajoAlfaOmoji", "アルファベット大文字[A. B. C.](&A)", "A"),
                       listItem("KajoAlfaKomoji", "アルファベット小文字[a. b. c.](&B)", "a"),
                       listItem("KanaRomaOmoji", "ローマ数字大文字[Ⅰ. Ⅱ. Ⅲ.](&I)", "I"),
                       listItem("KanaRomaKomoji", "ローマ数字小文字[i. ii. iii.](&J)", "i"),
                   });
}

MarkupItem movingTextMenu() {
    const QString end = "</MARQUEE>";
    return submenu(
        "TagmoVe", "動く文字(&V)",
        {
            wrap("VLeft", "   ←右から左に動く(&L)", {}, "<MARQUEE DIRECTION=\"left\">", end),
            wrap("leftK", "×←右から左に動いて、端で停止(&K)", {},
                 "<MARQUEE behavior = \"slide\" direction = \"left\">", end),
            wrap("VRight", "左から右に動く(&R)→", {}, "<MARQUEE DIRECTION=\"right\">", end),
            wrap("RightE", "左から右に動いて、端で停止(&E)→×", {},
                 "<MARQUEE behavior = \"slide\" direction = \"right\">", end),
            wrap("Vturn", "←　　左右をいつまでも往復する(&T)　　→", {},
                 "<MARQUEE BEHAVIOR=\"alternate\">", end),
        });
}

MarkupItem quoteMenu() {
    return submenu("InputSent", "引用文(&Q)",
                   {
                       wrap("Input1", "1行引用文(&1)", {}, "<q>", "</q>"),
                       wrap("Input2", "複数行引用文(&2)", {}, "<blockquote>", "</blockquote>"),
                   });
}

MarkupItem colourCodeMenu() {
    return submenu("TagColCod", "色コード(&C)",
                   {
                       replace("cRed", "赤(&R)", {}, "#ff0000"),
                       replace("cPink", "ピンク(&P)", {}, "#ff00ff"),
                       replace("cOrange", "橙(&O)", {}, "#ff8000"),
                       replace("cYellow", "黄(&Y)", {}, "#ffff00"),
                       replace("cLiteGreen", "黄緑(&L)", {}, "#00ff00"),
                       replace("cGreen", "緑(&G)", {}, "#008000"),
                       replace("cSky", "水色(&S)", {}, "#00ffff"),
                       replace("cBlue", "青(&B)", {}, "#0000ff"),
                       replace("mnuPerple", "紫(&R)", {}, "#800080"),
                       replace("cCha", "茶(&T)", {}, "#800000"),
                       replace("cBlack", "黒(&K)", {}, "#000000"),
                       replace("cHairo", "灰色(&V)", {}, "#c0c0c0"),
                       replace("cWhite", "白(&W)", {}, "#FFFFFF"),
                   });
}

MarkupItem tableItem() {
    return wrap("TagHyo", "表(&T)", {},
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

MarkupItem linkMenu() {
    return submenu(
        "Link", "リンク(&L)",
        {
            submenu("Jamp", "特定の場所にジャンプ(&J)",
                    {
                        wrap("Href", "リンク元の記述(&H)", {}, "<a href=\"#キーワード\">", "</a>"),
                        wrap("Name", "リンク先の記述(&N)", {}, "<a name=\"キーワード\">", "</a>"),
                    }),
            wrap("TagPage", "ページリンク(&P)", Qt::Key_F8, "<A href=\"リンク先のHTMLファイル\">",
                 "</A>"),
            wrap("TagMail", "メールリンク(&M)", Qt::Key_F9, "<A href=\"mailto:メールアドレス\">",
                 "</A>"),
            replace("AutoJump", "自動ページジャンプ(&A)", {},
                    lines({
                        "<meta http-equiv=\"refresh\"",
                        "content=\"5←時間待ち秒数;url=ジャンプ先アドレス\">",
                    })),
        });
}

QString flashText() {
    return QString("<EMBED src=\"swfファイル名\" WIDTH=\"横幅\" HEIGHT=\"高さ\"  ALIGN=\"位置\" "
                   "PLUGINSPAGE=\"") +
           kFlashPlayerAddress + "\"></EMBED>";
}

} // namespace

MarkupItem tagMenu() {
    return submenu(
        "mnuTag", "タグ挿入(&T)",
        {
            basicTemplateItem(),
            frameMenu(),
            separator("Bar5"),
            fontStyleMenu(),
            placeMenu(),
            listMenu(),
            wrap("TagRuby", "ルビをふる(&R)", {}, "<RUBY>", "<RP>(<RT>読み方<RP>)</RUBY>"),
            movingTextMenu(),
            wrap("Pre", "入力したとおりに表示する(&P) ・・・・・ AAに推奨", {}, "<Pre>", "</Pre>"),
            quoteMenu(),
            wrap("blink", "文字の点滅(&N) ・・・・・ Netscapeのみ", {}, "<blink>", "</blink>"),
            separator("Bar6"),
            colourCodeMenu(),
            separator("Bar3"),
            replace("BR", "改行(&B)", Qt::Key_F6, "<BR>"),
            replace("BH", "水平線(&H)", Qt::Key_F7, "<HR>"),
            separator("Bar2"),
            tableItem(),
            wrap("mnuText1", "一行テキストボックス(&1)", {},
                 "<FORM><INPUT size=\"横幅\" type=\"text\" value=\"", "\"></FORM>"),
            wrap("mnuTextMulti", "複数行テキストボックス(&2)", {},
                 "<FORM><TEXTAREA rows=\"行数\" cols=\"横幅\">", "</TEXTAREA></FORM>"),
            separator("Tag0"),
            linkMenu(),
            wrap("TagPic", "画像(&P)", Qt::Key_F11, "<IMG SRC=画像ファイル", ">"),
            replace("TagMusic", "BGM(&G)", {},
                    "<FORM><EMBED src=\"BGMファイル(mid,wav,au,aif,snd)\" "
                    "autostart=\"ページ表示後すぐに再生するかどうか(ture or false)\" "
                    "hidden = \"true\" loop=\"繰り返すかどうか(ture or false)\"></FORM>"),
            replace("mnuFlash", "フラッシュ(&F)", Qt::Key_F12, flashText()),
            separator("Bar7"),
            wrap("mnuInLineFrame", "インラインフレーム(&I)", {},
                 "<iframe src=\"HTMLファイル名\" width=\"横幅(ピクセル数値or%)\" "
                 "height=\"縦幅(ピクセル数値or%)\">",
                 "</iframe>"),
            separator("Bar9"),
            wrap("mnuComment", "コメント文(&O)", {}, "<!--", "-->"),
        });
}

} // namespace page_editor::markup_rows
