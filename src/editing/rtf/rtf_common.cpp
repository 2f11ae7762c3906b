/*
 * Turns bytes of a numbered code page into UTF-16 and finds the bytes that can stand for a
 * character when writing, with iconv doing both. Both directions get their iconv name from
 * iconvName(). Decoders keeps its converters open for its whole life, while EncodeTable opens a
 * pair, tries the candidate byte sequences once, closes them and is a plain array from then on. A
 * converter remembers its shift state between calls, so it is reset before each new piece of text.
 */
#include "editing/rtf/rtf_common.h"

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace editing::rtf {

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
const char *const kUtf16 = "UTF-16LE"; // host order, so the output is char16_t as it is
#else
const char *const kUtf16 = "UTF-16BE";
#endif
// iconv_open's documented failure value.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)

// The iconv name of a code page, or nothing for one we do not read. Only known code pages
// reach iconv, so hostile input cannot make us open converters without end.
QByteArray iconvName(int codePage) {
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 10001:
        return "SHIFT_JIS";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 20932:
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    case 1361:
        return "JOHAB";
    default:
        break;
    }
    // 28591 gives ISO-8859-1 and 28605 gives ISO-8859-15. A name in these ranges that iconv lacks
    // fails to open, which converter() handles like an unknown code page.
    if (codePage >= 28591 && codePage <= 28606)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    const bool dos = codePage == 437 || (codePage >= 720 && codePage <= 775) ||
                     (codePage >= 850 && codePage <= 874);
    const bool windows = codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
                         (codePage >= 1250 && codePage <= 1258);
    if (dos || windows)
        return "CP" + QByteArray::number(codePage);
    return {};
}

// Converts all of in, or fails without output.
bool convertWhole(iconv_t cd, const char *in, size_t inLength, char *out, size_t *outLength) {
    // A failed conversion may have left the converter in the middle of a sequence, so it goes back
    // to its initial state first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *inp = const_cast<char *>(in);
    char *outp = out;
    size_t outLeft = *outLength;
    if (iconv(cd, &inp, &inLength, &outp, &outLeft) == size_t(-1) || inLength != 0)
        return false;
    // Some converters hold the last character back in case a combining one follows; this call
    // makes them write it.
    if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == size_t(-1))
        return false;
    *outLength = size_t(outp - out);
    return true;
}

// The single UTF-16 unit that bytes decode to, or 0.
char16_t decodeOne(iconv_t cd, const char *bytes, size_t length) {
    char out[16];
    size_t outLength = sizeof out;
    // More than two bytes of output is a surrogate pair or several characters, neither of which
    // fits a table indexed by one unit.
    if (!convertWhole(cd, bytes, length, out, &outLength) || outLength != 2)
        return 0;
    return qFromUnaligned<char16_t>(out);
}

} // namespace

