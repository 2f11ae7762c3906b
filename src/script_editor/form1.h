#pragma once
// Quillbeck's main window: a toolbar over one text pane, the menu bar, and
// the start (settings load, New) and close (prompt, settings save) paths.
#include <QMainWindow>
#include <QString>
#include <memory>

class QToolBar;

namespace editing {
class CommonDialog;
class DocumentSession;
class RecentFiles;
class RichTextBox;
struct EditingServices;
struct SearchState;
} // namespace editing

namespace script_editor {

class ScriptHelp;
class SettingsTransfer;

// What New makes the whole document (and InputJSBasic inserts).
inline constexpr char kBasicScriptElement[] = "<script type=\"text/javascript\">\r\n\r\n</script>";

// What find and replace remember while the program runs: one for the program.
editing::SearchState &programSearchState();

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its Load: the settings load, then New.
    explicit Form1(QWidget *parent = nullptr,
                   editing::SearchState &searchState = programSearchState());
    ~Form1() override;

    QToolBar *Toolbar1;
    editing::RichTextBox *RichTextBox1;
    editing::CommonDialog *CommonDialog1; // open and save dialogs of the document
    editing::CommonDialog *CommonDialog2; // import and export of the settings files

    // The document path: a full path, or kUntitledCaption.
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // File commands.
    void FileNew();
    void FileOpen();
    // Open without the dialog: the command line, a dropped file and the
    // recent files open here. False when the file could not be loaded.
    bool openFile(const QString &path);
    bool FileSave(); // true when the document was written
    bool FileSaveAs();
    void FileExit();
    void FileExitFalt();

    // Help menu: the About and settings dialog, the settings tools.
    void HelpAbout();
    void HelpEditSettingFile();
    void fontIn();
    void fontout();
    void backin();
    void backout();

    // The Edit, Search, Customise and print commands over RichTextBox1.
    editing::EditingServices &services() { return *m_services; }
    editing::RecentFiles &recentFiles();
    ScriptHelp &scriptHelp() { return *m_scriptHelp; }

    // Runs the command of a toolbar button by its key; other keys do nothing.
    void Toolbar1_ButtonClick(const QString &key);

    // The close prompt and the Save it may run. False when the close must
    // not go on: Cancel, or Yes and the document was not written.
    bool promptToSaveDocument();

    // After a command that may have changed the font or a colour: the
    // settings files that no longer hold them are written now.
    void settingsChanged();

    // At start: what a run that ended without closing left behind is offered back.
    void offerRecovery();
    // A change of the document's file by another program is looked for now.
    void checkFileOnDisk();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();

    std::unique_ptr<editing::EditingServices> m_services;
    std::unique_ptr<ScriptHelp> m_scriptHelp;
    editing::DocumentSession *m_session = nullptr; // a child of the window
    std::unique_ptr<SettingsTransfer> m_transfer;
};

} // namespace script_editor
