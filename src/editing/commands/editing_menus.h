#pragma once
// The shared editing services of one main window, and each program's menu
// items for them as data. Wiring a program is a few lines:
//
//     services = std::make_unique<editing::EditingServices>(
//         *RichTextBox1, *CommonDialog1, searchState, this, kEditingProgram);
//     services->appearance.setBeforeCharacterFormat([this] { WebBrowser1->setFocus(); });
//     commands.addMenus(menuBar(), {
//         editing::sharedMenu(kEditingProgram.editMenu, editing::editRows(kEditingProgram,
//         *services)),
//         ...});
//     fileRows.push_back(editing::printRow(kEditingProgram, *services));
#include "editing/commands/appearance_commands.h"
#include "editing/commands/command_table.h"
#include "editing/commands/edit_commands.h"
#include "editing/commands/find_commands.h"
#include "editing/commands/source_printing.h"
#include "editing/view/source_view.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace editing {

class CommonDialog;
class RichTextBox;
struct SearchState;
class SwitchSetting;

struct MenuText {
    const char *name;
    const char *caption;
    const char *shortcut = ""; // portable text, "Ctrl+F"; "" for none
};

// One program's menus and items of the shared services, and its search
// dialogs' geometry: data of the program, kept in its own folder. Rows are
// made from these by name, never picked by position.
struct EditingProgram {
    MenuText searchMenu;
    MenuText find, findNext, searchBar, replace, replaceNext;
    MenuText editMenu;
    MenuText cut, copy, paste, del, editBar, selectAll, dateTime;
    MenuText appearanceMenu;
    MenuText font, fontColor, backColor;
    MenuText print; // an item of the program's own File menu
    const SearchDialogsLayout *searchDialogs;
    MenuText undo, redo, undoBar;             // at the top of the Edit menu
    MenuText viewBar, highlight, lineNumbers; // after the appearance items
    SourceViewSettings view;
    // The translation context of the program's catalogue, for the captions.
    const char *textContext;
};

// The commands of one main window, over its text control and common dialog.
// state: the program's search state; owner: the main window.
struct EditingServices {
    EditingServices(RichTextBox &box, CommonDialog &dialog, SearchState &state, QWidget *owner,
                    const EditingProgram &program,
                    EditCommands::Clock clock = &QDateTime::currentDateTime);
    EditingServices(const EditingServices &) = delete;
    EditingServices &operator=(const EditingServices &) = delete;

    FindReplace findReplace;
    EditCommands edit;
    AppearanceCommands appearance;
    SourcePrinting printing;
    SourceView view;
};

// The rows of each menu, for a program that builds its menus itself. Find
// next and Replace next follow the commands' enabling themselves.
CommandTable searchRows(const EditingProgram &program, EditingServices &services);
CommandTable editRows(const EditingProgram &program, EditingServices &services);
// The appearance items, then the check items of the source view.
CommandTable appearanceRows(const EditingProgram &program, EditingServices &services);
CommandRow printRow(const EditingProgram &program, EditingServices &services);
// A menu of shared rows, under the program's name and caption for it.
MenuRows sharedMenu(const EditingProgram &program, const MenuText &menu, CommandTable rows);

// The check item of a switch setting: it switches the setting and carries
// its mark; changed hears the new value.
CommandRow switchRow(SwitchSetting &setting, const QString &name, const QString &caption,
                     const std::function<void(bool)> &changed = {});

} // namespace editing