// Each code page returned here needs a name in iconvName(), or text in that charset would be read
// as 1252.
int codePageOfCharset(int charset) {
    switch (charset) {
    case 0:
    case 2: // symbol fonts: their bytes are best shown as ANSI
        return 1252;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

Decoders::~Decoders() {
    for (auto &open : m_open)
        if (open.second != kNoConverter)
            iconv_close(static_cast<iconv_t>(open.second));
}

void *Decoders::converter(int codePage) {
    iconv_t cd = kNoConverter;
    const auto known = std::find_if(m_open.begin(), m_open.end(),
                                    [&](const auto &open) { return open.first == codePage; });
    if (known != m_open.end()) {
        cd = static_cast<iconv_t>(known->second);
    } else { // a failed open is kept too, so it is not tried again for every piece of text
        const QByteArray name = iconvName(codePage);
        // An empty name never reaches iconv_open.
        cd = name.isEmpty() ? kNoConverter : iconv_open(kUtf16, name.constData());
        m_open.emplace_back(codePage, cd);
    }
    // Goes one level deep at most, as 1252 itself does not come in here. The caller gets
    // kNoConverter only when 1252 cannot be opened either.
    if (cd == kNoConverter && codePage != kCodePageAnsi)
        return converter(kCodePageAnsi);
    return cd;
}

void Decoders::decode(int codePage, QByteArray &bytes, QString &out, bool partial) {
    if (bytes.isEmpty())
        return;
    iconv_t cd = static_cast<iconv_t>(converter(codePage));
    if (cd == kNoConverter) { // no iconv at all: Latin-1 keeps every byte visible
        out.append(QString::fromLatin1(bytes));
        bytes.clear();
        return;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char16_t buffer[2048];
    char *in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    const auto takeOutput = [&](char *outp) {
        out.append(QStringView(buffer, (outp - reinterpret_cast<char *>(buffer)) / 2));
    };
    while (inLeft > 0) {
        char *outp = reinterpret_cast<char *>(buffer);
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &outp, &outLeft);
        // Saved at once, because appending the output may allocate and change errno.
        const int error = errno;
        takeOutput(outp);
        // Success has used up the input, which ends the loop. E2BIG means the buffer was full; it
        // has just been emptied, so the next round goes on from in.
        if (result != size_t(-1) || error == E2BIG)
            continue;
        // EINVAL is a sequence cut off by the end of the input. inLeft still counts its bytes, so
        // they stay in bytes for the next call.
        if (error == EINVAL && partial)
            break;
        // One byte is given up, not the whole sequence, so reading picks up again at the next: in
        // 932, 81 20 becomes U+FFFD and a space.
        out.append(QChar(QChar::ReplacementCharacter));
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char *outp = reinterpret_cast<char *>(buffer);
    size_t outLeft = sizeof buffer;
    // Needed with partial too: the next call begins with a reset, which would lose a character
    // held back here.
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    takeOutput(outp);
    // With partial, 82 A0 82 in 932 gives one character and leaves inLeft at 1, so two bytes go
    // and the last 82 waits.
    bytes.remove(0, bytes.size() - qsizetype(inLeft));
}

// One entry for each char16_t value, so bytes() can index without a range check. If a converter
// does not open, the entries stay 0 and no character has bytes.
EncodeTable::EncodeTable(int codePage) : m_codePage(codePage), m_bytes(0x10000, 0) {
    const QByteArray name = iconvName(codePage);
    iconv_t decoder = iconv_open(kUtf16, name.constData());
    iconv_t encoder = iconv_open(name.constData(), kUtf16);
    if (decoder != kNoConverter && encoder != kNoConverter) {
        // Every character some byte sequence decodes to, kept where encoding it gives the
        // same bytes back: so the bytes mean that character to every reader.
        const auto consider = [&](const char *bytes, size_t length) {
            const char16_t c = decodeOne(decoder, bytes, length);
            // The first sequence to claim a character keeps it. A 0 from decodeOne() is dropped
            // here with the ASCII characters.
            if (c < 0x80 || QChar::isSurrogate(c) || m_bytes[c] != 0)
                return;
            char unit[2];
            qToUnaligned(c, unit);
            char encoded[8];
            size_t encodedLength = sizeof encoded;
            // In 932, 82 A0 decodes to U+3042 and encodes back to the same two bytes, so the entry
            // is 0x82 * 256 + 0xA0 = 0x82A0.
            if (convertWhole(encoder, unit, 2, encoded, &encodedLength) &&
                encodedLength == length && memcmp(encoded, bytes, length) == 0)
                m_bytes[c] = length == 1 ? std::uint8_t(bytes[0])
                                         : std::uint8_t(bytes[0]) * 256 + std::uint8_t(bytes[1]);
        };
        for (int lead = 0x80; lead <= 0xff; ++lead) {
            const char one[1] = {char(lead)};
            consider(one, 1);
            if (codePage == kCodePageJapanese) {
                // Pairs that are no character drop out by themselves: B1 41 decodes to a
                // half-width katakana and an A, two units, so decodeOne() gives 0.
                for (int trail = 0x40; trail <= 0xfc; ++trail) {
                    const char two[2] = {char(lead), char(trail)};
                    consider(two, 2);
                }
            }
        }
    }
    if (decoder != kNoConverter)
        iconv_close(decoder);
    if (encoder != kNoConverter)
        iconv_close(encoder);
}

const EncodeTable &EncodeTable::forCodePage(int codePage) {
    // The first call builds both tables, whichever is asked for; later calls just pick one.
    static const EncodeTable japanese(kCodePageJapanese);
    static const EncodeTable ansi(kCodePageAnsi);
    return codePage == kCodePageJapanese ? japanese : ansi;
}

} // namespace editing::rtf
