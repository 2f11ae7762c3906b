/*
 * Splits one line into tokens and returns the state in which the next line starts. tokenizeLine()
 * wraps the line in a Lexer, whose run() calls step() until the line is used up; step() picks a
 * handler by mode, and the handler marks tokens, changes the state and returns the index to go on
 * from. The HTML handlers find the end of a script, a style or an attribute value first and then
 * let js() or css() work up to that bound. No context is kept outside SyntaxState, so lines have
 * to be passed in order, each with the end state of the one before.
 */
#include "editing/view/syntax_tokenizer.h"

namespace editing {

// Mode takes bits 0 to 3, the four two-bit fields follow from bit 4, and cssComment is bit 12.
// Mode 3 with js 2 gives 3 + 2 * 256 = 515. A field value above its width would spill into the
// next field, and a field left out here would be lost between lines.
int SyntaxState::pack() const {
    return mode | element << 4 | embedded << 6 | js << 8 | css << 10 | int(cssComment) << 12;
}

// Must mirror pack(): for 515 the low four bits give mode 3, and 515 >> 8 gives js 2.
SyntaxState SyntaxState::unpack(int packed) {
    SyntaxState s;
    s.mode = quint8(packed & 0xf);
    s.element = quint8(packed >> 4 & 3);
    s.embedded = quint8(packed >> 6 & 3);
    s.js = quint8(packed >> 8 & 3);
    s.css = quint8(packed >> 10 & 3);
    s.cssComment = packed >> 12 & 1;
    return s;
}

// The start is the same for each language; the Lexer tells them apart by its own lang when it is
// in Text mode.
SyntaxState initialSyntaxState(SyntaxLanguage) {
    return SyntaxState();
}

// Only a line comment stops at the line break; block comments and template strings go on.
// tokenizeLine() leaves this call to its caller, who knows whether the line really ends or
// continues in another block.
SyntaxState atLineEnd(SyntaxState state) {
    if (state.js == SyntaxState::JsLineComment)
        state.js = SyntaxState::JsCode;
    return state;
}

namespace {

bool isSpace(QChar c) {
    // U+3000 is the ideographic space; counting it here lets it separate attributes like a plain
    // blank.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x3000);
}
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isWordChar(QChar c) {
    // Everything beyond ASCII counts as part of a word, so names in other scripts stay in one run.
    return isAsciiLetter(c) || isDigit(c) || c == u'_' || c == u'$' || c.unicode() > 0x7f;
}
bool isTagNameChar(QChar c) {
    return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u':' || c == u'_' || c == u'.';
}

// Used for colouring and for javaScriptKeywords(). A word longer than 10 letters also needs a
// higher limit in isJsKeyword().
const char *const kJsKeywords[] = {
    "async",     "await",      "break",   "case",   "catch",    "class", "const",
    "continue",  "debugger",   "default", "delete", "do",       "else",  "export",
    "extends",   "false",      "finally", "for",    "function", "if",    "import",
    "in",        "instanceof", "let",     "new",    "null",     "of",    "return",
    "super",     "switch",     "this",    "throw",  "true",     "try",   "typeof",
    "undefined", "var",        "void",    "while",  "with",     "yield"};

bool isJsKeyword(QStringView w) {
    // The shortest keywords have 2 letters and the longest, instanceof, has 10; other lengths skip
    // the search.
    if (w.size() < 2 || w.size() > 10)
        return false;
    for (const char *k : kJsKeywords) {
        if (w == QLatin1String(k))
            return true;
    }
    return false;
}

class Lexer {
public:
    // The view does not own its text, so the line must outlive the Lexer. A null out means that
    // only the end state is wanted.
    Lexer(QStringView line, SyntaxState state, SyntaxLanguage language, SyntaxTokens *out)
        : s(line), n(int(line.size())), st(state), lang(language), out(out) {}

