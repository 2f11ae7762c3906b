#include "page_editor/preview/web_browser.h"

#include "page_editor/preview/isolation/preview_guard.h"
#include "page_editor/preview/isolation/preview_page.h"
#include "page_editor/preview/isolation/preview_profile.h"
#include "page_editor/preview/isolation/preview_scheme.h"
#include "page_editor/preview/preview_patch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineSettings>

namespace page_editor {

namespace {

const QUrl kBlankPage(QStringLiteral("about:blank"));

} // namespace

QByteArray webEncodingLabel(const QByteArray &iconvName) {
    // The engine knows the web's labels; a few iconv names differ from them.
    const QByteArray name = iconvName.toUpper();
    if (name.isEmpty())
        return "utf-8";
    if (name == "CP932" || name == "SJIS" || name == "SHIFT_JIS" || name == "SHIFT-JIS" ||
        name == "WINDOWS-31J" || name == "MS932")
        return "shift_jis";
    if (name == "CP936")
        return "gbk";
    if (name == "CP949")
        return "euc-kr";
    if (name == "CP950")
        return "big5";
    if (name.startsWith("CP125"))
        return "windows-" + name.mid(2);
    return name.toLower();
}

QUrl WebBrowser::pageUrl(const QString &path) {
    return previewPageUrl(path);
}

WebBrowser::~WebBrowser() {
    *m_alive = false;
}

WebBrowser::WebBrowser(QWidget *parent) : QWebEngineView(parent) {
    usePreviewProfile(new PreviewProfile(QString(), m_chosenRoot, this));
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) { onLoadFinished(ok); });
    connect(this, &QWebEngineView::printFinished, this, [this](bool ok) { printEnded(ok); });
    connect(this, &QWebEngineView::pdfPrintingFinished, this,
            [this](const QString &, bool ok) { printEnded(ok); });
}

void WebBrowser::printEnded(bool ok) {
    auto done = std::move(m_printDone);
    m_printDone = nullptr;
    if (done)
        done(ok);
}

void WebBrowser::usePreviewProfile(PreviewProfile *profile) {
    PreviewProfile *shown = m_profile;
    m_profile = profile;
    m_profile->page()->settings()->setDefaultTextEncoding(QString::fromLatin1(m_encodingLabel));
    setPage(m_profile->page());
    guardPreview(this);
    if (shown)
        shown->retire();
}

void WebBrowser::showsDocument(const QString &path) {
    if (m_profile->document() == path)
        return;
    if (m_profile->document().isEmpty()) {
        m_profile->takeDocument(path, m_chosenRoot);
        return;
    }
    // Another document: nothing its pages stored goes with it.
    m_pendingScroll.reset();
    usePreviewProfile(new PreviewProfile(path, m_chosenRoot, this));
}

void WebBrowser::setSiteRoot(const QString &folder) {
    m_chosenRoot = folder;
    m_profile->setChosenRoot(folder);
}

void WebBrowser::Navigate(const QString &path) {
    if (path.isEmpty()) {
        m_pendingScroll.reset();
        setUrl(kBlankPage);
        return;
    }
    showsDocument(path);
    const QUrl target = pageUrl(path);
    m_profile->setEncoding(target.path(), m_encodingLabel);
    // The page committed, not one still on its way (url() names that one):
    // reloading while another page loads would reload the old page.
    if (target == history()->currentItem().url()) {
        // The document shown again: a reload keeps the reader where he was,
        // a fresh navigation would throw him to the top.
        keepScrollForReload();
        reload();
        return;
    }
    m_pendingScroll.reset();
    // A page loaded before the view's first layout has run never reports its
    // scroll position, so a reload would throw the reader to the top: a file
    // given on the command line is shown before the event loop has run.
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    setUrl(target);
}

