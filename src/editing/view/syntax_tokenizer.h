#pragma once
// The source's token kinds, one line at a time: HTML with CSS in <style> and
// style="", JavaScript in <script> and on…="", comments, entities, doctype.
// A pure function of the line and the state the line starts in, so that the
// painter can start anywhere from a cached state and the kinds can be tested.
#include <QList>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

namespace editing {

enum class SyntaxLanguage {
    Html,   // a page: HTML text at the top
    Script, // a script file: JavaScript at the top, script tags around it
};

enum class TokenKind : quint8 {
    Plain,
    Tag,       // <name, </name, > and />
    Attribute, // its name
    Value,     // an attribute's value with its quotes
    Comment,   // HTML, CSS and JavaScript comments
    Entity,    // &amp; &#12354;
    Doctype,   // <!DOCTYPE …> and other <!…>
    Selector,  // CSS selectors
    Property,  // CSS property names
    Keyword,   // JavaScript keywords, CSS at-rules and !important
    String,    // JavaScript and CSS strings
    Number,    // numbers, CSS lengths and #colours
};

struct SyntaxToken {
    int start;
    int length;
    TokenKind kind;
};
using SyntaxTokens = QList<SyntaxToken>;

// Where a line starts: packed into an int for the per-line cache.
struct SyntaxState {
    enum Mode : quint8 {
        Text,       // HTML text (or JavaScript at the top of a script file)
        InTag,      // between a tag's name and its end
        AfterEqual, // an attribute's '=' seen, its value not yet
        ValueDq,    // inside a "…" value
        ValueSq,    // inside a '…' value
        HtmlComment,
        Declaration, // <!DOCTYPE …>
        Script,      // the content of a script element
        Style,       // the content of a style element
    };
    enum Element : quint8 { OtherElement, ScriptElement, StyleElement, ClosingTag };
    enum Embedded : quint8 { NoEmbedded, CssInValue, ScriptInValue };
    enum Js : quint8 { JsCode, JsBlockComment, JsTemplate, JsLineComment };
    enum Css : quint8 { CssSelectors, CssProperties, CssValues };

    quint8 mode = Text;
    quint8 element = OtherElement; // the tag being read
    quint8 embedded = NoEmbedded;  // what the attribute's value holds
    quint8 js = JsCode;
    quint8 css = CssSelectors;
    bool cssComment = false;

    int pack() const;
    static SyntaxState unpack(int packed);
    bool operator==(const SyntaxState &o) const { return pack() == o.pack(); }
    bool operator!=(const SyntaxState &o) const { return pack() != o.pack(); }
};

// The state the whole text starts in.
SyntaxState initialSyntaxState(SyntaxLanguage language);

// Appends the tokens of one line (Plain ones left out) to tokens when given,
// and returns the state after its last character.
SyntaxState tokenizeLine(QStringView line, SyntaxState state, SyntaxLanguage language,
                         SyntaxTokens *tokens = nullptr);

// JavaScript's keywords (and its literal names), as the colours know them.
QStringList javaScriptKeywords();

// The state the next line starts in when the line really ends there (and
// not in the middle, where a long line is shown in pieces).
SyntaxState atLineEnd(SyntaxState state);

} // namespace editing
