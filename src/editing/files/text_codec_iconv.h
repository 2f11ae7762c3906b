#pragma once
// What the text decoder and encoder share: iconv over whole buffers and the
// names of encodings.
#include "editing/files/line_ends.h"
#include "editing/files/text_file.h"

#include <QByteArray>
#include <QString>

#include <iconv.h>

#include <cctype>
#include <cerrno>

namespace editing::codec {

inline const char *const kHostUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

// ---- iconv over whole buffers -------------------------------------------------

struct Conversion {
    bool opened = false; // iconv knows both encodings
    bool ok = false;
    int error = 0;       // errno of the failure: EILSEQ, or EINVAL when the input is cut short
    size_t failedAt = 0; // input offset where it stopped
};

inline char *bytesOf(QByteArray &out) {
    return out.data();
}
inline char *bytesOf(QString &out) {
    return reinterpret_cast<char *>(out.data());
}
inline qsizetype byteSize(const QByteArray &out) {
    return out.size();
}
inline qsizetype byteSize(const QString &out) {
    return out.size() * 2;
}
inline void resizeBytes(QByteArray &out, qsizetype n) {
    out.resize(n);
}
inline void resizeBytes(QString &out, qsizetype n) {
    out.resize(n / 2);
}

// Converts all of data, then resets the shift state (ISO-2022-JP ends in ASCII).
// Out is QByteArray, or QString when converting to UTF-16; it grows as needed
// from a first guess of twice the input size.
template <class Out>
Conversion convert(const char *to, const char *from, const char *data, size_t size, Out &out) {
    Conversion r;
    iconv_t cd = iconv_open(to, from);
    // (iconv_t)-1 is iconv_open's documented failure value.
    if (cd == iconv_t(-1)) // NOLINT(performance-no-int-to-ptr)
        return r;
    r.opened = true;
    resizeBytes(out, qsizetype(size) * 2 + 64);
    char *in = const_cast<char *>(data);
    size_t inLeft = size;
    qsizetype used = 0;
    bool flushing = false;
    for (;;) {
        char *o = bytesOf(out) + used;
        size_t oLeft = size_t(byteSize(out) - used);
        const size_t n = flushing ? iconv(cd, nullptr, nullptr, &o, &oLeft)
                                  : iconv(cd, &in, &inLeft, &o, &oLeft);
        const int err = errno;
        used = o - bytesOf(out);
        if (n == size_t(-1) && err == E2BIG) {
            resizeBytes(out, byteSize(out) * 2);
            continue;
        }
        if (n == size_t(-1)) {
            r.error = err;
            r.failedAt = size - inLeft;
            break;
        }
        if (!flushing) {
            flushing = true;
            continue;
        }
        r.ok = true;
        break;
    }
    iconv_close(cd);
    resizeBytes(out, r.ok ? used : 0);
    return r;
}

// ---- names ----------------------------------------------------------------------

inline bool isUtf8(const QByteArray &name) {
    return name == "UTF-8";
}
inline bool isUnicode(const QByteArray &name) {
    return name.startsWith("UTF-");
}

// Upper case, and only the characters charset names use: a name read from a
// file must not be able to add iconv suffixes such as //IGNORE.
inline QByteArray canonicalName(const QByteArray &name) {
    QByteArray n = name.trimmed().toUpper();
    if (n.isEmpty() || n.size() > 40)
        return {};
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
              c == ':'))
            return {};
    if (n == "UTF8")
        return "UTF-8";
    if (n == "UTF-16" || n == "UTF16")
        return "UTF-16BE";
    if (n == "UTF-32" || n == "UTF32")
        return "UTF-32BE";
    return n;
}

inline QByteArray bomFor(const QByteArray &name) {
    if (name == "UTF-8")
        return "\xEF\xBB\xBF";
    if (name == "UTF-16LE")
        return QByteArray("\xFF\xFE", 2);
    if (name == "UTF-16BE")
        return QByteArray("\xFE\xFF", 2);
    if (name == "UTF-32LE")
        return QByteArray("\xFF\xFE\0\0", 4);
    if (name == "UTF-32BE")
        return QByteArray("\0\0\xFE\xFF", 4);
    return {};
}

inline LineEndKind kindOf(LineEnd style) {
    switch (style) {
    case LineEnd::Lf:
        return LineEndKind::Lf;
    case LineEnd::Cr:
        return LineEndKind::Cr;
    case LineEnd::CrLf:
        break;
    }
    return LineEndKind::CrLf;
}

} // namespace editing::codec
