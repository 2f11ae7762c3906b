// The window's menus as tables: one row per item, turned into named actions
// by the shared command builder. Edit, Search, the appearance items and the
// source print item are the shared editing commands, under this program's
// names and captions.
#include "page_editor/form1.h"

#include "editing/command_table.h"
#include "editing/editing_menus.h"
#include "editing/recent_files.h"
#include "page_editor/editing_program.h"
#include "page_editor/markup_help/markup_help.h"
#include "page_editor/markup_menus.h"
#include "page_editor/preview_sync.h"
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace page_editor {

namespace {

using editing::CommandTable;
using editing::separatorRow;

const editing::EditingProgram &kShared = kEditingProgram;

CommandTable fileRows(Form1 &f, editing::EditingServices &s) {
    return {
        {"FileNew", "新規作成(&N)", QKeySequence(Qt::CTRL | Qt::Key_N), [&f] { f.newDocument(); }},
        {"FileOpen", "既存のファイルを開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O),
         [&f] { f.openDocument(); }},
        {"mnuSave", "上書き保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S),
         [&f] { f.saveDocument(); }},
        {"FileSaveAs", "名前をつけて保存(&A)...", {}, [&f] { f.saveDocumentAs(); }},
        {"FileRevert", "開いたときの状態に戻す", {}, [&f] { f.revertToOriginal(); }},
        separatorRow({}),
        editing::printRow(kShared, s),
        {"FilePrintBrowPrev", "ブラウザプレビューを印刷(&B)...", {}, [&f] { f.printPreview(); }},
        separatorRow({}),
        {"FileExit", "Pagelark の終了(&X)", {}, [&f] { f.close(); }},
    };
}

// What follows the appearance items in the Settings menu.
CommandTable settingsRows(Form1 &f) {
    return {
        separatorRow({}),
        {"mnuOFFAutoRefresh",
         "ブラウザプレビュー自動更新機能をOFFにする(&P)",
         {},
         [&f] { f.toggleAutoRefresh(); }},
        separatorRow({}),
        {"GamenKosei", "画面構成(&W)...", {}, [&f] { f.showLayoutDialog(); }},
    };
}

// Where the preview's site begins: after the items added to the designed menu.
CommandTable siteRootRows(Form1 &f) {
    return {
        separatorRow(QStringLiteral("mnuSiteRootBar")),
        {"mnuSiteRoot", "サイトのルートフォルダを設定...", {}, [&f] { f.chooseSiteRoot(); }},
    };
}

CommandTable browserRows(Form1 &f) {
    return {
        {"OpBack", "1つ戻る(&B)", QKeySequence(Qt::Key_F1), [&f] { f.goBack(); }},
        {"OpForward", "1つ進む(&F)", QKeySequence(Qt::Key_F4), [&f] { f.goForward(); }},
        {"OpUpdate", "最新の情報に更新(&R)", {}, [&f] { f.refreshBrowser(); }},
        {"OpStop", "ページのダウンロードを中止(&S)", {}, [&f] { f.stopBrowser(); }},
    };
}

CommandTable helpRows(Form1 &f) {
    return {
        {"hlpAbout", "Pagelark のバージョン情報(&A)...", {}, [&f] { f.showAbout(); }},
    };
}

} // namespace

void Form1::buildMenus(editing::CommandActions &commands) {
    QMenuBar *bar = menuBar();
    editing::EditingServices &services = *m_services;
    QMenu *file = commands.addMenu(bar, QStringLiteral("mnuFile"), QStringLiteral("ファイル(&F)"),
                                   fileRows(*this, services));
    editing::addRecentFilesMenu(file, *m_recent,
                                [this](const QString &path) { return openFile(path); });
    editing::addEditMenu(bar, kShared, services, &commands);
    editing::addSearchMenu(bar, kShared, services, &commands);
    addMarkupMenus(bar, *this, commands);
    QMenu *settings = editing::addAppearanceMenu(bar, kShared, services, &commands);
    commands.addRows(settings, settingsRows(*this));
    commands.addRows(settings, m_markupHelp->settingsRows());
    commands.addRows(settings, m_sync->menuRows());
    commands.addRows(settings, siteRootRows(*this));
    // Whatever a settings command changed is kept at once (the toolbar runs the same items).
    for (QAction *item : settings->actions())
        connect(item, &QAction::triggered, this, &Form1::settingsChanged);
    commands.addMenu(bar, QStringLiteral("mnuOp"), QStringLiteral("ブラウザ操作(&O)"),
                     browserRows(*this));
    commands.addMenu(bar, QStringLiteral("mnuHelp"), QStringLiteral("ヘルプ(&H)"), helpRows(*this));
    commands.addMenu(bar, QStringLiteral("mnuCheck"), QStringLiteral("検証(&V)"),
                     m_markupHelp->checkMenuRows());
    // A check item: its mark is the auto-refresh-off flag.
    m_autoRefreshAction = commands.find(QStringLiteral("mnuOFFAutoRefresh"));
    m_autoRefreshAction->setCheckable(true);
    m_autoRefreshAction->setChecked(m_autoRefreshOff);
    // Only a page opened or saved has a state to go back to.
    m_revertAction = commands.find(QStringLiteral("FileRevert"));
    m_revertAction->setEnabled(false);
}

} // namespace page_editor
