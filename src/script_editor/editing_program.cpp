#include "script_editor/editing_program.h"

#include "script_editor/messages.h"

namespace script_editor {

namespace {

using editing::ControlPlace;
using editing::kReplaceAllStrip;

constexpr ControlPlace kLabel1{240, 240, 1455, 255};

// Both buttons side by side at the bottom.
constexpr ControlPlace kCommand1{3360, 2160, 1575, 375};
constexpr ControlPlace kCommand2{1560, 2160, 1575, 375};

} // namespace

// clang-format off
// Client size; Label1, Text, M, Label2, Text2, Command1, Command2; icon; Command3.
const editing::SearchDialogsLayout kSearchDialogs{
    {5040, 2640,
     kLabel1, {240, 450, 3975, 270}, {240, 960, 2655, 180}, {}, {},
     kCommand1, kCommand2,
     true, {}},
    {5040, 2640 + kReplaceAllStrip,
     kLabel1, {240, 450, 3735, 270}, {240, 840, 2655, 180},
     {240, 1320, 2055, 255}, {240, 1530, 3735, 270},
     kCommand1, kCommand2,
     true, {3360, 2580, 1575, 375}},
};
// clang-format on

const editing::EditingProgram kEditingProgram{
    {"Search", "検索(&S)"},
    {"SearchFind", "文字列を検索(&F)..."},
    {"SearchFindNext", "次を検索", "F2"},
    {"SearchBar0", ""},
    {"SearchReplace", "文字列を置き換え(&R)..."},
    {"SearchReplaceNext", "次を置き換え", "F3"},
    {"Edit", "編集(&E)"},
    {"EditCut", "切り取り(&T)"},
    {"EditCopy", "コピー(&C)"},
    {"EditPaste", "貼り付け(&P)"},
    {"EditDel", "選択範囲の削除(&D)"},
    {"EditBar0", ""},
    {"EditSelextAll", "すべての範囲を選択(&A)", "Ctrl+A"},
    {"EditDateTime", "日付と時刻の挿入(&D)"},
    {"Set", "カスタマイズ(&C)"},
    {"SetFont", "フォントの設定(&F)..."},
    {"SetFontCol", "フォントカラーの設定(&C)..."},
    {"SetBackCol", "背景色の変更(&B)..."},
    {"FilePrint", "印刷(&P)...", "Ctrl+P"},
    &kSearchDialogs,
    {"EditUndo", "元に戻す(&U)", "Ctrl+Z"},
    {"EditRedo", "やり直し(&R)", "Ctrl+Y"},
    {"EditBarUndo", ""},
    {"SetBar0", ""},
    {"SetSyntaxHighlight", "シンタックスハイライト(&H)"},
    {"SetLineNumbers", "行番号を表示(&L)"},
    {editing::SyntaxLanguage::Script, "js.highlight", "js.linenumbers"},
};

namespace {

QString writeFailed(const QString &path, const QString &reason) {
    return QString::fromUtf8(kWriteFailed) + QStringLiteral("\r\n") + failureLine(path, reason);
}

} // namespace

const editing::DocumentProgram kDocumentProgram{kUntitledCaption, kReadFailed, writeFailed, false};

} // namespace script_editor
