/*
 * Builds the JavaScript the preview sends to its page, as text only. The priming and scroll
 * scripts carry the whole library with them, read from the resources once and then kept; a patch
 * is sent without it and relies on a page that already has it.
 */
#include "page_editor/preview/preview_patch.h"

#include <QFile>

// The script is a resource of the static library; the first use names it.
static void initPreviewPatchResources() {
    // Q_INIT_RESOURCE declares a function, so it must be used outside any namespace.
    Q_INIT_RESOURCE(preview_patch);
}

namespace page_editor {

namespace {

const QString &library() {
    static const QString script = [] {
        initPreviewPatchResources();
        QString text;
        for (const char *name : {":/pagelark/preview_runs.js", ":/pagelark/preview_patch.js"}) {
            QFile file{QString::fromLatin1(name)};
            file.open(QIODevice::ReadOnly);
            text += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
        }
        return text;
    }();
    return script;
}

QString base64(const QByteArray &bytes) {
    // Base64 needs no escaping inside a quoted script string.
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

QString primeScript(const QByteArray &bytes, bool readFrom) {
    // The arguments go into the short call alone: a percent sign with a digit in the library is
    // left as it is.
    return library() + QStringLiteral(";window.__pagelarkPreview.prime('%1', %2);")
                           .arg(base64(bytes), QLatin1String(readFrom ? "true" : "false"));
}

// Start 10, removed 2, inserted "ab" gives patch(10, 2, 'YWI=').
QString patchScript(const ByteChange &change) {
    return QStringLiteral("window.__pagelarkPreview ? window.__pagelarkPreview.patch(%1, %2, '%3')"
                          " : 'reload:no source';")
        .arg(change.start)
        .arg(change.removed)
        .arg(base64(change.inserted));
}

QString restoreScrollScript(double x, double y) {
    return library() +
           QStringLiteral(";window.__pagelarkPreview.restoreScroll(%1, %2);").arg(x).arg(y);
}

} // namespace page_editor
