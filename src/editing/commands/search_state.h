#pragma once
// What find and replace remember for as long as the program runs: one object
// per program, shared by its main window and the two search dialogs. Find and
// replace keep separate values. Never saved.
#include <QString>

namespace editing {

struct SearchState {
    bool FindOK = false; // the find dialog was last left through its search button
    QString FindStr;
    bool FindCase = false;

    bool ReOK = false; // the replace dialog was last left through its replace button
    QString ReStr;
    QString ReNewStr;
    bool ReCase = false;
};

} // namespace editing
