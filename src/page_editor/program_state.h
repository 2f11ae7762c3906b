#pragma once
// What the whole program shares for as long as it runs: the split value,
// which the main window and the layout dialog both read and write, and what
// find and replace remember.
#include "editing/commands/search_state.h"
#include "page_editor/layout/layout.h"
#include <QtGlobal>

namespace page_editor {

struct PageProgramState {
    // Tenths of the window width given to the source pane, 0 to 10.
    qint16 splitValue = kDefaultSplit;
    editing::SearchState search;
};

// The program's one instance.
PageProgramState &pageProgramState();

} // namespace page_editor
