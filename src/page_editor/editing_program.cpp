/*
 * Holds the constant tables that fit the shared editing code to this program: dialog places,
 * command names with captions and keys, and the document texts. The initialisers go by position,
 * so a row moved or left out shifts its meaning to another field. The editing table points at the
 * dialog table instead of copying it, and the document table carries a function that is called
 * when a write has failed. The header's extern declarations give these constants external linkage,
 * so it must stay included here.
 */
#include "page_editor/editing_program.h"

#include "page_editor/messages/messages.h"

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
    {"mnuSearch", kSearchMenu},
    {"mnuSearchFind", kFind, "Ctrl+F"},
    {"mnuSearchFindNext", kFindNext, "F2"},
    {"mnuSearchBar0", ""},
    {"mnuSearchReplace", kReplace, "Ctrl+H"},
    {"mnuSearchReplaceNext", kReplaceNext, "F3"},
    {"mnuEdit", kEditMenu},
    {"EditCut", kCut},
    {"EditCopy", kCopy},
    {"EditPaste", kPaste},
    {"EditDel", kDelete},
    {"Edit1", ""},
    {"EditAll", kSelectAll, "Ctrl+A"},
    {"EditDateTime", kDateTime, "F5"},
    {"mnuEditSet", kSettingsMenu},
    {"mnuFont", kFont},
    {"mnuFontColor", kFontColor},
    {"mnuBackColor", kBackColor},
    {"mnuPrint", kPrintSource, "Ctrl+P"},
    &kSearchDialogs,
    {"EditUndo", kUndo, "Ctrl+Z"},
    {"EditRedo", kRedo, "Ctrl+Y"},
    {"Edit0", ""},
    {"mnuEditSetBar0", ""},
    {"mnuSyntaxHighlight", kSyntaxHighlight},
    {"mnuLineNumbers", kLineNumbers},
    {editing::SyntaxLanguage::Html, "SyntaxHighlight.ini", "LineNumbers.ini"},
    kTextContext,
};

namespace {

// Translates when called, not when the table is built. The result has two lines: the failure text,
// then the path, the separator text and the reason, which is added as it comes.
QString writeFailed(const QString &path, const QString &reason) {
    return translated(kWriteFailed) + u'\n' + path + translated(kBeforeReason) + reason;
}

} // namespace

// The page as opened is kept for File → 開いたときの状態に戻す.
const editing::DocumentProgram kDocumentProgram{kUntitledCaption, kReadFailed, writeFailed, true,
                                                kTextContext};

} // namespace page_editor