    SyntaxState run() {
        int i = 0;
        // Each step must move i forward or change the mode, or this loop would not end. An empty
        // line returns its start state unchanged.
        while (i < n)
            i = step(i);
        return st;
    }

private:
    QStringView s;
    int n;
    SyntaxState st;
    SyntaxLanguage lang;
    SyntaxTokens *out;

    void mark(int start, int end, TokenKind kind) {
        // The range excludes end: 4 to 9 is stored as start 4, length 5. Empty ranges are dropped
        // here, so callers need not test for an empty value.
        if (out && end > start)
            out->append({start, end - start, kind});
    }
    bool at(int i, const char *text) const {
        const QLatin1String t(text);
        // The length test comes first, so a marker cut off by the end of the line does not match.
        return i + t.size() <= n && s.mid(i, t.size()).compare(t, Qt::CaseInsensitive) == 0;
    }
    int find(int from, const char *text, int end = -1) const {
        const qsizetype hit = s.indexOf(QLatin1String(text), from, Qt::CaseInsensitive);
        // The whole hit has to lie before end: a two-character marker at 9 is refused when end is
        // 10. The default of -1 sets no bound but the line.
        if (hit < 0 || (end >= 0 && hit + qsizetype(qstrlen(text)) > end))
            return -1;
        return int(hit);
    }

    int step(int i) {
        switch (st.mode) {
        case SyntaxState::Text:
            // In a script file Text mode is JavaScript already, and there opening script tags are
            // looked for as well.
            return lang == SyntaxLanguage::Script ? scriptContent(i, true) : htmlText(i);
        case SyntaxState::InTag:
            return inTag(i);
        case SyntaxState::AfterEqual:
            return afterEqual(i);
        case SyntaxState::ValueDq:
        case SyntaxState::ValueSq:
            return value(i);
        case SyntaxState::HtmlComment: {
            // The opener was passed over before this mode was set, so its own dashes cannot close
            // the comment. The closing marker is 3 characters long and belongs to the token.
            const int e = find(i, "-->");
            if (e < 0) {
                mark(i, n, TokenKind::Comment);
                return n;
            }
            mark(i, e + 3, TokenKind::Comment);
            st.mode = SyntaxState::Text;
            return e + 3;
        }
        case SyntaxState::Declaration: {
            const qsizetype e = s.indexOf(u'>', i);
            if (e < 0) {
                mark(i, n, TokenKind::Doctype);
                return n;
            }
            mark(i, int(e) + 1, TokenKind::Doctype);
            st.mode = SyntaxState::Text;
            return int(e) + 1;
        }
        case SyntaxState::Script:
            return scriptContent(i, false);
        case SyntaxState::Style:
            return styleContent(i);
        }
        // Reached when mode holds a number that no case names. Text mode then takes the same
        // character again.
        st.mode = SyntaxState::Text;
        return i;
    }

