#include "page_editor/preview/preview_patch.h"

#include <QFile>

#include <algorithm>
#include <cstring>

// The script is a resource of the static library; the first use names it.
static void initPreviewPatchResources() {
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

ByteChange byteChange(const QByteArray &before, const QByteArray &after) {
    const qsizetype common = std::min(before.size(), after.size());
    const char *a = before.constData();
    const char *b = after.constData();
    // Word-sized steps first: the pages are megabytes and the change a few bytes.
    qsizetype head = 0;
    while (head + 8 <= common && std::memcmp(a + head, b + head, 8) == 0)
        head += 8;
    while (head < common && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    const qsizetype tailLimit = common - head;
    while (tail + 8 <= tailLimit &&
           std::memcmp(a + before.size() - tail - 8, b + after.size() - tail - 8, 8) == 0)
        tail += 8;
    while (tail < tailLimit && a[before.size() - tail - 1] == b[after.size() - tail - 1])
        ++tail;
    ByteChange change;
    change.start = head;
    change.removed = before.size() - head - tail;
    change.inserted = after.mid(head, after.size() - head - tail);
    return change;
}

QString primeScript(const QByteArray &bytes) {
    return library() + QStringLiteral(";window.__pagelarkPreview.prime('%1');").arg(base64(bytes));
}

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
