#pragma once
// Texts of the window that a command shows.

namespace page_editor {

// New.
inline constexpr char kTemplateQuestion[] = "基本ひな型を生成しますか？";
inline constexpr char kQuestionTitle[] = "質問";
inline constexpr char kChooseWhereToSave[] = "ファイルの保存先を指定してください！";
// Open and Save.
inline constexpr char kReadFailed[] = "ファイルの読み取りに失敗しました！"
                                      "そのような名前のファイルは存在しない可能性があります！";
// Followed by a line with the path and the reason.
inline constexpr char kWriteFailed[] = "ファイルの書き込みに失敗しました！";

// The status line below the panes, each followed by the path.
inline constexpr char kPreviewWriteFailed[] = "プレビュー用のファイルに書き込めません：";
inline constexpr char kKeptBoth[] =
    "他のプログラムによる変更があるため、保存するか再読み込みするまで"
    "自動では書き込みません：";
inline constexpr char kDeletedElsewhere[] =
    "ファイルが他のプログラムによって削除されました。次の変更で書き込み直します：";

// Printing the preview.
inline constexpr char kNothingToPrint[] =
    "印刷するページがブラウザプレビューに表示されていません！";
inline constexpr char kPrintFailed[] = "ブラウザプレビューの印刷に失敗しました！";

// The HTML checker's messages for the problems a page author meets most,
// keyed by tidy's message codes (and two codes of our own, for the page's
// charset). %1, %2: the message's arguments as tidy gives them. Every other
// code keeps tidy's English text.
struct CheckMessageText {
    const char *code;
    const char *text;
};

inline constexpr CheckMessageText kCheckMessages[] = {
    {"UNKNOWN_ELEMENT", "%1 は HTML の要素ではありません"},
    {"UNKNOWN_ELEMENT_LOOKS_CUSTOM", "%1 は HTML の要素ではありません"},
    {"PROPRIETARY_ELEMENT", "%1 は HTML の標準の要素ではありません"},
    {"PROPRIETARY_ATTRIBUTE", "%1 に \"%2\" という属性はありません"},
    {"ATTRIBUTE_IS_NOT_ALLOWED", "%1 に \"%2\" 属性は使えません"},
    {"MISSING_ENDTAG_FOR", "</%1> がありません"},
    {"MISSING_ENDTAG_BEFORE", "%2 の前に </%1> がありません"},
    {"DISCARDING_UNEXPECTED", "%1 はここに置けないか、対応するタグがないため無視されます"},
    {"NON_MATCHING_ENDTAG", "タグの入れ子が正しくありません（%1 の終了タグの位置が違います）"},
    {"NESTED_EMPHASIS", "%1 が入れ子になっています"},
    {"ANCHOR_NOT_UNIQUE", "%1 の id \"%2\" はすでに使われています"},
    {"MISSING_ATTRIBUTE", "%1 に %2 属性がありません"},
    {"TAG_NOT_ALLOWED_IN", "%1 は <%2> の中に置けません"},
    {"MISSING_STARTTAG", "<%1> がありません（この中身は <%1> の中に書きます）"},
    {"UNKNOWN_ENTITY", "%1 は文字参照として正しくありません（& は &amp; と書きます）"},
    {"MISSING_SEMICOLON", "文字参照 %1 の後に ; がありません"},
    {"MISSING_SEMICOLON_NCR", "数値文字参照 %1 の後に ; がありません"},
    {"INVALID_NCR", "数値文字参照 %2 は使えない文字を指しています"},
    {"BAD_SURROGATE_LEAD", "数値文字参照がサロゲートの片方だけを指しています"},
    {"BAD_SURROGATE_TAIL", "数値文字参照がサロゲートの片方だけを指しています"},
    {"BAD_SURROGATE_PAIR", "数値文字参照がサロゲートの片方だけを指しています"},
    {"MISSING_DOCTYPE", "<!DOCTYPE> 宣言がありません"},
    {"MISSING_TITLE_ELEMENT", "<title> 要素がありません"},
    {"ENCODING_MISMATCH", "指定された文字コード (%1) が実際の文字コード (%2) と違います"},
    {"CHARSET_DECLARED_TWICE", "文字コードが 2 回指定されています（先の指定は %1 行目）"},
    {"CHARSET_NOT_FILE_ENCODING", "文字コードの指定 (%1) がファイルの文字コード (%2) と違います"},
};

// An argument of tidy's messages, in the same words.
inline constexpr CheckMessageText kCheckArguments[] = {
    {"plain text", "テキスト"},
};

inline constexpr char kCheckError[] = "エラー";
inline constexpr char kCheckWarning[] = "警告";

} // namespace page_editor
