/*
 * Joins the editing services of one main window to menu items. EditingServices builds the services
 * over one text control, and the row functions pair a program's names, captions and shortcuts with
 * lambdas that call those services. Where an item has a state to show, the row also gets an attach
 * hook, which runs once the action exists and sets its mark or connects its enabling to a signal.
 * Lambdas and hooks hold references, so the services must outlive the use of the actions.
 */
#include "editing/commands/editing_menus.h"

#include "editing/text/rich_text_box.h"
#include "editing/view/switch_setting.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>

namespace editing {

// Members are built in the order of their declaration, so edit exists before appearance takes a
// reference to it. searchDialogs must not be null and must outlive the services, as findReplace
// keeps a reference to the layout.
EditingServices::EditingServices(RichTextBox &box, CommonDialog &dialog, SearchState &state,
                                 QWidget *owner, const EditingProgram &program,
                                 EditCommands::Clock clock)
    : findReplace(box, state, owner, *program.searchDialogs), edit(box, std::move(clock)),
      appearance(box, dialog, edit), printing(box, dialog), view(box, owner, program.view) {}

namespace {

// The program's caption, through its catalogue's translation context.
QString caption(const EditingProgram &program, const MenuText &text) {
    // A caption with no translation in the catalogue comes back as it was written.
    return QCoreApplication::translate(program.textContext, text.caption);
}

CommandRow row(const EditingProgram &program, const MenuText &text, std::function<void()> run) {
    // PortableText reads "Ctrl+F" the same way in any user language; an empty text gives an empty
    // key sequence, so no shortcut.
    return {QString::fromUtf8(text.name), caption(program, text),
            QKeySequence(QString::fromUtf8(text.shortcut), QKeySequence::PortableText),
            std::move(run), true};
}

CommandRow separator(const MenuText &text) {
    return separatorRow(QString::fromUtf8(text.name));
}

} // namespace

// Enabled while the command can go on from the last Find or Replace.
static CommandRow followsNext(CommandRow row, FindReplace &f, bool (FindReplace::*enabled)() const,
                              void (FindReplace::*changed)(bool)) {
    // The signal tells only of changes, so the present state is read first: rows made after a
    // successful Find start with Find next enabled. The action is the receiver, so the connection
    // ends when it is deleted.
    row.enabled = (f.*enabled)();
    row.attach = [&f, changed](QAction *action) {
        QObject::connect(&f, changed, action, &QAction::setEnabled);
    };
    return row;
}

CommandTable searchRows(const EditingProgram &p, EditingServices &s) {
    // Capturing f by reference binds to the service itself, not to this local name, so the lambdas
    // stay valid after the return for as long as the services live.
    FindReplace &f = s.findReplace;
    return {
        row(p, p.find, [&f] { f.Find(); }),
        followsNext(row(p, p.findNext, [&f] { f.FindNext(); }), f, &FindReplace::findNextEnabled,
                    &FindReplace::findNextEnabledChanged),
        separator(p.searchBar),
        row(p, p.replace, [&f] { f.Replace(); }),
        followsNext(row(p, p.replaceNext, [&f] { f.ReplaceNext(); }), f,
                    &FindReplace::replaceNextEnabled, &FindReplace::replaceNextEnabledChanged),
    };
}

// Enabled as the control allows.
static CommandRow followsAvailability(CommandRow row, RichTextBox &box, bool undo) {
    // undo picks both the state to read and the signal to follow. The hook runs after row.enabled
    // is applied, so the document decides: with nothing yet to undo, the Undo item starts disabled
    // although its row says true.
    row.attach = [&box, undo](QAction *action) {
        QTextDocument *doc = box.document();
        action->setEnabled(undo ? doc->isUndoAvailable() : doc->isRedoAvailable());
        QObject::connect(&box,
                         undo ? &QPlainTextEdit::undoAvailable : &QPlainTextEdit::redoAvailable,
                         action, &QAction::setEnabled);
    };
    return row;
}

// The mark is a value read when the row is made. Later, a trigger makes Qt flip the mark while the
// row's run flips the setting, so the two agree as long as the item is what switches it.
static CommandRow checkRow(CommandRow row, bool checked) {
    row.attach = [checked](QAction *action) {
        action->setCheckable(true);
        action->setChecked(checked);
    };
    return row;
}

CommandTable editRows(const EditingProgram &p, EditingServices &s) {
    EditCommands &e = s.edit;
    return {
        followsAvailability(row(p, p.undo, [&e] { e.Undo(); }), e.box(), true),
        followsAvailability(row(p, p.redo, [&e] { e.Redo(); }), e.box(), false),
        separator(p.undoBar),
        row(p, p.cut, [&e] { e.Cut(); }),
        row(p, p.copy, [&e] { e.Copy(); }),
        row(p, p.paste, [&e] { e.Paste(); }),
        row(p, p.del, [&e] { e.Delete(); }),
        separator(p.editBar),
        row(p, p.selectAll, [&e] { e.SelectAll(); }),
        row(p, p.dateTime, [&e] { e.DateTime(); }),
    };
}

CommandTable appearanceRows(const EditingProgram &p, EditingServices &s) {
    AppearanceCommands &a = s.appearance;
    // The check rows below read v at two times: now, for the first mark, and at each trigger, to
    // set the opposite of what then holds.
    SourceView &v = s.view;
    return {
        row(p, p.font, [&a] { a.Font(); }),
        row(p, p.fontColor, [&a] { a.FontColor(); }),
        row(p, p.backColor, [&a] { a.BackColor(); }),
        separator(p.viewBar),
        checkRow(row(p, p.highlight, [&v] { v.setHighlighting(!v.highlighting()); }),
                 v.highlighting()),
        checkRow(row(p, p.lineNumbers, [&v] { v.setLineNumbers(!v.lineNumbers()); }),
                 v.lineNumbers()),
    };
}

CommandRow printRow(const EditingProgram &p, EditingServices &s) {
    SourcePrinting &printing = s.printing;
    return row(p, p.print, [&printing] { printing.Print(); });
}

MenuRows sharedMenu(const EditingProgram &program, const MenuText &menu, CommandTable rows) {
    return {QString::fromLatin1(menu.name), caption(program, menu), std::move(rows)};
}

CommandRow switchRow(SwitchSetting &setting, const QString &name, const QString &caption,
                     const std::function<void(bool)> &changed) {
    // changed is copied into the row and may be empty. It is called after the switch with what
    // isOn then says: from off, setOn(true) comes first, then changed(true).
    CommandRow row{name, caption, {}, [&setting, changed] {
                       setting.setOn(!setting.isOn());
                       if (changed)
                           changed(setting.isOn());
                   }};
    // Reads the setting when the action is made, not when the row is, so a switch in between still
    // shows in the mark.
    row.attach = [&setting](QAction *action) {
        action->setCheckable(true);
        action->setChecked(setting.isOn());
    };
    return row;
}

} // namespace editing
