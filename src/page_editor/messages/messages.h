/*
 * Defines the program's texts as compile-time character arrays, and translated(), which turns one
 * into a QString. QT_TRANSLATE_NOOP only marks a literal for Qt's extraction tool and leaves it as
 * it is, so nothing is looked up until a caller passes the constant to translated(). The literal
 * is itself the lookup key: a change of one character, an access key included, detaches the
 * translations made for it. The tables at the end lead from a message code or argument to such a
 * literal, which needs the same step before it is shown.
 */
#pragma once
// Every text Pagelark shows, each once. The Japanese text is the source text
// for Qt's translation tools (context "page_editor"), and each is read
// through translated() where it is shown, so a translation can be added
// without a change of code.
//
// Left out, as data rather than texts of the window: the HTML, templates and
// page scripts the markup menus insert (they are written into the user's
// pages), the HTML tables, tidy's message codes (the keys below, not texts),
// the settings files' names, the editor's font family and the program's name
// with its version, which stands for the document in the title bar while no
// file belongs to it (editing_program.h).
#include <QCoreApplication>
#include <QString>

namespace page_editor {

// The translation context of these texts, for the shared menus and toolbar.
inline constexpr char kTextContext[] = "page_editor";

// A text of this catalogue as the installed translators give it.
inline QString translated(const char *source) {
    // Where no installed translator knows the text, Qt gives the source text back, so the window
    // stays Japanese. The lookup goes by context and text alone, so two constants with the same
    // text would share one translation. It is made at the call: a QString kept from earlier does
    // not follow a translator installed later.
    return QCoreApplication::translate(kTextContext, source);
}

// The command line's summary.
inline constexpr char kSummary[] = QT_TRANSLATE_NOOP(
    "page_editor", "HTML のソースを書き、ブラウザプレビューで確かめるページエディターです。");

// The window: the labels over the two panes, the handle between them and the
// file dialogs' filter.
inline constexpr char kSourceLabel[] = QT_TRANSLATE_NOOP("page_editor", "ソース(&S)：");
// The context is written out as a literal in the macro, because the extraction tool reads the
// source without evaluating constants. It must be the same word as kTextContext, or translated()
// looks in another context and finds nothing.
inline constexpr char kPreviewLabel[] =
    QT_TRANSLATE_NOOP("page_editor", "ブラウザプレビュー(&P)：");
// Names the step of the drag, a tenth of the width; if that step changes, this text has to change
// with it.
inline constexpr char kSplitHandleTip[] = QT_TRANSLATE_NOOP(
    "page_editor", "ドラッグすると、ソースとプレビューの表示割合が10分の1ずつ変わります");
// A name for the handle rather than an instruction, so it stays a short noun phrase where the tip
// above is a sentence.
inline constexpr char kSplitHandleName[] =
    QT_TRANSLATE_NOOP("page_editor", "ソースとプレビューの境界");
// Captions and patterns alternate between the "|" signs, with ";" between the patterns of one
// entry: four pieces here make two entries, HTML files and all files. This is not the form of
// QFileDialog's own filters, which are separated by ";;". A translation may change the captions
// but has to keep the signs and the patterns.
inline constexpr char kFileFilter[] = QT_TRANSLATE_NOOP(
    "page_editor", "HTMLファイル（*.html,*.htm）|*.html;*.htm|すべてのファイル（*.*）|*.*");

// The File menu.
inline constexpr char kFileMenu[] = QT_TRANSLATE_NOOP("page_editor", "ファイル(&F)");
// The letter after "&" is the access key, set in brackets after the Japanese caption. Within one
// menu the letters should differ, so look at the neighbouring items before choosing one. The
// shortcut is no part of the caption: fileRows gives Ctrl+N separately.
inline constexpr char kFileNew[] = QT_TRANSLATE_NOOP("page_editor", "新規作成(&N)");
// The three dots tell the user that a dialog comes before anything is done; they belong to the
// text and have to survive translation.
inline constexpr char kFileOpen[] = QT_TRANSLATE_NOOP("page_editor", "既存のファイルを開く(&O)...");
inline constexpr char kFileSave[] = QT_TRANSLATE_NOOP("page_editor", "上書き保存(&S)");
inline constexpr char kFileSaveAs[] = QT_TRANSLATE_NOOP("page_editor", "名前をつけて保存(&A)...");
// Has no access key. Its row starts disabled and follows the session's revertAvailable signal,
// since a page neither opened nor saved has nothing to go back to.
inline constexpr char kFileRevert[] = QT_TRANSLATE_NOOP("page_editor", "開いたときの状態に戻す");
// The name reads like a print preview, but the row behind it prints the page shown in the browser
// preview; the caption says so too.
inline constexpr char kFilePrintPreview[] =
    QT_TRANSLATE_NOOP("page_editor", "ブラウザプレビューを印刷(&B)...");
// The program's name is written into the sentence here, as it is in the help item and the version
// dialog's texts. A change of name has to reach each of them, and their translations.
inline constexpr char kFileExit[] = QT_TRANSLATE_NOOP("page_editor", "Pagelark の終了(&X)");

// The shared menus, under this program's captions.
inline constexpr char kSearchMenu[] = QT_TRANSLATE_NOOP("page_editor", "検索(&S)");
// Find and replace carry dots, their "next" partners below do not.
inline constexpr char kFind[] = QT_TRANSLATE_NOOP("page_editor", "文字列の検索(&F)...");
inline constexpr char kFindNext[] = QT_TRANSLATE_NOOP("page_editor", "次を検索(&N)");
inline constexpr char kReplace[] = QT_TRANSLATE_NOOP("page_editor", "文字列の置き換え(&R)...");
inline constexpr char kReplaceNext[] = QT_TRANSLATE_NOOP("page_editor", "次を置き換え(&M)");
inline constexpr char kEditMenu[] = QT_TRANSLATE_NOOP("page_editor", "編集(&E)");
inline constexpr char kUndo[] = QT_TRANSLATE_NOOP("page_editor", "元に戻す(&U)");
inline constexpr char kRedo[] = QT_TRANSLATE_NOOP("page_editor", "やり直し(&R)");
inline constexpr char kCut[] = QT_TRANSLATE_NOOP("page_editor", "切り取り(&T)");
inline constexpr char kCopy[] = QT_TRANSLATE_NOOP("page_editor", "コピー(&C)");
inline constexpr char kPaste[] = QT_TRANSLATE_NOOP("page_editor", "貼り付け(&P)");
inline constexpr char kDelete[] = QT_TRANSLATE_NOOP("page_editor", "選択範囲の削除(&D)");
inline constexpr char kSelectAll[] = QT_TRANSLATE_NOOP("page_editor", "全ての範囲を選択(&A)");
inline constexpr char kDateTime[] = QT_TRANSLATE_NOOP("page_editor", "日付と時刻の挿入(&D)");
inline constexpr char kSettingsMenu[] = QT_TRANSLATE_NOOP("page_editor", "設定(&S)");
inline constexpr char kFont[] = QT_TRANSLATE_NOOP("page_editor", "フォントの変更(&F)...");
inline constexpr char kFontColor[] = QT_TRANSLATE_NOOP("page_editor", "フォント色の変更(&C)...");
inline constexpr char kBackColor[] = QT_TRANSLATE_NOOP("page_editor", "背景色の変更(&B)...");
inline constexpr char kSyntaxHighlight[] =
    QT_TRANSLATE_NOOP("page_editor", "シンタックスハイライト(&H)");
inline constexpr char kLineNumbers[] = QT_TRANSLATE_NOOP("page_editor", "行番号を表示(&L)");
// Listed with the shared captions, but fileRows puts the shared print row into the File menu,
// beside the item that prints the preview. The two captions therefore name what is printed, source
// or preview, and a translation has to keep them apart.
inline constexpr char kPrintSource[] = QT_TRANSLATE_NOOP("page_editor", "ソースを印刷(&P)...");

// The settings menu's own items after the shared ones.
inline constexpr char kAutoRefreshOff[] =
    QT_TRANSLATE_NOOP("page_editor", "ブラウザプレビュー自動更新機能をOFFにする(&P)");
// Opens the dialog whose texts stand under the layout dialog below; buildMenus puts it in the
// settings menu, and the panes are laid out again once the dialog closes.
inline constexpr char kLayoutItem[] = QT_TRANSLATE_NOOP("page_editor", "画面構成(&W)...");
// Worded as what happens when the item is on, unlike kAutoRefreshOff above, which names the off
// state. A translation that dropped the negation there would tell the user the opposite of what
// the item does.
inline constexpr char kAutoCloseTags[] =
    QT_TRANSLATE_NOOP("page_editor", "終了タグを自動的に補う(&T)");
inline constexpr char kCompletion[] = QT_TRANSLATE_NOOP("page_editor", "入力候補を表示する(&I)");
// This item and the next are separate choices: one makes the preview follow the caret, the other
// ties the scrolling of the two panes together. Their wording has to keep that difference visible.
inline constexpr char kFollowCaret[] =
    QT_TRANSLATE_NOOP("page_editor", "プレビューをカーソル位置に追従させる(&C)");
inline constexpr char kScrollSync[] =
    QT_TRANSLATE_NOOP("page_editor", "ソースとプレビューのスクロールを連動させる(&Y)");
// The row behind it asks for a folder, starting from the folder of the open page, or from none
// while the page is untitled. Cancelling leaves the site root as it was.
inline constexpr char kSiteRootItem[] =
    QT_TRANSLATE_NOOP("page_editor", "サイトのルートフォルダを設定...");

// The browser, help and check menus, and the preview's context menu.
inline constexpr char kBrowserMenu[] = QT_TRANSLATE_NOOP("page_editor", "ブラウザ操作(&O)");
// The captions hold only the access key; the function keys, F1 for back and F4 for forward, are
// given in browserRows. A change of key there needs no change of text here.
inline constexpr char kGoBack[] = QT_TRANSLATE_NOOP("page_editor", "1つ戻る(&B)");
inline constexpr char kGoForward[] = QT_TRANSLATE_NOOP("page_editor", "1つ進む(&F)");
inline constexpr char kRefresh[] = QT_TRANSLATE_NOOP("page_editor", "最新の情報に更新(&R)");
// Stops the loading of the page in the preview; it has nothing to do with the checker or with
// saving.
inline constexpr char kStop[] = QT_TRANSLATE_NOOP("page_editor", "ページのダウンロードを中止(&S)");
inline constexpr char kHelpMenu[] = QT_TRANSLATE_NOOP("page_editor", "ヘルプ(&H)");
inline constexpr char kHelpAbout[] =
    QT_TRANSLATE_NOOP("page_editor", "Pagelark のバージョン情報(&A)...");
// The last menu of the bar, after Help: buildMenus adds it behind the others.
inline constexpr char kCheckMenu[] = QT_TRANSLATE_NOOP("page_editor", "検証(&V)");
inline constexpr char kCheckHtml[] = QT_TRANSLATE_NOOP("page_editor", "HTMLをチェック(&K)");
// A switch, where kCheckHtml above is a command for one check; its caption says when the check
// runs.
inline constexpr char kCheckWhileTyping[] =
    QT_TRANSLATE_NOOP("page_editor", "入力中にチェックする");
// Goes from the tag at the caret to its partner, in either direction, so the wording names neither
// the start nor the end tag.
inline constexpr char kMatchingTag[] = QT_TRANSLATE_NOOP("page_editor", "対応するタグへ移動(&M)");
// For the preview's context menu: it leads from a place in the page to the source that made it, so
// it names the source and not the preview.
inline constexpr char kGoToSource[] =
    QT_TRANSLATE_NOOP("page_editor", "ソースの該当箇所へ移動(&G)");

// The markup menus' captions: the tag menu.
inline constexpr char kTagMenu[] = QT_TRANSLATE_NOOP("page_editor", "タグ挿入(&T)");
// The bracketed word in front marks the recommended choice for the user; it is plain caption text,
// with no effect on the item.
inline constexpr char kBasicTemplate[] =
    QT_TRANSLATE_NOOP("page_editor", "[推奨]基本ひな型を生成する(&K)");
inline constexpr char kFrameMenu[] =
    QT_TRANSLATE_NOOP("page_editor", "フレーム分割の基本ひな型を生成する(&F)");
inline constexpr char kFramesLeftRight[] = QT_TRANSLATE_NOOP("page_editor", "左右分割型(&L)");
inline constexpr char kFramesTopBottom[] = QT_TRANSLATE_NOOP("page_editor", "上下分割型(&T)");
// The caption speaks of text for browsers without frames, so it belongs with the two frame layouts
// above it.
inline constexpr char kNoFrames[] =
    QT_TRANSLATE_NOOP("page_editor", "フレーム未対応ブラウザへの表示文字(&N)");
inline constexpr char kFontStyleMenu[] =
    QT_TRANSLATE_NOOP("page_editor", "文字サイズ or 文字装飾(&S)");
inline constexpr char kFontSet[] = QT_TRANSLATE_NOOP("page_editor", "フォントを指定(&F)");
// U+3000 between the digit and the mark.
inline constexpr char kHeading1[] = QT_TRANSLATE_NOOP("page_editor", "見出し&1　大");
inline constexpr char kHeading2[] = QT_TRANSLATE_NOOP("page_editor", "見出し&2　↑");
// The middle levels have no mark. Levels 1 and 6 are named largest and smallest, and the arrows at
// 2 and 5 point towards them. The digit itself is the access key.
inline constexpr char kHeading3[] = QT_TRANSLATE_NOOP("page_editor", "見出し&3");
inline constexpr char kHeading4[] = QT_TRANSLATE_NOOP("page_editor", "見出し&4");
inline constexpr char kHeading5[] = QT_TRANSLATE_NOOP("page_editor", "見出し&5　↓");
inline constexpr char kHeading6[] = QT_TRANSLATE_NOOP("page_editor", "見出し&6　小");
inline constexpr char kBold[] = QT_TRANSLATE_NOOP("page_editor", "太字(&B)");
inline constexpr char kItalic[] = QT_TRANSLATE_NOOP("page_editor", "斜体(&I)");
inline constexpr char kUnderline[] = QT_TRANSLATE_NOOP("page_editor", "下線(&U)");
inline constexpr char kTeletype[] = QT_TRANSLATE_NOOP("page_editor", "等幅フォント(&T)");
inline constexpr char kStrikeOut[] = QT_TRANSLATE_NOOP("page_editor", "打ち消し文字(&N)");
inline constexpr char kTextColor[] = QT_TRANSLATE_NOOP("page_editor", "部分的に文字色を変更(&C)");
inline constexpr char kPlaceMenu[] = QT_TRANSLATE_NOOP("page_editor", "配置(&A)");
inline constexpr char kAlignLeft[] = QT_TRANSLATE_NOOP("page_editor", "左揃え(&L)");
// The leading U+3000 indent the caption in the menu.
inline constexpr char kAlignCenter[] = QT_TRANSLATE_NOOP("page_editor", "　　　　中央揃え(&M)");
// A deeper indent than the centred caption has, so that the three read as left, middle and right
// down the menu. Trimming the spaces would lose that picture.
inline constexpr char kAlignRight[] =
    QT_TRANSLATE_NOOP("page_editor", "　　　　　　　　　　右揃え(&R)");
inline constexpr char kSuperscript[] = QT_TRANSLATE_NOOP("page_editor", "上付け(&T)");
inline constexpr char kSubscript[] = QT_TRANSLATE_NOOP("page_editor", "下付け(&B)");
inline constexpr char kListMenu[] = QT_TRANSLATE_NOOP("page_editor", "箇条書き(&I)");
// The sample in square brackets shows the numbering the list will have; the access key follows it
// in round brackets.
inline constexpr char kListNumbers[] = QT_TRANSLATE_NOOP("page_editor", "数字[1. 2. 3.](&1)");
inline constexpr char kListUpperAlpha[] =
    QT_TRANSLATE_NOOP("page_editor", "アルファベット大文字[A. B. C.](&A)");
inline constexpr char kListLowerAlpha[] =
    QT_TRANSLATE_NOOP("page_editor", "アルファベット小文字[a. b. c.](&B)");
// The numerals in this sample are single Roman numeral characters, while the lower-case sample
// below is made of plain letters.
inline constexpr char kListUpperRoman[] =
    QT_TRANSLATE_NOOP("page_editor", "ローマ数字大文字[Ⅰ. Ⅱ. Ⅲ.](&I)");
inline constexpr char kListLowerRoman[] =
    QT_TRANSLATE_NOOP("page_editor", "ローマ数字小文字[i. ii. iii.](&J)");
inline constexpr char kRuby[] = QT_TRANSLATE_NOOP("page_editor", "ルビをふる(&R)");
inline constexpr char kMovingTextMenu[] = QT_TRANSLATE_NOOP("page_editor", "動く文字(&V)");
// The three leading spaces stand where the next caption has its cross, so the arrows of the two
// come near each other. They are part of the text and must not be trimmed.
inline constexpr char kMoveLeft[] = QT_TRANSLATE_NOOP("page_editor", "   ←右から左に動く(&L)");
inline constexpr char kMoveLeftAndStop[] =
    QT_TRANSLATE_NOOP("page_editor", "×←右から左に動いて、端で停止(&K)");
// For movement to the right the arrow comes after the access key, at the end the text moves to;
// the cross behind it in the next caption marks the stop.
inline constexpr char kMoveRight[] = QT_TRANSLATE_NOOP("page_editor", "左から右に動く(&R)→");
inline constexpr char kMoveRightAndStop[] =
    QT_TRANSLATE_NOOP("page_editor", "左から右に動いて、端で停止(&E)→×");
inline constexpr char kMoveBothWays[] =
    QT_TRANSLATE_NOOP("page_editor", "←　　左右をいつまでも往復する(&T)　　→");
// What follows the access key is a hint to the user about when to choose the item, kept inside the
// caption; the dots only set it apart and do not announce a dialog.
inline constexpr char kPreformatted[] =
    QT_TRANSLATE_NOOP("page_editor", "入力したとおりに表示する(&P) ・・・・・ AAに推奨");
inline constexpr char kQuoteMenu[] = QT_TRANSLATE_NOOP("page_editor", "引用文(&Q)");
inline constexpr char kQuoteLine[] = QT_TRANSLATE_NOOP("page_editor", "1行引用文(&1)");
inline constexpr char kQuoteBlock[] = QT_TRANSLATE_NOOP("page_editor", "複数行引用文(&2)");
inline constexpr char kBlink[] =
    QT_TRANSLATE_NOOP("page_editor", "文字の点滅(&N) ・・・・・ Netscapeのみ");
inline constexpr char kColourCodeMenu[] = QT_TRANSLATE_NOOP("page_editor", "色コード(&C)");
// The captions name a colour and nothing more. The code that is inserted is data kept outside this
// catalogue, so renaming a colour here does not change what goes into the page.
inline constexpr char kRed[] = QT_TRANSLATE_NOOP("page_editor", "赤(&R)");
inline constexpr char kPink[] = QT_TRANSLATE_NOOP("page_editor", "ピンク(&P)");
inline constexpr char kOrange[] = QT_TRANSLATE_NOOP("page_editor", "橙(&O)");
inline constexpr char kYellow[] = QT_TRANSLATE_NOOP("page_editor", "黄(&Y)");
inline constexpr char kYellowGreen[] = QT_TRANSLATE_NOOP("page_editor", "黄緑(&L)");
inline constexpr char kGreen[] = QT_TRANSLATE_NOOP("page_editor", "緑(&G)");
inline constexpr char kSkyBlue[] = QT_TRANSLATE_NOOP("page_editor", "水色(&S)");
inline constexpr char kBlue[] = QT_TRANSLATE_NOOP("page_editor", "青(&B)");
inline constexpr char kPurple[] = QT_TRANSLATE_NOOP("page_editor", "紫(&R)");
inline constexpr char kBrown[] = QT_TRANSLATE_NOOP("page_editor", "茶(&T)");
inline constexpr char kBlack[] = QT_TRANSLATE_NOOP("page_editor", "黒(&K)");
inline constexpr char kGrey[] = QT_TRANSLATE_NOOP("page_editor", "灰色(&V)");
inline constexpr char kWhite[] = QT_TRANSLATE_NOOP("page_editor", "白(&W)");
inline constexpr char kLineBreak[] = QT_TRANSLATE_NOOP("page_editor", "改行(&B)");
inline constexpr char kRule[] = QT_TRANSLATE_NOOP("page_editor", "水平線(&H)");
inline constexpr char kTable[] = QT_TRANSLATE_NOOP("page_editor", "表(&T)");
// The number of lines decides between this item and the next, and their access keys are the digits
// 1 and 2 in the same order.
inline constexpr char kOneLineBox[] = QT_TRANSLATE_NOOP("page_editor", "一行テキストボックス(&1)");
inline constexpr char kMultiLineBox[] =
    QT_TRANSLATE_NOOP("page_editor", "複数行テキストボックス(&2)");
inline constexpr char kLinkMenu[] = QT_TRANSLATE_NOOP("page_editor", "リンク(&L)");
inline constexpr char kJumpMenu[] = QT_TRANSLATE_NOOP("page_editor", "特定の場所にジャンプ(&J)");
// A jump within a page has two halves, the link and the place it leads to; this text is for the
// link and the next for the place.
inline constexpr char kJumpFrom[] = QT_TRANSLATE_NOOP("page_editor", "リンク元の記述(&H)");
inline constexpr char kJumpTo[] = QT_TRANSLATE_NOOP("page_editor", "リンク先の記述(&N)");
inline constexpr char kPageLink[] = QT_TRANSLATE_NOOP("page_editor", "ページリンク(&P)");
inline constexpr char kMailLink[] = QT_TRANSLATE_NOOP("page_editor", "メールリンク(&M)");
inline constexpr char kAutoJump[] = QT_TRANSLATE_NOOP("page_editor", "自動ページジャンプ(&A)");
inline constexpr char kImage[] = QT_TRANSLATE_NOOP("page_editor", "画像(&P)");
inline constexpr char kMusic[] = QT_TRANSLATE_NOOP("page_editor", "BGM(&G)");
inline constexpr char kFlash[] = QT_TRANSLATE_NOOP("page_editor", "フラッシュ(&F)");
inline constexpr char kInlineFrame[] = QT_TRANSLATE_NOOP("page_editor", "インラインフレーム(&I)");
inline constexpr char kComment[] = QT_TRANSLATE_NOOP("page_editor", "コメント文(&O)");

// The special characters' menu: each caption shows the character, one U+3000
// and the access key.
inline constexpr char kSpecialCharsMenu[] = QT_TRANSLATE_NOOP("page_editor", "特殊文字の挿入(&F)");
// Menu captions are plain text, so the sign stands here as itself and not as a character
// reference.
inline constexpr char kLessThan[] = QT_TRANSLATE_NOOP("page_editor", "<　(&1)");
inline constexpr char kGreaterThan[] = QT_TRANSLATE_NOOP("page_editor", ">　(&2)");
// A doubled "&" shows one "&" and makes no access key. The item reads & and then (3), with the 3
// as its key; a single "&" in front would disappear from the caption.
inline constexpr char kAmpersand[] = QT_TRANSLATE_NOOP("page_editor", "&&　(&3)");
// The backslash belongs to the C++ literal; the caption shows the quotation mark alone.
inline constexpr char kQuotationMark[] = QT_TRANSLATE_NOOP("page_editor", "\"　(&4)");
inline constexpr char kCopyrightSign[] = QT_TRANSLATE_NOOP("page_editor", "著作権(&C)");
inline constexpr char kRegisteredSign[] = QT_TRANSLATE_NOOP("page_editor", "ロゴ(&R)");
// Only the letter right after "&" becomes the access key, so T is the key and M is plain text: the
// user reads (TM).
inline constexpr char kTradeMarkSign[] = QT_TRANSLATE_NOOP("page_editor", "登録商標(&TM)");
inline constexpr char kNoBreakSpace[] = QT_TRANSLATE_NOOP("page_editor", "半角スペース(&S)");

// The script menu.
inline constexpr char kScriptMenu[] = QT_TRANSLATE_NOOP("page_editor", "&JavaScript挿入");
// The menu's own caption above begins with a Latin letter, so its access key is that letter itself
// and not one added in brackets as it is here.
inline constexpr char kScriptBasic[] =
    QT_TRANSLATE_NOOP("page_editor", "JavaScript基本ひな形を挿入(&B)");
inline constexpr char kAddFavorite[] =
    QT_TRANSLATE_NOOP("page_editor", "ページをお気に入りに登録(&F)");
inline constexpr char kStatusBarText[] =
    QT_TRANSLATE_NOOP("page_editor", "ステータスバーに文字列を表示(&S)");
inline constexpr char kTimedJump[] =
    QT_TRANSLATE_NOOP("page_editor", "一定時間後に別のページに移動(&M)");
inline constexpr char kShowTime[] = QT_TRANSLATE_NOOP("page_editor", "現在の時刻を表示(&T)");
inline constexpr char kShowDate[] = QT_TRANSLATE_NOOP("page_editor", "今日の日付を表示(&D)");
inline constexpr char kShowWeekday[] = QT_TRANSLATE_NOOP("page_editor", "今日の曜日を表示(&W)");
inline constexpr char kShowLastUpdate[] =
    QT_TRANSLATE_NOOP("page_editor", "最終更新日時を表示(&L)");

// The toolbar's tooltips.
inline constexpr char kNewTip[] = QT_TRANSLATE_NOOP("page_editor", "新規作成");
// Tooltips have no access keys, so these texts leave out the "&" and the bracketed letter of the
// menu captions. An "&" copied over from a caption would be shown as it is.
inline constexpr char kOpenTip[] = QT_TRANSLATE_NOOP("page_editor", "既存のファイルを開く");
inline constexpr char kSaveTip[] = QT_TRANSLATE_NOOP("page_editor", "上書き保存");
// Printing from the toolbar is named as printing the source, to tell it from the File menu's item
// that prints the preview.
inline constexpr char kPrintTip[] = QT_TRANSLATE_NOOP("page_editor", "ソースを印刷");
inline constexpr char kCutTip[] = QT_TRANSLATE_NOOP("page_editor", "切り取り");
inline constexpr char kCopyTip[] = QT_TRANSLATE_NOOP("page_editor", "コピー");
inline constexpr char kPasteTip[] = QT_TRANSLATE_NOOP("page_editor", "貼り付け");
inline constexpr char kFindTip[] = QT_TRANSLATE_NOOP("page_editor", "検索");
inline constexpr char kReplaceTip[] = QT_TRANSLATE_NOOP("page_editor", "置き換え");
// Says largest in words, as the last heading does smallest; the menu captions use short marks for
// the same scale.
inline constexpr char kHeading1Tip[] = QT_TRANSLATE_NOOP("page_editor", "見出し1(最大)");
inline constexpr char kHeading2Tip[] = QT_TRANSLATE_NOOP("page_editor", "見出し2");
inline constexpr char kHeading3Tip[] = QT_TRANSLATE_NOOP("page_editor", "見出し3");
inline constexpr char kHeading4Tip[] = QT_TRANSLATE_NOOP("page_editor", "見出し4");
inline constexpr char kHeading5Tip[] = QT_TRANSLATE_NOOP("page_editor", "見出し5");
inline constexpr char kHeading6Tip[] = QT_TRANSLATE_NOOP("page_editor", "見出し6(最小)");
inline constexpr char kBoldTip[] = QT_TRANSLATE_NOOP("page_editor", "太字");
inline constexpr char kItalicTip[] = QT_TRANSLATE_NOOP("page_editor", "斜体");
inline constexpr char kUnderlineTip[] = QT_TRANSLATE_NOOP("page_editor", "下線");
inline constexpr char kTeletypeTip[] = QT_TRANSLATE_NOOP("page_editor", "等幅フォント");
inline constexpr char kTextColorTip[] = QT_TRANSLATE_NOOP("page_editor", "部分的に文字色を変更");
inline constexpr char kAlignLeftTip[] = QT_TRANSLATE_NOOP("page_editor", "左揃え");
inline constexpr char kAlignCenterTip[] = QT_TRANSLATE_NOOP("page_editor", "中央揃え");
inline constexpr char kAlignRightTip[] = QT_TRANSLATE_NOOP("page_editor", "右揃え");
inline constexpr char kNumberedListTip[] =
    QT_TRANSLATE_NOOP("page_editor", "箇条書き 数字[1. 2. 3.]");
inline constexpr char kRubyTip[] = QT_TRANSLATE_NOOP("page_editor", "ルビをふる");
// Keeps the dots of the menu item, since a dialog opens before anything changes.
inline constexpr char kLayoutTip[] = QT_TRANSLATE_NOOP("page_editor", "画面構成の設定...");
inline constexpr char kLineBreakTip[] = QT_TRANSLATE_NOOP("page_editor", "改行");
inline constexpr char kRuleTip[] = QT_TRANSLATE_NOOP("page_editor", "水平線の挿入");
inline constexpr char kTableTip[] = QT_TRANSLATE_NOOP("page_editor", "表の挿入");
inline constexpr char kOneLineBoxTip[] = QT_TRANSLATE_NOOP("page_editor", "1行テキストボックス");
inline constexpr char kMultiLineBoxTip[] =
    QT_TRANSLATE_NOOP("page_editor", "複数行テキストボックス");
inline constexpr char kImageTip[] = QT_TRANSLATE_NOOP("page_editor", "画像を貼り付け");
inline constexpr char kLinkTip[] = QT_TRANSLATE_NOOP("page_editor", "他のページへリンクを張る");
inline constexpr char kMailTip[] = QT_TRANSLATE_NOOP("page_editor", "メールリンク");
inline constexpr char kJumpFromTip[] =
    QT_TRANSLATE_NOOP("page_editor", "特定の場所にジャンプ - リンク元を記述");
inline constexpr char kJumpToTip[] =
    QT_TRANSLATE_NOOP("page_editor", "特定の場所にジャンプ - リンク先を記述");
inline constexpr char kFlashTip[] = QT_TRANSLATE_NOOP("page_editor", "フラッシュを貼り付け");
// Five colours have a tip here: red, orange, yellow, green and blue. The remaining colours of the
// menu have none, so a toolbar button for one of them needs a new text.
inline constexpr char kRedTip[] = QT_TRANSLATE_NOOP("page_editor", "赤の色コードを挿入");
inline constexpr char kOrangeTip[] = QT_TRANSLATE_NOOP("page_editor", "オレンジの色コードを挿入");
inline constexpr char kYellowTip[] = QT_TRANSLATE_NOOP("page_editor", "黄色の色コードを挿入");
inline constexpr char kGreenTip[] = QT_TRANSLATE_NOOP("page_editor", "緑の色コードを挿入");
inline constexpr char kBlueTip[] = QT_TRANSLATE_NOOP("page_editor", "青の色コードを挿入");
// Names the preview in front of the action, because back alone could be taken for undoing an edit.
inline constexpr char kBackTip[] = QT_TRANSLATE_NOOP("page_editor", "ブラウザプレビュー操作[戻る]");
inline constexpr char kForwardTip[] =
    QT_TRANSLATE_NOOP("page_editor", "ブラウザプレビュー操作[進む]");

// The buttons of the two dialogs.
inline constexpr char kOk[] = QT_TRANSLATE_NOOP("page_editor", "OK");
inline constexpr char kCancel[] = QT_TRANSLATE_NOOP("page_editor", "キャンセル");

// The layout dialog.
inline constexpr char kLayoutTitle[] = QT_TRANSLATE_NOOP("page_editor", "画面構成");
// Heads the pair of areas named below. The two shares add up to 100, which is why the texts for
// the ranges give both figures.
inline constexpr char kLayoutFrame[] =
    QT_TRANSLATE_NOOP("page_editor", "ソース と プレビュー の表示割合");
inline constexpr char kSourceArea[] = QT_TRANSLATE_NOOP("page_editor", "ソース領域");
inline constexpr char kPreviewArea[] = QT_TRANSLATE_NOOP("page_editor", "プレビュー領域");
// After each pane's share, in tens.
inline constexpr char kPercentSign[] = QT_TRANSLATE_NOOP("page_editor", "％");
// Each of two lines, "\r\n" between them.
inline constexpr char kAllSource[] = QT_TRANSLATE_NOOP(
    "page_editor",
    "[ソース100％、プレビュー0％]\r\n"
    "プレビューはまったく必要ないから編集領域を多く使いたいというユーザーの方にお勧めです。");
// The five texts cover the split in steps of ten with no gap or overlap: source at 100, 70 to 90,
// 40 to 60, 10 to 30, and 0. With the source at 80 and the preview at 20 this one fits. If a
// boundary moves, the figures in the text and the code that picks it have to move together.
inline constexpr char kMostlySource[] = QT_TRANSLATE_NOOP(
    "page_editor",
    "[ソース70～90％、プレビュー10～30％]\r\n"
    "編集領域を大きく使いたいけど、プレビューも確認したいというユーザーの方にお勧めです。");
inline constexpr char kEvenSplit[] = QT_TRANSLATE_NOOP(
    "page_editor",
    "[ソース40～60％、プレビュー40～60％]\r\n"
    "ソース領域を十分にとって、プレビューも大きく見たいという方のための標準的な仕様です。");
inline constexpr char kMostlyPreview[] = QT_TRANSLATE_NOOP(
    "page_editor",
    "[ソース10～30％、プレビュー70～90％]\r\n"
    "横幅の広いページを作成される方で、プレビュー領域を十分に取りたい方にお勧めです。");
// The other end of the range, with no room for the source. The "\r\n" is part of the lookup key,
// so a translation made for a text with a plain "\n" would not be found.
inline constexpr char kAllPreview[] = QT_TRANSLATE_NOOP(
    "page_editor",
    "[ソース0％、プレビュー100％]\r\n"
    "めったに使われない仕様ですが、編集はやめてプレビューを大きく見たいという方にお勧めです。");

// The version dialog.
inline constexpr char kAboutTitle[] = QT_TRANSLATE_NOOP("page_editor", "Pagelark のバージョン情報");
// The bare name, apart from the version, so that each can be shown and translated by itself.
inline constexpr char kAboutName[] = QT_TRANSLATE_NOOP("page_editor", "Pagelark");
// The number is typed into the text, with a U+3000 before it. The title bar's name and version are
// kept elsewhere (editing_program.h), so a new version has to be entered in both places. Since the
// text is the key, its translations need the new number as well.
inline constexpr char kAboutVersion[] = QT_TRANSLATE_NOOP("page_editor", "バージョン　2.3");
inline constexpr char kAboutCopyright[] =
    QT_TRANSLATE_NOOP("page_editor", "Copyright © Pagelark 開発チーム");

// New.
inline constexpr char kTemplateQuestion[] =
    QT_TRANSLATE_NOOP("page_editor", "基本ひな型を生成しますか？");
// The title over the template question. In newPage, Yes inserts the template, No goes on with an
// empty page, and any other answer ends the command there.
inline constexpr char kQuestionTitle[] = QT_TRANSLATE_NOOP("page_editor", "質問");
// newPage shows this after Yes and after No, just before it saves the page, so the user knows why
// a file dialog may come next.
inline constexpr char kChooseWhereToSave[] =
    QT_TRANSLATE_NOOP("page_editor", "ファイルの保存先を指定してください！");
// Open and Save.
inline constexpr char kReadFailed[] =
    QT_TRANSLATE_NOOP("page_editor", "ファイルの読み取りに失敗しました！"
                                     "そのような名前のファイルは存在しない可能性があります！");
// Followed by a line with the path, kBeforeReason and the reason.
inline constexpr char kWriteFailed[] =
    QT_TRANSLATE_NOOP("page_editor", "ファイルの書き込みに失敗しました！");
// A full-width colon, with no space needed after it. The message reads: the failure text, a new
// line, then the path, this colon and the reason.
inline constexpr char kBeforeReason[] = QT_TRANSLATE_NOOP("page_editor", "：");

// The status line below the panes, each followed by the path.
inline constexpr char kPreviewWriteFailed[] =
    QT_TRANSLATE_NOOP("page_editor", "プレビュー用のファイルに書き込めません：");
// Adjacent literals are joined into one text without a space or a line break; the cut is only for
// the width of the source. The path comes right after the final colon, so a translation has to end
// in a way that lets a path follow.
inline constexpr char kKeptBoth[] = QT_TRANSLATE_NOOP(
    "page_editor", "他のプログラムによる変更があるため、保存するか再読み込みするまで"
                   "自動では書き込みません：");
// Promises that the next change writes the file again, so the wording depends on how the session
// treats a file deleted by another program.
inline constexpr char kDeletedElsewhere[] = QT_TRANSLATE_NOOP(
    "page_editor", "ファイルが他のプログラムによって削除されました。次の変更で書き込み直します：");
// Around the reason after the path.
inline constexpr char kReasonOpen[] = QT_TRANSLATE_NOOP("page_editor", "（");
// Closes what kReasonOpen began: path, opening bracket, reason, closing bracket. Show both or
// neither; with no reason to give, the path stands alone.
inline constexpr char kReasonClose[] = QT_TRANSLATE_NOOP("page_editor", "）");

// Printing the preview.
inline constexpr char kNothingToPrint[] =
    QT_TRANSLATE_NOOP("page_editor", "印刷するページがブラウザプレビューに表示されていません！");
// For a print that was tried and failed; the text above is for the case where the preview has no
// page to print at all.
inline constexpr char kPrintFailed[] =
    QT_TRANSLATE_NOOP("page_editor", "ブラウザプレビューの印刷に失敗しました！");

// What the preview's pages may ask: a link to another program, leaving the
// page, and the box that silences a page's dialogs.
inline constexpr char kHandOffQuestion[] =
    QT_TRANSLATE_NOOP("page_editor", "外部のプログラムで開きますか？");
// Unlike the question above, which is about starting another program, this one is about the page
// in the preview being left.
inline constexpr char kLeaveQuestion[] =
    QT_TRANSLATE_NOOP("page_editor", "このページから移動しますか？");
// A statement and not a question, because it labels a box to tick.
inline constexpr char kSilenceDialogs[] =
    QT_TRANSLATE_NOOP("page_editor", "このページのダイアログを表示しない");

// The checker's panel: its title (%1: the number of problems), its close
// button and its columns.
inline constexpr char kCheckTitle[] = QT_TRANSLATE_NOOP("page_editor", "HTMLのチェック：%1 件");
// The sign and the word that follows mean the same act, but they are separate texts: a sign alone
// does not tell a reader what the button does.
inline constexpr char kClosePanelMark[] = QT_TRANSLATE_NOOP("page_editor", "×");
inline constexpr char kClosePanel[] = QT_TRANSLATE_NOOP("page_editor", "閉じる");
// The heading over the line numbers; the next one, despite its doubled name, is the heading over
// the character columns.
inline constexpr char kLineColumn[] = QT_TRANSLATE_NOOP("page_editor", "行");
inline constexpr char kColumnColumn[] = QT_TRANSLATE_NOOP("page_editor", "列");
inline constexpr char kKindColumn[] = QT_TRANSLATE_NOOP("page_editor", "種類");
inline constexpr char kMessageColumn[] = QT_TRANSLATE_NOOP("page_editor", "メッセージ");
// Error and warning fill the kind column, so they stay single words.
inline constexpr char kCheckError[] = QT_TRANSLATE_NOOP("page_editor", "エラー");
inline constexpr char kCheckWarning[] = QT_TRANSLATE_NOOP("page_editor", "警告");

// The HTML checker's messages for the problems a page author meets most,
// keyed by tidy's message codes (and two codes of our own, for the page's
// charset). %1, %2: the message's arguments as tidy gives them. Every other
// code keeps tidy's English text.
struct CheckMessageText {
    // The key, spelled exactly as the checker reports it. Compare its characters and not the
    // pointers. A misspelt key causes no error when building: that message simply stays in
    // English.
    const char *code;
    // Still the Japanese source text, since the table is filled at compile time, before a
    // translator can be installed. It goes through translated() first and gets its arguments
    // afterwards; filled in first, it would match no translation.
    const char *text;
};

// Texts that stand for more than one code.
inline constexpr char kNotAnElement[] =
    QT_TRANSLATE_NOOP("page_editor", "%1 は HTML の要素ではありません");
// A surrogate is half of a UTF-16 pair and names no character. U+1F600 is the pair D83D DE00, so a
// reference to D83D alone gives this message; the reference should name 1F600 itself. Three codes
// share the text: lead, tail and pair.
inline constexpr char kHalfSurrogate[] =
    QT_TRANSLATE_NOOP("page_editor", "数値文字参照がサロゲートの片方だけを指しています");

// The number after "%" is the argument's place in tidy's message, not its order in the sentence:
// the text for a missing end tag before another tag puts %2 first, and the one for an invalid
// reference uses %2 alone. QString::arg fills the lowest number present, so there a first argument
// would land in %2. Some texts put brackets around an argument themselves and so need a bare name.
// Tags and references in the texts are meant literally, so show them as plain text.
inline constexpr CheckMessageText kCheckMessages[] = {
    {"UNKNOWN_ELEMENT", kNotAnElement},
    {"UNKNOWN_ELEMENT_LOOKS_CUSTOM", kNotAnElement},
    {"PROPRIETARY_ELEMENT",
     QT_TRANSLATE_NOOP("page_editor", "%1 は HTML の標準の要素ではありません")},
    {"PROPRIETARY_ATTRIBUTE",
     QT_TRANSLATE_NOOP("page_editor", "%1 に \"%2\" という属性はありません")},
    {"ATTRIBUTE_IS_NOT_ALLOWED", QT_TRANSLATE_NOOP("page_editor", "%1 に \"%2\" 属性は使えません")},
    {"MISSING_ENDTAG_FOR", QT_TRANSLATE_NOOP("page_editor", "</%1> がありません")},
    {"MISSING_ENDTAG_BEFORE", QT_TRANSLATE_NOOP("page_editor", "%2 の前に </%1> がありません")},
    {"DISCARDING_UNEXPECTED",
     QT_TRANSLATE_NOOP("page_editor", "%1 はここに置けないか、対応するタグがないため無視されます")},
    {"NON_MATCHING_ENDTAG",
     QT_TRANSLATE_NOOP("page_editor",
                       "タグの入れ子が正しくありません（%1 の終了タグの位置が違います）")},
    {"NESTED_EMPHASIS", QT_TRANSLATE_NOOP("page_editor", "%1 が入れ子になっています")},
    {"ANCHOR_NOT_UNIQUE",
     QT_TRANSLATE_NOOP("page_editor", "%1 の id \"%2\" はすでに使われています")},
    {"MISSING_ATTRIBUTE", QT_TRANSLATE_NOOP("page_editor", "%1 に %2 属性がありません")},
    {"TAG_NOT_ALLOWED_IN", QT_TRANSLATE_NOOP("page_editor", "%1 は <%2> の中に置けません")},
    {"MISSING_STARTTAG",
     QT_TRANSLATE_NOOP("page_editor", "<%1> がありません（この中身は <%1> の中に書きます）")},
    {"UNKNOWN_ENTITY",
     QT_TRANSLATE_NOOP("page_editor",
                       "%1 は文字参照として正しくありません（& は &amp; と書きます）")},
    {"MISSING_SEMICOLON", QT_TRANSLATE_NOOP("page_editor", "文字参照 %1 の後に ; がありません")},
    {"MISSING_SEMICOLON_NCR",
     QT_TRANSLATE_NOOP("page_editor", "数値文字参照 %1 の後に ; がありません")},
    {"INVALID_NCR",
     QT_TRANSLATE_NOOP("page_editor", "数値文字参照 %2 は使えない文字を指しています")},
    {"BAD_SURROGATE_LEAD", kHalfSurrogate},
    {"BAD_SURROGATE_TAIL", kHalfSurrogate},
    {"BAD_SURROGATE_PAIR", kHalfSurrogate},
    {"MISSING_DOCTYPE", QT_TRANSLATE_NOOP("page_editor", "<!DOCTYPE> 宣言がありません")},
    {"MISSING_TITLE_ELEMENT", QT_TRANSLATE_NOOP("page_editor", "<title> 要素がありません")},
    {"ENCODING_MISMATCH",
     QT_TRANSLATE_NOOP("page_editor",
                       "指定された文字コード (%1) が実際の文字コード (%2) と違います")},
    {"CHARSET_DECLARED_TWICE",
     QT_TRANSLATE_NOOP("page_editor", "文字コードが 2 回指定されています（先の指定は %1 行目）")},
    {"CHARSET_NOT_FILE_ENCODING",
     QT_TRANSLATE_NOOP("page_editor",
                       "文字コードの指定 (%1) がファイルの文字コード (%2) と違います")},
};

// An argument of tidy's messages, in the same words.
inline constexpr CheckMessageText kCheckArguments[] = {
    {"plain text", QT_TRANSLATE_NOOP("page_editor", "テキスト")},
};

} // namespace page_editor