    int htmlText(int i) {
        int j = i;
        while (j < n && s[j] != u'<' && s[j] != u'&')
            ++j;
        if (j >= n)
            return n;
        if (s[j] == u'&') {
            int k = j + 1;
            if (k < n && s[k] == u'#')
                ++k;
            const int name = k;
            while (k < n && (isAsciiLetter(s[k]) || isDigit(s[k])))
                ++k;
            // An ampersand without a name, as between two blanks, stays plain text.
            if (k == name)
                return j + 1;
            // The semicolon is optional: with it the token for &copy; has 6 characters, without it
            // 5.
            if (k < n && s[k] == u';')
                ++k;
            mark(j, k, TokenKind::Entity);
            return k;
        }
        // Has to come before the shorter test below, which would match a comment's opener too and
        // end it at the first angle bracket.
        if (at(j, "<!--")) {
            mark(j, j + 4, TokenKind::Comment);
            st.mode = SyntaxState::HtmlComment;
            return j + 4;
        }
        if (at(j, "<!")) {
            mark(j, j + 2, TokenKind::Doctype);
            st.mode = SyntaxState::Declaration;
            return j + 2;
        }
        const bool closing = j + 1 < n && s[j + 1] == u'/';
        const int name = j + (closing ? 2 : 1);
        // A less-than sign before a blank or a digit, as in 1 < 2, is no tag and stays plain.
        if (name >= n || !isAsciiLetter(s[name]))
            return j + 1;
        int k = name;
        while (k < n && isTagNameChar(s[k]))
            ++k;
        mark(j, k, TokenKind::Tag);
        const QStringView tag = s.mid(name, k - name);
        st.mode = SyntaxState::InTag;
        // The element is kept in the state because the tag may close lines later. A closing script
        // tag is a ClosingTag, so that endTag() does not enter the script again.
        if (closing)
            st.element = SyntaxState::ClosingTag;
        else if (tag.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0)
            st.element = SyntaxState::ScriptElement;
        else if (tag.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            st.element = SyntaxState::StyleElement;
        else
            st.element = SyntaxState::OtherElement;
        return k;
    }

    // After a tag's '>': its content, or text again.
    void endTag() {
        // Only here does an opening tag lead into its content, with the sub-states set back so
        // that nothing is left over from an earlier script or style.
        if (st.element == SyntaxState::ScriptElement) {
            st.mode = SyntaxState::Script;
            st.js = SyntaxState::JsCode;
        } else if (st.element == SyntaxState::StyleElement) {
            st.mode = SyntaxState::Style;
            st.css = SyntaxState::CssSelectors;
            st.cssComment = false;
        } else {
            // For a script file Text means JavaScript again, so js has to start as code.
            st.mode = SyntaxState::Text;
            st.js = SyntaxState::JsCode;
        }
        st.element = SyntaxState::OtherElement;
        st.embedded = SyntaxState::NoEmbedded;
    }

    int inTag(int i) {
        int j = i;
        while (j < n && isSpace(s[j]))
            ++j;
        // A tag may span lines: the mode stays InTag and the next line goes on with its
        // attributes.
        if (j >= n)
            return n;
        const QChar c = s[j];
        if (c == u'>') {
            mark(j, j + 1, TokenKind::Tag);
            endTag();
            return j + 1;
        }
        if (c == u'/' && j + 1 < n && s[j + 1] == u'>') {
            mark(j, j + 2, TokenKind::Tag);
            st.element = SyntaxState::OtherElement; // closed at once: no content
            endTag();
            return j + 2;
        }
        if (c == u'=') {
            st.mode = SyntaxState::AfterEqual;
            return j + 1;
        }
        // A quote without an equals sign before it opens a value too, so an angle bracket inside
        // it does not end the tag.
        if (c == u'"' || c == u'\'')
            return openValue(j);
        int k = j;
        // A slash stops the name only when the closing bracket follows: in checked/> the name is
        // checked, and the next step sees the two closing characters together.
        while (k < n && !isSpace(s[k]) && s[k] != u'=' && s[k] != u'>' && s[k] != u'"' &&
               s[k] != u'\'' && !(s[k] == u'/' && k + 1 < n && s[k + 1] == u'>'))
            ++k;
        if (k == j)
            return j + 1;
        mark(j, k, TokenKind::Attribute);
        const QStringView name = s.mid(j, k - j);
        // Decided by the name, but used by value(), perhaps lines later. The name must be longer
        // than 2 characters, so on alone is an ordinary attribute.
        if (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            st.embedded = SyntaxState::CssInValue;
        else if (name.size() > 2 &&
                 name.left(2).compare(QLatin1String("on"), Qt::CaseInsensitive) == 0)
            st.embedded = SyntaxState::ScriptInValue;
        else
            st.embedded = SyntaxState::NoEmbedded;
        return k;
    }

    int openValue(int j) {
        // The mode remembers which quote closes the value. CSS starts with properties, as a style
        // attribute holds declarations without braces.
        st.mode = s[j] == u'"' ? SyntaxState::ValueDq : SyntaxState::ValueSq;
        st.js = SyntaxState::JsCode;
        st.css = SyntaxState::CssProperties;
        st.cssComment = false;
        mark(j, j + 1, TokenKind::Value);
        return j + 1;
    }

    int afterEqual(int i) {
        int j = i;
        while (j < n && isSpace(s[j]))
            ++j;
        // The value may follow on the next line, so the mode stays AfterEqual.
        if (j >= n)
            return n;
        if (s[j] == u'"' || s[j] == u'\'')
            return openValue(j);
        st.mode = SyntaxState::InTag;
        // An empty value: the bracket is not consumed, so inTag() can end the tag with it.
        if (s[j] == u'>')
            return j;
        int k = j;
        // A slash does not stop an unquoted value, so a path such as /a/b is one token; a slash
        // right before the closing bracket belongs to it as well.
        while (k < n && !isSpace(s[k]) && s[k] != u'>')
            ++k;
        mark(j, k, TokenKind::Value);
        st.embedded = SyntaxState::NoEmbedded;
        return k;
    }

    int value(int i) {
        const QChar quote = st.mode == SyntaxState::ValueDq ? u'"' : u'\'';
        // The closing quote is found before the content is read, so no string or comment inside
        // the value can run past it.
        const qsizetype e = s.indexOf(quote, i);
        const int end = e < 0 ? n : int(e);
        if (st.embedded == SyntaxState::CssInValue)
            css(i, end);
        else if (st.embedded == SyntaxState::ScriptInValue)
            js(i, end);
        else
            mark(i, end, TokenKind::Value);
        // Mode, embedded and the sub-states stay as they are, and the next line goes on inside the
        // value.
        if (e < 0)
            return n;
        mark(end, end + 1, TokenKind::Value);
        st.mode = SyntaxState::InTag;
        st.embedded = SyntaxState::NoEmbedded;
        // A comment or template left open in a handler ends with its attribute.
        st.js = SyntaxState::JsCode;
        return end + 1;
    }

    // JavaScript up to the end of its element; at the top of a script file
    // an opening script tag is a tag too.
    int scriptContent(int i, bool openingTags) {
        // The closing tag is searched before the JavaScript is read, so it ends the script even
        // inside a string or a comment.
        int end = find(i, "</script");
        int opening = openingTags ? find(i, "<script") : -1;
        // The nearer tag wins: an opening one at 12 and a closing one at 40 put end at 12.
        // Otherwise opening becomes -1, which marks the tag below as a closing one.
        if (opening >= 0 && (end < 0 || opening < end))
            end = opening;
        else
            opening = -1;
        js(i, end < 0 ? n : end);
        if (end < 0)
            return n;
        // The opening marker has 7 characters, the closing one 8 with its slash. The rest of the
        // tag is left to inTag().
        const int length = opening >= 0 ? 7 : 8;
        mark(end, end + length, TokenKind::Tag);
        st.mode = SyntaxState::InTag;
        st.element = opening >= 0 ? SyntaxState::ScriptElement : SyntaxState::ClosingTag;
        st.js = SyntaxState::JsCode;
        return end + length;
    }

    int styleContent(int i) {
        const int end = find(i, "</style");
        css(i, end < 0 ? n : end);
        if (end < 0)
            return n;
        mark(end, end + 7, TokenKind::Tag);
        st.mode = SyntaxState::InTag;
        st.element = SyntaxState::ClosingTag;
        // The closing tag ends the style even within a comment, which must not stay open for later
        // CSS.
        st.cssComment = false;
        return end + 7;
    }

    // Skips a quoted run from the quote at i; returns the position after it.
    int quoted(int i, int end) const {
        const QChar quote = s[i];
        int k = i + 1;
        // A backslash takes the next character with it, so an escaped quote does not close the
        // run. That can carry k past end, hence the cap below. A run without a closing quote stops
        // at end and is not carried to the next line.
        while (k < end && s[k] != quote)
            k += s[k] == u'\\' ? 2 : 1;
        return qMin(k + 1, end);
    }

    bool onlyBlanksBefore(int i) const {
        // Looks from the start of the line, not of the script part: in while (n --> 0) the arrow
        // follows other text and is no comment.
        for (int k = 0; k < i; ++k) {
            if (!isSpace(s[k]))
                return false;
        }
        return true;
    }

    void js(int i, int end) {
        // end is exclusive and may lie before the end of the line. st.js carries over whatever is
        // still open there.
        while (i < end) {
            if (st.js == SyntaxState::JsLineComment) {
                mark(i, end, TokenKind::Comment);
                return;
            }
            if (st.js == SyntaxState::JsBlockComment) {
                // Bounded by end, so a closing marker behind the script or value is not taken for
                // this comment's.
                const int e = find(i, "*/", end);
                if (e < 0) {
                    mark(i, end, TokenKind::Comment);
                    return;
                }
                mark(i, e + 2, TokenKind::Comment);
                st.js = SyntaxState::JsCode;
                i = e + 2;
                continue;
            }
            if (st.js == SyntaxState::JsTemplate) {
                int k = i;
                // The string runs to the next backtick that is not escaped; an embedded ${}
                // expression is part of it.
                while (k < end && s[k] != u'`')
                    k += s[k] == u'\\' ? 2 : 1;
                if (k >= end) {
                    mark(i, end, TokenKind::String);
                    return;
                }
                mark(i, k + 1, TokenKind::String);
                st.js = SyntaxState::JsCode;
                i = k + 1;
                continue;
            }
            const QChar c = s[i];
            // Null at the bound, so a two-character marker reaching over end is not recognized.
            const QChar next = i + 1 < end ? s[i + 1] : QChar();
            // Blanks are passed over before any marker is looked for; each
            // kind of line comment keeps its own branch and reason.
            // NOLINTNEXTLINE(bugprone-branch-clone)
            if (isSpace(c)) {
                ++i;
                // NOLINTNEXTLINE(bugprone-branch-clone)
            } else if (c == u'/' && next == u'/') {
                // i stays where it is: the next turn marks the comment from its first slash.
                st.js = SyntaxState::JsLineComment;
            } else if (c == u'/' && next == u'*') {
                // Both characters are passed over together, so the star of the opener cannot also
                // serve as the start of the closing marker.
                mark(i, i + 2, TokenKind::Comment);
                st.js = SyntaxState::JsBlockComment;
                i += 2;
            } else if (at(i, "<!--") || (at(i, "-->") && onlyBlanksBefore(i))) {
                // The old hiding of scripts: each marker comments out its line.
                st.js = SyntaxState::JsLineComment;
            } else if (c == u'"' || c == u'\'') {
                const int k = quoted(i, end);
                mark(i, k, TokenKind::String);
                i = k;
            } else if (c == u'`') {
                mark(i, i + 1, TokenKind::String);
                st.js = SyntaxState::JsTemplate;
                ++i;
            } else if (isDigit(c)) {
                // Digits are word characters too, so this branch has to come before the word
                // branch. Letters and dots belong to the number: 0xff and 1.5em are one token
                // each.
                int k = i + 1;
                while (k < end && (isWordChar(s[k]) || s[k] == u'.'))
                    ++k;
                mark(i, k, TokenKind::Number);
                i = k;
            } else if (isWordChar(c)) {
                // The whole word is read before the lookup, so newest is not coloured for the new
                // it starts with.
                int k = i + 1;
                while (k < end && isWordChar(s[k]))
                    ++k;
                if (isJsKeyword(s.mid(i, k - i)))
                    mark(i, k, TokenKind::Keyword);
                i = k;
            } else {
                ++i;
            }
        }
    }

    void css(int i, int end) {
        while (i < end) {
            if (st.cssComment) {
                // An open comment is handled before the selector, property or value state, which
                // stays untouched and goes on after it.
                const int e = find(i, "*/", end);
                if (e < 0) {
                    mark(i, end, TokenKind::Comment);
                    return;
                }
                mark(i, e + 2, TokenKind::Comment);
                st.cssComment = false;
                i = e + 2;
                continue;
            }
            const QChar c = s[i];
            const QChar next = i + 1 < end ? s[i + 1] : QChar();
            if (isSpace(c)) {
                ++i;
            } else if (c == u'/' && next == u'*') {
                mark(i, i + 2, TokenKind::Comment);
                st.cssComment = true;
                i += 2;
            } else if (c == u'{') {
                st.css = SyntaxState::CssProperties;
                ++i;
            } else if (c == u'}') {
                // Tested before the value state, so the last declaration of a block needs no
                // semicolon.
                st.css = SyntaxState::CssSelectors;
                ++i;
            } else if (c == u'"' || c == u'\'') {
                const int k = quoted(i, end);
                mark(i, k, TokenKind::String);
                i = k;
            } else if (st.css == SyntaxState::CssSelectors) {
                i = cssSelector(i, end);
            } else if (st.css == SyntaxState::CssProperties) {
                if (c == u':') {
                    // The colon itself gets no colour; values last until a semicolon or a brace,
                    // also across lines.
                    st.css = SyntaxState::CssValues;
                    ++i;
                    continue;
                }
                int k = i;
                while (k < end && (isWordChar(s[k]) || s[k] == u'-'))
                    ++k;
                // Characters outside a name, such as a stray semicolon, are stepped over one at a
                // time; without this the loop would stand still.
                if (k == i)
                    ++k;
                else
                    mark(i, k, TokenKind::Property);
                i = k;
            } else {
                i = cssValue(i, end);
            }
        }
    }

    int cssSelector(int i, int end) {
        int k = i;
        // Only the at-word is a keyword: in @media print the second word is read by the next call
        // and coloured as a selector.
        if (s[i] == u'@') {
            ++k;
            while (k < end && (isWordChar(s[k]) || s[k] == u'-'))
                ++k;
            mark(i, k, TokenKind::Keyword);
            return k;
        }
        while (k < end && (isWordChar(s[k]) || s[k] == u'-' || s[k] == u'.' || s[k] == u'#' ||
                           s[k] == u':' || s[k] == u'*'))
            ++k;
        // Commas, combinators and brackets stay plain and separate the selectors.
        if (k == i)
            return i + 1;
        mark(i, k, TokenKind::Selector);
        return k;
    }

    int cssValue(int i, int end) {
        const QChar c = s[i];
        const QChar next = i + 1 < end ? s[i + 1] : QChar();
        if (c == u';') {
            st.css = SyntaxState::CssProperties;
            return i + 1;
        }
        // The exclamation mark and the 9 letters of important make 10 characters; with a blank
        // between them it does not match.
        if (c == u'!' && at(i + 1, "important")) {
            mark(i, i + 10, TokenKind::Keyword);
            return i + 10;
        }
        // A dot or minus counts only before a digit, so -webkit-box stays a word. Unit and percent
        // sign belong to the token: -1.5em is 6 characters.
        if (c == u'#' || isDigit(c) || ((c == u'.' || c == u'-') && isDigit(next))) {
            int k = i + 1;
            while (k < end && (isWordChar(s[k]) || s[k] == u'.' || s[k] == u'%'))
                ++k;
            mark(i, k, TokenKind::Number);
            return k;
        }
        // Words get no colour but are taken whole, so the digits in a name like col2 are not
        // marked as a number.
        int k = i;
        while (k < end && (isWordChar(s[k]) || s[k] == u'-'))
            ++k;
        return k == i ? i + 1 : k;
    }
};

} // namespace

// Returns the words in the order of the table that isJsKeyword() searches, so both agree.
QStringList javaScriptKeywords() {
    QStringList words;
    for (const char *k : kJsKeywords)
        words << QLatin1String(k);
    return words;
}

// tokens may be null. New tokens are appended to what the list holds, with positions counted from
// the start of this line.
SyntaxState tokenizeLine(QStringView line, SyntaxState state, SyntaxLanguage language,
                         SyntaxTokens *tokens) {
    return Lexer(line, state, language, tokens).run();
}

} // namespace editing
