// The menu bar of Form1, one row per item.
#include "editing/commands/editing_menus.h"
#include "editing/session/recent_files.h"
#include "script_editor/commands.h"
#include "script_editor/editing_program.h"
#include "script_editor/form1.h"
#include "script_editor/messages.h"
#include "script_editor/script_help/script_help.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace script_editor {

namespace {

using editing::MenuRows;
using editing::sharedMenu;

// One reference to the shared program description, used both when the rows are built and when
// buildMenuBar() looks up the appearance menu by name, so the two cannot disagree.
const editing::EditingProgram &kShared = kEditingProgram;

// The appearance items, then the completion list's check item.
editing::CommandTable customiseRows(Form1 &f) {
    // appearanceRows() returns the table by value, so the completion row joins this program's menu
    // alone. It has to be added here, before the menu is made: buildMenuBar() connects
    // settingsChanged to the actions it finds there.
    editing::CommandTable rows = editing::appearanceRows(kShared, f.services());
    rows.push_back(f.scriptHelp().completionRow());
    return rows;
}

// The Edit, Search and Set menus and the print item are the shared editing
// commands, under this program's names and captions.
std::vector<MenuRows> menuTable(Form1 &f) {
    using editing::separatorRow;
    // The commands capture f by reference and run long after this function has returned, so the
    // form must outlive the actions made from these rows.
    editing::EditingServices &s = f.services();
    // Captions are looked up once, as the table is built; a translator installed later does not
    // change them. The first string of a row is its object name, by which findChild() finds it,
    // and is not translated.
    return {
        {"File",
         translated(kFileMenu),
         {
             {"FileNew", translated(kFileNew), QKeySequence(Qt::CTRL | Qt::Key_N),
              [&f] { f.FileNew(); }},
             {"FileOpen", translated(kFileOpen), QKeySequence(Qt::CTRL | Qt::Key_O),
              [&f] { f.FileOpen(); }},
             {"FileSave", translated(kFileSave), QKeySequence(Qt::CTRL | Qt::Key_S),
              [&f] { f.FileSave(); }},
             {"FileSaveAs", translated(kFileSaveAs), {}, [&f] { f.FileSaveAs(); }},
             separatorRow("FileBar0"),
             editing::printRow(kShared, s),
             separatorRow("FileBar1"),
             {"FileExit", translated(kFileExit), {}, [&f] { f.FileExit(); }},
             {"FileExitFalt", translated(kFileExitAtOnce), {}, [&f] { f.FileExitFalt(); }},
         }},
        sharedMenu(kShared, kShared.editMenu, editing::editRows(kShared, s)),
        sharedMenu(kShared, kShared.searchMenu, editing::searchRows(kShared, s)),
        {"Input", translated(kInsertMenu), statementSnippetRows(*f.RichTextBox1)},
        sharedMenu(kShared, kShared.appearanceMenu, customiseRows(f)),
        {"Help",
         translated(kHelpMenu),
         {
             {"HelpAbout", translated(kHelpAbout), QKeySequence(Qt::Key_F1),
              [&f] { f.HelpAbout(); }},
             separatorRow("HelpBar0"),
             {"fontIn", translated(kFontImportItem), {}, [&f] { f.fontIn(); }},
             {"fontout", translated(kFontExportItem), {}, [&f] { f.fontout(); }},
             {"backin", translated(kBackImportItem), {}, [&f] { f.backin(); }},
             {"backout", translated(kBackExportItem), {}, [&f] { f.backout(); }},
             separatorRow("HelpBar1"),
             {"HelpEditSettingFile",
              translated(kEditSettingsItem),
              {},
              [&f] { f.HelpEditSettingFile(); }},
         }},
    };
}

} // namespace

// addMenus() comes first because the rest finds the menus by object name. "File" and
// appearanceMenu.name must match names in the table, or findChild() gives null.
void buildMenuBar(Form1 &form, editing::CommandActions &commands) {
    commands.addMenus(form.menuBar(), menuTable(form));
    // Whatever a command of the Customise menu changed is kept at once.
    const auto *customise =
        form.findChild<QMenu *>(QString::fromLatin1(kShared.appearanceMenu.name));
    // Only the actions present now are connected. triggered comes from the user's choice or
    // trigger(), not from setChecked(), so setting a check mark in code does not save the
    // settings.
    for (QAction *item : customise->actions())
        QObject::connect(item, &QAction::triggered, &form, &Form1::settingsChanged);
    // The recent files go through openFile(), as the command line's file does, and its result is
    // handed back to the shared menu.
    editing::addRecentFilesMenu(form.findChild<QMenu *>(QStringLiteral("File")), form.recentFiles(),
                                [&form](const QString &path) { return form.openFile(path); });
}

} // namespace script_editor
