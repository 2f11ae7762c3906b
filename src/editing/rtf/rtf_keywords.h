#pragma once
// The control words the RTF reader knows, found by name.
#include <string_view>

namespace editing::rtf_reading {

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
    Char, // a character of its own, in the table's value
};

struct Keyword {
    std::string_view name;
    Kw kw;
    char16_t value = 0;
};

// The word of this name, or nothing for a word that is not ours.
const Keyword *findKeyword(std::string_view name);

} // namespace editing::rtf_reading
