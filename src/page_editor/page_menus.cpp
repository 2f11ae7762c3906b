// The window's own menus as tables: one row per item, and one builder that
// turns a table into a menu of named actions.
#include "form1.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace page_editor {

namespace {

// Fills the menu bar of Form1 from constant tables. buildMenus hands each MenuRow to addMenu,
// which makes the menu and turns its rows into actions that call back into the form when
// triggered. The menus from addMarkupMenus go in between the first table and the rest, so the call
// order is the order on the bar. Object names tie the parts together: buildMenus finds the
// auto-refresh action by the name its row gave it.
struct ItemRow {
    const char *name = nullptr; // no name: a separator line
    const char *caption = nullptr;
    const char *shortcut = nullptr;
    // A plain function pointer, so the lambdas in the tables can't capture anything; the form
    // reaches them as the argument.
    void (*run)(Form1 &form) = nullptr;
    bool checkable = false;
};

constexpr ItemRow kSeparator{};

struct MenuRow {
    const char *name;
    const char *caption;
    std::vector<ItemRow> items;
};

const MenuRow kFileMenu{
    "mnuFile",
    "ファイル(&F)",
    {
        {"FileNew", "新規作成(&N)", "Ctrl+N", [](Form1 &f) { f.newDocument(); }},
        {"FileOpen", "既存のファイルを開く(&O)...", "Ctrl+O", [](Form1 &f) { f.openDocument(); }},
        {"mnuSave", "上書き保存(&S)", "Ctrl+S", [](Form1 &f) { f.saveDocument(); }},
        {"FileSaveAs", "名前をつけて保存(&A)...", nullptr, [](Form1 &f) { f.saveDocumentAs(); }},
        kSeparator,
        {"FilePrintBrowPrev", "ブラウザプレビューを印刷(&B)...", nullptr,
         [](Form1 &f) { f.printPreview(); }},
        kSeparator,
        {"FileExit", "Pagelark の終了(&X)", nullptr, [](Form1 &f) { f.close(); }},
    }};

const MenuRow kSettingsMenu{
    "mnuEditSet",
    "設定(&S)",
    {
        {"mnuOFFAutoRefresh", "ブラウザプレビュー自動更新機能をOFFにする(&P)", nullptr,
         [](Form1 &f) { f.toggleAutoRefresh(); }, true},
        kSeparator,
        {"GamenKosei", "画面構成(&W)...", nullptr, [](Form1 &f) { f.showLayoutDialog(); }},
    }};

const MenuRow kBrowserMenu{
    "mnuOp",
    "ブラウザ操作(&O)",
    {
        {"OpBack", "1つ戻る(&B)", "F1", [](Form1 &f) { f.goBack(); }},
        {"OpForward", "1つ進む(&F)", "F4", [](Form1 &f) { f.goForward(); }},
        {"OpUpdate", "最新の情報に更新(&R)", nullptr, [](Form1 &f) { f.refreshBrowser(); }},
        {"OpStop", "ページのダウンロードを中止(&S)", nullptr, [](Form1 &f) { f.stopBrowser(); }},
    }};

const MenuRow kHelpMenu{
    "mnuHelp",
    "ヘルプ(&H)",
    {
        {"hlpAbout", "Pagelark のバージョン情報(&A)...", nullptr, [](Form1 &f) { f.showAbout(); }},
    }};

// Captions are read as UTF-8 because they hold Japanese text, while names and shortcuts go through
// Latin-1 and so must stay plain ASCII.
QMenu *addMenu(QMenuBar *bar, const MenuRow &menuRow, Form1 &form) {
    QMenu *menu = bar->addMenu(QString::fromUtf8(menuRow.caption));
    menu->setObjectName(QString::fromLatin1(menuRow.name));
    for (const ItemRow &row : menuRow.items) {
        if (!row.name) {
            menu->addSeparator();
            continue;
        }
        // The window owns the actions, so that they are found by name on it.
        auto *action = new QAction(QString::fromUtf8(row.caption), &form);
        action->setObjectName(QString::fromLatin1(row.name));
        if (row.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        action->setCheckable(row.checkable);
        // The pointer is copied so that the connection doesn't depend on the row. With the form as
        // context object, Qt drops the connection when the form is destroyed.
        const auto run = row.run;
        QObject::connect(action, &QAction::triggered, &form, [run, &form] { run(form); });
        menu->addAction(action);
    }
    return menu;
}

} // namespace

void Form1::buildMenus() {
    QMenuBar *bar = menuBar();
    addMenu(bar, kFileMenu, *this);
    addMarkupMenus(bar, *this, this);
    addMenu(bar, kSettingsMenu, *this);
    addMenu(bar, kBrowserMenu, *this);
    addMenu(bar, kHelpMenu, *this);
    // Has to come after the settings menu is added, and the string must equal the name in that
    // table.
    m_autoRefreshAction = findChild<QAction *>(QStringLiteral("mnuOFFAutoRefresh"));
    // setChecked emits toggled but not triggered, so showing the stored state here doesn't run
    // toggleAutoRefresh. A check mark means refresh is off.
    m_autoRefreshAction->setChecked(m_autoRefreshOff);
}

} // namespace page_editor
