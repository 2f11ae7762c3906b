/*
 * Chooses a completion list by reading back from the caret over the word being typed, then looking
 * at the character before it and the tokenizer's state there. The cases are tried in order:
 * element name, end tag, attribute, character reference, enumerated value; the first that fits
 * decides. The request pairs the start of the typed word with entries built from html_tables.
 * Reading stays within the line from lineStart on, except in tagNameBefore(), which may go back
 * over earlier lines to find the tag. Nothing is kept between calls.
 */
#include "page_editor/markup_help/markup_completion.h"

#include "page_editor/html/html_scanner.h"
#include "page_editor/html/html_tables.h"
#include <QSet>

namespace page_editor {

namespace {

using editing::CompletionEntry;
using editing::CompletionRequest;
using editing::SyntaxState;

bool isNameChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_' || c == u':' || c == u'.';
}
bool isEntityChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
bool isValueChar(QChar c) {
    return !c.isSpace() && c != u'"' && c != u'\'' && c != u'<' && c != u'>' && c != u'=';
}

QStringList words(const char *list) {
    return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
}

// Where the run of characters of a kind that ends at `end` starts.
template <typename Is> int wordStart(QStringView text, int end, int from, Is is) {
    // Stops at `from` at the latest, and returns `end` itself when the character before it is of
    // another kind, which makes an empty word.
    int w = end;
    while (w > from && is(text[w - 1]))
        --w;
    return w;
}

// A word typed in capitals gets capitals ("<DI" gives "DIV").
bool inCapitals(QStringView word) {
    // One lower-case letter decides against capitals, while digits and hyphens do not count: "H1"
    // gives true. A word without letters, the empty one included, gives false, so a bare '<' lists
    // names as the table spells them.
    bool letter = false;
    for (QChar c : word) {
        if (c.isLower())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

QList<CompletionEntry> elementEntries(bool endTag, bool capitals) {
    const html_tables::NameList names = html_tables::elementNames();
    QList<CompletionEntry> entries;
    for (int k = 0; k < names.count; ++k) {
        QString name = QString::fromLatin1(names.names[k]);
        if (capitals)
            name = name.toUpper();
        // An end tag has nothing after its name, so its '>' goes in along with it; a start tag is
        // left open for attributes.
        entries.append({name, endTag ? name + u'>' : name});
    }
    return entries;
}

QList<CompletionEntry> attributeEntries(QStringView element, bool capitals) {
    const html_tables::AttributeList list = html_tables::elementAttributes();
    QStringList own, global;
    for (int k = 0; k < list.count; ++k) {
        const QLatin1String name(list.rows[k].element);
        if (name == QLatin1String("*"))
            global << words(list.rows[k].attributes);
        else if (sameName(element, name))
            own << words(list.rows[k].attributes);
    }
    // Only the global names are sorted; the element's own keep the table's order and come first in
    // the list.
    global.sort();
    QList<CompletionEntry> entries;
    QSet<QString> seen;
    for (const QStringList &names : {own, global}) {
        for (QString name : names) {
            // Compared before capitals are applied, so a name that is both the element's own and
            // global appears once, among the own ones.
            if (seen.contains(name))
                continue;
            seen.insert(name);
            if (capitals)
                name = name.toUpper();
            entries.append({name, name + QStringLiteral("=\"\""), 1, true});
        }
    }
    return entries;
}

QList<CompletionEntry> valueEntries(QStringView element, QStringView attribute) {
    const html_tables::EnumeratedList list = html_tables::enumeratedAttributes();
    QList<CompletionEntry> entries;
    QSet<QString> seen;
    for (int k = 0; k < list.count; ++k) {
        const html_tables::EnumeratedAttribute &row = list.rows[k];
        if (!sameName(attribute, QLatin1String(row.attribute)))
            continue;
        const QStringList elements = words(row.elements);
        // A row without elements holds for every element; otherwise the element has to be in the
        // row's list, which is compared in lower case.
        if (!elements.isEmpty() && !elements.contains(element.toString().toLower()))
            continue;
        for (const QString &value : words(row.values)) {
            if (!seen.contains(value)) {
                seen.insert(value);
                entries.append({value, value});
            }
        }
    }
    return entries;
}

QList<CompletionEntry> entityEntries() {
    const html_tables::EntityList list = html_tables::namedCharacterReferences();
    QList<CompletionEntry> entries;
    entries.reserve(list.count);
    for (int k = 0; k < list.count; ++k) {
        const QString name = QString::fromLatin1(list.rows[k].name);
        entries.append(
            {name + QStringLiteral("  ") + QString::fromUtf8(list.rows[k].text), name + u';'});
    }
    return entries;
}

// The name of the start tag that `at` is inside: the nearest "<name" before it.
QString tagNameBefore(QStringView text, int at) {
    // Bounds the work in a long text: a tag that opens more than 4096 positions back is not found,
    // and the result is empty.
    const int from = qMax(0, at - 4096);
    for (int k = at - 1; k >= from; --k) {
        // A '<' without a letter after it is passed over, so neither "a < b" nor "</p" counts as a
        // start tag.
        if (text[k] != u'<' || k + 1 >= text.size() || !text[k + 1].isLetter())
            continue;
        int e = k + 1;
        while (e < text.size() && isNameChar(text[e]))
            ++e;
        return text.mid(k + 1, e - k - 1).toString();
    }
    return {};
}

// The attribute whose value starts at `at`: the name before its '='.
QString attributeBefore(QStringView text, int at, int from) {
    // Walks backwards over an opening quote, blanks, '=' and blanks again. For `type = "ra` with
    // `at` on the r, that leaves j on the e, and the name read is "type". Without the '=' the
    // result is empty.
    int j = at - 1;
    if (j >= from && (text[j] == u'"' || text[j] == u'\''))
        --j;
    while (j >= from && text[j].isSpace())
        --j;
    if (j < from || text[j] != u'=')
        return {};
    --j;
    while (j >= from && text[j].isSpace())
        --j;
    const int end = j + 1;
    // A '/' ends the name here although isValueChar() accepts it, so "<br/class=" gives "class".
    while (j >= from && isValueChar(text[j]) && text[j] != u'/')
        --j;
    return text.mid(j + 1, end - j - 1).toString();
}

} // namespace

std::optional<CompletionRequest> markupCompletion(QStringView text, int caret, int lineStart,
                                                  const SyntaxState &lineState) {
    if (caret < lineStart || caret > text.size())
        return std::nullopt;
    // Tokenizes the line again from its start up to the position, so the result is the state just
    // before the character there.
    const auto stateAt = [&](int position) {
        return editing::tokenizeLine(text.mid(lineStart, position - lineStart), lineState,
                                     editing::SyntaxLanguage::Html);
    };
    const auto inValue = [](const SyntaxState &s) {
        return (s.mode == SyntaxState::AfterEqual || s.mode == SyntaxState::ValueDq ||
                s.mode == SyntaxState::ValueSq) &&
               s.embedded == SyntaxState::NoEmbedded;
    };

    const int name = wordStart(text, caret, lineStart, isNameChar);
    const QStringView word = text.mid(name, caret - name);
    // The state is taken before the '<', so one inside a comment, a script or a quoted value opens
    // no list. Right after '<' the word is empty and starts at the caret.
    if (name - 1 >= lineStart && text[name - 1] == u'<' &&
        stateAt(name - 1).mode == SyntaxState::Text)
        return CompletionRequest{name, elementEntries(false, inCapitals(word))};
    if (name - 2 >= lineStart && text.mid(name - 2, 2) == u"</" &&
        stateAt(name - 2).mode == SyntaxState::Text)
        return CompletionRequest{name, elementEntries(true, inCapitals(word))};
    // An attribute's name has to follow a blank directly. The state at its start then tells a
    // start tag from text, a value or an end tag.
    if (name - 1 >= lineStart && text[name - 1].isSpace()) {
        const SyntaxState s = stateAt(name);
        if (s.mode == SyntaxState::InTag && s.element != SyntaxState::ClosingTag) {
            const QString element = tagNameBefore(text, name);
            if (!element.isEmpty())
                return CompletionRequest{name, attributeEntries(element, inCapitals(word))};
        }
    }

    // Measured anew because name characters include '-', '_', ':' and '.', which do not belong to
    // a reference's name.
    const int entity = wordStart(text, caret, lineStart, isEntityChar);
    if (entity - 1 >= lineStart && text[entity - 1] == u'&') {
        const SyntaxState s = stateAt(entity - 1);
        if (s.mode == SyntaxState::Text || inValue(s))
            return CompletionRequest{entity, entityEntries()};
    }

    // A value may hold characters a name cannot, such as '/', so "text/h" counts as one word.
    const int value = wordStart(text, caret, lineStart, isValueChar);
    if (inValue(stateAt(value))) {
        // Only a value's first word gets a list: in `class="a b` the character found before the b,
        // past the blank, is the a and not '=', so the attribute comes out empty.
        const QString attribute = attributeBefore(text, value, lineStart);
        const QString element = tagNameBefore(text, value);
        if (!attribute.isEmpty() && !element.isEmpty()) {
            QList<CompletionEntry> entries = valueEntries(element, attribute);
            if (!entries.isEmpty())
                return CompletionRequest{value, entries};
        }
    }
    return std::nullopt;
}

} // namespace page_editor
