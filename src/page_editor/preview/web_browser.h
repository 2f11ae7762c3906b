#pragma once
// The preview pane: a browser behind a small interface, so that most tests run
// with a recording fake and the program with Qt WebEngine.
#include "page_editor/preview/isolation/preview_scheme.h"
#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace page_editor {

class PreviewProfile;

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
    // The site root the user set (empty: none): what the document's pages may load.
    virtual void setSiteRoot(const QString &folder) { Q_UNUSED(folder); }

    // Sends the preview to the document file at path, whose bytes are `bytes`
    // (null when not known), and runs ended(ok) once that load has ended. A
    // browser that loads at once ends it before returning.
    // The callbacks go by value: the browser keeps them until its page answers.
    virtual void showDocument(const QString &path, const QByteArray &bytes,
                              // NOLINTNEXTLINE(performance-unnecessary-value-param)
                              std::function<void(bool ok)> ended) {
        Q_UNUSED(bytes);
        Navigate(path);
        ended(true);
    }
    // Brings the page shown, the document file at path, up to date with the
    // file's new bytes in the live document, where that gives what a reload
    // gives: done(true) once applied, done(false) when it must be loaded
    // again instead.
    virtual void applyDocument(const QString &path, const QByteArray &bytes,
                               // NOLINTNEXTLINE(performance-unnecessary-value-param)
                               std::function<void(bool applied)> done) {
        Q_UNUSED(path);
        Q_UNUSED(bytes);
        done(false);
    }
};

// Makes the browser as a child of the given parent (the window owns it).
using BrowserFactory = std::function<Browser *(QWidget *parent)>;

// The web page encoding label for an iconv encoding name ("CP932" -> "shift_jis").
QByteArray webEncodingLabel(const QByteArray &iconvName);

class WebBrowser : public QWebEngineView, public Browser {
public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;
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
    void setSiteRoot(const QString &folder) override;
    void showDocument(const QString &path, const QByteArray &bytes,
                      std::function<void(bool ok)> ended) override;
    void applyDocument(const QString &path, const QByteArray &bytes,
                       std::function<void(bool applied)> done) override;

    // The address the preview uses for a local file.
    static QUrl pageUrl(const QString &path);

private:
    // Each document opened gets a profile and page of its own; a reload of
    // the same document keeps them.
    void showsDocument(const QString &path);
    void usePreviewProfile(PreviewProfile *profile);
    void onLoadFinished(bool ok);
    void printEnded(bool ok);
    void keepScrollForReload();

    QByteArray m_encodingLabel = "utf-8";
    PreviewProfile *m_profile = nullptr; // a child, until another document retires it
    QString m_chosenRoot;
    // Where the page was scrolled before it was reloaded; applied again once
    // it has loaded, since its height changes while it loads.
    std::optional<QPointF> m_pendingScroll;
    std::function<void(bool)> m_printDone;
    // The load showDocument started, and the bytes of the file it shows.
    std::function<void(bool)> m_loadEnded;
    QByteArray m_loadingBytes;
    QUrl m_loadingUrl;
    // The bytes the page's patch script holds (null: none, a patch would fail).
    QByteArray m_pageBytes;
    // Cleared first on destruction: answers from the engine then find no one.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace page_editor
