// The live preview: every change of the source writes the document file and
// sends the preview to it; the browser commands and the preview's printing.
#include "page_editor/form1.h"

#include "editing/dialog_host.h"
#include "editing/external_changes.h"
#include "editing/rich_text_box.h"
#include "editing/text_file.h"
#include "page_editor/preview_controller.h"
#include "page_editor/site_root_setting.h"
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>

namespace page_editor {

namespace {
const char *const kNothingToPrint = "印刷するページがブラウザプレビューに表示されていません！";
const char *const kPrintFailed = "ブラウザプレビューの印刷に失敗しました！";
} // namespace

void Form1::refreshPreview() {
    if (m_loadGuard)
        return;
    if (m_autoRefreshOff || isUntitled() || m_external->conflict()) {
        noteNotOnDisk(); // kept for recovery instead
        return;
    }
    const QString path = documentPath();
    // The first write after opening keeps the page as it was; it looks for
    // changes here. The others are looked at beside the GUI thread, just
    // before they write.
    if (m_originalPending && !mayWrite(path, false))
        return;
    // Written beside the GUI thread, then shown: the typing never waits.
    m_preview->documentChanged(path, RichTextBox1->Text(), RichTextBox1->encoding(),
                               RichTextBox1->takeTextChange());
}

void Form1::finishPreviewWrites() {
    m_preview->finishWrites();
}

void Form1::navigatePreview(const QString &path) {
    m_preview->show(path, RichTextBox1->encoding().name);
}

void Form1::showInPreview(const QString &path, const QByteArray &bytes) {
    m_preview->show(path, RichTextBox1->encoding().name, bytes);
}

void Form1::setAutoRefreshOff(bool off) {
    m_autoRefreshOff = off;
    if (m_autoRefreshAction)
        m_autoRefreshAction->setChecked(off);
}

void Form1::toggleAutoRefresh() {
    setAutoRefreshOff(!m_autoRefreshOff);
}

void Form1::chooseSiteRoot() {
    const QString start = isUntitled() ? QString() : QFileInfo(documentPath()).absolutePath();
    if (!m_siteRoot->choose(this, start))
        return;
    WebBrowser1->setSiteRoot(m_siteRoot->folder());
    if (WebBrowser1->hasPage())
        WebBrowser1->Refresh(); // what the page may load now shows
}

void Form1::goBack() {
    WebBrowser1->GoBack();
}
void Form1::goForward() {
    WebBrowser1->GoForward();
}
void Form1::refreshBrowser() {
    WebBrowser1->Refresh();
}
void Form1::stopBrowser() {
    WebBrowser1->Stop();
}

void Form1::printPreview() {
    if (m_printing)
        return; // the browser prints one page at a time; the running print ends first
    if (!WebBrowser1->hasPage()) {
        editing::showMessage(this, QString::fromUtf8(kNothingToPrint));
        return;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    editing::PrinterRequest request;
    request.owner = this;
    if (!editing::dialogHost().printer(request, *printer))
        return;
    // The browser prints asynchronously: the printer lives until the next print.
    m_printer = std::move(printer);
    m_printing = true;
    WebBrowser1->printPage(m_printer.get(), [this](bool ok) {
        m_printing = false;
        if (!ok)
            editing::showMessage(this, QString::fromUtf8(kPrintFailed));
    });
}

} // namespace page_editor
