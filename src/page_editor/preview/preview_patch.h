#pragma once
// The scripts that patch the preview's live document (preview_patch.js, with
// preview_runs.js for changes inside one run of the body's source), and
// the calls into it, as the preview sends them to the page.
#include "page_editor/preview/isolation/preview_scheme.h"
#include <QByteArray>
#include <QString>

namespace page_editor {

// Where two versions of a file differ: bytes [start, start + removed) of the
// old one are `inserted` in the new one.
struct ByteChange {
    qsizetype start = 0;
    qsizetype removed = 0;
    QByteArray inserted;
};
ByteChange byteChange(const QByteArray &before, const QByteArray &after);

// Installs the patch script in the page and gives it the bytes its live
// document was read from.
QString primeScript(const QByteArray &bytes);
// Applies a change of those bytes; the page answers "applied" or "reload:<why>".
QString patchScript(const ByteChange &change);
// Keeps the reader at (x, y) while the page grows, until he scrolls.
QString restoreScrollScript(double x, double y);

} // namespace page_editor
