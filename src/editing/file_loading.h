#pragma once
// Reading a file for the text control. A file over kMaxDocumentSize is refused
// before it is read; one over kProgressFileSize is read and decoded beside the
// GUI thread while a progress bar with a Cancel button shows.
#include "rtf.h"
#include "text_file.h"

#include <QString>

class QWidget;

namespace editing {

// The largest file the text control opens: its text, the document and the
// layouts take about ten times the file's size in memory.
constexpr qint64 kMaxDocumentSize = qint64(256) * 1024 * 1024;
constexpr qint64 kProgressFileSize = qint64(50) * 1000 * 1000;

// The refusal of a file of that many bytes, as the user reads it.
QString documentTooLargeMessage(qint64 bytes);
// The file is there and too large for the text control.
bool documentTooLarge(const QString &path);

struct LoadedFile {
    bool ok = false;
    bool cancelled = false;
    QString error;
    bool isRtf = false;
    RtfRuns runs;        // an RTF document
    DecodedText decoded; // any other file
};

// What the user is told when the text control's LoadFile failed with error:
// the refusal of a file too large, nothing after Cancel, else designed.
QString loadFailureMessage(const QString &error, const QString &designed);

// plainOnly: an RTF document too is read as plain text.
LoadedFile loadFile(QWidget *owner, const QString &path, bool plainOnly);

} // namespace editing
