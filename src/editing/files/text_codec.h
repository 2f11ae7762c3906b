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
// The bytes of text[from, from + length) as they stand in encodeText's bytes
// of the whole text, given the index of the first break in it (the n-th '\n'
// of the whole text): for the encodings in which each character's bytes stand
// alone (encodesInParts). The byte order mark comes with a part at 0.
EncodeResult encodePart(const QString &text, qsizetype from, qsizetype length,
                        const TextEncoding &encoding, qsizetype firstBreak);
// Whether the bytes of a text in this encoding are the bytes of its parts one
// after another (no shift states, no combining of characters across a part).
bool encodesInParts(const QByteArray &encodingName);

// encodeText into a file.
WriteResult writeTextFile(const QString &path, const QString &text, const TextEncoding &encoding,
                          Durability durability = Durability::Flushed);

} // namespace editing
