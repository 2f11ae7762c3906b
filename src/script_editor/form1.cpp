/*
 * Builds the main window and hands its commands to helper objects: document commands go to the
 * DocumentSession, import and export of settings to SettingsTransfer. The constructor makes the
 * toolbar, pane and dialogs first, then the helpers that refer to them, then the menus, and loads
 * the settings and a new document last. Closing runs the other way: the save prompt, then the
 * settings, then the session's end.
 */
#include "script_editor/form1.h"

#include "editing/app/file_drop.h"
#include "editing/app/termination.h"
#include "editing/commands/editing_menus.h"
#include "editing/commands/search_state.h"
#include "editing/commands/toolbar_buttons.h"
#include "editing/dialogs/common_dialog.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/dialogs/twips.h"
#include "editing/session/document_session.h"
#include "editing/text/rich_text_box.h"
#include "script_editor/commands.h"
#include "script_editor/editing_program.h"
#include "script_editor/messages.h"
#include "script_editor/program_icon.h"
#include "script_editor/script_help/script_help.h"
#include "script_editor/settings/settings.h"
#include "script_editor/settings/settings_dialog.h"
#include "script_editor/settings/settings_editor.h"
#include "script_editor/settings/settings_transfer.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QToolBar>

namespace script_editor {

namespace {

// Design sizes, in twips.
constexpr int kFormWidth = 7785;
constexpr int kFormHeight = 4710;
constexpr int kToolbarHeight = 330;
// The pane starts 30 twips below the toolbar's bottom edge, 360 against 330.
constexpr int kTextTop = 360;
// Width and height are only starting values; Form_Resize replaces them when the inner area is
// resized.
constexpr int kTextWidth = 4815;
constexpr int kTextHeight = 2775;
// In points, unlike the sizes above.
constexpr double kDesignedFontSize = 10;

} // namespace

// The state is made on the first call and lasts until the program ends. As the constructor's
// default argument it is shared by the windows that are given no state of their own.
editing::SearchState &programSearchState() {
    static editing::SearchState state;
    return state;
}

Form1::Form1(QWidget *parent, editing::SearchState &searchState) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(programIcon());
    resize(editing::twipsToPixels(kFormWidth), editing::twipsToPixels(kFormHeight));

    // The toolbar and the pane sit at their designed places in the inner
    // area; Form_Resize keeps them fitted.
    auto *inner = new QWidget(this);
    setCentralWidget(inner);
    // The inner area is watched instead of the window, because its size is what remains beside the
    // menu bar.
    inner->installEventFilter(this);

    Toolbar1 = new QToolBar(inner);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setGeometry(0, 0, editing::twipsToPixels(kFormWidth),
                          editing::twipsToPixels(kToolbarHeight));
    Toolbar1->setFixedHeight(editing::twipsToPixels(kToolbarHeight));
    Toolbar1->setIconSize(QSize(16, 16));

    RichTextBox1 = new editing::RichTextBox(inner);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(kDesignedFontSize);
    RichTextBox1->setFont(font);
    RichTextBox1->setGeometry(0, editing::twipsToPixels(kTextTop),
                              editing::twipsToPixels(kTextWidth),
                              editing::twipsToPixels(kTextHeight));

