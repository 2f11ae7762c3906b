#include "page_editor/preview/isolation/preview_profile.h"

#include "page_editor/preview/isolation/preview_page.h"
#include "page_editor/preview/isolation/preview_scheme.h"
#include "page_editor/preview/isolation/request_guard.h"
#include "page_editor/preview/isolation/served_files.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

// The scripts are a resource of the static library; the first use names it.
static void initPreviewGuardResources() {
    Q_INIT_RESOURCE(preview_guard);
}

namespace page_editor {

// Serves the document's site to its pages; a document the editor has shown
// gets its encoding in the reply, unless the page declares its own. Anything
// else is answered as a missing file is.
class PreviewFiles : public QWebEngineUrlSchemeHandler {
public:
    PreviewFiles(const SiteRoot &site, QObject *parent)
        : QWebEngineUrlSchemeHandler(parent), m_site(site) {}

    void setEncoding(const QString &path, const QByteArray &label) { m_encodings[path] = label; }
    // The next time the file at path is served, its bytes are kept.
    void keepServed(const QString &path) {
        m_keptPath = path;
        m_kept.reset();
    }
    std::optional<QByteArray> takeServed() {
        m_keptPath.clear();
        return std::exchange(m_kept, std::nullopt);
    }

    void requestStarted(QWebEngineUrlRequestJob *job) override {
        if (passOnSubresource(job))
            return;
        const QString path = job->requestUrl().path();
        QIODevice *file = m_site.allows(path) ? openServedFile(path, job) : nullptr;
        if (!file) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        if (path == m_keptPath) {
            // Read whole: what the page is read from is then known.
            auto *buffer = new QBuffer(job);
            buffer->setData(file->readAll());
            delete file;
            buffer->open(QIODevice::ReadOnly);
            m_kept = buffer->data();
            m_keptPath.clear();
            file = buffer;
        }
        QByteArray type =
            QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
        const auto encoding = m_encodings.constFind(path);
        if (encoding != m_encodings.constEnd() && type.startsWith("text/") &&
            !declaresCharset(file->peek(1024)))
            type += "; charset=" + *encoding;
        job->reply(type, file);
    }

private:
    const SiteRoot &m_site;
    QHash<QString, QByteArray> m_encodings;
    QString m_keptPath;
    std::optional<QByteArray> m_kept;
};

namespace {

QWebEngineScript channelScript() {
    static const QString source = [] {
        initPreviewGuardResources();
        QFile file(QStringLiteral(":/pagelark/preview_channels.js"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    QWebEngineScript script;
    script.setName(QStringLiteral("previewChannels"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    return script;
}

} // namespace

PreviewProfile::PreviewProfile(const QString &document, const QString &chosenRoot, QObject *parent)
    : QObject(parent), m_document(document), m_site(document, chosenRoot),
      // No storage name: off the record, kept in memory only.
      m_profile(new QWebEngineProfile(this)), m_files(new PreviewFiles(m_site, m_profile)),
      m_guard(new RequestGuard(m_site, m_profile)) {
    const QByteArray scheme = previewPageUrl(QStringLiteral("/")).scheme().toLatin1();
    if (scheme != "file")
        m_profile->installUrlSchemeHandler(scheme, m_files);
    m_profile->setUrlRequestInterceptor(m_guard);
    QWebEngineSettings *settings = m_profile->settings();
    // As a browser treats file: pages: one opaque origin per document, and
    // no reach from a local page to the network.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    // Nothing goes to another program on the page's word; a click on such a
    // link asks first (the page's guard).
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    m_profile->scripts()->insert(channelScript());
    m_page = new PreviewPage(m_profile, this);
}

PreviewProfile::~PreviewProfile() {
    delete m_page;
    m_page = nullptr;
    delete m_profile;
}

void PreviewProfile::takeDocument(const QString &document, const QString &chosenRoot) {
    m_document = document;
    m_site = SiteRoot(document, chosenRoot);
}

void PreviewProfile::setChosenRoot(const QString &chosenRoot) {
    m_site = SiteRoot(m_document, chosenRoot);
}

void PreviewProfile::setEncoding(const QString &path, const QByteArray &label) {
    m_files->setEncoding(path, label);
}

void PreviewProfile::keepServed(const QString &path) {
    m_files->keepServed(path);
}

std::optional<QByteArray> PreviewProfile::takeServed() {
    return m_files->takeServed();
}

void PreviewProfile::retire() {
    setParent(nullptr);
    m_page->closeDialog([this] { deleteLater(); });
}

} // namespace page_editor
