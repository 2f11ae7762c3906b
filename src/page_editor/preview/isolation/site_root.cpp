#include "page_editor/preview/isolation/site_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace page_editor {

namespace {

constexpr int kMaxClimb = 2;
const QByteArray kUp = "../";

QString canonical(const QString &path) {
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Whether a reference can start just after this byte (a quote, a bracket,
// an equals sign, a blank, a comma in srcset).
bool startsReference(char before) {
    switch (before) {
    case '"':
    case '\'':
    case '(':
    case '=':
    case ',':
    case ' ':
    case '\t':
    case '\n':
    case '\r':
        return true;
    default:
        return false;
    }
}

// Whether a name on the way from `folder` down to `path` (itself included)
// begins with a dot.
bool insideHidden(const QString &path, const QString &folder) {
    const QString rest = folder == QLatin1String("/") ? path.mid(1) : path.mid(folder.size() + 1);
    const QStringList names = rest.split(u'/', Qt::SkipEmptyParts);
    return std::any_of(names.begin(), names.end(),
                       [](const QString &name) { return name.startsWith(u'.'); });
}

bool isBelow(const QString &path, const QString &folder) {
    if (folder == QLatin1String("/"))
        return path.size() > 1 && path.startsWith(u'/');
    return path.size() > folder.size() + 1 && path.startsWith(folder) &&
           path.at(folder.size()) == u'/';
}

// A folder that may be a default root: not the file system's root, not the
// home folder itself, no hidden folder on its way.
bool mayBeDefaultRoot(const QString &folder) {
    static const QString home = canonical(QDir::homePath());
    return !folder.isEmpty() && folder != QLatin1String("/") && folder != home &&
           !insideHidden(folder, QStringLiteral("/"));
}

} // namespace

int referenceClimb(const QByteArray &page) {
    int most = 0;
    for (qsizetype at = page.indexOf(kUp); at >= 0 && most < kMaxClimb;
         at = page.indexOf(kUp, at + kUp.size())) {
        if (at > 0 && !startsReference(page.at(at - 1)))
            continue;
        int steps = 1;
        while (steps < kMaxClimb && page.mid(at + steps * kUp.size(), kUp.size()) == kUp)
            ++steps;
        most = std::max(most, steps);
    }
    return most;
}

SiteRoot::SiteRoot(const QString &documentPath, const QString &chosen)
    : m_document(canonical(documentPath)) {
    if (m_document.isEmpty())
        return;
    // The folder the page was opened from; its links count as the user's.
    QString folder = canonical(QFileInfo(documentPath).absolutePath());
    const QString chosenFolder = canonical(chosen);
    if (!chosenFolder.isEmpty() && (folder == chosenFolder || isBelow(folder, chosenFolder))) {
        m_chosen = chosenFolder;
        return;
    }
    for (int level = 0; level <= kMaxClimb && mayBeDefaultRoot(folder); ++level) {
        m_ancestors << folder;
        folder = QFileInfo(folder).absolutePath();
    }
}

void SiteRoot::setPageBytes(const QByteArray &bytes) {
    if (bytes.isNull() && m_bytes.isNull())
        return;
    m_bytes = bytes;
    m_climb.reset();
}

int SiteRoot::climb() const {
    if (!m_climb) {
        QByteArray bytes = m_bytes;
        if (bytes.isNull()) {
            QFile file(m_document);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        m_climb = referenceClimb(bytes);
    }
    return *m_climb;
}

QString SiteRoot::defaultRoot(int levels) const {
    return levels < m_ancestors.size() ? m_ancestors.at(levels) : QString();
}

QString SiteRoot::folder() const {
    if (!m_chosen.isEmpty())
        return m_chosen;
    if (m_ancestors.isEmpty())
        return QString();
    return m_ancestors.at(std::min<qsizetype>(climb(), m_ancestors.size() - 1));
}

bool SiteRoot::allows(const QString &path) const {
    const QString file = canonical(path);
    if (file.isEmpty() || m_document.isEmpty())
        return false;
    if (file == m_document)
        return true;
    if (!m_chosen.isEmpty())
        return isBelow(file, m_chosen) && !insideHidden(file, m_chosen);
    // The nearest folder above the file among those the page may climb to;
    // one above the document's own counts only where the page climbs there.
    for (int level = 0; level < m_ancestors.size(); ++level) {
        const QString root = defaultRoot(level);
        if (!isBelow(file, root))
            continue;
        return (level == 0 || climb() >= level) && !insideHidden(file, root);
    }
    return false;
}

} // namespace page_editor
