#pragma once
// Pagelark's names, captions and keys for the shared editing commands, and
// the places of its find and replace dialogs.
#include "editing/commands/editing_menus.h"
#include "editing/commands/find_dialogs.h"

namespace page_editor {

extern const editing::SearchDialogsLayout kSearchDialogs;
extern const editing::EditingProgram kEditingProgram;

} // namespace page_editor
