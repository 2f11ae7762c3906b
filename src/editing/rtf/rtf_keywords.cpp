// The table of control words, and the hash table that finds one.
#include "editing/rtf/rtf_keywords.h"

#include <cstddef>
#include <cstdint>

namespace editing::rtf_reading {

namespace {

// The rows may stand in any order, since lookup goes by hash, but names are matched with their
// case and must not be longer than kMaxKeyword, or control() does not look them up. If a name
// stood twice, the first row would win. The third column is read for Kw::Char alone and is 0
// elsewhere. Layout words become plain text here: a table cell ends in a tab, and a row, page or
// section in a paragraph break.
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
    KeywordTable() {
        for (const Keyword &k : kKeywords) {
            size_t slot = hash(k.name);
            // A taken slot sends the word to the next one, and the mask wraps slot 511 round to 0.
            while (m_slots[slot])
                slot = (slot + 1) & kMask;
            m_slots[slot] = &k;
        }
    }
    const Keyword *find(std::string_view name) const {
        // There is no end condition: the loop relies on at least one empty slot, so the table must
        // never fill up.
        for (size_t slot = hash(name);; slot = (slot + 1) & kMask) {
            const Keyword *k = m_slots[slot];
            // Words are not removed, so an empty slot proves that the name is not in the table,
            // and its null pointer is the answer. A word longer or shorter than the stored one
            // fails on length before its characters are compared.
            if (!k || k->name == name)
                return k;
        }
    }

private:
    static constexpr size_t kSize = 512; // a power of two, well above the number of words
    // Taking the low bits replaces a division, which works for a power of two alone; a larger
    // kSize must be one as well.
    static constexpr size_t kMask = kSize - 1;
    // Building and finding must use this same function, or words would be sought in the wrong
    // slots. For "b" the low nine bits start as 453, become 423 after the xor with 98, and 423 *
    // 403 leaves 485, the slot where the search begins.
    static size_t hash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (const char c : name)
            h = (h ^ std::uint8_t(c)) * 16777619u;
        return h & kMask;
    }
    // Pointers into kKeywords, not copies; null marks a free slot, so the array has to start
    // zeroed.
    const Keyword *m_slots[kSize] = {};
};

} // namespace

const Keyword *findKeyword(std::string_view name) {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // pointer they get. The table is not changed after that.
    static const KeywordTable table;
    return table.find(name);
}

} // namespace editing::rtf_reading
