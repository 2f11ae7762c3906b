#pragma once
// Every text the shared editing services show, each once. The Japanese text
// is the source text for Qt's translation tools (context "editing"), and each
// is read through translated() where it is shown, so a translation can be
// added without a change of code.
#include <QCoreApplication>
#include <QString>

namespace editing {

// A text of this catalogue as the installed translators give it.
inline QString translated(const char *source) {
    return QCoreApplication::translate("editing", source);
}

// Why a file could not be read or written, after its path.
inline constexpr char kNoSuchFile[] = QT_TRANSLATE_NOOP("editing", "ファイルが存在しません");
inline constexpr char kReadNotAllowed[] =
    QT_TRANSLATE_NOOP("editing", "読み取りが許可されていません");
inline constexpr char kWriteNotAllowed[] =
    QT_TRANSLATE_NOOP("editing", "書き込みが許可されていません");
inline constexpr char kIsFolder[] = QT_TRANSLATE_NOOP("editing", "ファイルではなくフォルダーです");
inline constexpr char kNotFolderOnPath[] =
    QT_TRANSLATE_NOOP("editing", "パスの途中にフォルダーではないものがあります");
inline constexpr char kDiskFull[] = QT_TRANSLATE_NOOP("editing", "ディスクの空き容量が足りません");
inline constexpr char kReadOnlyFileSystem[] =
    QT_TRANSLATE_NOOP("editing", "読み取り専用のファイルシステムです");
inline constexpr char kLinkLoop[] =
    QT_TRANSLATE_NOOP("editing", "シンボリックリンクが循環しています");
inline constexpr char kNameTooLong[] = QT_TRANSLATE_NOOP("editing", "ファイル名が長すぎます");
inline constexpr char kFileTooBig[] = QT_TRANSLATE_NOOP("editing", "ファイルが大きすぎます");
inline constexpr char kDiskError[] =
    QT_TRANSLATE_NOOP("editing", "ディスクの読み書きでエラーが発生しました");
inline constexpr char kTooManyOpenFiles[] =
    QT_TRANSLATE_NOOP("editing", "開いているファイルが多すぎます");
inline constexpr char kFileBusy[] = QT_TRANSLATE_NOOP("editing", "ファイルが使用中です");
// %1: the system's own words.
inline constexpr char kOtherError[] = QT_TRANSLATE_NOOP("editing", "エラーが発生しました（%1）");
inline constexpr char kNameNotEncodable[] =
    QT_TRANSLATE_NOOP("editing", "ファイル名をこのシステムの文字コードで表せません");
inline constexpr char kNotRegularFile[] =
    QT_TRANSLATE_NOOP("editing", "通常のファイルではありません");
// %1: the largest size in MB.
inline constexpr char kFileTooBigFor[] =
    QT_TRANSLATE_NOOP("editing", "ファイルが大きすぎます（%1 MB まで）");
inline constexpr char kNoSuchFolder[] = QT_TRANSLATE_NOOP("editing", "フォルダーが存在しません");
inline constexpr char kForeignLinkRefused[] =
    QT_TRANSLATE_NOOP("editing", "共有フォルダーにある他のユーザーのシンボリックリンクなので、"
                                 "たどって書き込みません");
inline constexpr char kNoBackup[] =
    QT_TRANSLATE_NOOP("editing", "書き込み前の内容を控えておけません");
// %1: where the old bytes are kept.
inline constexpr char kOldContentKept[] =
    QT_TRANSLATE_NOOP("editing", "（元の内容は %1 に残してあります）");
inline constexpr char kNoFileName[] =
    QT_TRANSLATE_NOOP("editing", "ファイル名が指定されていません");

// Encoding a text for saving. %1: the character in brackets.
inline constexpr char kQuotedCharacter[] = QT_TRANSLATE_NOOP("editing", "「%1」");
// %1: the code point in hex, %2: the encoding.
inline constexpr char kCannotHold[] =
    QT_TRANSLATE_NOOP("editing", "(U+%1) は %2 で保存できない文字です。");
inline constexpr char kUnsupportedEncoding[] =
    QT_TRANSLATE_NOOP("editing", "文字コード「%1」には対応していません。");
inline constexpr char kConversionFailed[] =
    QT_TRANSLATE_NOOP("editing", "%1 で正しく保存できませんでした。");

// The first line of the message about settings files that could not be written.
inline constexpr char kSettingsWriteFailed[] =
    QT_TRANSLATE_NOOP("editing", "設定ファイルの書き込みに失敗しました！");
// Around the reason a settings file could not be written.
inline constexpr char kReasonOpen[] = QT_TRANSLATE_NOOP("editing", "（");
inline constexpr char kReasonClose[] = QT_TRANSLATE_NOOP("editing", "）");

// Loading a document. %1: the file's name.
inline constexpr char kLoading[] = QT_TRANSLATE_NOOP("editing", "%1 を読み込んでいます…");
inline constexpr char kCancel[] = QT_TRANSLATE_NOOP("editing", "キャンセル");
// %1: the file's size, %2: the largest, both in MB.
inline constexpr char kDocumentTooLarge[] =
    QT_TRANSLATE_NOOP("editing", "ファイルが大きすぎるため開けません（%1 MB）。開けるのは %2 MB "
                                 "までのファイルです。");
inline constexpr char kLoadCancelled[] = QT_TRANSLATE_NOOP("editing", "読み込みを中止しました");

// The command line. %1: the program's command.
inline constexpr char kUsage[] = QT_TRANSLATE_NOOP("editing", "使い方: %1 [オプション] [ファイル]");
inline constexpr char kHelp[] = QT_TRANSLATE_NOOP(
    "editing", "\n\n"
               "オプション:\n"
               "  -h, --help     この使い方を表示して終了します\n"
               "  -v, --version  バージョンを表示して終了します\n"
               "\n"
               "引数:\n"
               "  ファイル       開くファイル（相対パスは現在のフォルダーから）\n");
inline constexpr char kSeeHelp[] =
    QT_TRANSLATE_NOOP("editing", "詳しくは %1 --help を見てください。\n");
// %1: the option as given.
inline constexpr char kUnknownOption[] = QT_TRANSLATE_NOOP("editing", "不明なオプションです: %1");
inline constexpr char kMissingValue[] = QT_TRANSLATE_NOOP("editing", "オプションに値がありません");
inline constexpr char kOneFileOnly[] = QT_TRANSLATE_NOOP("editing", "開けるファイルは1つだけです");

// Find and Replace.
inline constexpr char kFindWhat[] = QT_TRANSLATE_NOOP("editing", "検索する文字列：");
inline constexpr char kMatchCase[] = QT_TRANSLATE_NOOP("editing", "大文字・小文字を区別する(&M)");
inline constexpr char kReplaceWith[] = QT_TRANSLATE_NOOP("editing", "置き換え後の文字列：");
inline constexpr char kCancelButton[] = QT_TRANSLATE_NOOP("editing", "キャンセル(&C)");
inline constexpr char kReplaceAll[] = QT_TRANSLATE_NOOP("editing", "すべて置換(&A)");
inline constexpr char kFindTitle[] = QT_TRANSLATE_NOOP("editing", "文字列の検索");
inline constexpr char kFindNext[] = QT_TRANSLATE_NOOP("editing", "次を検索(&N)");
inline constexpr char kReplaceTitle[] = QT_TRANSLATE_NOOP("editing", "文字列の置き換え");
inline constexpr char kReplaceNext[] = QT_TRANSLATE_NOOP("editing", "次を置き換え(&N)");
inline constexpr char kNotFoundBelow[] =
    QT_TRANSLATE_NOOP("editing", "これより下には見つかりませんでした！");
inline constexpr char kFindResult[] = QT_TRANSLATE_NOOP("editing", "検索結果");
// %1: how many.
inline constexpr char kReplacedCount[] =
    QT_TRANSLATE_NOOP("editing", "%1 個の文字列を置き換えました。");

// Printing the source.
inline constexpr char kPrintTitle[] = QT_TRANSLATE_NOOP("editing", "印刷");

// The document on disk.
// Asked when the window closes, in both programs.
inline constexpr char kClosePrompt[] = QT_TRANSLATE_NOOP(
    "editing", "アプリケーションを終了する前に現在編集中のファイルを保存しますか？");
inline constexpr char kReplaceQuestion[] =
    QT_TRANSLATE_NOOP("editing", "現在編集中のファイルを保存しますか？");
inline constexpr char kRevertQuestion[] = QT_TRANSLATE_NOOP(
    "editing", "ファイルを開いたとき（または最後に保存したとき）の内容に戻しますか？");
inline constexpr char kRevertReadFailed[] =
    QT_TRANSLATE_NOOP("editing", "開いたときの内容を読み取れませんでした！");
inline constexpr char kChangedElsewhere[] =
    QT_TRANSLATE_NOOP("editing", "このファイルは他のプログラムによって変更されています。");
inline constexpr char kReloadButton[] = QT_TRANSLATE_NOOP("editing", "再読み込み(&R)");
inline constexpr char kOverwriteButton[] = QT_TRANSLATE_NOOP("editing", "上書き(&O)");
inline constexpr char kRecentFilesMenu[] = QT_TRANSLATE_NOOP("editing", "最近使ったファイル(&R)");

// Recovery. %1: the file's name in brackets, or kUntitled.
inline constexpr char kRecoveryQuestion[] =
    QT_TRANSLATE_NOOP("editing", "前回、%1の保存されていない編集内容があります。復元しますか？");
inline constexpr char kUntitled[] = QT_TRANSLATE_NOOP("editing", "無題の文書");
inline constexpr char kQuotedNameOpen[] = QT_TRANSLATE_NOOP("editing", "「");
inline constexpr char kQuotedNameClose[] = QT_TRANSLATE_NOOP("editing", "」");
inline constexpr char kFileLine[] = QT_TRANSLATE_NOOP("editing", "ファイル：");
inline constexpr char kSizeLine[] = QT_TRANSLATE_NOOP("editing", "大きさ：%1 文字");
inline constexpr char kTimeLine[] = QT_TRANSLATE_NOOP("editing", "編集日時：");
inline constexpr char kTornQuestion[] = QT_TRANSLATE_NOOP(
    "editing", "%1への書き込みが途中で中断されました。書き込む前の内容に戻しますか？");
inline constexpr char kTornDelete[] =
    QT_TRANSLATE_NOOP("editing", "%1の書き込む前の内容の控えを削除しますか？\n"
                                 "削除すると、書き込む前の内容には戻せなくなります。"
                                 "「いいえ」を選ぶと控えを残し、"
                                 "次回の起動時にもう一度確認します。");
// %2: why.
inline constexpr char kTornNotPutBack[] =
    QT_TRANSLATE_NOOP("editing", "%1を書き込む前の内容に戻せませんでした（%2）。\n"
                                 "控えを残し、次回の起動時にもう一度確認します。");
inline constexpr char kRecoveryTooLarge[] =
    QT_TRANSLATE_NOOP("editing", "前回の保存されていない編集内容は大きすぎるため復元できません"
                                 "（%1 MB）。復元できるのは %2 MB までです。");
inline constexpr char kRecoveryTooLargeKeep[] =
    QT_TRANSLATE_NOOP("editing", "控え：%1\n"
                                 "この控えを削除しますか？「いいえ」を選ぶと控えを残し、"
                                 "次回の起動時にもう一度確認します。");
inline constexpr char kFolderRefused[] = QT_TRANSLATE_NOOP(
    "editing", "次の場所にはフォルダーではなくシンボリックリンクなどがあるため、使用しません"
               "（リンク先には何もしません）：\n%1\n\n"
               "保存されていない編集内容の控えなど、この場所を使う機能は、フォルダーに戻すまで働き"
               "ません。");

} // namespace editing
