// Toolbar1: one row per button, by key, built by the shared toolbar builder.
#include "editing/commands/toolbar_buttons.h"
#include "script_editor/commands.h"
#include "script_editor/form1.h"
#include "script_editor/messages.h"

namespace script_editor {

namespace {

// Each row gives key, tip, command name and picture in that order. The Bar rows carry a key alone,
// with the tip, command and picture left empty.
const editing::ButtonRow kButtons[] = {
    {"new", kNewTip, "FileNew", editing::kNewPicture},
    {"open", kOpenTip, "FileOpen", editing::kOpenPicture},
    {"save", kSaveTip, "FileSave", editing::kSavePicture},
    {"Bar0", nullptr, nullptr, {}},
    {"print", kPrintTip, "FilePrint", editing::kPrintPicture},
    {"Bar1", nullptr, nullptr, {}},
    {"cut", kCutTip, "EditCut", editing::kCutPicture},
    {"copy", kCopyTip, "EditCopy", editing::kCopyPicture},
    {"paste", kPasteTip, "EditPaste", editing::kPastePicture},
};

} // namespace

void buildToolbar(Form1 &form, const editing::CommandActions &commands) {
    // The command names in the rows, such as FileSave, refer to entries in commands, so a command
    // renamed there needs the same change in the table.
    editing::addToolbarButtons(form.Toolbar1, kButtons, commands, "script_editor");
}

} // namespace script_editor
