/*
 * Holds the constant tables that fit the shared editing code to this program. Form1 passes
 * kEditingProgram to its EditingServices and kDocumentProgram to its DocumentSession;
 * kSearchDialogs is reached through the pointer inside kEditingProgram. Nearly all entries are
 * filled by position, so their order has to follow the member order of the shared structs.
 */
#include "script_editor/editing_program.h"

#include "script_editor/messages.h"

namespace script_editor {

namespace {

using editing::ControlPlace;
using editing::kReplaceAllStrip;

// Both buttons side by side at the bottom.
constexpr ControlPlace kCommand1{3360, 2160, 1575, 375};
// This is the left button of the pair: it ends at 1560 + 1575 = 3135, which leaves 225 before
// kCommand1 starts at 3360.
constexpr ControlPlace kCommand2{1560, 2160, 1575, 375};

} // namespace

// clang-format off
// Client size; Label1, Text, M, Label2, Text2, Command1, Command2; icon; Command3.
const editing::SearchDialogsLayout kSearchDialogs{
    {5040, 2640,
     editing::kSearchLabel, editing::kFindText, editing::kFindMatchCase, {}, {},
     kCommand1, kCommand2,
     true, {}},
    {5040, 2640 + kReplaceAllStrip,
     editing::kSearchLabel, editing::kReplaceText, editing::kReplaceMatchCase,
     {240, 1320, 2055, 255}, {240, 1530, 3735, 270},
     kCommand1, kCommand2,
     true, {3360, 2580, 1575, 375}},
};
// clang-format on

const editing::EditingProgram kEditingProgram{
    {"Search", kSearchMenu},
    {"SearchFind", kFind},
    {"SearchFindNext", kFindNext, "F2"},
    {"SearchBar0", ""},
    {"SearchReplace", kReplace},
    {"SearchReplaceNext", kReplaceNext, "F3"},
    {"Edit", kEditMenu},
    {"EditCut", kCut},
    {"EditCopy", kCopy},
    {"EditPaste", kPaste},
    {"EditDel", kDelete},
    {"EditBar0", ""},
    {"EditSelextAll", kSelectAll, "Ctrl+A"},
    {"EditDateTime", kDateTime},
    {"Set", kCustomiseMenu},
    {"SetFont", kFont},
    {"SetFontCol", kFontColor},
    {"SetBackCol", kBackColor},
    {"FilePrint", kPrint, "Ctrl+P"},
    &kSearchDialogs,
    {"EditUndo", kUndo, "Ctrl+Z"},
    {"EditRedo", kRedo, "Ctrl+Y"},
    {"EditBarUndo", ""},
    {"SetBar0", ""},
    {"SetSyntaxHighlight", kSyntaxHighlight},
    {"SetLineNumbers", kLineNumbers},
    {editing::SyntaxLanguage::Script, "js.highlight", "js.linenumbers"},
    "script_editor",
};

namespace {

// Passed as a function, not as a finished text, because the path and the reason are known only
// once a write has failed. The second line names both.
QString writeFailed(const QString &path, const QString &reason) {
    return translated(kWriteFailed) + QStringLiteral("\r\n") + failureLine(path, reason);
}

} // namespace

const editing::DocumentProgram kDocumentProgram{kUntitledCaption, kReadFailed, writeFailed, false,
                                                "script_editor"};

} // namespace script_editor
