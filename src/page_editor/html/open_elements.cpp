/*
 * Works out which element is innermost at a place in HTML source by replaying the tags before it
 * on a stack. elementToClose() feeds tags from HtmlScanner to OpenElements, where startTag() first
 * pops what the new tag implicitly ends and then pushes it, and endTag() pops through the nearest
 * match. The rules test bits from kindOf() instead of comparing names. Stack entries are views
 * into the source.
 */
#include "page_editor/html/open_elements.h"

#include "page_editor/html/html_scanner.h"
#include <QHash>

namespace page_editor {

namespace {

// What the parser's rules need to know of an element, one bit each, so that
// reading a large page costs one look-up per tag.
enum Kind : quint32 {
    // Has no row in kinds(); kindOf() adds it from the void element table.
    Void = 1 << 0,
    ClosesP = 1 << 1,     // its start tag ends an open <p>
    ButtonScope = 1 << 2, // the search for an open <p> stops here
    Special = 1 << 3,     // the search for an open <li>, <dd>, <dt> stops here
    // The search for an open cell, row or table section stops here, so a nested table leaves the
    // outer one's cells alone.
    TableScope = 1 << 4,
    // Start tags that leave an open <head> open.
    HeadContent = 1 << 5,
    Heading = 1 << 6,
    ListItem = 1 << 7,   // li
    Definition = 1 << 8, // dd dt
    Cell = 1 << 9,       // td th
    Row = 1 << 10,
    Section = 1 << 11,   // thead tbody tfoot
    RubyText = 1 << 12,  // rt rp
    RubyBase = 1 << 13,  // rb rtc
    Structure = 1 << 14, // html head body
    // Special elements that the search for an open <li>, <dd> or <dt> passes through all the same.
    AddressDivP = 1 << 15,
    Foreign = 1 << 16, // svg math
    Option = 1 << 17,
    Optgroup = 1 << 18,
    Anchor = 1 << 19,
    Head = 1 << 20,
    Body = 1 << 21,
    Paragraph = 1 << 22,
    // Separate from RubyBase because <rt> and <rp> end an open <rb> but leave an <rtc> open.
    Rb = 1 << 23,
};

const QHash<QString, quint32> &kinds() {
    static const QHash<QString, quint32> table = [] {
        const std::pair<quint32, const char *> rows[] = {
            {ClosesP, "address article aside blockquote center details dialog dir div dl "
                      "fieldset figcaption figure footer form h1 h2 h3 h4 h5 h6 header hgroup "
                      "hr main menu nav ol p pre listing search section summary table ul xmp "
                      "plaintext li dd dt"},
            {ButtonScope, "applet caption html table td th marquee object template button svg "
                          "math"},
            {Special,
             "applet area article aside base basefont bgsound blockquote body br button "
             "caption center col colgroup dd details dir dl dt embed fieldset figcaption figure "
             "footer form frame frameset h1 h2 h3 h4 h5 h6 head header hgroup hr html iframe img "
             "input keygen li link listing main marquee menu meta nav noembed noframes noscript "
             "object ol param plaintext pre script search section select source style summary "
             "table tbody td template textarea tfoot th thead title tr track ul wbr xmp"},
            {TableScope, "html table template"},
            {HeadContent,
             "base basefont bgsound link meta noscript script style template title noframes"},
            {Heading, "h1 h2 h3 h4 h5 h6"},
            {ListItem, "li"},
            {Definition, "dd dt"},
            {Cell, "td th"},
            {Row, "tr"},
            {Section, "thead tbody tfoot"},
            {RubyText, "rt rp"},
            {RubyBase, "rb rtc"},
            {Structure, "html head body"},
            {AddressDivP, "address div p"},
            {Foreign, "svg math"},
            {Option, "option"},
            {Optgroup, "optgroup"},
            {Anchor, "a"},
            {Head, "head"},
            {Body, "body"},
            {Paragraph, "p"},
            {Rb, "rb"},
        };
        QHash<QString, quint32> t;
        for (const auto &[kind, names] : rows) {
            // A name may stand in several rows and collects their bits: li gets ClosesP, Special
            // and ListItem.
            for (const QString &name : nameSet(names))
                t[name] |= kind;
        }
        return t;
    }();
    return table;
}

quint32 kindOf(QStringView name) {
    constexpr int kLongest = 16;
    // Longer names, such as those of custom elements, get no bits: no rule applies to them beyond
    // ending an open <head>, and they are pushed like other elements.
    if (name.size() > kLongest)
        return 0;
    QChar lower[kLongest];
    for (int k = 0; k < name.size(); ++k) {
        const QChar c = name[k];
        lower[k] = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
    }
    quint32 kind = kinds().value(QString::fromRawData(lower, name.size()), 0);
    if (isVoidElement(QStringView(lower, name.size())))
        kind |= Void;
    return kind;
}

} // namespace

int OpenElements::find(QStringView name) const {
    for (int k = int(m_stack.size()) - 1; k >= 0; --k) {
        if (sameName(m_stack[k].name, name))
            return k;
    }
    return -1;
}

int OpenElements::findKind(quint32 kind) const {
    for (int k = int(m_stack.size()) - 1; k >= 0; --k) {
        if (m_stack[k].kind & kind)
            return k;
    }
    return -1;
}

void OpenElements::popThrough(int index) {
    // Drops the element and everything opened inside it. An index of -1, from a search that found
    // nothing, changes nothing.
    if (index >= 0)
        m_stack.resize(index);
}

// Ends the innermost open element of that kind unless a boundary comes first.
void OpenElements::closeInScope(quint32 kind, quint32 boundaries) {
    // For a new <p> with p and button open, the walk meets button first and stops, so the outer p
    // stays open.
    for (int k = int(m_stack.size()) - 1; k >= 0; --k) {
        if (m_stack[k].kind & kind) {
            popThrough(k);
            return;
        }
        if (m_stack[k].kind & boundaries)
            return;
    }
}

void OpenElements::startTag(QStringView name, bool selfClosing) {
    const quint32 kind = kindOf(name);
    // Inside SVG and MathML, <x/> is a whole element; in HTML the slash is nothing.
    if (selfClosing && findKind(Foreign) >= 0)
        return;
    // A second <html>, <head> or <body> is ignored while the first is open.
    if ((kind & Structure) && find(name) >= 0)
        return;
    const auto current = [this](quint32 kinds) {
        return !m_stack.isEmpty() && (m_stack.last().kind & kinds);
    };
    if (current(Head) && ((kind & Body) || !(kind & HeadContent)))
        m_stack.removeLast();
    // This comes before the heading rule, which looks only at the innermost element: with h1 and p
    // open, <h2> first ends the p, and then the h1 is on top and ends as well.
    if (kind & ClosesP)
        closeInScope(Paragraph, ButtonScope);
    if ((kind & Heading) && current(Heading))
        m_stack.removeLast();
    if (kind & (ListItem | Definition)) {
        const quint32 siblings = kind & (ListItem | Definition);
        for (int k = int(m_stack.size()) - 1; k >= 0; --k) {
            // Tested before the Special bit, which li, dd and dt carry themselves. With ul, li and
            // div open, a new <li> passes the div and pops from the li, leaving ul; a nested ul
            // would stop the walk.
            if (m_stack[k].kind & siblings) {
                popThrough(k);
                break;
            }
            if ((m_stack[k].kind & Special) && !(m_stack[k].kind & AddressDivP))
                break;
        }
    }
    if ((kind & Option) && current(Option))
        m_stack.removeLast();
    if (kind & Optgroup) {
        // The option goes first because it hides the optgroup around it: select, optgroup, option
        // shrinks to select.
        if (current(Option))
            m_stack.removeLast();
        if (current(Optgroup))
            m_stack.removeLast();
    }
    if (kind & Cell)
        closeInScope(Cell, TableScope);
    if (kind & Row) {
        closeInScope(Cell, TableScope);
        closeInScope(Row, TableScope);
    }
    if (kind & Section)
        for (int k = 0; k < 3; ++k)
            closeInScope(Cell | Row | Section, TableScope);
    if (kind & RubyText)
        while (current(RubyText | Rb))
            m_stack.removeLast();
    if (kind & RubyBase)
        while (current(RubyText | RubyBase))
            m_stack.removeLast();
    if (kind & Anchor)
        popThrough(findKind(Anchor));
    // A void element ends what it ends (<hr> a <p>) and never opens.
    if (!(kind & Void))
        m_stack.append({name, kind});
}

void OpenElements::endTag(QStringView name) {
    // Elements left open inside go too: with div, p and b open, </div> empties the stack. An end
    // tag that matches nothing is ignored.
    popThrough(find(name));
}

QString elementToClose(QStringView text, int position) {
    // With the position as the limit, a tag that ends after it does not count.
    HtmlScanner scanner(text, 0, position);
    OpenElements open;
    while (const std::optional<HtmlTag> tag = scanner.next()) {
        if (tag->closing)
            open.endTag(tag->name(text));
        else
            open.startTag(tag->name(text), tag->selfClosing);
    }
    // RawText passes because the raw element was pushed by its own start tag: inside a script the
    // answer is script.
    if (scanner.mode() != HtmlScanner::Mode::Text && scanner.mode() != HtmlScanner::Mode::RawText)
        return {};
    return open.innermost();
}

} // namespace page_editor
