#pragma once
// The types of text files on disk: the encoding and line-end style are
// detected on reading and kept on writing (text_codec.h), so a file opened
// and saved unchanged keeps its bytes.
#include "editing/files/line_ends.h"
#include <QByteArray>
#include <QString>

namespace editing {

enum class LineEnd { CrLf, Lf, Cr };

struct TextEncoding {
    QByteArray name =
        "UTF-8"; // iconv name: "UTF-8", "CP932", "EUC-JP", "ISO-2022-JP", "UTF-16LE", ...
    bool bom = false;
    LineEnd lineEnd = LineEnd::CrLf; // the main style, which new lines take
    LineEnds lineEnds;               // the lines read with another end
    bool operator==(const TextEncoding &o) const {
        return name == o.name && bom == o.bom && lineEnd == o.lineEnd && lineEnds == o.lineEnds;
    }
};

// Text with every line break as one '\n', and the encoding it was read in.
struct DecodedText {
    QString text;
    TextEncoding encoding;
    // The file used more than one line-end style; each line keeps its own
    // (encoding.lineEnds), and the style used most is the main one.
    bool mixedLineEnds = false;
};

struct EncodeResult {
    bool ok = false;
    QByteArray bytes;
    QString error; // names the character the encoding cannot hold
};

} // namespace editing
