/*
 * Replays the tags before a position on a stack, to tell which end tag belongs there.
 * elementToClose scans the text from its top and hands each tag to startTag or endTag of a fresh
 * OpenElements. startTag first pops what the new tag ends by itself, then pushes the element;
 * endTag pops through its match. The innermost name left is the answer. The word lists say which
 * names end what, and where the search for them stops.
 */
#include "page_editor/markup_help/open_elements.h"

#include "page_editor/markup_help/html_scanner.h"

namespace page_editor {

namespace {

// Compares whole words of a list separated by single spaces: "h1" is found in "h1 h2", "h" is not.
// The last word has no space after it and ends at the end of the list.
bool isOneOf(QStringView name, const char *words) {
    const QLatin1String all(words);
    qsizetype from = 0;
    while (from < all.size()) {
        qsizetype to = all.indexOf(QLatin1Char(' '), from);
        if (to < 0)
            to = all.size();
        if (sameName(name, all.mid(from, to - from)))
            return true;
        from = to + 1;
    }
    return false;
}

// Start tags that end an open <p> (the parser's "close a p element").
const char *const kClosesP =
    "address article aside blockquote center details dialog dir div dl fieldset figcaption "
    "figure footer form h1 h2 h3 h4 h5 h6 header hgroup hr main menu nav ol p pre listing "
    "search section summary table ul xmp plaintext li dd dt";
// Where the search for an open <p> stops (button scope).
const char *const kButtonScope =
    "applet caption html table td th marquee object template button svg math";
// Elements that stop the search for an open <li>, <dd> or <dt>.
const char *const kSpecial =
    "applet area article aside base basefont bgsound blockquote body br button caption center "
    "col colgroup dd details dir dl dt embed fieldset figcaption figure footer form frame "
    "frameset h1 h2 h3 h4 h5 h6 head header hgroup hr html iframe img input keygen li link "
    "listing main marquee menu meta nav noembed noframes noscript object ol param plaintext "
    "pre script search section select source style summary table tbody td template textarea "
    "tfoot th thead title tr track ul wbr xmp";
const char *const kTableScope = "html table template";
const char *const kHeadContent =
    "base basefont bgsound link meta noscript script style template title noframes";
const char *const kHeadings = "h1 h2 h3 h4 h5 h6";

} // namespace

int OpenElements::find(QStringView name) const {
    for (int k = int(m_stack.size()) - 1; k >= 0; --k) {
        if (sameName(m_stack[k], name))
            return k;
    }
    // popThrough takes -1 as nothing to do, so an end tag without an open element leaves the stack
    // as it is.
    return -1;
}

// Removes the element at index and all that is nested in it: with ul, li, b open, index 1 leaves
// ul.
void OpenElements::popThrough(int index) {
    if (index >= 0)
        m_stack.resize(index);
}

// Ends the innermost open `name` unless one of the boundaries comes first.
void OpenElements::closeInScope(QStringView name, const char *boundaries) {
    for (int k = int(m_stack.size()) - 1; k >= 0; --k) {
        if (sameName(m_stack[k], name)) {
            popThrough(k);
            return;
        }
        // A boundary protects what lies outside it: with table, tr, td, table open, a new tr meets
        // the inner table first, and the outer cell stays open.
        if (isOneOf(m_stack[k], boundaries))
            return;
    }
}

bool OpenElements::inForeignContent() const {
    return find(u"svg") >= 0 || find(u"math") >= 0;
}

void OpenElements::startTag(QStringView name, bool selfClosing) {
    // Inside SVG and MathML, <x/> is a whole element; in HTML the slash is nothing.
    if (selfClosing && inForeignContent())
        return;
    // A second html, head or body tag opens nothing while the first is open.
    if (isOneOf(name, "html head body") && find(name) >= 0)
        return;
    const auto current = [this](const char *words) {
        return !m_stack.isEmpty() && isOneOf(m_stack.last(), words);
    };
    // A tag that does not belong in the head ends it, but only when head is the innermost element.
    if (find(u"head") >= 0 && (sameName(name, u"body") || !isOneOf(name, kHeadContent)) &&
        current("head"))
        popThrough(find(u"head"));
    if (isOneOf(name, kClosesP))
        closeInScope(u"p", kButtonScope);
    if (isOneOf(name, kHeadings) && current(kHeadings))
        m_stack.removeLast();
    if (isOneOf(name, "li dd dt")) {
        const char *const siblings = sameName(name, u"li") ? "li" : "dd dt";
        for (int k = int(m_stack.size()) - 1; k >= 0; --k) {
            if (isOneOf(m_stack[k], siblings)) {
                popThrough(k);
                break;
            }
            // address, div and p are in kSpecial but do not stop the search. With ul, li, div
            // open, a new li pops back to ul; with ul, li, ul open, the inner ul stops it and the
            // outer li stays.
            if (isOneOf(m_stack[k], kSpecial) && !isOneOf(m_stack[k], "address div p"))
                break;
        }
    }
    if (sameName(name, u"option") && current("option"))
        m_stack.removeLast();
    if (sameName(name, u"optgroup")) {
        if (current("option"))
            m_stack.removeLast();
        if (current("optgroup"))
            m_stack.removeLast();
    }
    if (isOneOf(name, "td th")) {
        closeInScope(u"td", kTableScope);
        closeInScope(u"th", kTableScope);
    }
    if (sameName(name, u"tr")) {
        closeInScope(u"td", kTableScope);
        closeInScope(u"th", kTableScope);
        closeInScope(u"tr", kTableScope);
    }
    if (isOneOf(name, "thead tbody tfoot")) {
        for (QStringView section : {u"td", u"th", u"tr", u"thead", u"tbody", u"tfoot"})
            closeInScope(section, kTableScope);
    }
    // rtc is not in this list, so an rt stays inside an open rtc.
    if (isOneOf(name, "rt rp"))
        while (current("rb rt rp"))
            m_stack.removeLast();
    if (isOneOf(name, "rb rtc"))
        while (current("rb rtc rt rp"))
            m_stack.removeLast();
    if (sameName(name, u"a") && find(u"a") >= 0)
        popThrough(find(u"a"));
    // A void element ends what it ends (<hr> a <p>) and never opens.
    if (!isVoidElement(name))
        m_stack.append(name.toString());
}

void OpenElements::endTag(QStringView name) {
    popThrough(find(name));
}

QString elementToClose(QStringView text, int position) {
    HtmlScanner scanner(text, 0, position);
    OpenElements open;
    while (const std::optional<HtmlTag> tag = scanner.next()) {
        if (tag->closing)
            open.endTag(tag->name(text));
        else
            open.startTag(tag->name(text), tag->selfClosing);
    }
    // RawText counts as a place for an end tag: inside an open script the answer is script. An
    // unfinished tag or comment gives an empty string.
    if (scanner.mode() != HtmlScanner::Mode::Text && scanner.mode() != HtmlScanner::Mode::RawText)
        return {};
    return open.names().isEmpty() ? QString() : open.names().last();
}

} // namespace page_editor
