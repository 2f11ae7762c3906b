#pragma once
// The menu bar and the toolbar are tables: one row per item, turned into
// QActions named after the item by the shared builders (so
// findChild<QAction *>("FileNew") finds it); and the window's own commands
// that belong to no other object.
#include <QString>

class QToolBar;

namespace editing {
class CommandActions;
class DocumentSession;
struct EditingServices;
} // namespace editing

namespace page_editor {

class Browser;
class Form1;
class LivePreview;
class MarkupHelp;
class PageSettings;
class PreviewPrinting;
class PreviewSync;
class SiteRootSetting;
struct PageProgramState;

// What the menus run: the window's parts, which outlive them.
struct WindowParts {
    Form1 &window;
    editing::DocumentSession &session;
    editing::EditingServices &services;
    LivePreview &preview;
    PreviewPrinting &printing;
    MarkupHelp &markupHelp;
    PageSettings &settings;
    PreviewSync &sync;
    SiteRootSetting &siteRoot;
    PageProgramState &state;
};

// Fills the window's menu bar, making every item's action in commands.
void buildMenus(const WindowParts &parts, editing::CommandActions &commands);

// Fills Toolbar1: 44 buttons in one row, each running its menu item's action.
void buildToolbar(QToolBar *bar, const editing::CommandActions &commands);

// New: the session's New (unsaved text asked about first), then whether to
// make the basic template, then where to save the page.
void newPage(const WindowParts &parts);

} // namespace page_editor
