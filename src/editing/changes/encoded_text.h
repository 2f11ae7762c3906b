#pragma once
// The bytes of a text in its encoding, kept up to date edit by edit: an edit
// encodes the text around it, not the whole text, and says how the bytes
// changed. Where the text lies in the bytes is kept at marks every few
// thousand characters, which an edit moves by its length.
#include "editing/changes/byte_changes.h"
#include "editing/changes/text_change.h"
#include "editing/files/text_file.h"

#include <QList>
#include <QString>

#include <optional>

namespace editing {

class EncodedText {
public:
    struct Update {
        bool ok = false;
        QString error;      // why the text cannot be encoded
        ByteChange change;  // how the bytes changed, when ok and known
        bool known = false; // the bytes before were known (else change holds them all)
        bool whole = false; // the text was encoded whole
    };

    // The text, as it now is, changed by `change` since the last update (or
    // is new): the bytes follow. Encoded whole when the bytes before are not
    // known, the encoding is not one that encodes in parts or its name, byte
    // order mark or main line end changed, or the line ends were replaced.
    Update update(const QString &text, const TextEncoding &encoding, const TextChange &change);
    // Forgets the bytes: the next update encodes the whole text.
    void clear();
    bool isKnown() const { return m_known; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    // Where text position `text` lies: at byte `byte`, after `breaks` line breaks.
    struct Mark {
        qsizetype text = 0;
        qsizetype byte = 0;
        qsizetype breaks = 0;
    };

    Update encodeWhole(const QString &text, const TextEncoding &encoding);
    std::optional<Update> updatePart(const QString &text, const TextEncoding &encoding,
                                     const TextChange &change);
    // Encodes text[from, to), which has `breaks` line breaks before it, onto
    // out in parts, with a mark at the start of each.
    static bool encodeFrom(const QString &text, const TextEncoding &encoding, qsizetype from,
                           qsizetype to, qsizetype breaks, QByteArray &out, QList<Mark> &marks);

    QByteArray m_bytes;
    QList<Mark> m_marks; // by position; the first at 0, the last at the end
    TextEncoding m_encoding;
    bool m_known = false;
};

} // namespace editing
