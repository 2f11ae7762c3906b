// The window's menus as tables: one row per item, turned into named actions
// by the shared command builder. Edit, Search, the appearance items and the
// source print item are the shared editing commands, under this program's
// names and captions; the markup menus come from the markup catalogue.
#include "page_editor/commands.h"

#include "editing/commands/command_table.h"
#include "editing/commands/editing_menus.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/session/document_session.h"
#include "editing/session/recent_files.h"
#include "page_editor/about_dialog.h"
#include "page_editor/editing_program.h"
#include "page_editor/form1.h"
#include "page_editor/layout/layout_dialog.h"
#include "page_editor/markup/markup_menus.h"
#include "page_editor/markup_help/markup_help.h"
#include "page_editor/messages/messages.h"
#include "page_editor/page_settings.h"
#include "page_editor/preview/isolation/site_root_setting.h"
#include "page_editor/preview/live_preview.h"
#include "page_editor/preview/preview_printing.h"
#include "page_editor/preview/sync/preview_sync.h"
#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace page_editor {

namespace {

using editing::CommandTable;
using editing::MenuRows;
using editing::separatorRow;

const editing::EditingProgram &kShared = kEditingProgram;

CommandTable fileRows(const WindowParts &p) {
    editing::DocumentSession &s = p.session;
    return {
        {"FileNew", translated(kFileNew), QKeySequence(Qt::CTRL | Qt::Key_N), [p] { newPage(p); }},
        {"FileOpen", translated(kFileOpen), QKeySequence(Qt::CTRL | Qt::Key_O), [&s] { s.open(); }},
        {"mnuSave", translated(kFileSave), QKeySequence(Qt::CTRL | Qt::Key_S), [&s] { s.save(); }},
        {"FileSaveAs", translated(kFileSaveAs), {}, [&s] { s.saveAs(); }},
        // Only a page opened or saved has a state to go back to.
        {"FileRevert", translated(kFileRevert), {}, [&s] { s.revert(); }, false},
        separatorRow({}),
        editing::printRow(kShared, p.services),
        {"FilePrintBrowPrev",
         translated(kFilePrintPreview),
         {},
         [&printing = p.printing] { printing.print(); }},
        separatorRow({}),
        {"FileExit", translated(kFileExit), {}, [&w = p.window] { w.close(); }},
    };
}

void chooseSiteRoot(const WindowParts &p) {
    const QString start =
        p.session.isUntitled() ? QString() : QFileInfo(p.session.path()).absolutePath();
    if (!p.siteRoot.choose(&p.window, start))
        return;
    Browser &browser = *p.window.WebBrowser1;
    browser.setSiteRoot(p.siteRoot.folder());
    if (browser.hasPage())
        browser.Refresh(); // what the page may load now shows
}

// Where the preview's site begins: after the items added to the designed menu.
CommandTable siteRootRows(const WindowParts &p) {
    return {
        separatorRow(QStringLiteral("mnuSiteRootBar")),
        {"mnuSiteRoot", translated(kSiteRootItem), {}, [p] { chooseSiteRoot(p); }},
    };
}

// The appearance items, then the preview's switch, the layout dialog, the
// markup help's and the preview sync's switches and the site root.
CommandTable settingsRows(const WindowParts &p) {
    CommandTable rows = editing::appearanceRows(kShared, p.services);
    const CommandTable own = {
        separatorRow({}),
        p.preview.autoRefreshRow(QStringLiteral("mnuOFFAutoRefresh"), translated(kAutoRefreshOff)),
        separatorRow({}),
        {"GamenKosei",
         translated(kLayoutItem),
         {},
         [p] {
             Dialog dialog(p.state.splitValue, &p.window);
             editing::dialogHost().exec(dialog);
             p.window.applyLayout();
         }},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    for (const CommandTable &more :
         {p.markupHelp.settingsRows(), p.sync.menuRows(), siteRootRows(p)})
        rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

CommandTable browserRows(Browser &b) {
    return {
        {"OpBack", translated(kGoBack), QKeySequence(Qt::Key_F1), [&b] { b.GoBack(); }},
        {"OpForward", translated(kGoForward), QKeySequence(Qt::Key_F4), [&b] { b.GoForward(); }},
        {"OpUpdate", translated(kRefresh), {}, [&b] { b.Refresh(); }},
        {"OpStop", translated(kStop), {}, [&b] { b.Stop(); }},
    };
}

CommandTable helpRows(Form1 &w) {
    return {
        {"hlpAbout",
         translated(kHelpAbout),
         {},
         [&w] {
             dlgAbout about(&w);
             editing::dialogHost().exec(about);
         }},
    };
}

} // namespace

void buildMenus(const WindowParts &p, editing::CommandActions &commands) {
    QMenuBar *bar = p.window.menuBar();
    const QList<QMenu *> first = commands.addMenus(
        bar,
        {
            {QStringLiteral("mnuFile"), translated(kFileMenu), fileRows(p)},
            editing::sharedMenu(kShared, kShared.editMenu, editing::editRows(kShared, p.services)),
            editing::sharedMenu(kShared, kShared.searchMenu,
                                editing::searchRows(kShared, p.services)),
        });
    editing::addRecentFilesMenu(first.front(), p.session.recentFiles(),
                                [&s = p.session](const QString &path) { return s.openFile(path); });
    addMarkupMenus(bar, p.window, commands);
    const QList<QMenu *> last = commands.addMenus(
        bar,
        {
            editing::sharedMenu(kShared, kShared.appearanceMenu, settingsRows(p)),
            {QStringLiteral("mnuOp"), translated(kBrowserMenu), browserRows(*p.window.WebBrowser1)},
            {QStringLiteral("mnuHelp"), translated(kHelpMenu), helpRows(p.window)},
            {QStringLiteral("mnuCheck"), translated(kCheckMenu), p.markupHelp.checkMenuRows()},
        });
    // Whatever a settings command changed is kept at once (the toolbar runs the same items).
    for (QAction *item : last.front()->actions())
        QObject::connect(item, &QAction::triggered, item,
                         [&settings = p.settings] { settings.changed(); });
    QObject::connect(&p.session, &editing::DocumentSession::revertAvailable,
                     commands.find(QStringLiteral("FileRevert")), &QAction::setEnabled);
}

void newPage(const WindowParts &p) {
    using editing::MessageAnswer;
    if (!p.session.newDocument(QString()))
        return;
    const MessageAnswer answer = editing::showMessage(
        &p.window, translated(kTemplateQuestion), editing::MessageButtons::YesNoCancel,
        editing::MessageIcon::Question, translated(kQuestionTitle));
    if (answer == MessageAnswer::Yes) {
        // The template is the page's start, not a change to keep for recovery.
        const editing::DocumentSession::Loading loading(p.session);
        if (QAction *basicTemplate = p.window.findChild<QAction *>(QStringLiteral("mnuHina")))
            basicTemplate->trigger();
    } else if (answer != MessageAnswer::No) {
        return;
    }
    editing::showMessage(&p.window, translated(kChooseWhereToSave));
    p.session.save();
    p.preview.show(p.session.isUntitled() ? QString() : p.session.path());
}

} // namespace page_editor
