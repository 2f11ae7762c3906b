/*
 * Reads a document file into RTF runs or decoded text, writes runs back as RTF, and words refusals
 * and cancellations. Errors are plain text, so loadFailureMessage recognises them by comparing
 * messages.
 */
#include "editing/files/document_files.h"

#include "editing/messages/messages.h"

namespace editing {

QString documentTooLargeMessage(qint64 bytes) {
    return translated(kDocumentTooLarge)
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(kMaxDocumentSize >> 20);
}

QString loadCancelledMessage() {
    return translated(kLoadCancelled);
}

QString loadFailureMessage(const QString &error, const QString &designed) {
    if (error == loadCancelledMessage())
        return QString();
    // Relies on each translation placing the size after its first 12 characters.
    if (error.startsWith(documentTooLargeMessage(0).left(12)))
        return error;
    return designed;
}

LoadedFile readDocumentFile(const QString &path, bool plainOnly) {
    LoadedFile out;
    ReadResult read = readFileBytes(path);
    if (!read.ok) {
        out.error = read.error;
        return out;
    }
    out.ok = true;
    out.disk = read.disk;
    if (!plainOnly && looksLikeRtf(read.bytes)) {
        out.isRtf = true;
        out.runs = readRtf(read.bytes).runs;
    } else {
        out.decoded = decodeText(read.bytes);
    }
    // Moved last, as the detection and decoding above still read these bytes.
    out.bytes = std::move(read.bytes);
    return out;
}

WriteResult writeRtfFile(const QString &path, const RtfRuns &runs, Durability durability) {
    return writeFileBytes(path, writeRtf(runs), durability);
}

} // namespace editing
