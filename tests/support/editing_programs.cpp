/*
 * Gives the editing tests two sets of constant data, each a table of menu items with a pointer to
 * its pair of search dialog layouts. The entries are matched by position, so their order has to
 * follow the members of EditingProgram and SearchDialogsLayout, and an item without a key simply
 * leaves out the last string. The header's extern declarations give these constants external
 * linkage, which a const at namespace scope lacks by default. The checks in wiring look up items
 * by the names listed here.
 */
#include "support/editing_programs.h"

namespace fixture {

using namespace editing;

// clang-format off
// Client size; Label1, Text, M, Label2, Text2, Command1, Command2; icon; Command3.
const SearchDialogsLayout kPageDialogs{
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

// Command1 and Command2 share the top 2160 here, with Command1 on the right: Command2 runs from
// 1560 to 1560 + 1575 = 3135, which leaves 225 before Command1 at 3360. In the replace dialog
// Command3 sits below Command1, from 2580 to 2580 + 375 = 2955. That is past the base height of
// 2640, so kReplaceAllStrip must be at least 315 for the button to fit; check this sum when moving
// a button.
const SearchDialogsLayout kScriptDialogs{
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

const EditingProgram kPageProgram{
    {"mnuSearch", "Search(&S)"},
    {"mnuSearchFind", "Find(&F)...", "Ctrl+F"},
    {"mnuSearchFindNext", "Find next(&N)", "F2"},
    {"mnuSearchBar0", ""},
    {"mnuSearchReplace", "Replace(&R)...", "Ctrl+H"},
    {"mnuSearchReplaceNext", "Replace next(&M)", "F3"},
    {"mnuEdit", "Edit(&E)"},
    {"EditCut", "Cut(&T)"},
    {"EditCopy", "Copy(&C)"},
    {"EditPaste", "Paste(&P)"},
    {"EditDel", "Delete(&D)"},
    {"Edit1", ""},
    {"EditAll", "Select all(&A)", "Ctrl+A"},
    {"EditDateTime", "Date and time(&D)", "F5"},
    {"mnuEditSet", "Settings(&S)"},
    {"mnuFont", "Font(&F)..."},
    {"mnuFontColor", "Font colour(&C)..."},
    {"mnuBackColor", "Back colour(&B)..."},
    {"mnuPrint", "Print source(&P)...", "Ctrl+P"},
    &kPageDialogs,
    {"EditUndo", "元に戻す(&U)", "Ctrl+Z"},
    {"EditRedo", "やり直し(&R)", "Ctrl+Y"},
    {"Edit0", ""},
    {"mnuEditSetBar0", ""},
    {"mnuSyntaxHighlight", "Syntax colours(&H)"},
    {"mnuLineNumbers", "Line numbers(&L)"},
    {SyntaxLanguage::Html, "SyntaxHighlight.ini", "LineNumbers.ini"},
    "fixture",
};

// Other names, no key for Find or Replace, F5 free.
const EditingProgram kScriptProgram{
    {"Search", "Search(&S)"},
    {"SearchFind", "Find(&F)..."},
    {"SearchFindNext", "Find next", "F2"},
    {"SearchBar0", ""},
    {"SearchReplace", "Replace(&R)..."},
    {"SearchReplaceNext", "Replace next", "F3"},
    {"Edit", "Edit(&E)"},
    {"EditCut", "Cut(&T)"},
    {"EditCopy", "Copy(&C)"},
    {"EditPaste", "Paste(&P)"},
    {"EditDel", "Delete(&D)"},
    {"EditBar0", ""},
    {"EditSelextAll", "Select all(&A)", "Ctrl+A"},
    {"EditDateTime", "Date and time(&D)"},
    {"Set", "Customise(&C)"},
    {"SetFont", "Font(&F)..."},
    {"SetFontCol", "Font colour(&C)..."},
    {"SetBackCol", "Back colour(&B)..."},
    {"FilePrint", "Print(&P)...", "Ctrl+P"},
    &kScriptDialogs,
    {"EditUndo", "元に戻す(&U)", "Ctrl+Z"},
    {"EditRedo", "やり直し(&R)", "Ctrl+Y"},
    {"EditBarUndo", ""},
    {"SetBar0", ""},
    {"SetSyntaxHighlight", "Syntax colours(&H)"},
    {"SetLineNumbers", "Line numbers(&L)"},
    {SyntaxLanguage::Script, "js.highlight", "js.linenumbers"},
    "fixture",
};

} // namespace fixture
