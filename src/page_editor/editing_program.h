#pragma once
// Pagelark's names, captions and keys for the shared editing commands, the
// places of its find and replace dialogs, and its texts and choices for its
// documents.
#include "editing/commands/editing_menus.h"
#include "editing/commands/find_dialogs.h"
#include "editing/session/document_session.h"

namespace page_editor {

extern const editing::SearchDialogsLayout kSearchDialogs;
extern const editing::EditingProgram kEditingProgram;
// The caption while no file belongs to the source.
inline constexpr char kUntitledCaption[] = "Pagelark 2.3";
extern const editing::DocumentProgram kDocumentProgram;

} // namespace page_editor
