#pragma once
// The menu bar and the toolbar are tables: one row per item, turned into
// QActions named after the item (so findChild<QAction *>("FileNew") finds it).
#include "editing/commands/command_table.h"
#include <QString>

namespace editing {
class CommandActions;
class RichTextBox;
} // namespace editing

namespace script_editor {

class Form1;

// The Insert menu: the statement skeletons, put into box at the caret, and
// their separators.
editing::CommandTable statementSnippetRows(editing::RichTextBox &box);

// Fills the window's menu bar, making every item's action in commands.
void buildMenuBar(Form1 &form, editing::CommandActions &commands);

// Fills Toolbar1: each button runs its menu item's action.
void buildToolbar(Form1 &form, const editing::CommandActions &commands);

} // namespace script_editor
