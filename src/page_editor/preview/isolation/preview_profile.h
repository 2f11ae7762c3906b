#pragma once
// The browser profile of one document opened in the preview: off the record
// and its own, so that what the document's pages store (local storage,
// IndexedDB, caches) no other document sees, and it goes with the document.
// It serves the preview's file scheme from the document's site and holds the
// request guard every request of its pages passes, and the script that takes
// WebRTC from local pages.
#include "page_editor/preview/isolation/site_root.h"
#include <QHash>
#include <QObject>
#include <optional>

class QWebEngineProfile;

namespace page_editor {

class PreviewFiles;
class PreviewPage;
class RequestGuard;

class PreviewProfile : public QObject {
public:
    // document: the document's path (empty: none yet); chosenRoot: the
    // site root the user set (empty: none).
    PreviewProfile(const QString &document, const QString &chosenRoot, QObject *parent = nullptr);
    // The page goes first, then its profile.
    ~PreviewProfile() override;

    const QString &document() const { return m_document; }
    PreviewPage *page() const { return m_page; }
    SiteRoot &site() { return m_site; }

    // A profile that has shown no document yet takes this one.
    void takeDocument(const QString &document, const QString &chosenRoot);
    void setChosenRoot(const QString &chosenRoot);
    // The encoding the file handler gives the file at path, unless the page declares its own.
    void setEncoding(const QString &path, const QByteArray &label);
    // The next time the file at path is served, its bytes are kept: which
    // bytes a page was read from, taken once it has loaded (none: not served).
    void keepServed(const QString &path);
    std::optional<QByteArray> takeServed();

    // Another document is shown: this one goes, once a dialog of its page
    // waiting for an answer has ended.
    void retire();

private:
    QString m_document;
    SiteRoot m_site;
    QWebEngineProfile *m_profile;
    PreviewFiles *m_files;
    RequestGuard *m_guard;
    PreviewPage *m_page;
};

} // namespace page_editor
