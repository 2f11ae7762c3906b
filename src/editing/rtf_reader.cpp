// The RTF reader: one pass over the bytes, linear in their number, with a bounded group
// stack. Text bytes are gathered and decoded in the code page of the font they are in, so a
// double-byte character split over two \'hh escapes reads as one.
#include "editing/rtf.h"
#include "editing/rtf_common.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

namespace editing {

namespace {

using namespace rtf;

// Turns RTF bytes into runs of text with a font name, size, colour and bold, italic and underline
// flags, starting at the first brace and ending where that group closes. The main loop hands
// braces, backslashes and plain bytes to separate handlers, which share one read pointer, the
// current group state and a stack of saved states. Text reaches the last run by two waiting areas,
// undecoded bytes and staged UTF-16 units, and the bytes must be flushed before anything that
// changes font, destination or group. Format changes only set a dirty flag; a new run is made when
// text next arrives in a different format.
constexpr int kMaxDepth = 1000; // deeper groups are read without saving their state
constexpr int kMaxKeyword = 32; // longer control words are not ours
// Waiting bytes are handed to the decoder once this many have gathered, so a long stretch of
// escapes or high bytes does not pile up in memory.
constexpr qsizetype kDecodeChunk = 4096;
// What a document may make the reader keep, far above what real documents
// use, so that a hostile one stays within a small multiple of its own size.
// Past a cap the rest of the document is read as plain text: all of its
// text, in the format the last run had.
constexpr qsizetype kMaxColors = 1 << 14;
constexpr qsizetype kMaxFonts = 1 << 14; // font table entries, repeated numbers included
constexpr qsizetype kMaxRuns = 1 << 17;

// What a word does, not which word it is: many words share one value, as all the destinations to
// drop share Skip and the underline styles share Underline.
enum class Kw {
    Unknown,
    Skip, // a destination whose text is not document text
    FontTable,
    ColorTable,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Font,
    Charset,
    Cpg,
    Red,
    Green,
    Blue,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Color,
    Plain,
    Unicode,
    UnicodeSkip,
    Bin,
    Par,
    Tab,
    // The unit appended is Keyword::value, which the other kinds leave at 0.
    Char, // a character of its own, in the table's value
};

struct Keyword {
    std::string_view name;
    Kw kw;
    char16_t value = 0;
};

// The order of entries does not matter, but a name must appear once, in its exact case, and be no
// longer than kMaxKeyword letters, or the lookup will not reach it. A word missing here is ignored
// while the text of its group is kept; a Skip word drops the rest of the group it stands in.
const Keyword kKeywords[] = {
    {"annotation", Kw::Skip},
    {"ansi", Kw::Ansi},
    {"ansicpg", Kw::AnsiCpg},
    {"atnauthor", Kw::Skip},
    {"atnid", Kw::Skip},
    {"author", Kw::Skip},
    {"b", Kw::Bold},
    {"background", Kw::Skip},
    {"bin", Kw::Bin},
    {"bkmkend", Kw::Skip},
    {"bkmkstart", Kw::Skip},
    {"blue", Kw::Blue},
    {"bullet", Kw::Char, 0x2022},
    {"buptim", Kw::Skip},
    {"category", Kw::Skip},
    {"cell", Kw::Tab},
    {"cf", Kw::Color},
    {"colortbl", Kw::ColorTable},
    {"comment", Kw::Skip},
    {"company", Kw::Skip},
    {"cpg", Kw::Cpg},
    {"creatim", Kw::Skip},
    {"datafield", Kw::Skip},
    {"do", Kw::Skip},
    {"doccomm", Kw::Skip},
    {"docvar", Kw::Skip},
    {"deff", Kw::Deff},
    {"emdash", Kw::Char, 0x2014},
    {"emspace", Kw::Char, 0x2003},
    {"endash", Kw::Char, 0x2013},
    {"enspace", Kw::Char, 0x2002},
    {"f", Kw::Font},
    {"falt", Kw::Skip},
    {"fcharset", Kw::Charset},
    {"fldinst", Kw::Skip},
    {"fonttbl", Kw::FontTable},
    {"fontemb", Kw::Skip},
    {"fontfile", Kw::Skip},
    {"footer", Kw::Skip},
    {"footerf", Kw::Skip},
    {"footerl", Kw::Skip},
    {"footerr", Kw::Skip},
    {"footnote", Kw::Skip},
    {"fs", Kw::FontSize},
    {"ftncn", Kw::Skip},
    {"ftnsep", Kw::Skip},
    {"ftnsepc", Kw::Skip},
    {"generator", Kw::Skip},
    {"green", Kw::Green},
    {"header", Kw::Skip},
    {"headerf", Kw::Skip},
    {"headerl", Kw::Skip},
    {"headerr", Kw::Skip},
    {"hlinkbase", Kw::Skip},
    {"i", Kw::Italic},
    {"info", Kw::Skip},
    {"keywords", Kw::Skip},
    {"ldblquote", Kw::Char, 0x201c},
    {"line", Kw::Par},
    {"listoverridetable", Kw::Skip},
    {"listtable", Kw::Skip},
    {"lquote", Kw::Char, 0x2018},
    {"ltrmark", Kw::Char, 0x200e},
    {"mac", Kw::Mac},
    {"manager", Kw::Skip},
    {"nonshppict", Kw::Skip},
    {"object", Kw::Skip},
    {"objdata", Kw::Skip},
    {"operator", Kw::Skip},
    {"page", Kw::Par},
    {"par", Kw::Par},
    {"pc", Kw::Pc},
    {"pca", Kw::Pca},
    {"pict", Kw::Skip},
    {"plain", Kw::Plain},
    {"pntxta", Kw::Skip},
    {"pntxtb", Kw::Skip},
    {"printim", Kw::Skip},
    {"private", Kw::Skip},
    {"qmspace", Kw::Char, 0x2005},
    {"rdblquote", Kw::Char, 0x201d},
    {"red", Kw::Red},
    {"revtbl", Kw::Skip},
    {"revtim", Kw::Skip},
    {"row", Kw::Par},
    {"rquote", Kw::Char, 0x2019},
    {"rsidtbl", Kw::Skip},
    {"rtlmark", Kw::Char, 0x200f},
    {"rxe", Kw::Skip},
    {"sect", Kw::Par},
    {"stylesheet", Kw::Skip},
    {"subject", Kw::Skip},
    {"tab", Kw::Tab},
    {"tc", Kw::Skip},
    {"template", Kw::Skip},
    {"title", Kw::Skip},
    {"txe", Kw::Skip},
    {"u", Kw::Unicode},
    {"uc", Kw::UnicodeSkip},
    {"ul", Kw::Underline},
    {"uld", Kw::Underline},
    {"uldash", Kw::Underline},
    {"uldashd", Kw::Underline},
    {"uldashdd", Kw::Underline},
    {"uldb", Kw::Underline},
    {"ulhwave", Kw::Underline},
    {"ulldash", Kw::Underline},
    {"ulnone", Kw::UnderlineNone},
    {"ulth", Kw::Underline},
    {"ulthd", Kw::Underline},
    {"ulthdash", Kw::Underline},
    {"ulthdashd", Kw::Underline},
    {"ulthdashdd", Kw::Underline},
    {"ulthldash", Kw::Underline},
    {"ululdbwave", Kw::Underline},
    {"ulw", Kw::Underline},
    {"ulwave", Kw::Underline},
    {"userprops", Kw::Skip},
    {"xe", Kw::Skip},
    {"zwj", Kw::Char, 0x200d},
    {"zwnj", Kw::Char, 0x200c},
};

// Control words come by the million in large documents: an open-addressing hash table
// finds one with a hash and a single compare.
class KeywordTable {
public:
    // Inserts by linear probing: a word whose slot is taken goes to the next free one, wrapping
    // from 511 to 0. The slots hold pointers into kKeywords, which lives as long as the program.
    KeywordTable() {
        for (const Keyword &k : kKeywords) {
            size_t slot = hash(k.name);
            while (m_slots[slot])
                slot = (slot + 1) & kMask;
            m_slots[slot] = &k;
        }
    }
    const Keyword *find(std::string_view name) const {
        // Ends at the word or at the first empty slot, which proves the word absent and gives
        // null. That needs at least one slot to stay empty, so kSize must grow before the words
        // could fill the table.
        for (size_t slot = hash(name);; slot = (slot + 1) & kMask) {
            const Keyword *k = m_slots[slot];
            if (!k || k->name == name)
                return k;
        }
    }

private:
    static constexpr size_t kSize = 512; // a power of two, well above the number of words
    static constexpr size_t kMask = kSize - 1;
    static size_t hash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (const char c : name)
            h = (h ^ std::uint8_t(c)) * 16777619u;
        return h & kMask;
    }
    const Keyword *m_slots[kSize] = {};
};

const Keyword *findKeyword(std::string_view name) {
    // Built at the first lookup and shared by all readers after that; the language makes this
    // initialization happen once even with several threads.
    static const KeywordTable table;
    return table.find(name);
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Gives -1 for a character that is no hex digit, so callers test for >= 0 before using the value.
int hexValue(char c) {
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
    // Kept with the saved state so that leaving a font or colour table's group brings the text
    // back to the body with no further bookkeeping.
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
    // Wider than QRgb on purpose: opaque white, 0xffffffff, is 4294967295 here and so differs from
    // -1, which it would equal in a 32-bit int.
    qint64 color = -1; // QRgb, or -1 for the automatic colour
    bool operator==(const FormatKey &o) const {
        return nameId == o.nameId && halfPoints == o.halfPoints && bold == o.bold &&
               italic == o.italic && underline == o.underline && color == o.color;
    }
    bool operator!=(const FormatKey &o) const { return !(*this == o); }
};

// Replaces unpaired surrogates, which no text may hold, with U+FFFD.
void repairSurrogates(QString &text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        // A valid pair is stepped over as a whole. A high half at the very end of the text has no
        // partner and is replaced, one unit for one, so n stays right.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        else
            text[i] = QChar(QChar::ReplacementCharacter);
    }
}

class Reader {
public:
    // Keeps pointers into the caller's bytes without copying them, so the buffer must stay alive
    // and unchanged until read() has returned.
    Reader(const char *begin, const char *end) : m_p(begin), m_end(end) {
        m_names.append(QString()); // id 0: a font the table does not have
        m_nameIds.insert(QString(), 0);
    }

