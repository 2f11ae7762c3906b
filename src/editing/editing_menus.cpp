/*
 * Turns two tables of menu names, captions and shortcuts into working search, edit and appearance
 * menus. The row functions pair the texts of an EditingProgram with lambdas that call the commands
 * held in EditingServices, and the add functions put those rows into a menu. State flows back
 * through the attach hooks, which take the QAction and set its enabled or checked state from the
 * search, the document or the view. The lambdas hold references into the EditingServices object,
 * so it has to outlive the actions made from it.
 */
#include "editing_menus.h"

#include "rich_text_box.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>

namespace editing {

// Entries are matched to the members of EditingProgram by position alone: one added, dropped or
// moved shifts the later texts to other commands. An empty caption marks a separator, of which
// only the name is used. The order on screen comes from the row functions: editRows shows undo and
// redo first, though they stand near the end here.
const EditingProgram kPageEditorEditing{
    {"mnuSearch", "検索(&S)"},
    {"mnuSearchFind", "文字列の検索(&F)...", "Ctrl+F"},
    {"mnuSearchFindNext", "次を検索(&N)", "F2"},
    {"mnuSearchBar0", ""},
    {"mnuSearchReplace", "文字列の置き換え(&R)...", "Ctrl+H"},
    {"mnuSearchReplaceNext", "次を置き換え(&M)", "F3"},
    {"mnuEdit", "編集(&E)"},
    {"EditCut", "切り取り(&T)"},
    {"EditCopy", "コピー(&C)"},
    {"EditPaste", "貼り付け(&P)"},
    {"EditDel", "選択範囲の削除(&D)"},
    {"Edit1", ""},
    {"EditAll", "全ての範囲を選択(&A)", "Ctrl+A"},
    {"EditDateTime", "日付と時刻の挿入(&D)", "F5"},
    {"mnuEditSet", "設定(&S)"},
    {"mnuFont", "フォントの変更(&F)..."},
    {"mnuFontColor", "フォント色の変更(&C)..."},
    {"mnuBackColor", "背景色の変更(&B)..."},
    {"mnuPrint", "ソースを印刷(&P)...", "Ctrl+P"},
    &kPageEditorSearchDialogs,
    {"EditUndo", "元に戻す(&U)", "Ctrl+Z"},
    {"EditRedo", "やり直し(&R)", "Ctrl+Y"},
    {"Edit0", ""},
    {"mnuEditSetBar0", ""},
    {"mnuSyntaxHighlight", "シンタックスハイライト(&H)"},
    {"mnuLineNumbers", "行番号を表示(&L)"},
    {SyntaxLanguage::Html, "SyntaxHighlight.ini", "LineNumbers.ini"},
};

// Same order of entries as the table above. Some names are shared with it (EditCut) and others
// differ (SetFont against mnuFont), so code that finds a command by name has to know which program
// it serves.
const EditingProgram kScriptEditorEditing{
    {"Search", "検索(&S)"},
    {"SearchFind", "文字列を検索(&F)..."},
    {"SearchFindNext", "次を検索", "F2"},
    {"SearchBar0", ""},
    {"SearchReplace", "文字列を置き換え(&R)..."},
    {"SearchReplaceNext", "次を置き換え", "F3"},
    {"Edit", "編集(&E)"},
    {"EditCut", "切り取り(&T)"},
    {"EditCopy", "コピー(&C)"},
    {"EditPaste", "貼り付け(&P)"},
    {"EditDel", "選択範囲の削除(&D)"},
    {"EditBar0", ""},
    {"EditSelextAll", "すべての範囲を選択(&A)", "Ctrl+A"},
    {"EditDateTime", "日付と時刻の挿入(&D)"},
    {"Set", "カスタマイズ(&C)"},
    {"SetFont", "フォントの設定(&F)..."},
    {"SetFontCol", "フォントカラーの設定(&C)..."},
    {"SetBackCol", "背景色の変更(&B)..."},
    {"FilePrint", "印刷(&P)...", "Ctrl+P"},
    &kScriptEditorSearchDialogs,
    {"EditUndo", "元に戻す(&U)", "Ctrl+Z"},
    {"EditRedo", "やり直し(&R)", "Ctrl+Y"},
    {"EditBarUndo", ""},
    {"SetBar0", ""},
    {"SetSyntaxHighlight", "シンタックスハイライト(&H)"},
    {"SetLineNumbers", "行番号を表示(&L)"},
    {SyntaxLanguage::Script, "js.highlight", "js.linenumbers"},
};

// C++ initialises members in the order the class declares them, not in the order written here. As
// appearance is handed edit, edit has to be declared ahead of it. The program's searchDialogs is
// dereferenced, so it must not be null.
EditingServices::EditingServices(RichTextBox &box, CommonDialog &dialog, SearchState &state,
                                 QWidget *owner, const EditingProgram &program,
                                 EditCommands::Clock clock)
    : findReplace(box, state, owner, *program.searchDialogs), edit(box, std::move(clock)),
      appearance(box, dialog, edit), printing(box, dialog), view(box, owner, program.view) {}

namespace {

// The shortcut is parsed as portable text, so "Ctrl+F" is understood whatever the language of the
// desktop. An empty text gives an empty key sequence and so no shortcut.
CommandRow row(const MenuText &text, std::function<void()> run) {
    return {QString::fromUtf8(text.name), QString::fromUtf8(text.caption),
            QKeySequence(QString::fromUtf8(text.shortcut), QKeySequence::PortableText),
            std::move(run), true};
}

CommandRow separator(const MenuText &text) {
    return separatorRow(QString::fromUtf8(text.name));
}

// The menu starts without rows; they are added afterwards through addRows, which can route them
// through a CommandActions.
QMenu *addMenu(QMenuBar *bar, const MenuText &menu) {
    return addCommandMenu(bar, QString::fromUtf8(menu.name), QString::fromUtf8(menu.caption), {});
}

} // namespace

// Enabled while the command can go on from the last Find or Replace.
static CommandRow followsNext(CommandRow row, FindReplace &f, bool (FindReplace::*enabled)() const,
                              void (FindReplace::*changed)(bool)) {
    // The present state is read here because the signal reports only later changes. The action is
    // the receiver of the connection, so Qt drops it when the action is destroyed.
    row.enabled = (f.*enabled)();
    row.attach = [&f, changed](QAction *action) {
        QObject::connect(&f, changed, action, &QAction::setEnabled);
    };
    return row;
}

// Each "next" row needs the getter and the signal of its own command; a mixed pair would start in
// one command's state and then follow the other's.
CommandTable searchRows(const EditingProgram &p, EditingServices &s) {
    FindReplace &f = s.findReplace;
    return {
        row(p.find, [&f] { f.Find(); }),
        followsNext(row(p.findNext, [&f] { f.FindNext(); }), f, &FindReplace::findNextEnabled,
                    &FindReplace::findNextEnabledChanged),
        separator(p.searchBar),
        row(p.replace, [&f] { f.Replace(); }),
        followsNext(row(p.replaceNext, [&f] { f.ReplaceNext(); }), f,
                    &FindReplace::replaceNextEnabled, &FindReplace::replaceNextEnabledChanged),
    };
}

// Enabled as the control allows.
static CommandRow followsAvailability(CommandRow row, RichTextBox &box, bool undo) {
    // The starting state is asked of the document when the action is attached, since
    // QPlainTextEdit itself tells availability only through signals.
    row.attach = [&box, undo](QAction *action) {
        QTextDocument *doc = box.document();
        action->setEnabled(undo ? doc->isUndoAvailable() : doc->isRedoAvailable());
        QObject::connect(&box,
                         undo ? &QPlainTextEdit::undoAvailable : &QPlainTextEdit::redoAvailable,
                         action, &QAction::setEnabled);
    };
    return row;
}

static CommandRow checkRow(CommandRow row, bool checked) {
    // setCheckable comes first, as only a checkable action can be checked. From then on Qt flips
    // the mark at each trigger, while the row's command flips the setting itself. Both start from
    // the same value: with highlighting on, the first click clears the mark and calls
    // setHighlighting(false).
    row.attach = [checked](QAction *action) {
        action->setCheckable(true);
        action->setChecked(checked);
    };
    return row;
}

// The last argument of followsAvailability picks undo (true) or redo (false). Cut, copy, paste and
// delete have no attach hook, so these rows do not follow the selection.
CommandTable editRows(const EditingProgram &p, EditingServices &s) {
    EditCommands &e = s.edit;
    return {
        followsAvailability(row(p.undo, [&e] { e.Undo(); }), e.box(), true),
        followsAvailability(row(p.redo, [&e] { e.Redo(); }), e.box(), false),
        separator(p.undoBar),
        row(p.cut, [&e] { e.Cut(); }),
        row(p.copy, [&e] { e.Copy(); }),
        row(p.paste, [&e] { e.Paste(); }),
        row(p.del, [&e] { e.Delete(); }),
        separator(p.editBar),
        row(p.selectAll, [&e] { e.SelectAll(); }),
        row(p.dateTime, [&e] { e.DateTime(); }),
    };
}

// The current settings are read once, for the first check marks, but each lambda reads its setting
// again when it runs and so flips whatever is then in force.
CommandTable appearanceRows(const EditingProgram &p, EditingServices &s) {
    AppearanceCommands &a = s.appearance;
    SourceView &v = s.view;
    return {
        row(p.font, [&a] { a.Font(); }),
        row(p.fontColor, [&a] { a.FontColor(); }),
        row(p.backColor, [&a] { a.BackColor(); }),
        separator(p.viewBar),
        checkRow(row(p.highlight, [&v] { v.setHighlighting(!v.highlighting()); }),
                 v.highlighting()),
        checkRow(row(p.lineNumbers, [&v] { v.setLineNumbers(!v.lineNumbers()); }), v.lineNumbers()),
    };
}

// Print is in none of the tables above, so the caller has to place this row itself.
CommandRow printRow(const EditingProgram &p, EditingServices &s) {
    SourcePrinting &printing = s.printing;
    return row(p.print, [&printing] { printing.Print(); });
}

namespace {

// A null actions is allowed: the rows then go straight into the menu.
QList<QAction *> addRows(QMenu *menu, const CommandTable &rows, CommandActions *actions) {
    return actions ? actions->addRows(menu, rows) : addCommandRows(menu, rows);
}

} // namespace

// Fills a menu that already exists, so the search rows can also join other commands there.
void addSearchItems(QMenu *menu, const EditingProgram &p, EditingServices &s,
                    CommandActions *actions) {
    addRows(menu, searchRows(p, s), actions);
}

void addEditItems(QMenu *menu, const EditingProgram &p, EditingServices &s,
                  CommandActions *actions) {
    addRows(menu, editRows(p, s), actions);
}

void addAppearanceItems(QMenu *menu, const EditingProgram &p, EditingServices &s,
                        CommandActions *actions) {
    addRows(menu, appearanceRows(p, s), actions);
}

QMenu *addSearchMenu(QMenuBar *bar, const EditingProgram &p, EditingServices &s,
                     CommandActions *actions) {
    QMenu *menu = addMenu(bar, p.searchMenu);
    addSearchItems(menu, p, s, actions);
    return menu;
}

QMenu *addEditMenu(QMenuBar *bar, const EditingProgram &p, EditingServices &s,
                   CommandActions *actions) {
    QMenu *menu = addMenu(bar, p.editMenu);
    addEditItems(menu, p, s, actions);
    return menu;
}

QMenu *addAppearanceMenu(QMenuBar *bar, const EditingProgram &p, EditingServices &s,
                         CommandActions *actions) {
    QMenu *menu = addMenu(bar, p.appearanceMenu);
    addAppearanceItems(menu, p, s, actions);
    return menu;
}

} // namespace editing
