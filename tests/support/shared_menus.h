#pragma once
// The shared Edit, Search and appearance menus on a bare main window, built
// from the shared rows as the programs build theirs.
#include "editing/commands/command_table.h"
#include "editing/commands/editing_menus.h"
#include <QMainWindow>
#include <QMenuBar>

inline void addSharedMenus(QMainWindow &window, const editing::EditingProgram &program,
                           editing::EditingServices &services) {
    editing::CommandActions actions(&window);
    actions.addMenus(
        window.menuBar(),
        {
            editing::sharedMenu(program, program.editMenu, editing::editRows(program, services)),
            editing::sharedMenu(program, program.searchMenu,
                                editing::searchRows(program, services)),
            editing::sharedMenu(program, program.appearanceMenu,
                                editing::appearanceRows(program, services)),
        });
}
