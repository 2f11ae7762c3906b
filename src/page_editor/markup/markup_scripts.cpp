// Script fragments for web pages: the menu mnuJava.
#include "page_editor/markup/markup_rows.h"

namespace page_editor::markup_rows {

namespace {

// The tag on a line of its own. scriptOpeningComment() writes it out again because there the
// comment's opening mark follows on the same line.
const char kScriptTag[] = "<script language=\"JavaScript\">";
const char kScriptEnd[] = "</script>";

// The body between the lines "<script ...>", "<!--" and "//-->", "</script>".
QStringList commentedScript(const QStringList &body) {
    // Returns the lines unjoined so that a caller can append more before lines() joins them, as
    // SetFavorite does with its form. A body of three lines gives seven. The comment marks hide
    // the script from browsers that don't know the tag, and the two slashes keep the closing mark
    // from being run as script.
    return QStringList{kScriptTag, "<!--"} + body + QStringList{"//-->", kScriptEnd};
}

// One body line between "<script ...><!--" and "//-->", "</script>".
QString scriptOpeningComment(const QString &body) {
    // Gives four lines with three CR LF between them, already joined, so it goes straight into a
    // row.
    return lines({"<script language=\"JavaScript\"><!--", body, "//-->", kScriptEnd});
}

} // namespace

// Only mnuJSBasic wraps the selection: its opening text ends and its closing text begins with CR
// LF, so the selection gets lines of its own. The others replace it with a whole script, some with
// placeholders to fill in; document.write prints where the script stands in the page. In mnuDate,
// getMonth() counts from 0, so June is 5 + 1 = 6. In mnuWeek, getDay() gives 0 for Sunday, so the
// array must begin with "日". In TimeGo the wait is in milliseconds: 5 seconds is entered as 5000.
MarkupItem scriptMenu() {
    return submenu(
        "mnuJava", kScriptMenu,
        {
            wrap("mnuJSBasic", kScriptBasic, {},
                 "<script language=\"JavaScript\" type=\"text/javascript\">\r\n", "\r\n</script>"),
            separator("mnuJavaBar0"),
            replace("SetFavorite", kAddFavorite, {},
                    lines(commentedScript({
                              "function FavoriteAdd(){",
                              "    external.AddFavorite('ホームページのURL','タイトル');",
                              "}",
                          }) +
                          QStringList{
                              "<form>",
                              "<INPUT TYPE=\"BUTTON\" ONCLICK=\"FavoriteAdd()\" "
                              "value=\"お気に入りに登録\">",
                              "</form>",
                          })),
            replace(
                "mnuStatue", kStatusBarText, {},
                scriptOpeningComment("    window.status = 'ここにメッセージを書いてください！';")),
            replace("TimeGo", kTimedJump, {},
                    lines(commentedScript({
                        // One designed line, split only to fit here.
                        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                        "setTimeout(\"link()\", "
                        "ここに時間待ちをしたい秒(t)を1000倍したものを入力！);",
                        "document.write('t秒後に移動します。');",
                        "    function link(){",
                        "    location.href='ここに移動先のファイルを相対パスで入力！';",
                        "}",
                    }))),
            separator("Bar8"),
            replace("mnuTime", kShowTime, {},
                    lines(commentedScript({
                        "h = new Date().getHours();",
                        "m = new Date().getMinutes();",
                        "c = new Date().getSeconds();",
                        "document.write(\"現在の時刻は\"+ h + \"時\" + m + \"分\" + c + "
                        "\"秒です<BR><BR>\");",
                    }))),
            replace("mnuDate", kShowDate, {},
                    lines(commentedScript({
                        "var y = new Date().getFullYear();",
                        "var m = new Date().getMonth()+1;",
                        "var d = new Date().getDate();",
                        "document.write('今日は' + y + '年' + m + '月' + d + '日です');",
                    }))),
            replace("mnuWeek", kShowWeekday, {},
                    lines(commentedScript({
                        "var week = new "
                        "Array(\"日\",\"月\",\"火\",\"水\",\"木\",\"金\",\"土\");",
                        "week = week[new Date().getDay()];",
                        "document.write('今日は' + week + '曜日です。');",
                    }))),
            replace(
                "LastUpdate", kShowLastUpdate, {},
                scriptOpeningComment("document.write('Last updated: ', document.lastModified);")),
        });
}

} // namespace page_editor::markup_rows
