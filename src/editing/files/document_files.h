#pragma once
// A document's file as the text control reads and writes it: the largest file
// it opens, the file read and decoded (an RTF document as its runs), and an
// RTF document written.
#include "editing/files/text_codec.h"
#include "editing/rtf/rtf.h"

#include <QString>

namespace editing {

// The largest file the text control opens: its text, the document and the
// layouts take about ten times the file's size in memory.
constexpr qint64 kMaxDocumentSize = qint64(256) * 1024 * 1024;
// A file larger than this is read beside the GUI thread while a progress bar shows.
constexpr qint64 kProgressFileSize = qint64(50) * 1000 * 1000;

// The refusal of a file of that many bytes, as the user reads it.
QString documentTooLargeMessage(qint64 bytes);
// The error of a load the user cancelled.
QString loadCancelledMessage();

// What the user is told when the text control's LoadFile failed with error:
// the refusal of a file too large, nothing after Cancel, else designed.
QString loadFailureMessage(const QString &error, const QString &designed);

struct LoadedFile {
    bool ok = false;
    bool cancelled = false;
    QString error;
    bool isRtf = false;
    RtfRuns runs;        // an RTF document
    DecodedText decoded; // any other file
    DiskState disk;      // the file as read
    QByteArray bytes;    // and its bytes
};

// Reads and decodes the file, whatever its size. plainOnly: an RTF document
// too is read as plain text.
LoadedFile readDocumentFile(const QString &path, bool plainOnly);

// Writes runs as an RTF document.
WriteResult writeRtfFile(const QString &path, const RtfRuns &runs, Durability durability);

} // namespace editing
