#include "support/editing_programs.h"

namespace fixture {

using editing::ControlPlace;
using editing::kFindMatchCase;
using editing::kFindText;
using editing::kReplaceAllStrip;
using editing::kReplaceMatchCase;
using editing::kReplaceText;
using editing::kSearchLabel;

// clang-format off
// Client size; Label1, Text, M, Label2, Text2, Command1, Command2; icon; Command3.
const editing::SearchDialogsLayout kPageDialogs{
    {5355, 2460,
     kSearchLabel, kFindText, kFindMatchCase, {}, {},
     {3600, 1440, 1575, 375}, {3600, 1920, 1575, 375},
     false, {}},
    {5625, 3405 + kReplaceAllStrip,
     kSearchLabel, kReplaceText, kReplaceMatchCase,
     {240, 1440, 2055, 255}, {240, 1650, 3735, 270},
     {3840, 2400, 1575, 375}, {3840, 2880, 1575, 375},
     false, {3840, 3330, 1575, 375}},
};

const editing::SearchDialogsLayout kScriptDialogs{
    {5040, 2640,
     kSearchLabel, kFindText, kFindMatchCase, {}, {},
     ControlPlace{3360, 2160, 1575, 375}, ControlPlace{1560, 2160, 1575, 375},
     true, {}},
    {5040, 2640 + kReplaceAllStrip,
     kSearchLabel, kReplaceText, kReplaceMatchCase,
     {240, 1320, 2055, 255}, {240, 1530, 3735, 270},
     ControlPlace{3360, 2160, 1575, 375}, ControlPlace{1560, 2160, 1575, 375},
     true, {3360, 2580, 1575, 375}},
};
// clang-format on

const editing::EditingProgram kPageProgram{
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
    &kPageDialogs,
    {"EditUndo", "元に戻す(&U)", "Ctrl+Z"},
    {"EditRedo", "やり直し(&R)", "Ctrl+Y"},
    {"Edit0", ""},
    {"mnuEditSetBar0", ""},
    {"mnuSyntaxHighlight", "シンタックスハイライト(&H)"},
    {"mnuLineNumbers", "行番号を表示(&L)"},
    {editing::SyntaxLanguage::Html, "SyntaxHighlight.ini", "LineNumbers.ini"},
    "fixture",
};

const editing::EditingProgram kScriptProgram{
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
    &kScriptDialogs,
    {"EditUndo", "元に戻す(&U)", "Ctrl+Z"},
    {"EditRedo", "やり直し(&R)", "Ctrl+Y"},
    {"EditBarUndo", ""},
    {"SetBar0", ""},
    {"SetSyntaxHighlight", "シンタックスハイライト(&H)"},
    {"SetLineNumbers", "行番号を表示(&L)"},
    {editing::SyntaxLanguage::Script, "js.highlight", "js.linenumbers"},
    "fixture",
};

} // namespace fixture
