// Toolbar1: one row per button, by key, built by the shared toolbar builder.
#include "editing/commands/toolbar_buttons.h"
#include "script_editor/commands.h"
#include "script_editor/form1.h"

namespace script_editor {

namespace {

const editing::ButtonRow kButtons[] = {
    {"new", "新規作成", "FileNew", editing::kNewPicture},
    {"open", "開く", "FileOpen", editing::kOpenPicture},
    {"save", "保存", "FileSave", editing::kSavePicture},
    {"Bar0", nullptr, nullptr, {}},
    {"print", "印刷", "FilePrint", editing::kPrintPicture},
    {"Bar1", nullptr, nullptr, {}},
    {"cut", "切り取り", "EditCut", editing::kCutPicture},
    {"copy", "コピー", "EditCopy", editing::kCopyPicture},
    {"paste", "貼り付け", "EditPaste", editing::kPastePicture},
};

} // namespace

void buildToolbar(Form1 &form, const editing::CommandActions &commands) {
    editing::addToolbarButtons(form.Toolbar1, kButtons, commands);
}

} // namespace script_editor
