/*
 * Holds the window's texts as constants and turns them into displayed strings on request.
 * QT_TRANSLATE_NOOP only marks a literal for Qt's extraction tool and leaves the plain text
 * behind; nothing is translated until translated() looks it up. The literal is itself the lookup
 * key, so changing one character, even a space or an ampersand, loses an existing translation.
 * failureLine() and settingsWriteFailure() build on that lookup: the first words one file's
 * failure, the second joins failure lines under a common heading.
 */
#pragma once
// Every text Quillbeck shows, each once. The Japanese text is the source text
// for Qt's translation tools (context "script_editor"), and each is read
// through translated() where it is shown, so a translation can be added
// without a change of code. The statement skeletons the Insert menu puts in
// the text are data, not texts of the window: they stay with their rows.
#include "editing/messages/messages.h"
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

namespace script_editor {

// A text of this catalogue as the installed translators give it.
inline QString translated(const char *source) {
    // The context must be the word the QT_TRANSLATE_NOOP entries carry, or no entry is found. When
    // no translator has the text, Qt returns the source itself, read as UTF-8, so the Japanese
    // appears. No disambiguation is passed: two constants with equal text share one translation.
    return QCoreApplication::translate("script_editor", source);
}

// The command line's summary.
inline constexpr char kSummary[] =
    QT_TRANSLATE_NOOP("script_editor", "JavaScript を書くためのスクリプトエディターです。");

// The menus.
inline constexpr char kFileMenu[] = QT_TRANSLATE_NOOP("script_editor", "ファイル(&F)");
// The letter after & is the item's mnemonic. The Japanese captions add it in parentheses, so (&N)
// is shown as an underlined N; a translation needs an & of its own, placed to suit its words.
inline constexpr char kFileNew[] = QT_TRANSLATE_NOOP("script_editor", "新規作成(&N)");
inline constexpr char kFileOpen[] =
    QT_TRANSLATE_NOOP("script_editor", "既存のファイルを開く(&O)...");
inline constexpr char kFileSave[] = QT_TRANSLATE_NOOP("script_editor", "上書き保存(&S)");
inline constexpr char kFileSaveAs[] = QT_TRANSLATE_NOOP("script_editor", "名前をつけて保存(&A)...");
inline constexpr char kFileExit[] = QT_TRANSLATE_NOOP("script_editor", "Quillbeck の終了(&X)");
// Carries no &, unlike kFileExit with its X, so this item has no mnemonic in the open File menu.
inline constexpr char kFileExitAtOnce[] =
    QT_TRANSLATE_NOOP("script_editor", "Quillbeck の強制終了");
inline constexpr char kInsertMenu[] = QT_TRANSLATE_NOOP("script_editor", "挿入(&I)");
inline constexpr char kHelpMenu[] = QT_TRANSLATE_NOOP("script_editor", "ヘルプとサポート(&H)");
inline constexpr char kHelpAbout[] = QT_TRANSLATE_NOOP("script_editor", "バージョン情報(&A)...");
// js.font and js.back are file names, so a translation keeps them as they are. The title
// kFontImportTitle is the same text without the dots, which makes it a separate entry to
// translate.
inline constexpr char kFontImportItem[] =
    QT_TRANSLATE_NOOP("script_editor", "js.font ファイルのインポート...");
inline constexpr char kFontExportItem[] =
    QT_TRANSLATE_NOOP("script_editor", "js.font ファイルのエクスポート...");
inline constexpr char kBackImportItem[] =
    QT_TRANSLATE_NOOP("script_editor", "js.back ファイルのインポート...");
inline constexpr char kBackExportItem[] =
    QT_TRANSLATE_NOOP("script_editor", "js.back ファイルのエクスポート...");
// The caption itself marks the command as not recommended, in keeping with the warning lines of
// the raw settings editor below.
inline constexpr char kEditSettingsItem[] =
    QT_TRANSLATE_NOOP("script_editor", "【非推奨】 設定ファイルの編集...");
inline constexpr char kCompletionItem[] =
    QT_TRANSLATE_NOOP("script_editor", "入力候補を表示する(&I)");

// The shared menus, under this program's captions.
inline constexpr char kSearchMenu[] = QT_TRANSLATE_NOOP("script_editor", "検索(&S)");
inline constexpr char kFind[] = QT_TRANSLATE_NOOP("script_editor", "文字列を検索(&F)...");
inline constexpr char kFindNext[] = QT_TRANSLATE_NOOP("script_editor", "次を検索");
inline constexpr char kReplace[] = QT_TRANSLATE_NOOP("script_editor", "文字列を置き換え(&R)...");
inline constexpr char kReplaceNext[] = QT_TRANSLATE_NOOP("script_editor", "次を置き換え");
inline constexpr char kEditMenu[] = QT_TRANSLATE_NOOP("script_editor", "編集(&E)");
inline constexpr char kCut[] = QT_TRANSLATE_NOOP("script_editor", "切り取り(&T)");
inline constexpr char kCopy[] = QT_TRANSLATE_NOOP("script_editor", "コピー(&C)");
inline constexpr char kPaste[] = QT_TRANSLATE_NOOP("script_editor", "貼り付け(&P)");
inline constexpr char kDelete[] = QT_TRANSLATE_NOOP("script_editor", "選択範囲の削除(&D)");
inline constexpr char kSelectAll[] = QT_TRANSLATE_NOOP("script_editor", "すべての範囲を選択(&A)");
inline constexpr char kDateTime[] = QT_TRANSLATE_NOOP("script_editor", "日付と時刻の挿入(&D)");
inline constexpr char kCustomiseMenu[] = QT_TRANSLATE_NOOP("script_editor", "カスタマイズ(&C)");
inline constexpr char kFont[] = QT_TRANSLATE_NOOP("script_editor", "フォントの設定(&F)...");
inline constexpr char kFontColor[] =
    QT_TRANSLATE_NOOP("script_editor", "フォントカラーの設定(&C)...");
inline constexpr char kBackColor[] = QT_TRANSLATE_NOOP("script_editor", "背景色の変更(&B)...");
inline constexpr char kPrint[] = QT_TRANSLATE_NOOP("script_editor", "印刷(&P)...");
inline constexpr char kUndo[] = QT_TRANSLATE_NOOP("script_editor", "元に戻す(&U)");
inline constexpr char kRedo[] = QT_TRANSLATE_NOOP("script_editor", "やり直し(&R)");
inline constexpr char kSyntaxHighlight[] =
    QT_TRANSLATE_NOOP("script_editor", "シンタックスハイライト(&H)");
inline constexpr char kLineNumbers[] = QT_TRANSLATE_NOOP("script_editor", "行番号を表示(&L)");

// The Insert menu's captions.
inline constexpr char kInsertBasic[] =
    QT_TRANSLATE_NOOP("script_editor", "&Java Script 基本文 の再生成");
// Digits serve as mnemonics as well as letters: (&1) answers to the 1 key.
inline constexpr char kInsertLineComment[] = QT_TRANSLATE_NOOP("script_editor", "1行コメント(&1)");
inline constexpr char kInsertComment[] = QT_TRANSLATE_NOOP("script_editor", "複数行コメント(&2)");
inline constexpr char kInsertVar[] = QT_TRANSLATE_NOOP("script_editor", "変数の宣言(&V)");
// Where a caption begins with a JavaScript keyword, the & stands inside it, so &if underlines the
// i. The keyword is code and stays as it is in a translation; only 文, "statement", is to be
// translated.
inline constexpr char kInsertIf[] = QT_TRANSLATE_NOOP("script_editor", "&if 文");
inline constexpr char kInsertIfElse[] = QT_TRANSLATE_NOOP("script_editor", "if ～ &else 文");
inline constexpr char kInsertElseIf[] =
    QT_TRANSLATE_NOOP("script_editor", "if ～ else if ～ else 文(&3)");
inline constexpr char kInsertFor[] = QT_TRANSLATE_NOOP("script_editor", "&for 文");
inline constexpr char kInsertForIn[] = QT_TRANSLATE_NOOP("script_editor", "for ～ in 文(&4)");
inline constexpr char kInsertWhile[] = QT_TRANSLATE_NOOP("script_editor", "&while 文");
inline constexpr char kInsertBreak[] = QT_TRANSLATE_NOOP("script_editor", "&break 文");
inline constexpr char kInsertContinue[] = QT_TRANSLATE_NOOP("script_editor", "&continue 文");
inline constexpr char kInsertFunction[] = QT_TRANSLATE_NOOP("script_editor", "関数の定義(&F)");
inline constexpr char kInsertReturn[] = QT_TRANSLATE_NOOP("script_editor", "&return 文");
inline constexpr char kInsertAlert[] = QT_TRANSLATE_NOOP("script_editor", "アラートの表示(&A)");
inline constexpr char kInsertDialog[] =
    QT_TRANSLATE_NOOP("script_editor", "ダイアログボックスの表示(&S)");
inline constexpr char kInsertPrompt[] = QT_TRANSLATE_NOOP("script_editor", "プロンプトの表示(&P)");
inline constexpr char kInsertDocWrite[] = QT_TRANSLATE_NOOP("script_editor", "&document.write 文");
inline constexpr char kInsertTry[] = QT_TRANSLATE_NOOP("script_editor", "例外処理(&T)");

// The toolbar's tooltips.
inline constexpr char kNewTip[] = QT_TRANSLATE_NOOP("script_editor", "新規作成");
// Tooltips have no mnemonics, and an & would be shown as a plain character. These are therefore
// other keys than the menu captions: 切り取り here and 切り取り(&T) in kCut are translated separately.
inline constexpr char kOpenTip[] = QT_TRANSLATE_NOOP("script_editor", "開く");
inline constexpr char kSaveTip[] = QT_TRANSLATE_NOOP("script_editor", "保存");
inline constexpr char kPrintTip[] = QT_TRANSLATE_NOOP("script_editor", "印刷");
inline constexpr char kCutTip[] = QT_TRANSLATE_NOOP("script_editor", "切り取り");
inline constexpr char kCopyTip[] = QT_TRANSLATE_NOOP("script_editor", "コピー");
inline constexpr char kPasteTip[] = QT_TRANSLATE_NOOP("script_editor", "貼り付け");

// The file dialogs' filters.
inline constexpr char kScriptFilter[] = QT_TRANSLATE_NOOP(
    "script_editor", "Java Script ファイル （*.js）|*.js|すべての種類のファイル （*.*）|*.*");
// Caption and pattern alternate, parted by |: this text holds one pair, kScriptFilter two, with
// *.js first. A translation may reword the captions but must keep each | and pattern in its place.
// The text repeats the second pair of kScriptFilter, yet is an entry of its own.
inline constexpr char kAnyFileFilter[] =
    QT_TRANSLATE_NOOP("script_editor", "すべての種類のファイル （*.*）|*.*");

// Open, Save and reload.
inline constexpr char kReadFailed[] = QT_TRANSLATE_NOOP(
    "script_editor",
    "ファイルの読み取りに失敗しました！そのような名前のファイルは存在しない可能性があります！");
// Followed by a line with the path and the reason.
inline constexpr char kWriteFailed[] =
    QT_TRANSLATE_NOOP("script_editor", "ファイルの書き込みに失敗しました！");

// Ending the program at once.
inline constexpr char kExitAtOnceQuestion[] =
    QT_TRANSLATE_NOOP("script_editor", "この機能はプログラムが終了しなくなった時に使用するもので"
                                       "す！一般にはあまり使用すべきでありません！\r\n"
                                       "本当に続行しますか？");
// Shown before a command that ends the program.
inline constexpr char kMustEndNotice[] = QT_TRANSLATE_NOOP(
    "script_editor",
    "処理を続行するにはプログラムを一度終了する必要があります！[ OK ]を押すと続けます...");

// The version dialog and its settings files.
inline constexpr char kAboutTitle[] =
    QT_TRANSLATE_NOOP("script_editor", "Quillbeck のバージョン情報");
// The gap before the 2 is a full-width space, not an ASCII one. It belongs to the lookup key, so
// retyping it as a plain space would detach an existing translation.
inline constexpr char kRelease[] = QT_TRANSLATE_NOOP("script_editor", "Release　2");
// Like the Japanese, the © needs this source to stay UTF-8, because translate() reads the bytes as
// UTF-8.
inline constexpr char kCopyright[] =
    QT_TRANSLATE_NOOP("script_editor", "Copyright © Quillbeck の開発者");
inline constexpr char kSettingsFolderFrame[] =
    QT_TRANSLATE_NOOP("script_editor", "設定ファイルの保存先");
inline constexpr char kFontSettingsFrame[] =
    QT_TRANSLATE_NOOP("script_editor", "フォント・フォント色 設定");
inline constexpr char kBackSettingsFrame[] = QT_TRANSLATE_NOOP("script_editor", "背景色 設定");
// Ends in a full-width colon because a location is to follow; it is a label, not a sentence.
inline constexpr char kKeptIn[] = QT_TRANSLATE_NOOP("script_editor", "保存先：");
inline constexpr char kResetButton[] = QT_TRANSLATE_NOOP("script_editor", "初回起動時の設定に戻す");
inline constexpr char kOkButton[] = QT_TRANSLATE_NOOP("script_editor", "OK");
inline constexpr char kResetQuestion[] =
    QT_TRANSLATE_NOOP("script_editor", "この処理を続行すると元には戻せません！続けますか？");

// The raw settings editor. %1, %2: the two settings files.
inline constexpr char kSettingsEditorTitle[] =
    QT_TRANSLATE_NOOP("script_editor", "設定ファイルの編集");
inline constexpr char kWarningLine[] = QT_TRANSLATE_NOOP("script_editor", "【警告】");
inline constexpr char kNotForBeginners[] =
    QT_TRANSLATE_NOOP("script_editor", "この機能は初心者は使用すべきではありません！");
inline constexpr char kMayNotStart[] =
    QT_TRANSLATE_NOOP("script_editor", "失敗すると Quillbeck が起動しなくなる恐れがあります！");
// %1 and %2 must both survive translation but may change places, since arg() goes by number and
// not by position. The adjacent literals are joined into one string, so the whole sentence is one
// entry and one key.
inline constexpr char kHowToMend[] =
    QT_TRANSLATE_NOOP("script_editor", "もし起動しない場合は、%1 と %2 の2つのファイルを消去"
                                       "することで修復できるでしょう！");
inline constexpr char kNoResponsibility[] =
    QT_TRANSLATE_NOOP("script_editor", "しかし作者は責任を持ちません！");
// This caption and the next differ only in the middle, "without saving" against "saving". A
// translation has to keep that difference plain, as it decides what becomes of the changes.
inline constexpr char kLeaveUnsaved[] = QT_TRANSLATE_NOOP("script_editor", "変更を保存せずに終了");
inline constexpr char kLeaveSaved[] = QT_TRANSLATE_NOOP("script_editor", "変更を保存して終了");

// Import and export of the settings files.
inline constexpr char kFontImportTitle[] =
    QT_TRANSLATE_NOOP("script_editor", "js.font ファイルのインポート");
// A bare phrase without an end mark, unlike the messages around it, so it also reads well in the
// brackets of a failure line.
inline constexpr char kFontUnusable[] =
    QT_TRANSLATE_NOOP("script_editor", "フォントの設定として読めません");
inline constexpr char kFontImported[] =
    QT_TRANSLATE_NOOP("script_editor", "js.font ファイルのインポートに成功しました！");
inline constexpr char kFontImportFailed[] =
    QT_TRANSLATE_NOOP("script_editor", "js.font ファイルのインポートに失敗しました！");
inline constexpr char kBackImportTitle[] =
    QT_TRANSLATE_NOOP("script_editor", "js.back ファイルのインポート");
inline constexpr char kBackUnusable[] =
    QT_TRANSLATE_NOOP("script_editor", "背景色の数値として読めません");
inline constexpr char kBackImported[] =
    QT_TRANSLATE_NOOP("script_editor", "js.back ファイルのインポートに成功しました！");
inline constexpr char kBackImportFailed[] =
    QT_TRANSLATE_NOOP("script_editor", "js.back ファイルのインポートに失敗しました！");
inline constexpr char kFontExportTitle[] =
    QT_TRANSLATE_NOOP("script_editor", "js.font ファイルのエクスポート");
inline constexpr char kFontExported[] =
    QT_TRANSLATE_NOOP("script_editor", "js.font ファイルのエクスポートに成功しました！");
inline constexpr char kFontExportFailed[] =
    QT_TRANSLATE_NOOP("script_editor", "js.font ファイルのエクスポートに失敗しました！");
inline constexpr char kBackExportTitle[] =
    QT_TRANSLATE_NOOP("script_editor", "js.back ファイルのエクスポート");
inline constexpr char kBackExported[] =
    QT_TRANSLATE_NOOP("script_editor", "js.back ファイルのエクスポートに成功しました！");
inline constexpr char kBackExportFailed[] =
    QT_TRANSLATE_NOOP("script_editor", "js.back ファイルのエクスポートに失敗しました！");

// One line of a failure message: the file and why it failed.
inline constexpr char kFailureLine[] = QT_TRANSLATE_NOOP("script_editor", "%1（%2）");
// Both values go into one arg() call, so a path that itself holds %2, such as C:/a%2.js, is
// inserted unchanged; two chained calls would put the reason into the path as well. An empty
// reason leaves the brackets empty.
inline QString failureLine(const QString &path, const QString &reason) {
    // The separators are changed for display only. On Windows, C:/s/a.js with the reason "in use"
    // gives C:\s\a.js（in use）; elsewhere the slashes stay.
    return translated(kFailureLine).arg(QDir::toNativeSeparators(path), reason);
}

// The message for settings files that could not be written, one line each.
inline QString settingsWriteFailure(const QStringList &failureLines) {
    // The heading belongs to the shared catalogue, so it is read through editing::translated() and
    // not through the function above. Two failures give the heading, CR LF, the first line, CR LF
    // and the second, with no break at the end. An empty list would leave the heading with a
    // trailing CR LF, so the text is meant for at least one failure.
    return editing::translated(editing::kSettingsWriteFailed) + QStringLiteral("\r\n") +
           failureLines.join(QStringLiteral("\r\n"));
}

} // namespace script_editor
