#pragma once
// The tags of HTML source as the parser reads them, forward from a place
// whose state is known: comments, doctypes and processing instructions hold
// no tags, raw-text elements (script, style, textarea, title…) hold none up
// to their own end tag, and a quoted attribute value may hold '<' and '>'.
#include "editing/view/syntax_tokenizer.h"
#include <QSet>
#include <QString>
#include <QStringView>
#include <optional>

namespace page_editor {

struct HtmlTag {
    int start = 0; // the '<'
    int end = 0;   // after the '>'
    int nameStart = 0;
    int nameLength = 0;
    bool closing = false;     // </name>
    bool selfClosing = false; // <name/>
    QStringView name(QStringView text) const { return text.mid(nameStart, nameLength); }
};

// HTML's element names compare without regard to ASCII case.
bool sameName(QStringView a, QStringView b);
bool sameName(QStringView a, QLatin1String b);
// A set of element names from a blank-separated list, and a look-up in it
// that takes any case without making a string.
QSet<QString> nameSet(const char *names);
bool inNameSet(QStringView name, const QSet<QString> &set);
bool isVoidElement(QStringView name);
// Elements whose content is text up to their end tag.
bool isRawTextElement(QStringView name);
// Elements whose end tag may be left out (the parser ends them itself).
bool hasOptionalEndTag(QStringView name);

// The tag that starts with the '<' at `at`, read up to its '>'; nothing when
// no tag starts there or it does not end before `limit`.
std::optional<HtmlTag> readTag(QStringView text, int at, int limit = -1);

class HtmlScanner {
public:
    enum class Mode { Text, InTag, Comment, Declaration, RawText };

    // From `from` in text; the mode at that place (RawText: up to the end tag
    // of rawElement).
    HtmlScanner(QStringView text, int from, int limit = -1);
    // From a place whose syntax colours' state is known (a line's start).
    HtmlScanner(QStringView text, int from, const editing::SyntaxState &state, int limit = -1);

    // The next tag that ends at or before the limit; nothing at the limit.
    std::optional<HtmlTag> next();

    // Where reading stopped, and in what: after next() gave nothing, the
    // state at the limit.
    int position() const { return m_at; }
    Mode mode() const { return m_mode; }
    QStringView rawElement() const { return m_raw; }

private:
    void finishPartialTag(char quote);
    void enterContentOf(const HtmlTag &tag);

    QStringView m_text;
    int m_at;
    int m_limit;
    Mode m_mode = Mode::Text;
    QStringView m_raw;
};

} // namespace page_editor