    RtfRuns read() {
        // Stops at the end of input or when the outermost group closes, so bytes after the final
        // brace are not read, and a document cut short still gives the text up to the cut.
        while (m_p < m_end && !m_done) {
            const char c = *m_p;
            if (c == '{') {
                ++m_p;
                openGroup();
            } else if (c == '}') {
                ++m_p;
                closeGroup();
            } else if (c == '\\') {
                if (m_end - m_p > 2 && m_p[1] == 'u' && (isDigit(m_p[2]) || m_p[2] == '-')) {
                    m_p += 2; // \uN, most of a document past ASCII, without the word lookup
                    int param = 0;
                    const bool hasParam = parseParam(&param);
                    flushBytes(false);
                    if (m_fallbackLeft > 0)
                        --m_fallbackLeft;
                    else if (hasParam)
                        unicode(param);
                    continue;
                }
                ++m_p;
                control();
            } else {
                literal();
            }
        }
        // Bytes before staged units: decoding into the body first empties the stage, whose units
        // are older than the waiting bytes, so the order of the text is kept.
        flushBytes(false);
        flushStaged();
        if (m_surrogates) // only \u makes them; decoded bytes never give a lone one
            for (RtfRun &run : m_runs)
                repairSurrogates(run.text);
        return std::move(m_runs);
    }

private:
    // --- groups

