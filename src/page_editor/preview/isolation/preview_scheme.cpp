#include "page_editor/preview/isolation/preview_scheme.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QWebEngineUrlScheme>

namespace page_editor {

namespace {

const QByteArray kScheme = "pagelark-file";

bool schemeRegistered() {
    return QWebEngineUrlScheme::schemeByName(kScheme).name() == kScheme;
}

} // namespace

void registerPreviewScheme() {
    if (schemeRegistered())
        return;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local like file: pages: pages from the network cannot load them. The
    // guard gives each document an opaque origin; that origin keeps the right
    // to load local subresources only through LocalAccessAllowed.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool declaresCharset(const QByteArray &page) {
    static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset"),
                                         QRegularExpression::CaseInsensitiveOption);
    return meta.match(QString::fromLatin1(page.left(1024))).hasMatch();
}

QUrl previewPageUrl(const QString &path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!schemeRegistered())
        return QUrl::fromLocalFile(absolute);
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setPath(absolute);
    return url;
}

} // namespace page_editor
