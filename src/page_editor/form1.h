#pragma once
// Pagelark's main window: the HTML source on the left, the live preview of the
// open file on the right. The caption is the document path. The window holds
// its controls and wires the objects that do the work: the document session,
// the live preview, the markup help and the settings.
#include "page_editor/markup/markup_target.h"
#include "page_editor/preview/web_browser.h"
#include "page_editor/program_state.h"
#include <QMainWindow>
#include <memory>

class QLabel;
class QToolBar;

namespace editing {
class CommonDialog;
class DocumentSession;
class RichTextBox;
struct EditingServices;
} // namespace editing

namespace page_editor {

class LivePreview;
class MarkupHelp;
class PageSettings;
class PreviewController;
class PreviewPrinting;
class PreviewStatus;
class PreviewSync;
class SiteRootSetting;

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

    // The document and its preview, as the window shows them.
    QString documentPath() const { return windowTitle(); }
    bool isUntitled() const;
    bool autoRefreshOff() const;
    void setAutoRefreshOff(bool off);
    PreviewController &preview();
    MarkupHelp &markupHelp() { return *m_markupHelp; }
    PreviewSync &previewSync() { return *m_sync; }

    // Open without the dialog: the command line, a dropped file and the
    // recent files open here. False when the file could not be loaded.
    bool openFile(const QString &path);
    // At start: what a run that ended without closing left behind is offered back.
    void offerRecovery();
    // A change of the document's file by another program is looked for now.
    void checkFileOnDisk();
    // Runs the menu item of a toolbar button by its key; other keys do nothing.
    void Toolbar1_ButtonClick(const QString &key);

    // The window's Resize, and the end of the layout dialog.
    void applyLayout();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls(const BrowserFactory &makeBrowser);

    PageProgramState &m_state;
    QWidget *m_client = nullptr;
    PreviewStatus *m_status = nullptr;
    // Edit, Search, the appearance items and source printing.
    std::unique_ptr<editing::EditingServices> m_services;
    std::unique_ptr<MarkupHelp> m_markupHelp;
    editing::DocumentSession *m_session = nullptr; // a child of the window
    std::unique_ptr<LivePreview> m_preview;
    std::unique_ptr<PreviewPrinting> m_printing;
    std::unique_ptr<PageSettings> m_settings;
    std::unique_ptr<PreviewSync> m_sync; // the preview in step with the caret and the scrolling
    std::unique_ptr<SiteRootSetting> m_siteRoot;
};

} // namespace page_editor
