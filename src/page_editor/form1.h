#pragma once
// Pagelark's main window: the HTML source on the left, the live preview of the
// open file on the right. The caption is the document path.
#include "page_editor/markup_target.h"
#include "page_editor/program_state.h"
#include "page_editor/web_browser.h"
#include <QMainWindow>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QToolBar;

namespace editing {
class CommandActions;
class CommonDialog;
struct DocumentFiles;
class RecentFiles;
class ExternalChanges;
class RichTextBox;
class RecoveryKeeper;
struct DiskState;
struct WriteResult;
struct EditingServices;
struct RecoveredDocument;
struct WriteResult;
enum class Durability;
} // namespace editing

namespace page_editor {

class MarkupHelp;
class PreviewController;
class PreviewSync;
class SiteRootSetting;

// The caption while no file belongs to the source.
constexpr char kUntitledCaption[] = "Pagelark 2.3";

class Form1 : public QMainWindow, public MarkupTarget {
    Q_OBJECT
public:
    // Runs the window's Load: the settings files are applied before it returns.
    explicit Form1(const BrowserFactory &makeBrowser, PageProgramState &state = pageProgramState(),
                   QWidget *parent = nullptr);
    ~Form1() override;

    // The controls, as the other commands of the window reach them.
    QToolBar *Toolbar1 = nullptr;
    editing::RichTextBox *RichTextBox1 = nullptr;
    Browser *WebBrowser1 = nullptr;
    editing::CommonDialog *CommonDialog1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;

    // The insertion primitives of the markup commands.
    void V(const QString &opening, const QString &closing) override;
    void s(const QString &text) override;

    // Window-level state.
    QString documentPath() const { return windowTitle(); }
    bool isUntitled() const;
    bool loadGuard() const { return m_loadGuard; }
    bool autoRefreshOff() const { return m_autoRefreshOff; }
    void setAutoRefreshOff(bool off); // and the check mark of mnuOFFAutoRefresh
    PageProgramState &programState() { return m_state; }
    // The status line below the panes: why the preview could not be written
    // (once the writes handed over have ended).
    QString previewStatus() const;
    // Waits until the preview writes handed over are done and reported.
    void finishPreviewWrites();
    PreviewController &preview() { return *m_preview; }
    MarkupHelp &markupHelp() { return *m_markupHelp; }
    PreviewSync &previewSync() { return *m_sync; }

    // File menu.
    void newDocument();
    void openDocument();
    // Open without the dialog: the command line, a dropped file and the
    // recent files open here. False when the file could not be loaded.
    bool openFile(const QString &path);
    bool saveDocument(); // false when the document was not written
    bool saveDocumentAs();
    // Back to the bytes the page had when opened or last saved, after a question.
    void revertToOriginal();
    void printPreview();
    // At start: what a run that ended without closing left behind is offered back.
    void offerRecovery();
    // A change of the document's file by another program is looked for now.
    void checkFileOnDisk();
    // Settings, browser and help menus.
    void toggleAutoRefresh();
    void showLayoutDialog();
    void chooseSiteRoot();
    void goBack();
    void goForward();
    void refreshBrowser();
    void stopBrowser();
    void showAbout();

    // Runs the menu item of a toolbar button by its key; other keys do nothing.
    void Toolbar1_ButtonClick(const QString &key);

    // The Change of the source pane.
    void refreshPreview();
    // The window's Resize, and the end of the layout dialog.
    void applyLayout();
    // After a command that may have changed a setting: the settings files
    // that no longer hold the window's values are written now.
    void settingsChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class LoadGuardScope;

    void createControls(const BrowserFactory &makeBrowser);
    // The menus make every command's action once; the buttons run theirs.
    void buildMenus(editing::CommandActions &commands);
    void buildToolbar(const editing::CommandActions &commands);
    void loadSettings();
    // All eight files written; one that cannot be is reported with its reason.
    void saveSettings();
    void navigatePreview(const QString &path);
    // The same with the bytes the file holds, just read from it.
    void showInPreview(const QString &path, const QByteArray &bytes);
    void showPreviewWritten(const QString &path, const editing::WriteResult &written);
    void showWriteFailure(const QString &path, const QString &reason);
    // Looks for changes made elsewhere before a write; false: write nothing.
    bool mayWrite(const QString &path, bool command);
    // The preview's writes beside the GUI thread look for changes elsewhere too.
    void guardPreviewWrites();
    bool writeDocument(const QString &path);
    editing::DocumentFiles documentFiles();
    // The one way the source reaches its file (preview, Save, Save As, revert):
    // a file changed by another program is not written over without an answer.
    // A command asks at once; force writes without looking (上書き).
    editing::WriteResult writeSource(const QString &path, editing::Durability durability,
                                     bool command, bool force = false);
    void setUpFileSafety();
    template <typename Fill> void fillSource(Fill fill);
    void rememberFile(const QString &path, const editing::DiskState &state);
    void keepOriginal(const QString &path);
    void forgetFile();
    void forgetOriginal();
    void reloadFromDisk();
    void restoreDocument(const editing::RecoveredDocument &document);
    void noteNotOnDisk();
    void fileClosedNormally();

    PageProgramState &m_state;
    // Edit, Search, the appearance items and source printing.
    std::unique_ptr<editing::EditingServices> m_services;
    QWidget *m_client = nullptr;
    QLabel *m_statusLine = nullptr;
    QAction *m_autoRefreshAction = nullptr;
    editing::RecentFiles *m_recent = nullptr;
    QAction *m_revertAction = nullptr;
    editing::ExternalChanges *m_external = nullptr;
    editing::RecoveryKeeper *m_recovery = nullptr;
    // The page's bytes as opened or last saved, in the state folder.
    QString m_originalFile;
    bool m_originalPending = false; // still the file itself
    bool m_unsaved = false;         // the source holds what its file does not
    std::unique_ptr<PreviewController> m_preview;
    std::unique_ptr<MarkupHelp> m_markupHelp;
    std::unique_ptr<PreviewSync> m_sync; // the preview in step with the caret and the scrolling
    std::unique_ptr<SiteRootSetting> m_siteRoot;
    bool m_loadGuard = false;
    bool m_autoRefreshOff = false;
    // The printer of the preview print that is running.
    std::unique_ptr<QPrinter> m_printer;
    bool m_printing = false;
};

} // namespace page_editor
