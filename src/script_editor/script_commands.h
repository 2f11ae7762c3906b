#pragma once
// The menu bar and the toolbar are tables: one row per item, turned into
// QActions named after the item (so findChild<QAction *>("FileNew") finds it).
#include "command_table.h"
#include <QString>

namespace editing {
class RichTextBox;
}

namespace script_editor {

class Form1;

// The Insert menu: the statement skeletons, put into box at the caret, and
// their separators.
editing::CommandTable statementSnippetRows(editing::RichTextBox &box);

// Fills the window's menu bar.
void buildMenuBar(Form1 &form);

// Fills Toolbar1, and runs a button's command by its key.
void buildToolbar(Form1 &form);
void runToolbarButton(Form1 &form, const QString &key);

} // namespace script_editor
