// Whole-page templates: the basic page (also offered by New) and the frame sets.
#include "page_editor/markup/markup_rows.h"

namespace page_editor::markup_rows {

namespace {

// The title line, with U+3000 on each side of the placeholder.
const char kTitleLine[] = "<TITLE>　ここにページのタイトルを入力！　</TITLE>";

// Makes a page of ten lines, one of them blank, for exactly two frames. frameSetLine must be the
// opening tag only, since the closing one is written here. There is no BODY, because in a frame
// page the FRAMESET stands in its place.
QString frameSet(const QString &frameSetLine, const QString &firstFrame,
                 const QString &secondFrame) {
    return lines({
        "<HTML>",
        "<HEAD>",
        kTitleLine,
        "</HEAD>",
        frameSetLine,
        firstFrame,
        secondFrame,
        "",
        "</FRAMESET>",
        "</HTML>",
    });
}

} // namespace

// A Replace row: the page goes in where the selection was, and the text around it stays. The empty
// strings become blank lines around the body's placeholder.
MarkupItem basicTemplateItem() {
    return replace("mnuHina", kBasicTemplate, {},
                   lines({
                       "<HTML>",
                       "<HEAD>",
                       kTitleLine,
                       "</HEAD>",
                       // One designed line, split only to fit here.
                       // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                       "<BODY bgcolor=\"#FFFFFF\"←背景色 text=\"文字色\" link=\"リンク色\" "
                       "vlink=\"訪問済みリンク色\" alink=\"アクティブリンク色\" "
                       "background=\"背景画像\">",
                       "",
                       "ここに本文を入力します！",
                       "",
                       "</BODY>",
                       "</HTML>",
                   }));
}

// The first frame gets the size typed over the placeholder and "*" gives the second the rest: 200
// in a window 800 wide leaves about 600. mnuNoFrames wraps instead of replacing, so text already
// written can become the content for browsers without frames.
MarkupItem frameMenu() {
    return submenu("TagFrame", kFrameMenu,
                   {
                       replace("fraLeftRight", kFramesLeftRight, {},
                               frameSet("<FRAMESET COLS=\"フレーム幅,*\">",
                                        "<FRAME SRC=\"左のフレームに表示されるHTMLファイル名\">",
                                        "<FRAME SRC=\"右のフレームに表示されるHTMLファイル名\">")),
                       replace("fraTopButtom", kFramesTopBottom, {},
                               frameSet("<FRAMESET ROWS=\"フレーム幅,*\">",
                                        "<FRAME SRC=\"上のフレームに表示されるHTMLファイル名\">",
                                        "<FRAME SRC=\"下のフレームに表示されるHTMLファイル名\">")),
                       separator("Bar4"),
                       wrap("mnuNoFrames", kNoFrames, {}, "<NOFRAMES>", "</NOFRAMES>"),
                   });
}

} // namespace page_editor::markup_rows