    void openGroup() {
        flushBytes(false);
        m_fallbackLeft = 0;
        // Beyond the limit groups are merely counted, to pair their closing braces. Nothing is
        // restored for them, so formatting set in such a group remains in force after it.
        if (m_saved.size() >= kMaxDepth)
            ++m_overflow;
        else
            m_saved.push_back(m_state);
    }

    // A table entry left open ends with its group, unless the group was skipped.
    void closeGroup(bool endsEntry = true) {
        flushBytes(false);
        m_fallbackLeft = 0;
        // Must come before the state is restored, since the destination being left decides what to
        // commit. With {\f0 Arial{\*\falt X};} the skipped inner group passes endsEntry as false;
        // otherwise its brace would commit Arial before the entry is complete.
        if (endsEntry && m_state.dest == Dest::FontTable && m_entry.active)
            commitFont();
        if (endsEntry && m_state.dest == Dest::ColorTable && m_colorSet)
            commitColor();
        // The uncounted groups are the innermost ones, so their braces are used up before a saved
        // state is popped.
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_saved.empty()) {
            m_done = true;
            return;
        }
        m_state = m_saved.back();
        m_saved.pop_back();
        // The restored state may name another font, size or colour, so both the cached code page
        // and the run format have to be worked out again.
        m_formatDirty = m_codePageDirty = true;
        if (m_saved.empty())
            m_done = true; // the document's own group has ended
    }

