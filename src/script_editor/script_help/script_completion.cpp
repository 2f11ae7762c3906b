/*
 * Builds the candidates for the word left of the caret. ScriptCompletion::at() finds where the
 * word starts, refreshes its stored names through namesInScript() when needed, and passes them
 * with the line's syntax state to scriptCompletion(), which refuses places outside code and merges
 * names with keywords. Both walk back with isNameChar(), so they agree on the word's start. An
 * empty optional means no list.
 */
#include "script_editor/script_help/script_completion.h"

#include "editing/text/rich_text_box.h"
#include "editing/view/syntax_painter.h"
#include <QSet>
#include <QTextDocument>
#include <algorithm>

namespace script_editor {

namespace {

using editing::SyntaxState;

// Below this size the names are read for every word.
constexpr qsizetype kReadAlways = qsizetype(256) * 1024;

// Works on single UTF-16 units, so characters stored as surrogate pairs end a name.
bool isNameChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'$' || (c.unicode() > 0x7f && c.isLetterOrNumber());
}

bool isCode(const SyntaxState &s) {
    if (s.js != SyntaxState::JsCode)
        return false;
    return s.mode == SyntaxState::Text || s.mode == SyntaxState::Script ||
           ((s.mode == SyntaxState::ValueDq || s.mode == SyntaxState::ValueSq) &&
            s.embedded == SyntaxState::ScriptInValue);
}

} // namespace

QStringList namesInScript(QStringView text, int skipFrom, int skipTo) {
    QSet<QString> seen;
    QStringList names;
    const int n = int(text.size());
    for (int i = 0; i < n;) {
        if (!isNameChar(text[i])) {
            ++i;
            continue;
        }
        int e = i + 1;
        while (e < n && isNameChar(text[e]))
            ++e;
        // Matches only when the run ends at skipTo; with the caret inside a word, the whole word
        // is still collected.
        const bool skipped = i == skipFrom && e == skipTo;
        // "a1 = 3px + x" gives only a1: 3px starts with a digit and is passed over whole, and x is
        // too short.
        if (!skipped && e - i >= 2 && !text[i].isDigit()) {
            const QString name = text.mid(i, e - i).toString();
            if (!seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
        }
        i = e;
    }
    return names;
}

std::optional<editing::CompletionRequest> scriptCompletion(QStringView text, int caret,
                                                           int lineStart,
                                                           const SyntaxState &lineState,
                                                           const QStringList &names) {
    int start = caret;
    while (start > lineStart && isNameChar(text[start - 1]))
        --start;
    if (start == caret || text[start].isDigit())
        return std::nullopt;
    editing::SyntaxTokens tokens;
    const SyntaxState state =
        editing::tokenizeLine(text.mid(lineStart, caret - lineStart), lineState,
                              editing::SyntaxLanguage::Script, &tokens);
    const int word = start - lineStart;
    // The word's first character decides: inside a string or comment token, nothing is offered.
    for (const editing::SyntaxToken &t : tokens) {
        if (t.start <= word && word < t.start + t.length &&
            (t.kind == editing::TokenKind::String || t.kind == editing::TokenKind::Comment))
            return std::nullopt;
    }
    if (!isCode(state))
        return std::nullopt;
    QStringList all = editing::javaScriptKeywords();
    const QSet<QString> keywords(all.begin(), all.end());
    for (const QString &name : names) {
        if (!keywords.contains(name))
            all << name;
    }
    // The second comparison orders names that differ only in case: Total comes before total.
    std::sort(all.begin(), all.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c ? c < 0 : a < b;
    });
    editing::CompletionRequest request{start, {}};
    for (const QString &word : all)
        request.entries.append({word, word});
    return request;
}

std::optional<editing::CompletionRequest> ScriptCompletion::at(int caret) {
    const QString text = m_box.Text();
    const QTextBlock block = m_box.document()->findBlock(m_box.documentPosition(caret));
    const int lineStart = m_box.textPosition(block.position());
    int start = caret;
    while (start > lineStart && isNameChar(text[start - 1]))
        --start;
    if (start == caret)
        return std::nullopt;
    // The names are read again for another word; on a large script at most
    // once a second, so that typing word after word does not read it all each time.
    const qsizetype outside = text.size() - (caret - start);
    // Typing on leaves both values alone: 103 characters with a 3-letter word, then 104 with 4,
    // are 100 outside each time.
    const bool another = start != m_start || outside != m_outside;
    const bool due = text.size() < kReadAlways || !m_read.isValid() || m_read.elapsed() > 1000;
    if (another && due) {
        m_names = namesInScript(text, start, caret);
        m_read.start();
    }
    // Stored even when the read was put off, so that word keeps the older names.
    m_start = start;
    m_outside = outside;
    return scriptCompletion(text, caret, lineStart, m_painter.stateBefore(block), m_names);
}

} // namespace script_editor
