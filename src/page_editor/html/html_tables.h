#pragma once
// The HTML standard's lists, as generated data (html_table_*.cpp, made by
// scripts/generate-html-tables.mjs from npm data packages and checked in).
namespace page_editor::html_tables {

struct NameList {
    const char *const *names;
    int count;
};

struct ElementAttributes {
    const char *element;    // "*": the global attributes
    const char *attributes; // separated by blanks
};
struct AttributeList {
    const ElementAttributes *rows;
    int count;
};

struct EnumeratedAttribute {
    const char *attribute;
    const char *elements; // separated by blanks; blank: every element
    const char *values;   // separated by blanks
};
struct EnumeratedList {
    const EnumeratedAttribute *rows;
    int count;
};

struct Entity {
    const char *name; // without & and ;
    const char *text; // UTF-8
};
struct EntityList {
    const Entity *rows;
    int count;
};

NameList elementNames(); // sorted
NameList voidElements(); // sorted
AttributeList elementAttributes();
EnumeratedList enumeratedAttributes();
EntityList namedCharacterReferences(); // sorted

} // namespace page_editor::html_tables
