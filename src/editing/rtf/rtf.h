#pragma once
// Our RTF reader and writer: formatted runs of text to and from RTF bytes.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVector>

namespace editing {

struct RtfFormat {
    QString fontName;
    double fontSize = 12; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color; // invalid: the automatic (default) colour
    bool operator==(const RtfFormat &o) const {
        return fontName == o.fontName && fontSize == o.fontSize && bold == o.bold &&
               italic == o.italic && underline == o.underline && color == o.color;
    }
    bool operator!=(const RtfFormat &o) const { return !(*this == o); }
};

// A paragraph break is '\n' in the text, a tab '\t'.
struct RtfRun {
    QString text;
    RtfFormat format;
};
using RtfRuns = QVector<RtfRun>;

// True when the bytes are an RTF document ("{\rtf" after any blanks).
bool looksLikeRtf(const QByteArray &bytes);

// Never crashes, hangs or grows without bound; malformed input gives what
// could be read. ok is false only when the bytes are not RTF at all.
struct RtfReadResult {
    bool ok = false;
    RtfRuns runs;
};
RtfReadResult readRtf(const QByteArray &bytes);

// A complete RTF document for the runs; neighbouring runs of one format merge.
QByteArray writeRtf(const RtfRuns &runs);

} // namespace editing
