// Runs in the preview's own script world, beside preview_patch.js. Splits the
// source of the live page's body into runs that parse alone as they parse in
// the whole file, so that a change inside one run is parsed alone: a keystroke
// in a 10 MB page then costs the parse of a few kilobytes, not of the file.
//
// A mark is the byte offset of a start tag at which the parser holds nothing
// open but <html> and <body> (no element, no formatting element to carry on,
// no form pointed at, the tokenizer between tags), with the count of body
// children before it; the tag's element is the child at that count. Parsed in
// the body's context, the source from one mark to the next gives exactly the
// children between them. Every mark is checked against the live document when
// it is made, and every new run is checked to leave nothing open.
window.__pagelarkRuns = window.__pagelarkRuns || (function () {
    'use strict';

    const RUN_BYTES = 4096;
    const SLICE_MS = 8;
    const FIRST_MARK_TRIES = 32;
    // Parsed after a run: both land as the body's last children only when the
    // run left nothing open. The unknown element stays inside any open element
    // (foreign content too) and after a formatting element that is carried on;
    // the form is dropped while a form is still pointed at.
    const END_PROBE = '<pagelark-end data-pagelark-end=""></pagelark-end>' +
                      '<form data-pagelark-end=""></form>';
    // Before the first mark: a meta lands in the body only once the body is open.
    const BODY_PROBE = '<meta data-pagelark-end="">';
    // Tags whose effect reaches past the body's children.
    const OUTER_TAG = /<\/?(?:html|head|body|frameset|frame)[\s\/>]/i;
    // After the end tags of the body and the page the parser puts text and
    // elements back into the body, as the body's context drops those tags;
    // a comment there goes to the page instead (and a bogus one, from "<!",
    // "<?" or "</" without a name), and so do the other outer tags.
    const OUTER_END = /^<\/(?:body|html)[\s\/>]/i;
    const TAIL_COMMENT = /<[!?]|<\/(?![A-Za-z])/;
    // Encodings in which the byte '<' is always the character '<' and decoding
    // starts afresh after it, so a run decodes alone as it does in the file.
    const PLAIN_ENCODINGS = /^(?:UTF-8|Shift_JIS|EUC-JP|EUC-KR|GBK|gb18030|Big5|windows-\d+|ISO-8859-\d+|KOI8-[RU]|IBM866|macintosh)$/;

    function isLetter(byte) {
        return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A);
    }

    // The first start tag at or after `from`, one that begins a line if there
    // is one soon after; -1 when there is none.
    function nextStartTag(bytes, from) {
        let first = -1;
        for (let i = bytes.indexOf(0x3C, Math.max(from, 1)); i >= 0 && i + 1 < bytes.length;
             i = bytes.indexOf(0x3C, i + 1)) {
            if (!isLetter(bytes[i + 1]))
                continue;
            if (bytes[i - 1] === 0x0A || bytes[i - 1] === 0x0D)
                return i;
            if (first < 0)
                first = i;
            else if (i - first > RUN_BYTES)
                break;
        }
        return first;
    }

    function tagNameAt(bytes, offset) {
        let name = '';
        for (let i = offset + 1; i < bytes.length && name.length < 64; ++i) {
            const byte = bytes[i];
            if (byte === 0x20 || byte === 0x2F || byte === 0x3E || (byte >= 0x09 && byte <= 0x0D))
                break;
            name += String.fromCharCode(byte);
        }
        return name.toLowerCase();
    }

    // Just after the first "<body", or 0 when there is none.
    function bodyTagEnd(bytes) {
        for (let i = bytes.indexOf(0x3C); i >= 0 && i + 5 < bytes.length; i = bytes.indexOf(0x3C, i + 1)) {
            let name = '';
            for (let j = 1; j <= 4; ++j)
                name += String.fromCharCode(bytes[i + j] | 0x20);
            const after = bytes[i + 5];
            if (name === 'body' && (after === 0x20 || after === 0x2F || after === 0x3E ||
                                    (after >= 0x09 && after <= 0x0D)))
                return i + 5;
        }
        return 0;
    }

    // The nodes of a run parsed with the end probe after it, without the
    // probe; null when the probe did not land last (the run left something open).
    function withoutProbe(nodes) {
        const n = nodes.length;
        if (n < 2 || !isProbe(nodes[n - 2], 'PAGELARK-END') || !isProbe(nodes[n - 1], 'FORM'))
            return null;
        return nodes.slice(0, n - 2);
    }

    function isTagElement(node, bytes, offset) {
        return node.nodeType === Node.ELEMENT_NODE &&
               node.namespaceURI === 'http://www.w3.org/1999/xhtml' &&
               node.localName === tagNameAt(bytes, offset);
    }

    // Whether the live container holds these nodes from `child` on, and then
    // the element of the tag at `next` (or nothing, for its last run).
    function holdsFrom(container, nodes, child, bytes, next) {
        const live = container.childNodes;
        const end = child + nodes.length;
        if (next >= 0 ? end >= live.length : end !== live.length)
            return false;
        for (let i = 0; i < nodes.length; ++i) {
            if (!live[child + i].isEqualNode(nodes[i]))
                return false;
        }
        return next < 0 || isTagElement(live[end], bytes, next);
    }

    // A run of a container's content (the body, or an element marked inside)
    // that leaves one of its elements open: the mark at that element's start
    // tag, or, when the run begins with it, at the start tag of the
    // container's next element. The tag is found by its name and first
    // attribute, counting the elements with both before it, and the mark is
    // checked as every mark is; null when none is found. `runs` parses its
    // runs (raw: without the probe) and decodes them.
    function markAroundOpen(container, runs, bytes, last, next) {
        const nodes = runs.raw(runs.decode(bytes, last.offset, next));
        if (!nodes)
            return null;
        const live = container.childNodes;
        let j = 0;
        while (j < nodes.length && last.child + j < live.length &&
               live[last.child + j].isEqualNode(nodes[j]))
            ++j;
        if (j >= nodes.length || nodes[j].nodeType !== Node.ELEMENT_NODE)
            return null;
        let target = last.child + j;
        if (j === 0) {
            target = last.child + 1;
            while (target < live.length && live[target].nodeType !== Node.ELEMENT_NODE)
                ++target;
        }
        const element = live[target];
        if (!element || element.nodeType !== Node.ELEMENT_NODE || !element.attributes.length)
            return null;
        const attribute = element.attributes[0];
        if (!/^[a-z][a-z0-9-]*$/.test(attribute.name) || /["&<>\\]/.test(attribute.value))
            return null;
        const selector = element.localName + '[' + attribute.name + '="' + attribute.value + '"]';
        let before = 0;
        for (let i = last.child; i < target; ++i) {
            const node = live[i];
            if (node.nodeType === Node.ELEMENT_NODE)
                before += (node.matches(selector) ? 1 : 0) + node.querySelectorAll(selector).length;
        }
        const sign = new TextEncoder().encode('<' + element.localName + ' ' + attribute.name + '="' +
                                              attribute.value + '"');
        let at = last.offset;
        for (let seen = 0;; ++seen) {
            at = indexOfBytes(bytes, sign, at, bytes.length);
            if (at < 0)
                return null;
            if (seen === before)
                break;
            at += sign.length;
        }
        const run = runs.parse(runs.decode(bytes, last.offset, at));
        if (!run || last.child + run.length !== target || !holdsFrom(container, run, last.child, bytes, at))
            return null;
        return {offset: at, child: target};
    }

    // The first `sign` in bytes[from, to), or -1.
    function indexOfBytes(bytes, sign, from, to) {
        const lastStart = to - sign.length;
        for (let i = bytes.indexOf(sign[0], from); i >= 0 && i <= lastStart;
             i = bytes.indexOf(sign[0], i + 1)) {
            let k = 1;
            while (k < sign.length && bytes[i + k] === sign[k])
                ++k;
            if (k === sign.length)
                return i;
        }
        return -1;
    }

    function isProbe(node, name) {
        return node && node.nodeName === name && node.hasAttribute('data-pagelark-end');
    }


    // Elements whose content a run may hold as the body holds a run: no
    // start tag closes them, no formatting is carried out of them, and only
    // their own end tag (or the body's or the page's) ends them.
    const CONTAINERS = new Set(['DIV', 'SECTION', 'ARTICLE', 'MAIN', 'ASIDE', 'NAV', 'HEADER',
                                'FOOTER', 'BLOCKQUOTE']);
    // A run holding one such element, and longer than this, is marked inside.
    const INNER_MIN_BYTES = 16384;

    function isSpace(node) {
        return node.nodeType === Node.TEXT_NODE && !/[^ \t\n\f\r]/.test(node.data);
    }

    // Just after the '>' of the start tag at `offset` (quotes kept apart), or -1.
    function startTagEnd(bytes, offset, limit) {
        let quote = 0;
        for (let i = offset + 1; i < limit; ++i) {
            const byte = bytes[i];
            if (quote) {
                if (byte === quote)
                    quote = 0;
            } else if (byte === 0x22 || byte === 0x27) {
                quote = byte;
            } else if (byte === 0x3E) {
                return i + 1;
            } else if (byte === 0x3C) {
                return -1;
            }
        }
        return -1;
    }

    // The runs inside one element that a run of its container (the body, or
    // an element marked inside) holds alone but for spaces around it: a
    // change inside it parses the run of the element's content around it, in
    // the element's context. Marks are made as the body's are, the first just
    // after the element's start tag, the last at its end tag; each is checked
    // against the live element. A long run of it that holds one element is
    // marked inside in turn, to any depth.
    class Inner {
        constructor(runs, parent, k, element, open, close) {
            this.runs = runs;     // the body's marks
            this.parent = parent; // the marks whose run holds the element
            this.k = k;           // the parent's mark whose run holds the element
            this.element = element;
            this.inner = null;    // the marks inside an element of the last run patched
            this.marks = [{offset: open, child: 0}];
            this.close = close; // the offset of the element's end tag
            this.done = false;
            this.final = false;
            this.span = RUN_BYTES;
            this.timer = 0;
            this.schedule();
        }

        live() { return this.parent.live() && this.parent.inner === this; }

        decode(bytes, from, to) { return this.runs.decode(bytes, from, to); }

        // The content parsed right after the element's start tag, without the probe.
        raw(text) {
            if (OUTER_TAG.test(text))
                return null;
            const name = this.element.localName;
            const top = this.runs.context.createContextualFragment('<' + name + '>' + text).childNodes;
            return top.length === 1 && top[0].localName === name ? top[0].childNodes : null;
        }

        schedule() {
            if (!this.done && !this.timer)
                this.timer = setTimeout(() => this.build(), 0);
        }

        // The content parsed right after the element's start tag, as the
        // body holds it: an end tag that would close the element leaves the
        // probe outside it.
        parse(text) {
            if (OUTER_TAG.test(text))
                return null;
            const name = this.element.localName;
            const top = this.runs.context.createContextualFragment('<' + name + '>' + text + END_PROBE)
                .childNodes;
            if (top.length !== 1 || top[0].localName !== name)
                return null;
            return withoutProbe(Array.from(top[0].childNodes));
        }

        matches(nodes, child, bytes, next) {
            return holdsFrom(this.element, nodes, child, bytes, next);
        }

        build() {
            this.timer = 0;
            const bytes = this.runs.state.bytes;
            if (this.done || !bytes || !this.live())
                return;
            const deadline = performance.now() + SLICE_MS;
            while (performance.now() < deadline) {
                const last = this.marks[this.marks.length - 1];
                const next = nextStartTag(bytes, last.offset + this.span);
                if (next < 0 || next >= this.close) {
                    const nodes = this.parse(this.decode(bytes, last.offset, this.close));
                    this.final = !!nodes && this.matches(nodes, last.child, bytes, -1);
                    if (this.final)
                        this.marks.push({offset: this.close, child: this.element.childNodes.length});
                    this.done = true;
                    return;
                }
                const nodes = this.parse(this.decode(bytes, last.offset, next));
                if (nodes && this.matches(nodes, last.child, bytes, next)) {
                    this.marks.push({offset: next, child: last.child + nodes.length});
                    this.span = RUN_BYTES;
                } else {
                    const mark = markAroundOpen(this.element, this, bytes, last, next);
                    if (mark && mark.offset < this.close) {
                        this.marks.push(mark);
                        this.span = RUN_BYTES;
                    } else {
                        this.span = 2 * (next - last.offset);
                    }
                }
            }
            this.schedule();
        }

        // Plans a change that lies inside the element's content; null when
        // it does not, or the run around it cannot tell.
        plan(start, removed, bytes, planRange) {
            if (!this.done || !this.final)
                return null;
            if (this.inner) {
                const planned = this.inner.plan(start, removed, bytes, planRange);
                if (planned)
                    return {ops: planned.ops, inner: planned, delta: planned.delta,
                            depth: planned.depth + 1};
            }
            const marks = this.marks;
            const end = start + removed;
            if (start < marks[0].offset || end > marks[marks.length - 1].offset)
                return null;
            let k = 0;
            while (k + 1 < marks.length - 1 && marks[k + 1].offset + 2 <= start)
                ++k;
            let m = k + 1;
            while (m < marks.length - 1 && marks[m].offset < end)
                ++m;
            const delta = bytes.length - this.runs.state.bytes.length;
            const nodes = this.parse(this.runs.decode(bytes, marks[k].offset, marks[m].offset + delta));
            if (!nodes)
                return null;
            const live = this.element.childNodes;
            const first = marks[k].child;
            const last = marks[m].child;
            if (nodes.length && nodes[0].nodeType === Node.TEXT_NODE && first > 0 &&
                live[first - 1].nodeType === Node.TEXT_NODE)
                return null;
            if (nodes.length && nodes[nodes.length - 1].nodeType === Node.TEXT_NODE &&
                last < live.length && live[last].nodeType === Node.TEXT_NODE)
                return null;
            const ops = [];
            planRange(this.element, live, first, last, nodes, 0, nodes.length, ops);
            return {ops: ops, k: k, m: m, delta: delta, added: nodes.length - (last - first),
                    nodes: nodes, from: marks[k].offset, to: marks[m].offset + delta,
                    firstChild: first, last: false, depth: 1};
        }

        // Marks again from the last mark before a change the body's run took.
        restartFrom(start, close) {
            let keep = 1;
            while (keep < this.marks.length && this.marks[keep].offset + 2 <= start &&
                   this.marks[keep].offset < close)
                ++keep;
            this.marks.length = keep;
            this.close = close;
            this.inner = null;
            this.done = false;
            this.final = false;
            this.span = RUN_BYTES;
            this.schedule();
        }

        applied(planned, start) {
            this.close += planned.delta;
            if (planned.inner) {
                this.inner.applied(planned.inner, start);
                for (let i = this.inner.k + 1; i < this.marks.length; ++i)
                    this.marks[i].offset += planned.delta;
                return;
            }
            this.marks.splice(planned.k + 1, planned.m - planned.k - 1);
            for (let i = planned.k + 1; i < this.marks.length; ++i) {
                this.marks[i].offset += planned.delta;
                this.marks[i].child += planned.added;
            }
            this.span = RUN_BYTES;
            this.inner = planned.m === planned.k + 1 ?
                markInside(this, this.element, planned, this.runs.state.bytes, start) : null;
        }
    }

    // After a change in a long run of `level`'s marks that holds one element,
    // that element is marked inside, so that the next change there parses a
    // few kilobytes of it instead of the whole run: the marks inside it, or
    // null. `container` is the live parent of the run's nodes.
    function markInside(level, container, planned, bytes, start) {
        const inner = level.inner;
        if (planned.last || planned.to - planned.from < INNER_MIN_BYTES)
            return null;
        const nodes = planned.nodes;
        let index = -1;
        for (let i = 0; i < nodes.length; ++i) {
            if (isSpace(nodes[i]))
                continue;
            if (index >= 0 || nodes[i].nodeType !== Node.ELEMENT_NODE)
                return null;
            index = i;
        }
        if (index < 0 || !CONTAINERS.has(nodes[index].nodeName) ||
            nodes[index].namespaceURI !== 'http://www.w3.org/1999/xhtml')
            return null;
        // Its start tag is the run's first '<'; its end tag the last.
        const open = bytes.indexOf(0x3C, planned.from);
        if (open < 0 || tagNameAt(bytes, open) !== nodes[index].localName.toLowerCase())
            return null;
        const contentStart = startTagEnd(bytes, open, planned.to);
        const close = bytes.lastIndexOf(0x3C, planned.to - 1);
        if (contentStart < 0 || close < contentStart || bytes[close + 1] !== 0x2F)
            return null;
        const element = container.childNodes[planned.firstChild + index];
        if (!element || element.nodeName !== nodes[index].nodeName)
            return null;
        if (inner && inner.element === element && inner.k === planned.k &&
            inner.marks[0].offset === contentStart && start >= contentStart) {
            // The same element: its marks before the change still hold.
            inner.restartFrom(start, close);
            return inner;
        }
        return new Inner(level.runs, level, planned.k, element, contentStart, close);
    }

    class Runs {
        constructor(state) {
            this.state = state;
            this.marks = [];    // {offset, child}, by offset
            this.final = false; // the last mark's run reaches the end of the file
            this.done = false;
            this.span = RUN_BYTES;
            this.timer = 0;
            this.decoder = null;
            this.context = null;
            this.patches = 0;   // changes applied by parsing one run
            this.nested = 0;    // of those, runs inside an element
            this.depth = 0;     // elements the last such run lay inside
            this.runs = this;
            this.inner = null;  // the marks inside the element of the last run patched
            const charset = document.characterSet;
            const body = document.body;
            if (!PLAIN_ENCODINGS.test(charset) || !body || body.nodeName !== 'BODY') {
                this.done = true;
                return;
            }
            this.decoder = new TextDecoder(charset);
            // Runs are parsed in a document of their own, in the live page's
            // mode, so that their images load only once they are in the page.
            const doctype = document.doctype ?
                new XMLSerializer().serializeToString(document.doctype) : '';
            const inert = new DOMParser().parseFromString(doctype, 'text/html');
            if (inert.compatMode !== document.compatMode) {
                this.done = true;
                return;
            }
            this.context = inert.createRange();
            this.context.selectNodeContents(inert.body);
            this.schedule();
        }

        live() { return this.state.runs === this; }

        decode(bytes, from, to) {
            return this.decoder.decode(bytes.subarray(from, to));
        }

        parseRun(text) {
            if (OUTER_TAG.test(text))
                return null;
            return withoutProbe(
                Array.from(this.context.createContextualFragment(text + END_PROBE).childNodes));
        }

        parseLastRun(text) {
            const outer = text.search(OUTER_TAG);
            if (outer >= 0 && !this.bodyTail(text.slice(outer)))
                return null;
            return Array.from(this.context.createContextualFragment(text).childNodes);
        }

        // Whether what follows the first outer tag of the last run goes to the body.
        bodyTail(tail) {
            if (TAIL_COMMENT.test(tail))
                return false;
            const outer = new RegExp(OUTER_TAG.source, 'gi');
            for (let m = outer.exec(tail); m; m = outer.exec(tail)) {
                if (!OUTER_END.test(tail.slice(m.index)))
                    return false;
            }
            return true;
        }

        matchesLive(nodes, child, bytes, next) {
            return holdsFrom(document.body, nodes, child, bytes, next);
        }

        // The first start tag after the body's, checked with a parse of the
        // whole file up to it.
        firstMark(bytes) {
            let offset = bodyTagEnd(bytes);
            const live = document.body.childNodes;
            for (let tries = 0; tries < FIRST_MARK_TRIES; ++tries) {
                offset = nextStartTag(bytes, offset + 1);
                if (offset < 0)
                    return null;
                const prefix = this.decode(bytes, 0, offset);
                const inBody = new DOMParser().parseFromString(prefix + BODY_PROBE, 'text/html');
                if (!isProbe(inBody.body.lastChild, 'META'))
                    continue;
                const ended = new DOMParser().parseFromString(prefix + END_PROBE, 'text/html').body;
                const count = ended.childNodes.length - 2;
                if (count < 0 || !isProbe(ended.lastChild, 'FORM') ||
                    !isProbe(ended.lastChild.previousSibling, 'PAGELARK-END') || count >= live.length)
                    continue;
                let same = isTagElement(live[count], bytes, offset);
                for (let i = 0; same && i < count; ++i)
                    same = live[i].isEqualNode(ended.childNodes[i]);
                if (same)
                    return {offset: offset, child: count};
            }
            return null;
        }

        schedule() {
            if (!this.done && !this.timer)
                this.timer = setTimeout(() => this.build(), 0);
        }

        // Marks the body a slice at a time, so that the page stays responsive.
        build() {
            this.timer = 0;
            const bytes = this.state.bytes;
            if (this.done || !bytes || !this.live())
                return;
            const deadline = performance.now() + SLICE_MS;
            if (this.marks.length === 0) {
                const first = this.firstMark(bytes);
                if (!first) {
                    this.done = true;
                    return;
                }
                this.marks.push(first);
            }
            while (performance.now() < deadline) {
                const last = this.marks[this.marks.length - 1];
                const next = nextStartTag(bytes, last.offset + this.span);
                if (next < 0) {
                    const nodes = this.parseLastRun(this.decode(bytes, last.offset, bytes.length));
                    this.final = !!nodes && this.matchesLive(nodes, last.child, bytes, -1);
                    this.done = true;
                    return;
                }
                const nodes = this.parseRun(this.decode(bytes, last.offset, next));
                if (nodes && this.matchesLive(nodes, last.child, bytes, next)) {
                    this.marks.push({offset: next, child: last.child + nodes.length});
                    this.span = RUN_BYTES;
                } else {
                    const mark = markAroundOpen(document.body, this, bytes, last, next);
                    if (mark) {
                        this.marks.push(mark);
                        this.span = RUN_BYTES;
                    } else {
                        // Something stays open past it: try a run twice as long.
                        this.span = 2 * (next - last.offset);
                    }
                }
            }
            this.schedule();
        }

        // Parses a run without the probe; null when it touches the outer tags.
        raw(text) {
            return OUTER_TAG.test(text) ? null : this.context.createContextualFragment(text).childNodes;
        }

        parse(text) { return this.parseRun(text); }

        // The last mark at least two bytes before `offset` (its '<' and the
        // first letter of its name unchanged), or -1.
        markBefore(offset) {
            let low = 0;
            let high = this.marks.length - 1;
            let found = -1;
            while (low <= high) {
                const middle = (low + high) >> 1;
                if (this.marks[middle].offset + 2 <= offset) {
                    found = middle;
                    low = middle + 1;
                } else {
                    high = middle - 1;
                }
            }
            return found;
        }

        // Plans the change of [start, start + removed) of the old bytes into
        // `bytes`, the new ones, by parsing the run around it alone; null when
        // the run cannot tell (the caller parses the whole file).
        plan(start, removed, bytes, planRange) {
            if (this.inner) {
                const planned = this.inner.plan(start, removed, bytes, planRange);
                if (planned)
                    return {ops: planned.ops, inner: planned, delta: planned.delta,
                            firstChild: this.marks[this.inner.k].child, depth: planned.depth};
            }
            const k = this.markBefore(start);
            if (k < 0)
                return null;
            let m = k + 1;
            while (m < this.marks.length && this.marks[m].offset < start + removed)
                ++m;
            const last = m === this.marks.length;
            if (last && !(this.done && this.final))
                return null;
            const delta = bytes.length - this.state.bytes.length;
            const from = this.marks[k].offset;
            const to = last ? bytes.length : this.marks[m].offset + delta;
            const text = this.decode(bytes, from, to);
            const nodes = last ? this.parseLastRun(text) : this.parseRun(text);
            if (!nodes)
                return null;
            const body = document.body;
            const live = body.childNodes;
            const first = this.marks[k].child;
            const end = last ? live.length : this.marks[m].child;
            // A run that now starts with text would join the text before it.
            if (nodes.length && nodes[0].nodeType === Node.TEXT_NODE && first > 0 &&
                live[first - 1].nodeType === Node.TEXT_NODE)
                return null;
            const ops = [];
            planRange(body, live, first, end, nodes, 0, nodes.length, ops);
            return {ops: ops, k: k, m: m, delta: delta, firstChild: first,
                    added: nodes.length - (end - first), nodes: nodes, from: from, to: to,
                    last: last, depth: 0};
        }

        // The plan has been carried out for a change at `start`, and the
        // state holds the new bytes: the marks after the run move with it.
        applied(planned, start) {
            ++this.patches;
            this.depth = planned.depth;
            if (planned.inner) {
                this.inner.applied(planned.inner, start);
                for (let i = this.inner.k + 1; i < this.marks.length; ++i)
                    this.marks[i].offset += planned.delta;
                ++this.nested;
                return;
            }
            // In place: the marks inside the run go, and no copy of the
            // others is made per keystroke.
            this.marks.splice(planned.k + 1, planned.m - planned.k - 1);
            for (let i = planned.k + 1; i < this.marks.length; ++i) {
                this.marks[i].offset += planned.delta;
                this.marks[i].child += planned.added;
            }
            this.span = RUN_BYTES;
            this.inner = planned.m === planned.k + 1 ?
                markInside(this, document.body, planned, this.state.bytes, start) : null;
        }

        // The whole file was parsed for a change at `start`: the marks before
        // the run it falls in still hold, the rest are made again.
        changedFrom(start) {
            const k = this.markBefore(start);
            this.marks = this.marks.slice(0, Math.max(0, k));
            this.inner = null;
            this.final = false;
            this.done = !this.context;
            this.span = RUN_BYTES;
            this.schedule();
        }
    }

    return {Runs: Runs};
})();
