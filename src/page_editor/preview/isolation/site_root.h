#pragma once
// The site of the document the preview shows: the folder below which a page
// may load its stylesheets, images, scripts, frames and other pages. By
// default that is the document's folder, or up to two folders above it where
// the page's own references climb ("../css/site.css", "../../img/a.png"),
// but never the home folder itself, the file system's root, or a folder
// inside a hidden one; a folder the user chose holds for the documents below
// it. Nothing inside a hidden folder below the root is served, and symbolic
// links are followed before the question is asked.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace page_editor {

// How many folders above its own the page's references climb ("../"
// steps at the start of a reference), at most two.
int referenceClimb(const QByteArray &page);

class SiteRoot {
public:
    // documentPath: the document shown (empty: none); chosen: the folder the
    // user set as the site root (empty: none).
    explicit SiteRoot(const QString &documentPath = QString(), const QString &chosen = QString());

    // The page's source as the editor last gave it to the preview; null:
    // the document file is read when its references are needed.
    void setPageBytes(const QByteArray &bytes);

    // Whether the file at the absolute path may be served: the document
    // itself, or a file below the root.
    bool allows(const QString &path) const;

    // The folder below which files are served now (the climb the page's
    // references need included); empty when only the document is.
    QString folder() const;

private:
    // The folder `levels` above the document's; empty when it may not be a root.
    QString defaultRoot(int levels) const;
    int climb() const;

    QString m_document; // canonical; empty when there is none
    QString m_chosen;   // canonical, when it holds for the document
    // The folders from the document's up, as far as they may be a root.
    QStringList m_ancestors;
    QByteArray m_bytes;
    mutable std::optional<int> m_climb;
};

} // namespace page_editor
