#include "page_editor/editing_program.h"

#include "page_editor/messages.h"

namespace page_editor {

// clang-format off
// Client size; Label1, Text, M, Label2, Text2, Command1, Command2; icon; Command3.
const editing::SearchDialogsLayout kSearchDialogs{
    {5355, 2460,
     editing::kSearchLabel, editing::kFindText, editing::kFindMatchCase, {}, {},
     {3600, 1440, 1575, 375}, {3600, 1920, 1575, 375},
     false, {}},
    {5625, 3405 + editing::kReplaceAllStrip,
     editing::kSearchLabel, editing::kReplaceText, editing::kReplaceMatchCase,
     {240, 1440, 2055, 255}, {240, 1650, 3735, 270},
     {3840, 2400, 1575, 375}, {3840, 2880, 1575, 375},
     false, {3840, 3330, 1575, 375}},
};
// clang-format on

const editing::EditingProgram kEditingProgram{
    {"mnuSearch", "検索(&S)"},
    {"mnuSearchFind", "文字列の検索(&F)...", "Ctrl+F"},
    {"mnuSearchFindNext", "次を検索(&N)", "F2"},
    {"mnuSearchBar0", ""},
    {"mnuSearchReplace", "文字列の置き換え(&R)...", "Ctrl+H"},
    {"mnuSearchReplaceNext", "次を置き換え(&M)", "F3"},
    {"mnuEdit", "編集(&E)"},
    {"EditCut", "切り取り(&T)"},
    {"EditCopy", "コピー(&C)"},
    {"EditPaste", "貼り付け(&P)"},
    {"EditDel", "選択範囲の削除(&D)"},
    {"Edit1", ""},
    {"EditAll", "全ての範囲を選択(&A)", "Ctrl+A"},
    {"EditDateTime", "日付と時刻の挿入(&D)", "F5"},
    {"mnuEditSet", "設定(&S)"},
    {"mnuFont", "フォントの変更(&F)..."},
    {"mnuFontColor", "フォント色の変更(&C)..."},
    {"mnuBackColor", "背景色の変更(&B)..."},
    {"mnuPrint", "ソースを印刷(&P)...", "Ctrl+P"},
    &kSearchDialogs,
    {"EditUndo", "元に戻す(&U)", "Ctrl+Z"},
    {"EditRedo", "やり直し(&R)", "Ctrl+Y"},
    {"Edit0", ""},
    {"mnuEditSetBar0", ""},
    {"mnuSyntaxHighlight", "シンタックスハイライト(&H)"},
    {"mnuLineNumbers", "行番号を表示(&L)"},
    {editing::SyntaxLanguage::Html, "SyntaxHighlight.ini", "LineNumbers.ini"},
    "page_editor",
};

namespace {

QString writeFailed(const QString &path, const QString &reason) {
    return QString::fromUtf8(kWriteFailed) + u'\n' + path + QStringLiteral("：") + reason;
}

} // namespace

// The page as opened is kept for File → 開いたときの状態に戻す.
const editing::DocumentProgram kDocumentProgram{kUntitledCaption, kReadFailed, writeFailed, true,
                                                "page_editor"};

} // namespace page_editor
