#pragma once
// Quillbeck's names, captions and keys for the shared editing commands, the
// places of its find and replace dialogs, and its texts and choices for its
// documents.
#include "editing/commands/editing_menus.h"
#include "editing/commands/find_dialogs.h"
#include "editing/session/document_session.h"

namespace script_editor {

extern const editing::SearchDialogsLayout kSearchDialogs;
extern const editing::EditingProgram kEditingProgram;
// The caption of an untitled document, and the program's title.
inline constexpr char kUntitledCaption[] = "Quillbeck";
extern const editing::DocumentProgram kDocumentProgram;

} // namespace script_editor
