#pragma once
// Text and its bytes: decoding what was read, in the encoding it was
// written in, and encoding for a write, keeping the end of each line.
#include "editing/disk/file_io.h"
#include "editing/files/text_file.h"

namespace editing {

// A BOM decides; valid UTF-8 is UTF-8; otherwise the detector picks one.
// Bytes that no encoding explains are read as ISO-8859-1, which keeps them all.
DecodedText decodeText(const QByteArray &bytes);

// Each '\n' becomes its line's end (encoding.lineEnds, else the main style); a character the
// encoding cannot hold fails the whole encoding instead of being dropped or replaced.
EncodeResult encodeText(const QString &text, const TextEncoding &encoding);

// encodeText into a file.
WriteResult writeTextFile(const QString &path, const QString &text, const TextEncoding &encoding,
                          Durability durability = Durability::Flushed);

} // namespace editing
