#pragma once
// Two programs' data for the shared editing commands, for the tests of
// editing alone: one shaped as Pagelark's (keys for Find and Replace, search
// dialogs without an icon), one as Quillbeck's (other item names, no key for
// Find, dialogs with the owner's icon and the buttons side by side).
#include "editing/commands/editing_menus.h"
#include "editing/commands/find_dialogs.h"

namespace fixture {

extern const editing::SearchDialogsLayout kPageDialogs;
extern const editing::EditingProgram kPageProgram;
extern const editing::SearchDialogsLayout kScriptDialogs;
extern const editing::EditingProgram kScriptProgram;

} // namespace fixture
