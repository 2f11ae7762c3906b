#pragma once
// The scripts that patch the preview's live document (preview_patch.js, with
// preview_runs.js for changes inside one run of the body's source), and
// the calls into it, as the preview sends them to the page.
#include "editing/changes/byte_changes.h"
#include "page_editor/preview/isolation/preview_scheme.h"
#include <QByteArray>
#include <QString>

namespace page_editor {

using editing::ByteChange;
using editing::byteChange;

// Installs the patch script in the page and gives it the bytes its live
// document was read from: known to be (readFrom), else compared with it.
QString primeScript(const QByteArray &bytes, bool readFrom);
// Applies a change of those bytes; the page answers "applied" or "reload:<why>".
QString patchScript(const ByteChange &change);
// Keeps the reader at (x, y) while the page grows, until he scrolls.
QString restoreScrollScript(double x, double y);

} // namespace page_editor
