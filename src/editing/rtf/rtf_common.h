#pragma once
// What the RTF reader and writer share: font sizes and code pages (glibc iconv).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace editing::rtf {

constexpr int kDefaultHalfPoints = 24; // \fs counts half points
constexpr int kMaxHalfPoints = 3276;   // 1638 points, the largest size word processors offer

constexpr int kCodePageAnsi = 1252;
constexpr int kCodePageJapanese = 932;
constexpr int kCharsetAnsi = 0;
constexpr int kCharsetShiftJis = 128;

// The code page of a \fcharset value; 0 for "the document's" (1 and unknown values).
int codePageOfCharset(int charset);

// Bytes of one code page to UTF-16, one converter per code page, opened on first use.
// A code page iconv does not know is read as 1252.
class Decoders {
public:
    Decoders() = default;
    Decoders(const Decoders &) = delete;
    Decoders &operator=(const Decoders &) = delete;
    ~Decoders();

    // Appends the text of bytes to out and removes what it decoded from bytes.
    // With partial, an incomplete sequence at the end stays in bytes for more to come;
    // otherwise it, like every invalid sequence, becomes U+FFFD.
    void decode(int codePage, QByteArray &bytes, QString &out, bool partial);

private:
    void *converter(int codePage);
    std::vector<std::pair<int, void *>> m_open;
};

// The bytes of a BMP character in 932 or 1252 when it goes there and back unchanged:
// 0 when it does not, a byte value for one byte, lead * 256 + trail for two.
// ASCII characters are left out (0). Built once per code page.
class EncodeTable {
public:
    static const EncodeTable &forCodePage(int codePage); // 932 or 1252
    std::uint16_t bytes(char16_t c) const { return m_bytes[c]; }
    int codePage() const { return m_codePage; }

private:
    explicit EncodeTable(int codePage);
    int m_codePage;
    std::vector<std::uint16_t> m_bytes;
};

} // namespace editing::rtf
