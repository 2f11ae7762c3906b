#pragma once
// Loading a file into the text control. A file over kMaxDocumentSize is
// refused before it is read; one over kProgressFileSize is read and decoded
// beside the GUI thread while a progress bar with a Cancel button shows.
#include "editing/files/document_files.h"
#include "editing/rtf/rtf.h"

#include <QString>
#include <QTextCharFormat>

#include <functional>
#include <optional>
#include <vector>

class QTextDocument;
class QWidget;

namespace editing {

// Puts a large file's text into the document part by part; the share done.
using FillStep = std::function<double(LoadedFile &)>;

// plainOnly: an RTF document too is read as plain text. A large file, once
// read, goes into the document through fill (when given) while the progress
// bar shows; Cancel then fails the load with the document half filled.
LoadedFile loadFile(QWidget *owner, const QString &path, bool plainOnly, const FillStep &fill = {});

// The fill of the text control: plain text in plainFormat, RTF runs in the
// formats charFormat makes of them, long lines cut into pieces.
class PartFiller {
public:
    PartFiller(QTextDocument *doc, const QTextCharFormat &plainFormat,
               std::function<QTextCharFormat(const RtfFormat &)> charFormat)
        : m_doc(doc), m_plainFormat(plainFormat), m_charFormat(std::move(charFormat)) {}
    double step(LoadedFile &file);
    bool started() const { return m_started; }
    // The format of the first run, for the first line's own format.
    std::optional<QTextCharFormat> firstFormat() const {
        return m_formats.empty() ? std::nullopt : std::optional(m_formats.front());
    }

private:
    QTextDocument *m_doc;
    QTextCharFormat m_plainFormat;
    std::function<QTextCharFormat(const RtfFormat &)> m_charFormat;
    bool m_started = false;
    RtfRuns m_runs;
    std::vector<QTextCharFormat> m_formats;
    qsizetype m_run = 0;
    qsizetype m_offset = 0;
    qsizetype m_done = 0;
    qsizetype m_total = 0;
};

} // namespace editing
