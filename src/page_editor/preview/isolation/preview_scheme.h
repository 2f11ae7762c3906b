#pragma once
// The preview serves local files through a scheme of its own, so that it can
// tell the engine the document's encoding (for a file: URL the engine guesses,
// and guesses wrong on short Japanese pages), and its guards tell the
// preview's own pages and scripts from everything else.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineScript>

namespace page_editor {

// The script world the preview's own scripts run in, apart from the page's.
constexpr quint32 kPreviewWorld = QWebEngineScript::ApplicationWorld;

// Must run before the QApplication is made; without it the preview shows file: URLs.
void registerPreviewScheme();

// Whether bytes of an HTML page declare their charset (where the engine looks:
// the first 1024 bytes).
bool declaresCharset(const QByteArray &page);

// The address of the local file at path in the preview.
QUrl previewPageUrl(const QString &path);

} // namespace page_editor
