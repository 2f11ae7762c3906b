#pragma once
// The RTF reader's inner parts, shared by its two files: the tokenizer with
// what a group saves and restores (rtf_reader.cpp), and where the words and
// the text go (rtf_destinations.cpp).
#include "editing/rtf/rtf.h"
#include "editing/rtf/rtf_common.h"
#include "editing/rtf/rtf_keywords.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace editing::rtf_reading {

using namespace rtf;

constexpr int kMaxDepth = 1000; // deeper groups are read without saving their state
constexpr int kMaxKeyword = 32; // longer control words are not ours
constexpr qsizetype kDecodeChunk = 4096;
// What a document may make the reader keep, far above what real documents
// use, so that a hostile one stays within a small multiple of its own size.
// Past a cap the rest of the document is read as plain text: all of its
// text, in the format the last run had.
constexpr qsizetype kMaxColors = 1 << 14;
constexpr qsizetype kMaxFonts = 1 << 14; // font table entries, repeated numbers included
constexpr qsizetype kMaxRuns = 1 << 17;

inline bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class Dest : std::uint8_t { Body, FontTable, ColorTable };

// What a group saves and its end restores.
struct State {
    int font = -1; // -1: the default font
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;
    int unicodeSkip = 1;
    Dest dest = Dest::Body;
};

struct Font {
    QString name;
    int nameId = 0; // equal names, equal ids
    int charset = -1;
    int codePage = 0; // \cpg; 0: from the charset
};

// A run's format as numbers: comparing it costs the same however long the font name is.
struct FormatKey {
    int nameId = 0;
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qint64 color = -1; // QRgb, or -1 for the automatic colour
    bool operator==(const FormatKey &o) const {
        return nameId == o.nameId && halfPoints == o.halfPoints && bold == o.bold &&
               italic == o.italic && underline == o.underline && color == o.color;
    }
    bool operator!=(const FormatKey &o) const { return !(*this == o); }
};

// Replaces unpaired surrogates, which no text may hold, with U+FFFD.
void repairSurrogates(QString &text);

class Reader {
public:
    Reader(const char *begin, const char *end) : m_p(begin), m_end(end) {
        m_names.append(QString()); // id 0: a font the table does not have
        m_nameIds.insert(QString(), 0);
    }

    RtfRuns read();

private:
    // --- groups

    void openGroup();

    // A table entry left open ends with its group, unless the group was skipped.
    void closeGroup(bool endsEntry = true);

    // Skips the rest of the current group, nested groups and binary data included.
    void skipGroup();

    // --- tokens

    // Reads an optional signed number, clamped to int, and the space that may end a word.
    bool parseParam(int *param);

    void skipBinary(int count) { m_p += std::min<qsizetype>(std::max(count, 0), m_end - m_p); }

    void control();

    void symbol(char c);

    void literal();

    // --- control words

    void apply(const Keyword &keyword, bool hasParam, int param);

    void unicode(int value);

    void setDocumentCodePage(int codePage);

    // --- text

    // The string the current destination's text goes to, if any.
    QString *text();

    QString &bodyText();

    void appendUnit(char16_t c);

    void flushStaged();

    // A byte of text in the current code page, waiting for the bytes that may follow it.
    void textByte(std::uint8_t c);

    void flushBytes(bool partial);

    int currentCodePage();

    int codePageOf(const Font &font) const;

    int currentFontNumber() const { return m_state.font >= 0 ? m_state.font : m_defaultFont; }

    FormatKey currentFormat() const;

    // --- tables

    void commitFont();

    void commitColor();

    struct FontEntry {
        bool active = false; // a \f number has been given
        int number = 0;
        Font font;
    };

    const char *m_p;
    const char *m_end;
    bool m_done = false;

    State m_state;
    std::vector<State> m_saved;
    qsizetype m_overflow = 0; // groups beyond kMaxDepth, not saved
    int m_fallbackLeft = 0;   // characters of a \u fallback still to skip

    int m_documentCodePage = kCodePageAnsi;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    qsizetype m_fontEntries = 0; // committed, whether or not a number came again
    QHash<QString, int> m_nameIds;
    QVector<QString> m_names; // by id
    FontEntry m_entry;
    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    QByteArray m_bytes; // text bytes not yet decoded, all in m_bytesCodePage
    int m_bytesCodePage = kCodePageAnsi;
    int m_codePage = kCodePageAnsi; // of the current font, while !m_codePageDirty
    bool m_codePageDirty = true;
    Decoders m_decoders;

    RtfRuns m_runs;
    FormatKey m_runKey;        // the format of the last run
    QString *m_body = nullptr; // the text of the last run
    static constexpr qsizetype kStage = 256;
    char16_t m_stage[kStage]; // characters still to go to m_body
    qsizetype m_staged = 0;
    bool m_formatDirty = true;
    bool m_plain = false;      // a cap was reached: no more runs or table entries
    bool m_surrogates = false; // a \u gave half of a pair
};

} // namespace editing::rtf_reading