    // Skips the rest of the current group, nested groups and binary data included.
    void skipGroup() {
        // Scans to the brace that matches the group already open, then closes that group itself,
        // so read() does not see the brace. It runs closeGroup() even when the input ends first,
        // to keep the stack in step with openGroup().
        flushBytes(false);
        m_fallbackLeft = 0;
        qsizetype depth = 1;
        while (m_p < m_end) {
            const char c = *m_p++;
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                if (--depth == 0)
                    break;
            } else if (c == '\\' && m_p < m_end) {
                // The character after the backslash is stepped over, so \{ and \} do not change
                // the depth.
                if (!isLetter(*m_p)) {
                    ++m_p;
                    continue;
                }
                const char *word = m_p;
                while (m_p < m_end && isLetter(*m_p))
                    ++m_p;
                const std::string_view name(word, size_t(m_p - word));
                int param = 0;
                const bool hasParam = parseParam(&param);
                // Raw binary data may contain brace and backslash bytes; scanning it as RTF would
                // end the group at the wrong place.
                if (name == "bin" && hasParam)
                    skipBinary(param);
            }
        }
        closeGroup(false);
    }

    // --- tokens

    // Reads an optional signed number, clamped to int, and the space that may end a word.
    bool parseParam(int *param) {
        bool negative = false;
        // A minus sign belongs to the number only when a digit follows; otherwise it is left in
        // place to be read as text.
        if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        bool has = false;
        long long value = 0;
        while (m_p < m_end && isDigit(*m_p)) {
            // Stops growing once past INT_MAX, so the sum cannot overflow, while the remaining
            // digits are still consumed. For 99999999999 the value stops at 9999999999 and is then
            // clamped to 2147483647.
            if (value <= INT_MAX)
                value = value * 10 + (*m_p - '0');
            ++m_p;
            has = true;
        }
        // Takes one space, the delimiter; a second one is text.
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        // The negative range reaches one further than the positive: -9999999999 becomes
        // -2147483648. The limit is negated as long long because -INT_MIN does not fit an int.
        value = std::min<long long>(value, negative ? -(long long)INT_MIN : INT_MAX);
        *param = has ? int(negative ? -value : value) : 0;
        return has;
    }

    // A negative count skips nothing and one larger than the rest stops at m_end, so the pointer
    // stays within the input.
    void skipBinary(int count) { m_p += std::min<qsizetype>(std::max(count, 0), m_end - m_p); }

    void control() {
        if (m_p >= m_end)
            return;
        const char c = *m_p;
        if (!isLetter(c)) {
            ++m_p;
            symbol(c);
            return;
        }
        const char *word = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        const qsizetype length = m_p - word;
        int param = 0;
        const bool hasParam = parseParam(&param);
        // Before apply(), which may change the font or destination: the waiting bytes still belong
        // to the old ones. This is also why a word between two \'hh escapes keeps them from being
        // joined into one character.
        flushBytes(false);
        const Keyword *keyword =
            length <= kMaxKeyword ? findKeyword(std::string_view(word, size_t(length))) : nullptr;
        if (m_fallbackLeft > 0) { // a word counts as one character of a \u fallback
            --m_fallbackLeft;
            // Even inside a fallback the binary data has to be passed over, or its bytes would be
            // read as RTF.
            if (keyword && keyword->kw == Kw::Bin && hasParam)
                skipBinary(param);
            return;
        }
        if (keyword)
            apply(*keyword, hasParam, param);
    }

    void symbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // Goes the way of text bytes because an escaped brace or backslash may be the second
            // byte of a double-byte character, and because textByte() counts it against a
            // fallback.
            textByte(std::uint8_t(c));
            return;
        case '\'': {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_p < m_end && hexValue(*m_p) >= 0) {
                value = value * 16 + hexValue(*m_p++);
                ++digits;
            }
            if (digits == 2) // a broken escape is no text
                textByte(std::uint8_t(value));
            return;
        }
        default:
            break;
        }
        // Reached by the symbols that are not text bytes. The ones above return earlier without
        // flushing, which lets the bytes of neighbouring \'hh escapes gather.
        flushBytes(false);
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        switch (c) {
        case '*':
            skipGroup(); // an ignorable destination: none of them is ours
            return;
        case '~':
            appendUnit(0x00a0);
            return;
        case '-':
            appendUnit(0x00ad);
            return;
        case '_':
            appendUnit(0x2011);
            return;
        case '\r':
        case '\n':
            if (m_state.dest == Dest::Body)
                appendUnit('\n');
            return;
        default:
            return;
        }
    }

    void literal() {
        const std::uint8_t c = std::uint8_t(*m_p);
        // Line breaks in the file are layout, not text. They are dropped before the fallback
        // check, so they do not use up a fallback character.
        if (c == '\r' || c == '\n' || (c < 0x20 && c != '\t')) {
            ++m_p;
            return;
        }
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            ++m_p;
            return;
        }
        // Between the colour words only the semicolon counts; it ends an entry.
        if (m_state.dest == Dest::ColorTable) {
            ++m_p;
            if (c == ';')
                commitColor();
            return;
        }
        // A bare semicolon ends the name, while one written as \'3b goes through textByte() and
        // becomes part of it. The flush comes first so that waiting bytes land in this name, not
        // in the next entry's.
        if (m_state.dest == Dest::FontTable && c == ';') {
            ++m_p;
            flushBytes(false);
            commitFont();
            return;
        }
        if (c == '\t') {
            ++m_p;
            flushBytes(false);
            appendUnit('\t');
            return;
        }
        if (c >= 0x80) {
            ++m_p;
            textByte(c);
            return;
        }
        if (!m_bytes.isEmpty()) { // may end a double-byte character; after it, none is open
            ++m_p;
            textByte(c);
            flushBytes(true);
            return;
        }
        // Plain ASCII, which no open double-byte character waits for: taken as a block.
        const char *start = m_p++;
        while (m_p < m_end) {
            const auto d = std::uint8_t(*m_p);
            // Stops at whatever literal() or read() must treat on its own: control characters,
            // high bytes, braces, backslashes and, in a font table, the semicolon that ends a
            // name.
            if (d < 0x20 || d >= 0x80 || d == '\\' || d == '{' || d == '}' ||
                (d == ';' && m_state.dest == Dest::FontTable))
                break;
            ++m_p;
        }
        if (QString *sink = text())
            sink->append(QLatin1String(start, m_p - start));
    }

    // --- control words

    void apply(const Keyword &keyword, bool hasParam, int param) {
        // A toggle word without a number switches on: \b and \b1 set bold, \b0 clears it.
        const bool on = !hasParam || param != 0;
        // Cases that change character formatting break, to mark the format dirty at the end; the
        // rest return, and those that affect the font mark what they need themselves.
        switch (keyword.kw) {
        case Kw::Unknown:
            return;
        case Kw::Skip:
            skipGroup();
            return;
        case Kw::FontTable:
            m_state.dest = Dest::FontTable;
            m_entry = FontEntry();
            return;
        case Kw::ColorTable:
            m_state.dest = Dest::ColorTable;
            // A later colour table replaces the earlier one, whereas a later font table adds to
            // the fonts already known.
            m_colors.clear();
            m_colorSet = false;
            return;
        case Kw::Ansi:
            setDocumentCodePage(kCodePageAnsi);
            return;
        case Kw::Mac:
            setDocumentCodePage(10000);
            return;
        case Kw::Pc:
            setDocumentCodePage(437);
            return;
        case Kw::Pca:
            setDocumentCodePage(850);
            return;
        case Kw::AnsiCpg:
            if (hasParam && param > 0)
                setDocumentCodePage(param);
            return;
        case Kw::Deff:
            m_defaultFont = param;
            m_formatDirty = m_codePageDirty = true;
            return;
        case Kw::Font:
            if (m_state.dest == Dest::FontTable) {
                // A new \f number ends an entry that had no semicolon, so entries may follow each
                // other without groups of their own.
                if (m_entry.active)
                    commitFont();
                m_entry.active = true;
                m_entry.number = param;
            } else if (m_state.dest == Dest::Body) {
                m_state.font = param;
                m_formatDirty = m_codePageDirty = true;
            }
            return;
        case Kw::Charset:
            if (m_state.dest == Dest::FontTable)
                m_entry.font.charset = param;
            return;
        case Kw::Cpg:
            if (m_state.dest == Dest::FontTable)
                m_entry.font.codePage = param;
            return;
        case Kw::Red:
        case Kw::Green:
        case Kw::Blue:
            if (m_state.dest == Dest::ColorTable) {
                const int value = std::clamp(param, 0, 255);
                (keyword.kw == Kw::Red     ? m_red
                 : keyword.kw == Kw::Green ? m_green
                                           : m_blue) = value;
                m_colorSet = true;
            }
            return;
        case Kw::FontSize:
            m_state.halfPoints =
                hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
            break;
        case Kw::Bold:
            m_state.bold = on;
            break;
        case Kw::Italic:
            m_state.italic = on;
            break;
        case Kw::Underline:
            m_state.underline = on;
            break;
        case Kw::UnderlineNone:
            m_state.underline = false;
            break;
        case Kw::Color:
            // Kept as given, even if negative or past the table; currentFormat() checks the index
            // when text arrives.
            m_state.color = param;
            break;
        case Kw::Plain: {
            const State plain;
            m_state.font = plain.font;
            m_state.halfPoints = plain.halfPoints;
            m_state.bold = m_state.italic = m_state.underline = false;
            m_state.color = plain.color;
            m_codePageDirty = true;
            break;
        }
        case Kw::Unicode:
            if (hasParam)
                unicode(param);
            return;
        case Kw::UnicodeSkip:
            m_state.unicodeSkip = std::max(param, 0);
            return;
        case Kw::Bin:
            if (hasParam)
                skipBinary(param);
            return;
        case Kw::Par:
            if (m_state.dest == Dest::Body)
                appendUnit('\n');
            return;
        case Kw::Tab:
            if (m_state.dest == Dest::Body)
                appendUnit('\t');
            return;
        case Kw::Char:
            appendUnit(keyword.value);
            return;
        }
        m_formatDirty = true; // the character formatting words fall through to here
    }

    void unicode(int value) {
        // Numbers are commonly written as signed 16-bit values: -10179 becomes 0xD83D and a
        // following -8704 becomes 0xDE00, which together form U+1F600. A value still negative
        // after this becomes U+FFFD.
        if (value < 0)
            value += 0x10000;
        if (value >= 0 && value <= 0xffff) {
            m_surrogates = m_surrogates || QChar::isSurrogate(char32_t(value));
            appendUnit(char16_t(value));
        } else if (value > 0xffff && value <= 0x10ffff) { // seen from some writers
            appendUnit(QChar::highSurrogate(char32_t(value)));
            appendUnit(QChar::lowSurrogate(char32_t(value)));
        } else {
            appendUnit(QChar::ReplacementCharacter);
        }
        m_fallbackLeft = m_state.unicodeSkip;
        // The usual fallback, \'hh escapes, skipped here at once.
        while (m_fallbackLeft > 0 && m_end - m_p >= 4 && m_p[0] == '\\' && m_p[1] == '\'' &&
               hexValue(m_p[2]) >= 0 && hexValue(m_p[3]) >= 0) {
            m_p += 4;
            --m_fallbackLeft;
        }
    }

    void setDocumentCodePage(int codePage) {
        m_documentCodePage = codePage;
        m_codePageDirty = true;
    }

    // --- text

    // The string the current destination's text goes to, if any.
    QString *text() {
        // The returned pointer is for immediate use: a new run or a committed font can replace the
        // string behind it. Null means the text is dropped.
        switch (m_state.dest) {
        case Dest::Body:
            return &bodyText();
        case Dest::FontTable:
            return &m_entry.font.name;
        case Dest::ColorTable:
            break;
        }
        return nullptr;
    }

    QString &bodyText() {
        // Has to precede any change of run, because staged units belong to the run m_body still
        // points to.
        flushStaged();
        if (m_formatDirty) {
            m_formatDirty = false;
            // Once a cap was reached the last run's format is kept, so no further run is made.
            // Without a run there is no such format yet, so the current one is used even then.
            const FormatKey key = m_runs.isEmpty() || !m_plain ? currentFormat() : m_runKey;
            if (!m_runs.isEmpty() && key != m_runKey && m_runs.size() >= kMaxRuns) {
                m_plain = true;
            } else if (m_runs.isEmpty() || key != m_runKey) {
                m_runKey = key;
                RtfFormat format;
                format.fontName = m_names.at(key.nameId);
                format.fontSize = key.halfPoints / 2.0;
                format.bold = key.bold;
                format.italic = key.italic;
                format.underline = key.underline;
                if (key.color >= 0)
                    format.color = QColor::fromRgb(QRgb(key.color));
                m_runs.append(RtfRun{QString(), format});
            }
            // Appending may move the runs in memory, so the pointer is taken again after it.
            m_body = &m_runs.last().text; // runs grow only here
        }
        return *m_body;
    }

    void appendUnit(char16_t c) {
        flushBytes(false);
        // Staging needs a clean format, which bodyText() alone establishes along with m_body. So
        // whenever units are staged, m_body points to the run they belong to.
        if (m_state.dest == Dest::Body && !m_formatDirty) { // the body's text, in blocks
            if (m_staged == kStage)
                flushStaged();
            m_stage[m_staged++] = c;
        } else if (QString *sink = text()) {
            sink->append(QChar(c));
        }
    }

    void flushStaged() {
        if (m_staged) {
            m_body->append(QStringView(m_stage, m_staged));
            m_staged = 0;
        }
    }

    // A byte of text in the current code page, waiting for the bytes that may follow it.
    void textByte(std::uint8_t c) {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        if (m_state.dest == Dest::ColorTable)
            return;
        const int codePage = currentCodePage();
        // The buffer is decoded in one code page, so bytes of another must not join it.
        if (!m_bytes.isEmpty() && codePage != m_bytesCodePage)
            flushBytes(false);
        // With nothing waiting, an ASCII byte stands for itself. Otherwise it may be a second
        // byte: in code page 932, \'83\'5c is one katakana character although 0x5c alone is a
        // backslash.
        if (c < 0x80 && m_bytes.isEmpty()) {
            if (QString *sink = text())
                sink->append(QChar(c));
            return;
        }
        m_bytesCodePage = codePage;
        m_bytes.append(char(c));
        if (m_bytes.size() >= kDecodeChunk)
            flushBytes(true);
    }

    // Callers pass false where the text is interrupted, by a brace, a word or a change of code
    // page, and true where more bytes of the same text may follow. With no destination for the
    // text the bytes are discarded.
    void flushBytes(bool partial) {
        if (m_bytes.isEmpty())
            return;
        QString *sink = text();
        if (!sink) {
            m_bytes.clear();
            return;
        }
        m_decoders.decode(m_bytesCodePage, m_bytes, *sink, partial);
    }

    int currentCodePage() {
        // A font's name is decoded by the entry being read, so a \fcharset or \cpg before the name
        // takes effect on it at once. This bypasses the cache, which is for body text.
        if (m_state.dest == Dest::FontTable)
            return codePageOf(m_entry.font);
        if (m_codePageDirty) {
            m_codePageDirty = false;
            const auto it = m_fonts.constFind(currentFontNumber());
            m_codePage = it == m_fonts.constEnd() ? m_documentCodePage : codePageOf(*it);
        }
        return m_codePage;
    }

    int codePageOf(const Font &font) const {
        // The order is the font's own \cpg, then its charset, then the document's code page when
        // the charset yields 0.
        if (font.codePage > 0)
            return font.codePage;
        const int codePage = codePageOfCharset(font.charset);
        return codePage ? codePage : m_documentCodePage;
    }

    int currentFontNumber() const { return m_state.font >= 0 ? m_state.font : m_defaultFont; }

    FormatKey currentFormat() const {
        FormatKey key;
        // A font number the table does not have leaves nameId at 0, the empty name; a colour that
        // is out of range or automatic leaves -1.
        const auto it = m_fonts.constFind(currentFontNumber());
        if (it != m_fonts.constEnd())
            key.nameId = it->nameId;
        key.halfPoints = m_state.halfPoints;
        key.bold = m_state.bold;
        key.italic = m_state.italic;
        key.underline = m_state.underline;
        if (m_state.color >= 0 && size_t(m_state.color) < m_colors.size() &&
            m_colors[size_t(m_state.color)].isValid())
            key.color = m_colors[size_t(m_state.color)].rgb();
        return key;
    }

    // --- tables

    void commitFont() {
        // Counts entries rather than distinct numbers, because a repeated number with a new name
        // still adds to m_names. Past the cap the entry is dropped and the fonts already stored
        // stay as they are.
        if (m_entry.active && ++m_fontEntries > kMaxFonts)
            m_plain = true;
        if (m_plain) {
            m_entry = FontEntry();
            return;
        }
        QString &name = m_entry.font.name;
        qsizetype first = 0;
        qsizetype last = name.size();
        while (first < last && (name.at(first) == u' ' || name.at(first) == u'\t'))
            ++first;
        while (last > first && (name.at(last - 1) == u' ' || name.at(last - 1) == u'\t'))
            --last;
        name = name.mid(first, last - first);
        repairSurrogates(name);
        if (m_entry.active) {
            // Equal names get one id, which is the name's index in m_names. Both containers must
            // grow together, and ids must not be reused, since run keys refer to them.
            const auto known = m_nameIds.constFind(name);
            if (known != m_nameIds.constEnd()) {
                m_entry.font.nameId = *known;
            } else {
                m_entry.font.nameId = int(m_names.size());
                m_nameIds.insert(name, m_entry.font.nameId);
                m_names.append(name);
            }
            // A number given again replaces the earlier font for text that follows; runs already
            // made keep the name they copied.
            m_fonts.insert(m_entry.number, m_entry.font);
        }
        // Clearing the entry also clears its active flag, so after the semicolon in {\f0 Arial;}
        // the closing brace does not commit it a second time.
        m_entry = FontEntry();
        m_formatDirty = m_codePageDirty = true;
    }

    void commitColor() {
        if (qsizetype(m_colors.size()) >= kMaxColors)
            m_plain = true;
        // An entry without components is an invalid QColor, the automatic colour, and still takes
        // an index. For \colortbl;\red255\green0\blue0; the first semicolon fills index 0 with it
        // and the second fills index 1 with red, which \cf1 then selects.
        if (!m_plain)
            m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    }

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
    // Above 0 only while m_saved is full, since closing braces lower it before they pop a state.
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

// Accepts leading blanks but nothing else before the signature. The result points at the opening
// brace inside the given bytes, or is null, and is valid only as long as they are.
const char *rtfStart(const QByteArray &bytes) {
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    while (p < end && isBlank(*p))
        ++p;
    return end - p >= 5 && memcmp(p, "{\\rtf", 5) == 0 ? p : nullptr;
}

} // namespace

bool looksLikeRtf(const QByteArray &bytes) {
    return rtfStart(bytes) != nullptr;
}

RtfReadResult readRtf(const QByteArray &bytes) {
    RtfReadResult result;
    const char *start = rtfStart(bytes);
    if (!start)
        return result;
    // Tells that the signature was found, not that the rest is well formed: damaged or truncated
    // input still gives the runs that could be read.
    result.ok = true;
    result.runs = Reader(start, bytes.constData() + bytes.size()).read();
    return result;
}

} // namespace editing