void WebBrowser::setTextEncoding(const QByteArray &name) {
    m_encodingLabel = webEncodingLabel(name);
    // Where the engine has to guess (file: URLs), this is its default.
    settings()->setDefaultTextEncoding(QString::fromLatin1(m_encodingLabel));
}

void WebBrowser::Refresh() {
    keepScrollForReload();
    reload();
}

void WebBrowser::keepScrollForReload() {
    // While an earlier reload is still loading, the page may report the top;
    // the position taken before that reload still holds.
    if (!m_pendingScroll)
        m_pendingScroll = page()->scrollPosition();
}

void WebBrowser::onLoadFinished(bool ok) {
    if (ok && m_pendingScroll) {
        const QPointF at = *m_pendingScroll;
        m_pendingScroll.reset();
        page()->runJavaScript(restoreScrollScript(at.x(), at.y()), kPreviewWorld);
    }
    // The page just loaded holds the bytes showDocument was given, if it is that file.
    const QByteArray bytes = std::move(m_loadingBytes);
    m_loadingBytes = QByteArray();
    m_pageBytes = QByteArray();
    const std::optional<QByteArray> served = m_profile->takeServed();
    if (ok && !bytes.isNull() && url() == m_loadingUrl) {
        // The script runs before any patch sent after it. Unless the page was
        // read from these very bytes, it compares them with the page and
        // refuses the patches itself when they are not what it was read from.
        page()->runJavaScript(primeScript(bytes, served && *served == bytes), kPreviewWorld);
        m_pageBytes = bytes;
    }
    if (auto ended = std::move(m_loadEnded)) {
        m_loadEnded = nullptr;
        ended(ok);
    }
}

void WebBrowser::showDocument(const QString &path, const QByteArray &bytes,
                              std::function<void(bool ok)> ended) {
    // A load still running is replaced: it ends here, unheeded.
    if (auto superseded = std::move(m_loadEnded)) {
        m_loadEnded = nullptr;
        superseded(false);
    }
    m_pageBytes = QByteArray();
    m_loadingBytes = bytes;
    m_loadingUrl = path.isEmpty() ? kBlankPage : pageUrl(path);
    m_loadEnded = std::move(ended);
    Navigate(path);
    if (!bytes.isNull() && !path.isEmpty())
        m_profile->keepServed(m_loadingUrl.path());
    if (!path.isEmpty())
        m_profile->site().setPageBytes(bytes);
}

void WebBrowser::applyDocument(const QString &path, const QByteArray &bytes,
                               std::function<void(bool applied)> done) {
    // Whether the page declares its charset decides how a reload reads it.
    if (m_pageBytes.isNull() || m_loadEnded || url() != pageUrl(path) ||
        declaresCharset(m_pageBytes.left(1024)) != declaresCharset(bytes.left(1024))) {
        done(false);
        return;
    }
    const ByteChange change = byteChange(m_pageBytes, bytes);
    // Until the page answers, it holds neither version for sure.
    m_pageBytes = QByteArray();
    m_profile->site().setPageBytes(bytes); // the references it may now have
    std::shared_ptr<bool> alive = m_alive;
    page()->runJavaScript(patchScript(change), kPreviewWorld,
                          [this, alive, bytes, done](const QVariant &answer) {
                              if (!*alive)
                                  return;
                              const bool applied = answer.toString() == QLatin1String("applied");
                              if (applied)
                                  m_pageBytes = bytes;
                              done(applied);
                          });
}

bool WebBrowser::hasPage() const {
    const QUrl shown = url();
    return shown.isValid() && !shown.isEmpty() && shown != kBlankPage;
}

void WebBrowser::printPage(QPrinter *printer, std::function<void(bool ok)> done) {
    m_printDone = std::move(done);
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // Printing to a file: the engine's own PDF keeps the text as text,
        // where printing on a printer sends pictures of the pages.
        printToPdf(printer->outputFileName(), printer->pageLayout(), printer->pageRanges());
        return;
    }
    QWebEngineView::print(printer);
}

} // namespace page_editor
