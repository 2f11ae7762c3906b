#pragma once
// The preview pane: a browser behind a small interface, so that most tests run
// with a recording fake and the program with Qt WebEngine.
#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QWebEngineView>
#include <functional>
#include <optional>

class QPrinter;

namespace page_editor {

class Browser {
public:
    virtual ~Browser() = default;
    virtual QWidget *widget() = 0;

    // Shows the file at the full path; an empty path shows a blank page.
    virtual void Navigate(const QString &path) = 0;
    // The encoding a page that declares none is read in (an iconv name, as the
    // text files carry it). Applies to the navigations that follow.
    virtual void setTextEncoding(const QByteArray &name) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Refresh() = 0;
    virtual void Stop() = 0;
    // Whether a page (not the blank one) is shown, so that there is something to print.
    virtual bool hasPage() const = 0;
    // Prints the page shown; done(ok) runs once printing has ended. The
    // printer must live until then.
    virtual void printPage(QPrinter *printer, std::function<void(bool ok)> done) = 0;
    virtual void SetFocus() = 0;
};

// Makes the browser as a child of the given parent (the window owns it).
using BrowserFactory = std::function<Browser *(QWidget *parent)>;

// The web page encoding label for an iconv encoding name ("CP932" -> "shift_jis").
QByteArray webEncodingLabel(const QByteArray &iconvName);

// The preview serves local files through a scheme of its own, so that it can
// tell the engine the document's encoding (for a file: URL the engine guesses,
// and guesses wrong on short Japanese pages). Must run before the
// QApplication is made; without it the preview shows file: URLs.
void registerPreviewScheme();

// Whether bytes of an HTML page declare their charset (where the engine looks:
// the first 1024 bytes).
bool declaresCharset(const QByteArray &page);

class WebBrowser : public QWebEngineView, public Browser {
public:
    explicit WebBrowser(QWidget *parent = nullptr);
    static Browser *create(QWidget *parent) { return new WebBrowser(parent); }

    QWidget *widget() override { return this; }
    void Navigate(const QString &path) override;
    void setTextEncoding(const QByteArray &name) override;
    void GoBack() override { back(); }
    void GoForward() override { forward(); }
    void Refresh() override;
    void Stop() override { stop(); }
    bool hasPage() const override;
    void printPage(QPrinter *printer, std::function<void(bool ok)> done) override;
    void SetFocus() override { setFocus(); }

    // The address the preview uses for a local file.
    static QUrl pageUrl(const QString &path);

private:
    void onLoadFinished(bool ok);
    void printEnded(bool ok);
    void keepScrollForReload();

    QByteArray m_encodingLabel = "utf-8";
    // Where the page was scrolled before it was reloaded; applied again once
    // it has loaded, since its height changes while it loads.
    std::optional<QPointF> m_pendingScroll;
    std::function<void(bool)> m_printDone;
};

} // namespace page_editor
