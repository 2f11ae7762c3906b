// Runs in the preview's own script world, apart from the page's scripts: it
// reads the live document and scrolls the window, and adds nothing to the
// page (no node, attribute, style, selection or focus).
//
// Maps between the source pane and the page. The element of a place of the
// source is found by parsing the source before that place as the page was
// parsed and looking where its end lands; the place of a node in the page is
// the shortest source before which that parse holds it. Both parse from the
// nearest mark between runs of the body's source (preview_runs.js), where the
// parser holds nothing open but <html> and <body>, or else from the top of the
// file. Places in the source are lines and columns, as the source pane counts
// them: a line ends at CR LF, LF, CR or Unicode's line and paragraph separators.
window.__pagelarkSync = window.__pagelarkSync || (function () {
    'use strict';

    // Put where the source before a place ends: the parser puts a template
    // where it stands (in tables, selects and foreign content too). Parsed
    // only in documents of this script's own, never in the page.
    const CARET_MARK = 'data-pagelark-caret';
    const CARET = '<template ' + CARET_MARK + '=""></template>';
    const CARET_SELECTOR = 'template[' + CARET_MARK + ']';
    // Encodings whose bytes 0x0A and 0x0D may be parts of other characters,
    // or whose decoding carries a state from line to line: decoded whole.
    const DECODED_WHOLE = /^(?:UTF-16BE|UTF-16LE|ISO-2022-JP|replacement)$/;
    const LINE_END = /\r\n?|\n|\u2028|\u2029/g;
    // Raw text that shows nothing of itself in the page.
    const HIDDEN_TEXT = new Set(['script', 'style', 'title', 'noscript', 'noframes', 'noembed',
                                 'template']);
    // What a double-click acts on by itself.
    const LINKS_AND_FIELDS = 'a[href],area[href],input,textarea,select,button,option,label,' +
                             'summary,[contenteditable]:not([contenteditable="false" i])';
    const TAG_TRIES = 8;       // '>' tried to close the tag the caret stands in
    const AFTER_UNITS = 16384; // source after a place read to close a tag
    const SIBLING_REACH = 16;  // live siblings looked at where a page's script added some
    const EDGE = 24;           // CSS pixels between a revealed element and the edge

    // The bytes of the page given by the editor, where the patch script holds none.
    let givenBytes = null;
    let shown = null;  // the Source of the bytes last used
    let versions = 0;  // of the page's source, one more for each new Source
    // The jumps made, and when the last was drawn (the page's clock): read
    // by the benchmarks.
    const jumps = {made: 0, drawn: 0, drawnAt: 0};
    let context = undefined;

    // The patch script's state, read only: the bytes the live document was
    // read from, the marks between runs of its body's source, and whether the
    // frame of its last change is still to be drawn.
    function patchState() {
        const preview = window.__pagelarkPreview;
        const state = preview && preview.state;
        if (!state || !state.bytes)
            return null;
        return {bytes: state.bytes, marks: state.runs ? state.runs.marks : null,
                drawing: state.seq !== state.drawnSeq};
    }

    function source() {
        const held = patchState();
        const bytes = held ? held.bytes : givenBytes;
        if (!bytes)
            return null;
        if (!shown || shown.bytes !== bytes) {
            shown = new Source(bytes);
            shown.version = ++versions;
        }
        // A parse here starts in the body's context alone, so only from
        // marks that carry no formatting elements in.
        shown.marks = held && held.marks && bodyContext() ? held.marks.filter((m) => !m.carried) : null;
        return shown;
    }

    // The file's text by lines. Positions ("units") are bytes, or characters
    // of the decoded text for the encodings decoded whole.
    class Source {
        constructor(bytes) {
            this.bytes = bytes;
            this.marks = null;
            const charset = document.characterSet;
            this.decoder = new TextDecoder(charset, {ignoreBOM: true});
            this.text = null;
            let first = 0;
            if (DECODED_WHOLE.test(charset)) {
                this.text = new TextDecoder(charset).decode(bytes);
            } else if (charset === 'UTF-8' && bytes[0] === 0xEF && bytes[1] === 0xBB &&
                       bytes[2] === 0xBF) {
                first = 3;
            }
            this.size = this.text !== null ? this.text.length : bytes.length;
            this.starts = this.text !== null ? textLineStarts(this.text) :
                                               byteLineStarts(bytes, first, charset === 'UTF-8');
            this.lineCache = {line: -1, text: ''};
        }

        decode(from, to) {
            if (this.text !== null)
                return this.text.slice(from, to);
            return this.decoder.decode(this.bytes.subarray(from, to));
        }

        lineCount() { return this.starts.length; }
        lineStart(line) { return this.starts[line]; }

        // Where the line's end begins.
        lineEnd(line) {
            if (line + 1 >= this.starts.length)
                return this.size;
            const next = this.starts[line + 1];
            if (this.text !== null)
                return next - (this.text.startsWith('\r\n', next - 2) ? 2 : 1);
            const b = this.bytes;
            if (b[next - 1] === 0x0A && b[next - 2] === 0x0D)
                return next - 2;
            return b[next - 1] === 0x0A || b[next - 1] === 0x0D ? next - 1 : next - 3;
        }

        lineText(line) {
            if (this.lineCache.line !== line)
                this.lineCache = {line: line, text: this.decode(this.lineStart(line), this.lineEnd(line))};
            return this.lineCache.text;
        }

        lineOf(unit) {
            let low = 0;
            let high = this.starts.length - 1;
            while (low < high) {
                const middle = (low + high + 1) >> 1;
                if (this.starts[middle] <= unit)
                    low = middle;
                else
                    high = middle - 1;
            }
            return low;
        }
    }

    // Where the lines start in the bytes. A keystroke in a 10 MB page makes
    // new bytes, so this runs once for each: four bytes are looked at a time,
    // and only the few words that hold a line end byte by byte.
    function byteLineStarts(bytes, first, utf8) {
        const starts = [first];
        const n = bytes.length;
        const at = (i) => {
            const c = bytes[i];
            if (c === 0x0A) {
                if (i === first || bytes[i - 1] !== 0x0D)
                    starts.push(i + 1);
            } else if (c === 0x0D) {
                starts.push(bytes[i + 1] === 0x0A ? i + 2 : i + 1);
            } else if (c === 0xE2 && utf8 && bytes[i + 1] === 0x80 &&
                       (bytes[i + 2] === 0xA8 || bytes[i + 2] === 0xA9)) {
                starts.push(i + 3); // U+2028 and U+2029
            }
        };
        // A word holds the byte b when (w ^ bbbb) has a zero byte.
        const holds = (x) => ((x - 0x01010101) & ~x & 0x80808080) !== 0;
        const third = utf8 ? 0xE2E2E2E2 : 0x0A0A0A0A;
        let i = first;
        if (bytes.byteOffset % 4 === 0) {
            for (; i < n && i % 4; ++i)
                at(i);
            const words = new Uint32Array(bytes.buffer, bytes.byteOffset, n >> 2);
            for (let w = i >> 2; w < words.length; ++w) {
                const v = words[w];
                if (holds(v ^ 0x0A0A0A0A) || holds(v ^ 0x0D0D0D0D) || holds(v ^ third)) {
                    for (let j = w << 2; j < (w << 2) + 4; ++j)
                        at(j);
                }
            }
            i = Math.max(i, words.length << 2);
        }
        for (; i < n; ++i)
            at(i);
        return starts;
    }

    function textLineStarts(text) {
        const starts = [0];
        LINE_END.lastIndex = 0;
        for (let m = LINE_END.exec(text); m; m = LINE_END.exec(text))
            starts.push(m.index + m[0].length);
        return starts;
    }

    // The line and column of `offset` characters into `text`, which begins
    // at the column `column` of the line `line`.
    function placeIn(text, offset, line, column) {
        let lastEnd = -1;
        LINE_END.lastIndex = 0;
        for (let m = LINE_END.exec(text); m && m.index < offset; m = LINE_END.exec(text)) {
            ++line;
            lastEnd = m.index + m[0].length;
        }
        return {line: line, column: lastEnd < 0 ? column + offset : offset - lastEnd};
    }

    // A document of this script's own in the live page's mode, whose body
    // gives the context the runs are parsed in; null when its mode differs.
    function bodyContext() {
        if (context === undefined) {
            const doctype = document.doctype ?
                new XMLSerializer().serializeToString(document.doctype) : '';
            const inert = new DOMParser().parseFromString(doctype, 'text/html');
            context = null;
            if (inert.compatMode === document.compatMode) {
                context = inert.createRange();
                context.selectNodeContents(inert.body);
            }
        }
        return context;
    }

    // Where a parse starts: a mark before a body child (child >= 0), or the
    // top of the file (child -1).
    function topOfFile(src) {
        return {unit: src.lineStart(0), child: -1, line: 0, column: 0};
    }

    function lastMarkAtOrBefore(marks, key, value) {
        let low = 0;
        let high = marks.length - 1;
        let found = -1;
        while (low <= high) {
            const middle = (low + high) >> 1;
            if (marks[middle][key] <= value) {
                found = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return found;
    }

    // The nearest start of a parse before column `column` of line `line`, and
    // the source from it to there.
    function sourceBefore(src, line, column) {
        const lineText = src.lineText(line);
        const start = src.lineStart(line);
        const marks = src.marks;
        let base = topOfFile(src);
        let inLine = -1; // the column of a base inside this line
        if (marks && marks.length) {
            const k = lastMarkAtOrBefore(marks, 'offset', start);
            if (k >= 0)
                base = {unit: marks[k].offset, child: marks[k].child};
            const end = src.lineEnd(line);
            let unit = start;
            let at = 0;
            for (let j = k + 1; j < marks.length && marks[j].offset < end; ++j) {
                at += src.decode(unit, marks[j].offset).length;
                unit = marks[j].offset;
                if (at > column)
                    break;
                base = {unit: unit, child: marks[j].child};
                inLine = at;
            }
        }
        const text = inLine >= 0 ? lineText.slice(inLine, column) :
            src.decode(base.unit, start) + lineText.slice(0, column);
        return {base: base, text: text};
    }

    function sourceAfter(src, line, column) {
        const end = src.lineEnd(line);
        return src.lineText(line).slice(column) +
               src.decode(end, Math.min(src.size, end + AFTER_UNITS));
    }

    // The parse of `text` from `base`: its root, the live node the root
    // stands for, and the live child its first child is.
    function parseFrom(base, text) {
        if (base.child >= 0) {
            return {root: bodyContext().createContextualFragment(text), live: document.body,
                    first: base.child};
        }
        return {root: new DOMParser().parseFromString(text, 'text/html'), live: document, first: 0};
    }

    function indexIn(node) {
        return Array.prototype.indexOf.call(node.parentNode.childNodes, node);
    }

    function sameKind(a, b) {
        return a.nodeType === b.nodeType && a.nodeName === b.nodeName;
    }

    // The live child at `at` when it is of the parsed node's kind, else the
    // nearest one that is (a page's script may have added nodes).
    function alignedChild(parent, at, parsed) {
        const children = parent.childNodes;
        for (let d = 0; d <= SIBLING_REACH; ++d) {
            for (const i of d ? [at - d, at + d] : [at]) {
                const child = children[i];
                if (child && sameKind(child, parsed))
                    return child;
            }
        }
        return null;
    }

    // The place of a parsed node among its live parent's children.
    function liveIndex(parse, node) {
        return indexIn(node) + (node.parentNode === parse.root ? parse.first : 0);
    }

    // The live node a parsed node stands for; null where there is none.
    function liveNode(parse, node) {
        if (node === parse.root)
            return parse.live;
        const chain = [];
        for (let n = node; n !== parse.root; n = n.parentNode) {
            if (!n || !n.parentNode)
                return null; // in a template's contents
            chain.push(n);
        }
        let live = parse.live;
        for (let i = chain.length - 1; i >= 0 && live; --i)
            live = alignedChild(live, liveIndex(parse, chain[i]), chain[i]);
        return live;
    }

    // The caret's mark when the parse read it as markup.
    function caretIn(parse) {
        return parse.root.querySelector(CARET_SELECTOR);
    }

    // The text or comment the caret's mark was read into, when it was read as
    // text: the last nodes of the parse, in tree order.
    function textHolding(root) {
        let node = root;
        while (node.lastChild)
            node = node.lastChild;
        for (let steps = 0; node && node !== root && steps < 64; ++steps) {
            if ((node.nodeType === Node.TEXT_NODE || node.nodeType === Node.COMMENT_NODE) &&
                node.data.indexOf(CARET_MARK) >= 0)
                return node;
            if (node.previousSibling) {
                node = node.previousSibling;
                while (node.lastChild)
                    node = node.lastChild;
            } else {
                node = node.parentNode;
            }
        }
        return null;
    }

    // The tag the source before a place ends inside: its name, and whether
    // it is an end tag.
    function tagAtEnd(text) {
        const open = text.lastIndexOf('<');
        const m = open >= 0 ? /^<(\/?)([A-Za-z][^\s\/>]*)/.exec(text.slice(open)) : null;
        return m ? {end: m[1] === '/', name: m[2].toLowerCase()} : null;
    }

    // The element of the tag the caret stood in, the caret's mark read just after it.
    function tagElement(caret, tag) {
        const parent = caret.parentNode;
        const before = caret.previousSibling;
        const named = (node) => node && node.nodeType === Node.ELEMENT_NODE &&
                                node.localName.toLowerCase() === tag.name;
        if (tag && !tag.end && named(parent))
            return parent;
        if (tag && named(before))
            return before; // an element without content, or one the tag ended
        return parent;
    }

    // Whether the source before a place holds no tag of the page yet (a
    // doctype, <html> and comments aside): the place is the top of the page.
    function beforeAnyTag(text) {
        return !/<(?![!\/?]|html[\s\/>])[A-Za-z]/i.test(text);
    }

    function insideHead(element) {
        return !element || element === document.documentElement || !!element.closest('head');
    }

    // Where column `column` of line `line` lands in the page: {top: true} for
    // the top of the page, else the live element and the live nodes the
    // place stands in or between; null where the page shows nothing of it.
    function land(src, line, column) {
        const before = sourceBefore(src, line, column);
        let parse = parseFrom(before.base, before.text + CARET);
        let caret = caretIn(parse);
        let element = null;
        if (caret) {
            element = caret.parentNode;
        } else {
            const holder = textHolding(parse.root);
            if (holder) {
                // Inside a comment, or raw text (a script, a style, a textarea).
                if (holder.nodeType === Node.COMMENT_NODE ||
                    HIDDEN_TEXT.has(holder.parentNode.localName))
                    return null;
                element = holder.parentNode;
            } else {
                // Inside a tag: closed with the source after the place.
                const tag = tagAtEnd(before.text);
                const after = sourceAfter(src, line, column);
                for (let end = 0, tries = 0; !caret && tries < TAG_TRIES; ++tries) {
                    end = after.indexOf('>', end) + 1;
                    if (end <= 0)
                        return null;
                    parse = parseFrom(before.base, before.text + after.slice(0, end) + CARET);
                    caret = caretIn(parse);
                }
                if (!caret)
                    return null;
                element = tagElement(caret, tag);
                caret = null; // the place is the element itself
            }
        }
        const live = liveNode(parse, element);
        if (before.base.child < 0 && insideHead(live) && beforeAnyTag(before.text))
            return {top: true};
        if (!live || live.nodeType !== Node.ELEMENT_NODE || insideHead(live))
            return null;
        const place = {element: live, text: null, offset: 0, previous: null, next: null};
        if (caret) {
            const text = caret.previousSibling;
            if (text && text.nodeType === Node.TEXT_NODE && text.data.trim()) {
                const liveText = liveNode(parse, text);
                if (liveText && liveText.nodeType === Node.TEXT_NODE) {
                    place.text = liveText;
                    place.offset = Math.min(text.data.length, liveText.data.length);
                }
            }
            if (!place.text && element.nodeType !== Node.DOCUMENT_NODE) {
                const at = liveIndex(parse, caret);
                const siblings = live.childNodes;
                place.previous = siblings[at - 1] || null;
                place.next = siblings[at] || null;
            }
        }
        return place;
    }

    function clientRect(node) {
        if (node.nodeType === Node.ELEMENT_NODE)
            return node.getClientRects().length ? node.getBoundingClientRect() : null;
        if (node.nodeType !== Node.TEXT_NODE || !node.data.trim())
            return null;
        const range = document.createRange();
        range.selectNodeContents(node);
        const rect = range.getBoundingClientRect();
        return rect.width || rect.height ? rect : null;
    }

    function characterRect(text, offset) {
        const range = document.createRange();
        const at = Math.max(0, Math.min(offset, text.data.length) - 1);
        range.setStart(text, at);
        range.setEnd(text, Math.min(text.data.length, at + 1));
        const rects = range.getClientRects();
        const rect = rects.length ? rects[rects.length - 1] : range.getBoundingClientRect();
        return rect.width || rect.height ? rect : null;
    }

    // The box of the first node with one, going from `node` one way.
    function boxFrom(node, forward) {
        for (let n = node, steps = 0; n && steps < SIBLING_REACH; ++steps) {
            const rect = clientRect(n);
            if (rect)
                return rect;
            n = forward ? n.nextSibling : n.previousSibling;
        }
        return null;
    }

    // Where in its element the place is: the character before it, or the
    // node before it (after it, or that first, for `forward`).
    function spotOf(place, forward) {
        if (place.text)
            return characterRect(place.text, place.offset);
        const first = forward ? boxFrom(place.next, true) : boxFrom(place.previous, false);
        return first || (forward ? boxFrom(place.previous, false) : boxFrom(place.next, true));
    }

    function viewport() {
        const scroller = document.scrollingElement || document.documentElement;
        return {width: scroller.clientWidth || window.innerWidth,
                height: scroller.clientHeight || window.innerHeight};
    }

    // The least distance along one axis that brings [low, high) into [0, size).
    function distance(low, high, size) {
        const edge = Math.min(EDGE, size / 8);
        if (high - low > size - 2 * edge)
            return high <= 0 || low >= size ? low - edge : 0; // too long to show whole: its start
        if (low < 0)
            return low - edge;
        if (high > size)
            return high - (size - edge);
        return 0;
    }

    function scrollWindow(dx, dy) {
        if (!dx && !dy)
            return false;
        const x = window.scrollX;
        const y = window.scrollY;
        window.scrollBy({left: dx, top: dy, behavior: 'instant'});
        if (window.scrollX === x && window.scrollY === y)
            return false;
        const jump = ++jumps.made;
        requestAnimationFrame(() => setTimeout(() => {
            jumps.drawn = jump;
            jumps.drawnAt = performance.timeOrigin + performance.now();
        }, 0));
        return true;
    }

    // The part of a box inside the view, as [x, y, width, height].
    function shownPart(rect) {
        const view = viewport();
        const left = Math.max(0, rect.left);
        const top = Math.max(0, rect.top);
        const right = Math.min(view.width, rect.right);
        const bottom = Math.min(view.height, rect.bottom);
        return right > left && bottom > top ? [left, top, right - left, bottom - top] : null;
    }

    function describe(element) {
        return element.localName + (element.id ? '#' + element.id : '');
    }

    // Brings the place into view when it is not: the element when it fits,
    // else the spot of the place in it.
    function reveal(place) {
        if (place.top) {
            const moved = scrollWindow(-window.scrollX, -window.scrollY);
            return {found: 'top', moved: moved, mark: null};
        }
        const view = viewport();
        const box = place.element.getBoundingClientRect();
        const fits = box.height <= view.height - 2 * Math.min(EDGE, view.height / 8);
        const target = fits ? box : (spotOf(place, false) || box);
        const moved = scrollWindow(distance(target.left, target.right, view.width),
                                   distance(target.top, target.bottom, view.height));
        let mark = null;
        if (moved) {
            const now = place.element.getBoundingClientRect();
            const spot = fits ? null : spotOf(place, false);
            mark = shownPart(spot ? {left: now.left, right: now.right, top: spot.top,
                                     bottom: spot.bottom} : now);
        }
        return {found: describe(place.element), moved: moved, mark: mark};
    }

    // The live node under a point and the character there, for the source
    // of the place the user points at.
    function pointed(x, y, textOnly) {
        const element = document.elementFromPoint(x, y);
        if (!element)
            return null;
        if (textOnly && element.closest(LINKS_AND_FIELDS))
            return null;
        const range = document.caretRangeFromPoint(x, y);
        const text = range && range.startContainer;
        if (text && text.nodeType === Node.TEXT_NODE && element.contains(text)) {
            for (const at of [range.startOffset, range.startOffset - 1]) {
                if (at < 0 || at >= text.data.length)
                    continue;
                const r = document.createRange();
                r.setStart(text, at);
                r.setEnd(text, at + 1);
                for (const rect of r.getClientRects()) {
                    if (x >= rect.left - 1 && x <= rect.right + 1 && y >= rect.top - 1 &&
                        y <= rect.bottom + 1)
                        return {node: text, offset: at, element: element};
                }
            }
        }
        return textOnly ? null : {node: element, offset: -1, element: element};
    }

    // The position where the parse of `text` first holds what `holds` looks for.
    function firstHolding(text, holds) {
        if (!holds(text.length))
            return -1;
        let low = 0;
        let high = text.length;
        while (low < high) {
            const middle = (low + high) >> 1;
            if (holds(middle))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    // The end of the character reference or CR LF that `at` falls inside,
    // else `at`: a parse stopped inside one reads it otherwise.
    function wholeCharacters(text, at) {
        if (text.charCodeAt(at - 1) === 0x0D && text.charCodeAt(at) === 0x0A)
            return at + 1;
        const amp = text.lastIndexOf('&', at - 1);
        if (amp < 0 || at - amp > 48)
            return at;
        const m = /^&(?:#[xX][0-9A-Fa-f]*;?|#[0-9]*;?|[A-Za-z][A-Za-z0-9]*;?)/.exec(text.slice(amp, amp + 48));
        return m && amp + m[0].length > at ? amp + m[0].length : at;
    }

    // Where the last start tag of that name begins (or the last tag, for an
    // element the parser made by itself).
    function lastTagStart(text, name) {
        const pattern = new RegExp('<' + name.replace(/[^A-Za-z0-9]/g, '\\$&') + '[\\s/>]', 'gi');
        let at = -1;
        for (let m = pattern.exec(text); m; m = pattern.exec(text))
            at = m.index;
        return at >= 0 ? at : Math.max(0, text.lastIndexOf('<'));
    }

    function nodeAt(parse, path) {
        let node = parse.root;
        for (const index of path) {
            node = node && node.childNodes[index];
            if (!node)
                return null;
        }
        return node;
    }

    // The source place of a live node: the start of an element's start tag,
    // or of the source of a character of a text.
    function sourceOf(src, node, offset) {
        const chain = [];
        let top = node;
        for (; top && top !== document.body && top !== document; top = top.parentNode)
            chain.push(top);
        if (!top)
            return null;
        const marks = top === document.body && chain.length ? src.marks : null;
        const first = chain.length ? indexIn(chain[chain.length - 1]) : -1;
        const k = marks ? lastMarkAtOrBefore(marks, 'child', first) : -1;
        let base;
        let end;
        if (k >= 0) {
            base = {unit: marks[k].offset, child: marks[k].child};
            end = k + 1 < marks.length ? marks[k + 1].offset : src.size;
        } else {
            base = topOfFile(src);
            end = marks && marks.length ? marks[0].offset : src.size;
            for (; top !== document; top = top.parentNode)
                chain.push(top);
        }
        const path = chain.reverse().map(indexIn);
        if (k >= 0)
            path[0] -= base.child;
        const text = src.decode(base.unit, end);
        const parsed = (length) => nodeAt(parseFrom(base, text.slice(0, length)), path);
        let at = -1;
        if (offset >= 0) {
            const held = (length) => {
                const n = parsed(wholeCharacters(text, length));
                return n && n.nodeType === Node.TEXT_NODE ? n.data.length : 0;
            };
            const complete = firstHolding(text, (length) => held(length) > offset);
            if (complete >= 0) {
                at = wholeCharacters(text, complete) - 1;
                while (at > 0 && wholeCharacters(text, at) !== at)
                    --at;
            }
        }
        if (at < 0) {
            // The element's start tag (or the text's element's).
            const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentNode;
            if (element !== node)
                return sourceOf(src, element, -1);
            const name = element.localName.toLowerCase();
            const ends = firstHolding(text, (length) => {
                const n = parsed(length);
                return !!n && n.nodeType === Node.ELEMENT_NODE && n.localName.toLowerCase() === name;
            });
            if (ends < 0)
                return node.parentNode && node.parentNode !== document ?
                    sourceOf(src, node.parentNode, -1) : null;
            at = lastTagStart(text.slice(0, ends), name);
        }
        const line = src.lineOf(base.unit);
        const column = base.child >= 0 ? src.decode(src.lineStart(line), base.unit).length : 0;
        return placeIn(text, at, line, column);
    }

    return {
        jumps: jumps,

        // The editor's bytes of the page shown, for a page the patch script holds none of.
        give(base64) {
            const binary = atob(base64);
            const bytes = new Uint8Array(binary.length);
            for (let i = 0; i < binary.length; ++i)
                bytes[i] = binary.charCodeAt(i);
            givenBytes = bytes;
            return 'given';
        },

        // The caret is at column `column` of line `line` in a source of
        // `lines` lines whose caret line is `length` long: brings its element
        // into view. Answers "source" when it needs the page's bytes, "stale"
        // when the page does not show that source yet (unless `anyway`), and
        // "drawing" while the frame of a change is still to be drawn (when
        // `afterFrame`): the change shows first.
        follow(line, column, lines, length, anyway, afterFrame) {
            const held = afterFrame && patchState();
            if (held && held.drawing)
                return {status: 'drawing'};
            const src = source();
            if (!src)
                return {status: 'source'};
            if (line >= src.lineCount() ||
                (!anyway && (src.lineCount() !== lines || src.lineText(line).length !== length)))
                return anyway ? {status: 'done', found: '', moved: false} :
                                {status: 'stale', version: src.version};
            const place = land(src, line, Math.min(column, src.lineText(line).length));
            if (!place)
                return {status: 'done', found: '', moved: false};
            return Object.assign({status: 'done'}, reveal(place));
        },

        // Scrolls the page so that the element of that place is at its top.
        alignTop(line, column) {
            const src = source();
            if (!src)
                return {status: 'source'};
            if (line >= src.lineCount())
                return {status: 'done', moved: false};
            const place = land(src, line, Math.min(column, src.lineText(line).length));
            if (!place)
                return {status: 'done', moved: false};
            if (place.top)
                return {status: 'done', moved: scrollWindow(-window.scrollX, -window.scrollY)};
            const spot = spotOf(place, true) || place.element.getBoundingClientRect();
            return {status: 'done', moved: scrollWindow(0, Math.round(spot.top))};
        },

        // The source place of the point (x, y) of the view, in CSS pixels:
        // `how` is "text" (a double-click: text that is no link or form field
        // only), "any" (the context menu) or "top" (the top of the view).
        sourceAt(x, y, how) {
            const src = source();
            if (!src)
                return {status: 'source'};
            if (how === 'top' && window.scrollY <= 0)
                return {status: 'done', line: 0, column: 0, found: 'top'};
            let target = null;
            if (how === 'top') {
                // Text where there is some across the top, else an element.
                const width = viewport().width;
                let element = null;
                for (const fraction of [0.5, 0.25, 0.75, 0.1]) {
                    const found = pointed(width * fraction, y, false);
                    if (found && found.offset >= 0) {
                        target = found;
                        break;
                    }
                    element = element || found;
                }
                target = target || element;
            } else {
                target = pointed(x, y, how === 'text');
            }
            if (!target)
                return {status: 'done', found: ''};
            const place = sourceOf(src, target.node, target.offset);
            if (!place)
                return {status: 'done', found: ''};
            const element = target.node.nodeType === Node.ELEMENT_NODE ? target.node :
                                                                        target.node.parentNode;
            return {status: 'done', line: place.line, column: place.column,
                    found: describe(element), mark: shownPart(element.getBoundingClientRect())};
        },
    };
})();