    CommonDialog1 = new editing::CommonDialog(this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
    CommonDialog1->DefaultExt = QStringLiteral("js");
    CommonDialog1->Filter = translated(kScriptFilter);

    // A second dialog keeps the file filter for settings apart from the script filter and the js
    // extension of CommonDialog1.
    CommonDialog2 = new editing::CommonDialog(this);
    CommonDialog2->setObjectName(QStringLiteral("CommonDialog2"));
    CommonDialog2->Filter = translated(kAnyFileFilter);

    // Must exist before ScriptHelp, which takes the painter from its view.
    m_services = std::make_unique<editing::EditingServices>(*RichTextBox1, *CommonDialog1,
                                                            searchState, this, kEditingProgram);
    m_scriptHelp = std::make_unique<ScriptHelp>(*RichTextBox1, m_services->view.painter(), this);
    m_session = new editing::DocumentSession(this, *RichTextBox1, *CommonDialog1, kDocumentProgram);
    // Connected before Form_Load runs, so text set while the settings load also reaches the
    // session; the Loading guard there covers that case.
    connect(RichTextBox1, &editing::RichTextBox::Change, m_session,
            &editing::DocumentSession::textChanged);
    // No status line here: a file that cannot be read again says so in a message.
    connect(m_session, &editing::DocumentSession::statusChanged, this,
            [this](editing::DiskStatus status, const QString &path, const QString &reason) {
                // Other statuses are passed over without a message.
                if (status == editing::DiskStatus::ReadFailed)
                    editing::showMessage(this, translated(kReadFailed) + QStringLiteral("\r\n") +
                                                   failureLine(path, reason));
            });
    m_transfer = std::make_unique<SettingsTransfer>(*RichTextBox1, *CommonDialog2, this);
    editing::CommandActions commands(this);
    // The menu bar goes first: it makes the actions in commands that the toolbar's buttons then
    // run.
    buildMenuBar(*this, commands);
    buildToolbar(*this, commands);
    Form_Load();
    editing::openDroppedFiles(RichTextBox1, [this](const QString &path) { openFile(path); });
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full types. The members go before the QMainWindow base deletes its child widgets,
// so the helpers never outlive the pane they refer to.
Form1::~Form1() = default;

// The settings load comes first, so that New's text takes the saved font.
void Form1::Form_Load() {
    {
        // The settings' own text is no document to ask about.
        const editing::DocumentSession::Loading loading(*m_session);
        loadSettings(*RichTextBox1);
    }
    // Stands outside the block so that the Loading guard has already ended when the new document
    // is set.
    FileNew();
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        Form_Resize();
    // The event is only observed here; passing it to the base class lets the inner area still
    // handle it.
    return QMainWindow::eventFilter(watched, event);
}

// The pane keeps its left and top; only its size follows the window. A
// height that would be negative keeps its last value.
void Form1::Form_Resize() {
    const QWidget *inner = centralWidget();
    Toolbar1->resize(inner->width(), Toolbar1->height());
    // The toolbar is sized in pixels but the pane in twips, so both heights are converted first.
    // At 15 twips to the pixel, an inner height of 300 and a toolbar of 22 give 4500 - 330 = 4170.
    const int height =
        editing::pixelsToTwips(inner->height()) - editing::pixelsToTwips(Toolbar1->height());
    if (height >= 0)
        RichTextBox1->setHeight(height);
    RichTextBox1->setWidth(editing::pixelsToTwips(inner->width()));
}

// Asks each time, without checking whether the text has changed. Both closeEvent and the settings
// file editor use it.
bool Form1::promptToSaveDocument() {
    switch (editing::showMessage(this, editing::translated(editing::kClosePrompt),
                                 editing::MessageButtons::YesNoCancel,
                                 editing::MessageIcon::Question)) {
    case editing::MessageAnswer::Yes:
        // A document that was not written keeps the window open.
        return FileSave();
    case editing::MessageAnswer::No:
        return true;
    // Cancel ends here, as does any answer other than Yes or No, so the window stays open in
    // doubt.
    default:
        return false;
    }
}

// Nothing is written or ended until the prompt agrees. Ignoring the event is what keeps the window
// open, and the settings are then left as they were.
void Form1::closeEvent(QCloseEvent *event) {
    if (!promptToSaveDocument()) {
        event->ignore();
        return;
    }
    saveSettings(*RichTextBox1, this);
    m_session->closedNormally(); // no recovery file stays
    event->accept();
}

void Form1::settingsChanged() {
    updateSettings(*RichTextBox1, this);
}

// Goes through closeEvent, so the prompt and the settings save apply here too.
void Form1::FileExit() {
    close();
}

// Does not call close(), so after this one question neither the save prompt nor the settings save
// in closeEvent is run from here.
void Form1::FileExitFalt() {
    const QString question = translated(kExitAtOnceQuestion);
    if (editing::showMessage(this, question, editing::MessageButtons::YesNo,
                             editing::MessageIcon::Question) == editing::MessageAnswer::Yes)
        editing::terminateProgram();
}

void Form1::Toolbar1_ButtonClick(const QString &key) {
    editing::runToolbarButton(Toolbar1, key);
}

// Unsaved text is asked about first, as Open asks. A new document is UTF-8 with CR LF.
void Form1::FileNew() {
    m_session->newDocument(QString::fromUtf8(kBasicScriptElement));
}

void Form1::FileOpen() {
    m_session->open();
}

bool Form1::openFile(const QString &path) {
    return m_session->openFile(path);
}

// promptToSaveDocument returns this result unchanged, so false here stops the window from closing.
bool Form1::FileSave() {
    return m_session->save();
}

// The caption takes the new path even when the write fails.
bool Form1::FileSaveAs() {
    return m_session->saveAs();
}

// The list belongs to the session, so the reference must not be kept beyond the window's life.
editing::RecentFiles &Form1::recentFiles() {
    return m_session->recentFiles();
}

void Form1::offerRecovery() {
    m_session->offerRecovery();
}

void Form1::checkFileOnDisk() {
    m_session->checkFileOnDisk();
}

// This and the next three commands go to m_transfer, which was built with the pane and
// CommonDialog2.
void Form1::fontIn() {
    m_transfer->fontIn();
}

void Form1::fontout() {
    m_transfer->fontOut();
}

void Form1::backin() {
    m_transfer->backIn();
}

void Form1::backout() {
    m_transfer->backOut();
}

void Form1::HelpAbout() {
    Dialog dialog(this);
    editing::dialogHost().exec(dialog);
}

void Form1::HelpEditSettingFile() {
    // The editor gets the closing prompt as a callback. The lambda holds this window, which is
    // fine because the editor is a local that ends before this method returns.
    frmEdit editor(this, [this] { return promptToSaveDocument(); });
    editing::dialogHost().exec(editor);
}

} // namespace script_editor
