/*
 * Reads HTML source forward and hands out one finished tag per call, stepping over comments,
 * declarations and raw text on the way. HtmlScanner::next() loops on m_mode: a pass moves m_at
 * past one construct and sets the mode for what follows, returns a tag, or parks at the limit with
 * the mode telling what was cut there. readTag() parses a single tag and keeps no state; the
 * scanner builds on it. The scanner holds only views, so the text must outlive it.
 */
#include "page_editor/html/html_scanner.h"

#include "page_editor/html/html_tables.h"
#include <algorithm>
#include <cstring>

namespace page_editor {

namespace {

bool isHtmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool sameName(QStringView a, QLatin1String b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QSet<QString> nameSet(const char *names) {
    QSet<QString> set;
    for (const QString &name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts))
        set.insert(name.toLower());
    return set;
}

bool inNameSet(QStringView name, const QSet<QString> &set) {
    constexpr int kLongest = 16;
    // The buffer below holds 16 characters, so a longer name counts as absent. A set used here
    // must therefore hold lower-case names of at most 16 characters.
    if (name.size() > kLongest)
        return false;
    QChar lower[kLongest];
    for (int k = 0; k < name.size(); ++k) {
        const QChar c = name[k];
        lower[k] = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
    }
    // fromRawData() wraps the stack buffer without copying it, which is enough because the
    // temporary string is gone before the buffer is.
    return set.contains(QString::fromRawData(lower, name.size()));
}

bool isVoidElement(QStringView name) {
    // Filled once, on first use. The table's names go in unchanged, so they must already be lower
    // case for inNameSet() to find them.
    static const QSet<QString> kVoid = [] {
        QSet<QString> set;
        const html_tables::NameList voids = html_tables::voidElements();
        for (int k = 0; k < voids.count; ++k)
            set.insert(QString::fromLatin1(voids.names[k]));
        return set;
    }();
    return inNameSet(name, kVoid);
}

bool isRawTextElement(QStringView name) {
    static const QSet<QString> kRaw =
        nameSet("script style textarea title xmp iframe noembed noframes plaintext");
    return inNameSet(name, kRaw);
}

bool hasOptionalEndTag(QStringView name) {
    static const QSet<QString> kOptional =
        nameSet("html head body p li dt dd option optgroup rb rt rtc rp colgroup caption thead "
                "tbody tfoot tr td th");
    return inNameSet(name, kOptional);
}

std::optional<HtmlTag> readTag(QStringView text, int at, int limit) {
    // A negative limit means the whole text; a larger one is cut to the text's size, so every
    // index below n is valid.
    const int n = limit < 0 ? int(text.size()) : qMin(limit, int(text.size()));
    if (at + 1 >= n || text[at] != u'<')
        return std::nullopt;
    HtmlTag tag;
    tag.start = at;
    int i = at + 1;
    tag.closing = text[i] == u'/';
    if (tag.closing)
        ++i;
    if (i >= n || !isAsciiLetter(text[i]))
        return std::nullopt;
    tag.nameStart = i;
    while (i < n && !isHtmlSpace(text[i]) && text[i] != u'/' && text[i] != u'>')
        ++i;
    tag.nameLength = i - tag.nameStart;
    while (i < n) {
        const QChar c = text[i];
        if (isHtmlSpace(c)) {
            ++i;
        } else if (c == u'>') {
            tag.end = i + 1;
            return tag;
        } else if (c == u'/') {
            // Only a slash directly before '>' counts: <br/> is self-closing, <br / > is not.
            tag.selfClosing = i + 1 < n && text[i + 1] == u'>';
            ++i;
        } else {
            // An attribute: its name, then perhaps = and a value.
            tag.selfClosing = false;
            // The first character is taken whatever it is, so the loop always advances and a
            // leading '=' becomes part of the attribute's name.
            ++i;
            while (i < n && !isHtmlSpace(text[i]) && text[i] != u'/' && text[i] != u'>' &&
                   text[i] != u'=')
                ++i;
            // Blanks may stand before the '='. They are skipped with j, so that without an '='
            // reading resumes right after the name and the next word starts an attribute of its
            // own.
            int j = i;
            while (j < n && isHtmlSpace(text[j]))
                ++j;
            if (j >= n || text[j] != u'=')
                continue;
            i = j + 1;
            while (i < n && isHtmlSpace(text[i]))
                ++i;
            if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
                // Jumping to the matching quote is what lets a value hold '>': in <a b=">"> the
                // quotes are at 5 and 7, reading goes on at 8, and end becomes 9.
                const qsizetype close = text.indexOf(text[i], i + 1);
                if (close < 0 || close >= n)
                    return std::nullopt;
                i = int(close) + 1;
            } else {
                // A slash belongs to an unquoted value, so <a href=x/> has the value x/ and is not
                // self-closing. In <a b=> nothing is consumed and the '>' ends the tag.
                while (i < n && !isHtmlSpace(text[i]) && text[i] != u'>')
                    ++i;
            }
        }
    }
    return std::nullopt;
}

// Unlike in readTag(), an explicit limit is not cut to the text's size. next() indexes the text up
// to it, so it must not lie beyond the end.
HtmlScanner::HtmlScanner(QStringView text, int from, int limit)
    : m_text(text), m_at(from), m_limit(limit < 0 ? int(text.size()) : limit) {}

// Resumes in the middle of a construct. A tag that began earlier is finished here and is not
// returned by next(); if its '>' is missing, the mode stays InTag and the check for script or
// style content below is skipped.
HtmlScanner::HtmlScanner(QStringView text, int from, const editing::SyntaxState &state, int limit)
    : HtmlScanner(text, from, limit) {
    using S = editing::SyntaxState;
    switch (state.mode) {
    case S::HtmlComment:
        m_mode = Mode::Comment;
        break;
    case S::Declaration:
        m_mode = Mode::Declaration;
        break;
    case S::Script:
        m_mode = Mode::RawText;
        m_raw = u"script";
        break;
    case S::Style:
        m_mode = Mode::RawText;
        m_raw = u"style";
        break;
    case S::InTag:
    case S::AfterEqual:
        finishPartialTag(0);
        break;
    case S::ValueDq:
        finishPartialTag('"');
        break;
    case S::ValueSq:
        finishPartialTag('\'');
        break;
    default:
        break;
    }
    if (m_mode == Mode::Text && state.mode != S::Text) {
        // After a tag that began above: the content of a script or a style.
        if (state.element == S::ScriptElement) {
            m_mode = Mode::RawText;
            m_raw = u"script";
        } else if (state.element == S::StyleElement) {
            m_mode = Mode::RawText;
            m_raw = u"style";
        }
    }
}

// The rest of a tag that began before the start: its '>' is found by
// reading it as the end of a tag that has a name.
void HtmlScanner::finishPartialTag(char quote) {
    int i = m_at;
    // Inside a quoted value, nothing counts until the closing quote, so that is found first.
    if (quote) {
        const qsizetype close = m_text.indexOf(QLatin1Char(quote), i);
        if (close < 0 || close >= m_limit) {
            m_at = m_limit;
            m_mode = Mode::InTag;
            return;
        }
        i = int(close) + 1;
    }
    // At most 65536 characters are copied; a '>' further on is not found, and the scanner stops as
    // InTag.
    const QString probe =
        QStringLiteral("<x ") + m_text.mid(i, qMin(m_limit - i, 64 * 1024)).toString();
    const std::optional<HtmlTag> rest = readTag(probe, 0);
    if (!rest) {
        m_at = m_limit;
        m_mode = Mode::InTag;
        return;
    }
    // The 3 is the length of the "<x " put in front. For a remainder of b="1"> the probe's tag
    // ends at 9, which is 6 characters into the real text.
    m_at = i + rest->end - 3;
    m_mode = Mode::Text;
}

void HtmlScanner::enterContentOf(const HtmlTag &tag) {
    const QStringView name = tag.name(m_text);
    if (!tag.closing && !tag.selfClosing && isRawTextElement(name)) {
        // m_raw is set only here and in the constructor and is not cleared on leaving, so it has
        // meaning only while the mode is RawText.
        m_mode = Mode::RawText;
        m_raw = name;
    } else {
        m_mode = Mode::Text;
    }
}

std::optional<HtmlTag> HtmlScanner::next() {
    // With m_at at the limit, any later call returns nothing at once and leaves the mode as it is.
    const auto stop = [this](Mode mode) -> std::optional<HtmlTag> {
        m_at = m_limit;
        m_mode = mode;
        return std::nullopt;
    };
    while (m_at < m_limit) {
        switch (m_mode) {
        case Mode::Comment: {
            const qsizetype e = m_text.indexOf(u"-->", m_at);
            if (e < 0 || e + 3 > m_limit)
                return stop(Mode::Comment);
            m_at = int(e) + 3;
            m_mode = Mode::Text;
            break;
        }
        case Mode::Declaration: {
            const qsizetype e = m_text.indexOf(u'>', m_at);
            if (e < 0 || e + 1 > m_limit)
                return stop(Mode::Declaration);
            m_at = int(e) + 1;
            m_mode = Mode::Text;
            break;
        }
        case Mode::InTag:
            return stop(Mode::InTag);
        case Mode::RawText: {
            // No end tag ends plaintext, so the rest of the text belongs to it.
            if (sameName(m_raw, u"plaintext"))
                return stop(Mode::RawText);
            for (qsizetype e = m_text.indexOf(u"</", m_at); e >= 0 && e < m_limit;
                 e = m_text.indexOf(u"</", e + 2)) {
                const QStringView after = m_text.mid(e + 2, m_raw.size());
                if (!sameName(after, m_raw))
                    continue;
                // The name must end here too: inside a script, </scripts> matches the first six
                // letters but is followed by 's', so the search goes on.
                const int behind = int(e + 2 + m_raw.size());
                if (behind < m_text.size() && !isHtmlSpace(m_text[behind]) &&
                    m_text[behind] != u'/' && m_text[behind] != u'>')
                    continue;
                const std::optional<HtmlTag> tag = readTag(m_text, int(e), m_limit);
                if (!tag)
                    return stop(Mode::RawText);
                m_at = tag->end;
                m_mode = Mode::Text;
                return tag;
            }
            return stop(Mode::RawText);
        }
        case Mode::Text: {
            const qsizetype lt = m_text.indexOf(u'<', m_at);
            if (lt < 0 || lt >= m_limit)
                return stop(Mode::Text);
            // Clipped at the limit, so the prefix tests below cannot match characters beyond it.
            const QStringView rest = m_text.mid(lt, qMin<qsizetype>(6, m_limit - lt));
            if (rest.startsWith(u"<!--")) {
                m_at = int(lt) + 4;
                m_mode = Mode::Comment;
                // <!--> and <!---> are whole comments.
                const QStringView after = m_text.mid(m_at, qMax(0, qMin(2, m_limit - m_at)));
                if (after.startsWith(u'>'))
                    m_at += 1, m_mode = Mode::Text;
                else if (after.startsWith(u"->"))
                    m_at += 2, m_mode = Mode::Text;
                break;
            }
            if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
                m_at = int(lt) + 2;
                m_mode = Mode::Declaration;
                break;
            }
            const bool closing = rest.startsWith(u"</");
            const int name = int(lt) + (closing ? 2 : 1);
            // The mode stays Text here: for "<p></" cut after the slash, elementToClose() can
            // still answer p.
            if (name >= m_limit) {
                m_at = m_limit;
                return std::nullopt; // cut by the limit: perhaps a tag, not yet
            }
            if (!isAsciiLetter(m_text[name])) {
                if (closing && m_text[name] == u'>') {
                    m_at = name + 1; // </> is nothing
                } else if (closing) {
                    m_at = name;
                    m_mode = Mode::Declaration; // a bogus comment up to '>'
                } else {
                    m_at = int(lt) + 1; // a '<' of the text
                }
                break;
            }
            const std::optional<HtmlTag> tag = readTag(m_text, int(lt), m_limit);
            // A tag has surely begun but has no end before the limit, hence InTag and not Text.
            if (!tag)
                return stop(Mode::InTag);
            m_at = tag->end;
            enterContentOf(*tag);
            return tag;
        }
        }
    }
    return std::nullopt;
}

} // namespace page_editor
