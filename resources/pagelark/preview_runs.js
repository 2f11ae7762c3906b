// Runs in the preview's own script world, beside preview_patch.js. Splits the
// source of the live page's body into runs that parse alone as they parse in
// the whole file, so that a change inside one run is parsed alone: a keystroke
// in a 10 MB page then costs the parse of a few kilobytes, not of the file.
//
// A mark is the byte offset of a start tag (or of spaces before one) at which
// the parser holds nothing open but <html> and <body> (no element, no form
// pointed at, the tokenizer between tags), with the count of body children
// before it and the formatting elements it carries on there, none of them
// open (an <a id="…"/> in a heading is a start tag: the parser makes that link
// again around whatever follows the heading until another link closes it).
// Parsed in the body's context after the start tags of what it carries in,
// the source from one mark to the next gives exactly the children between
// them. Every mark is checked against the live document when it is made, and
// every new run is checked to leave nothing open and to carry on what the
// next mark carries in.
window.__pagelarkRuns = window.__pagelarkRuns || (function () {
    'use strict';

    const RUN_BYTES = 4096;
    // The body of a large page is first marked at runs of about COARSE_BYTES:
    // the cost of marking is mostly per run, and it runs after every open. The
    // run a change falls in is then marked at RUN_BYTES.
    const COARSE_BYTES = 65536;
    const COARSE_FROM_BYTES = 524288;
    const SLICE_MS = 8;
    const FIRST_MARK_TRIES = 32;
    // Parsed after a run: all three land as the body's last children only when
    // the run left nothing open. The source element goes into the element open
    // (foreign content too) without making carried formatting elements again;
    // the unknown element then lands inside those made again, so they tell
    // what the run carries on; the form is dropped while a form is pointed at.
    const END_PROBE = '<source data-pagelark-end=""><pagelark-end data-pagelark-end="">' +
                      '</pagelark-end><form data-pagelark-end=""></form>';
    // Next elements of a container tried for a mark after a run left one open.
    const AROUND_TRIES = 4;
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

    const XHTML = 'http://www.w3.org/1999/xhtml';
    // The formatting elements the parser carries on past the end of the
    // element they were opened in, and makes again around what follows.
    const FORMATTING = new Set(['a', 'b', 'big', 'code', 'em', 'font', 'i', 'nobr', 's', 'small',
                                'strike', 'strong', 'tt', 'u']);
    // Put before a run whose start carries formatting elements: their start
    // tags inside an element closed at once leave the parser as the file
    // leaves it there (the elements to be made again, none of them open).
    const CARRY = 'pagelark-carry';

    function carryPrefix(carried) {
        return carried ? '<' + CARRY + '>' + carried + '</' + CARRY + '>' : '';
    }

    function isFormatting(node) {
        return node.nodeType === Node.ELEMENT_NODE && node.namespaceURI === XHTML &&
               FORMATTING.has(node.localName);
    }

    // The start tag that makes an element with these name and attributes,
    // or null when an attribute's name cannot be written back.
    function startTag(element) {
        let tag = '<' + element.localName;
        for (const attribute of element.attributes) {
            if (!/^[a-z_:][a-z0-9_:.-]*$/.test(attribute.name))
                return null;
            tag += ' ' + attribute.name + '="' +
                   attribute.value.replace(/&/g, '&amp;').replace(/"/g, '&quot;') + '"';
        }
        return tag + '>';
    }

    // The nodes of a run parsed after the prefix of what it carries in and
    // before the end probe: {nodes, carried, spaces}, or null when the run
    // leaves open anything but formatting elements to be made again.
    // `carried` holds their start tags; `spaces`, the spaces at the run's
    // end that made them again already (they belong to the next run).
    function endOfRun(top, carried) {
        let from = 0;
        if (carried) {
            if (!top.length || top[0].localName !== CARRY)
                return null;
            from = 1;
        }
        const n = top.length;
        if (n - from >= 3 && isProbe(top[n - 1], 'FORM') && isProbe(top[n - 2], 'PAGELARK-END') &&
            isProbe(top[n - 3], 'SOURCE'))
            return {nodes: Array.prototype.slice.call(top, from, n - 3), carried: '', spaces: ''};
        // The formatting elements made again for the probe, one inside another.
        let tags = '';
        let once = '';
        for (let node = top[n - 1]; node && isFormatting(node); node = node.firstChild) {
            const tag = startTag(node);
            // An <a> or <nobr> tag closes the one before it, so one of each is replayed.
            if (tag === null || ((node.localName === 'a' || node.localName === 'nobr') &&
                                 once.includes(node.localName + ' ')))
                return null;
            once += node.localName + ' ';
            tags += tag;
            const kids = node.childNodes;
            if (kids.length === 1)
                continue;
            const k = kids.length;
            if (k < 2 || !isProbe(kids[k - 1], 'FORM') || !isProbe(kids[k - 2], 'PAGELARK-END'))
                return null;
            if (k === 2 && n - from >= 2 && isProbe(top[n - 2], 'SOURCE'))
                return {nodes: Array.prototype.slice.call(top, from, n - 2), carried: tags, spaces: ''};
            if (k === 4 && isProbe(kids[1], 'SOURCE') && isSpace(kids[0]))
                return {nodes: Array.prototype.slice.call(top, from, n - 1), carried: tags,
                        spaces: kids[0].data};
            return null;
        }
        return null;
    }

    // The nodes parsed after the prefix of what the run carries in, without it.
    function afterCarry(top, carried) {
        if (!carried)
            return Array.from(top);
        return top.length && top[0].localName === CARRY ? Array.prototype.slice.call(top, 1) : null;
    }

    function isTagElement(node, bytes, offset) {
        return node.nodeType === Node.ELEMENT_NODE && node.localName === tagNameAt(bytes, offset);
    }

    // Whether the live container holds these nodes from `child` on, and then
    // the element of the tag at `next` or the first element made again of
    // what is carried there (or nothing, for its last run).
    function holdsFrom(container, nodes, child, bytes, next, carried) {
        const live = container.childNodes;
        const end = child + nodes.length;
        if (next >= 0 ? end >= live.length : end !== live.length)
            return false;
        for (let i = 0; i < nodes.length; ++i) {
            if (!live[child + i].isEqualNode(nodes[i]))
                return false;
        }
        return next < 0 || isTagElement(live[end], bytes, next) ||
               (!!carried && isFormatting(live[end]) && carried.startsWith(startTag(live[end])));
    }

    // A mark at `at` after `last`, checked against the live container, or
    // null. Spaces before `at` that made carried elements again go to the
    // next run.
    function markAt(level, bytes, last, at) {
        const run = level.parse(level.runs.decode(bytes, last.offset, at), last.carried);
        if (!run)
            return null;
        const n = run.spaces.length;
        for (let i = 0; i < n; ++i) {
            if (bytes[at - n + i] !== run.spaces.charCodeAt(i))
                return null;
        }
        at -= n;
        if (at <= last.offset || !holdsFrom(level.container, run.nodes, last.child, bytes, at, run.carried))
            return null;
        return {offset: at, child: last.child + run.nodes.length, carried: run.carried};
    }

    // The start tag of a live element after `last`, found by its name and
    // first attribute, counting the elements with both before it; -1 when
    // there is none.
    function tagOf(element, live, last, target, bytes) {
        if (!element.attributes.length)
            return -1;
        const attribute = element.attributes[0];
        if (!/^[a-z][a-z0-9-]*$/.test(attribute.name) || /["&<>\\]/.test(attribute.value))
            return -1;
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
            if (at < 0 || seen === before)
                return at;
            at += sign.length;
        }
    }

    // A run of a level's content (the body, or an element marked inside)
    // that leaves one of its elements open: the mark at that element's start
    // tag, or, when the run begins with it, at the start tag of one of the
    // container's next elements (the first few that are not formatting
    // elements made again, which have no tag of their own). Each mark is
    // checked as every mark is; null when none is found.
    function markAroundOpen(level, bytes, last, next) {
        const top = level.raw(level.runs.decode(bytes, last.offset, next), last.carried);
        const nodes = top && afterCarry(top, last.carried);
        if (!nodes)
            return null;
        const live = level.container.childNodes;
        let j = 0;
        while (j < nodes.length && last.child + j < live.length &&
               live[last.child + j].isEqualNode(nodes[j]))
            ++j;
        if (j >= nodes.length || nodes[j].nodeType !== Node.ELEMENT_NODE)
            return null;
        const bound = level.bound();
        for (let target = last.child + Math.max(j, 1), tries = 0;
             target < live.length && tries < AROUND_TRIES; ++target) {
            const element = live[target];
            if (element.nodeType !== Node.ELEMENT_NODE || isFormatting(element))
                continue;
            ++tries;
            const at = tagOf(element, live, last, target, bytes);
            if (at < 0 || at >= bound)
                continue;
            const mark = markAt(level, bytes, last, at);
            if (mark)
                return mark;
        }
        return null;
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
    // start tag closes them, and only their own end tag (or the body's or the
    // page's) ends them; what they carry in and out is carried as the body's.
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

    // Marks of one level's content (the body's, or an element's inside it),
    // made a slice at a time while the page is idle: from the last mark, a
    // run of about `step` bytes to the next start tag, twice as long when
    // something stays open past it. A run longer than RUN_BYTES that a
    // change fell in is then marked inside at RUN_BYTES, first.
    class Level {
        constructor(runs, step) {
            this.runs = runs;   // the body's marks (the state, the decoder, the context)
            this.marks = [];    // {offset, child, carried}, by offset
            this.inner = null;  // the marks inside the element of the last run patched
            this.final = false; // the last mark's run reaches the end of the content
            this.done = false;
            this.step = step;
            this.span = step;
            this.fine = null;   // {k, span}: the run after mark k is being marked finely
            this.timer = 0;
        }

        schedule() {
            if ((!this.done || this.fine) && !this.timer)
                this.timer = setTimeout(() => this.build(), 0);
        }

        build() {
            this.timer = 0;
            const bytes = this.runs.state.bytes;
            if (!bytes || !this.live() || (!this.done && !this.begin(bytes)))
                return;
            const deadline = performance.now() + SLICE_MS;
            while (performance.now() < deadline) {
                if (this.fine) {
                    if (!this.refine(bytes))
                        this.fine = null;
                } else if (this.done || !this.extend(bytes)) {
                    return;
                }
            }
            this.schedule();
        }

        // One mark after the last, or the end of the content reached: false then.
        extend(bytes) {
            const last = this.marks[this.marks.length - 1];
            const next = nextStartTag(bytes, last.offset + this.span);
            if (next < 0 || next >= this.bound()) {
                this.final = this.finish(bytes, last);
                this.done = true;
                return false;
            }
            const mark = markAt(this, bytes, last, next) || markAroundOpen(this, bytes, last, next);
            if (mark) {
                this.marks.push(mark);
                this.span = this.step;
            } else {
                this.span = 2 * (next - last.offset);
            }
            return true;
        }

        // One mark inside the run being marked finely; false once it is.
        refine(bytes) {
            const k = this.fine.k;
            if (k + 1 >= this.marks.length)
                return false;
            const last = this.marks[k];
            const bound = this.marks[k + 1].offset;
            if (bound - last.offset <= 2 * RUN_BYTES || last.offset + this.fine.span >= bound)
                return false;
            const next = nextStartTag(bytes, last.offset + this.fine.span);
            if (next < 0 || next >= bound)
                return false;
            const mark = markAt(this, bytes, last, next) || markAroundOpen(this, bytes, last, next);
            if (mark && mark.offset < bound) {
                this.marks.splice(k + 1, 0, mark);
                this.fine = {k: k + 1, span: RUN_BYTES};
            } else {
                this.fine.span = 2 * (next - last.offset);
            }
            return true;
        }

        // The plan of a change in the run from mark k to mark m has been
        // carried out, and the state holds the new bytes: the marks after
        // the run move with it; true when the run lay in a level inside.
        applied(planned, start) {
            if (planned.inner) {
                this.inner.applied(planned.inner, start);
                for (let i = this.inner.k + 1; i < this.marks.length; ++i)
                    this.marks[i].offset += planned.delta;
                return true;
            }
            // In place: the marks inside the run go, and no copy of the
            // others is made per keystroke.
            this.marks.splice(planned.k + 1, planned.m - planned.k - 1);
            for (let i = planned.k + 1; i < this.marks.length; ++i) {
                this.marks[i].offset += planned.delta;
                this.marks[i].child += planned.added;
            }
            this.span = this.step;
            this.inner = planned.m === planned.k + 1 ?
                markInside(this, planned, this.runs.state.bytes, start) : null;
            // The next key here parses a few kilobytes, not the coarse run
            // (refine tells whether the run is one).
            this.fine = !this.inner && this.step > RUN_BYTES ? {k: planned.k, span: RUN_BYTES} : null;
            this.schedule();
            return false;
        }
    }

    // The runs inside one element that a run of its container (the body, or
    // an element marked inside) holds alone but for spaces around it: a
    // change inside it parses the run of the element's content around it, in
    // the element's context. Marks are made as the body's are, the first just
    // after the element's start tag, the last at its end tag; each is checked
    // against the live element. A long run of it that holds one element is
    // marked inside in turn, to any depth.
    class Inner extends Level {
        constructor(runs, parent, k, element, open, close) {
            super(runs, RUN_BYTES);
            this.parent = parent; // the marks whose run holds the element
            this.k = k;           // the parent's mark whose run holds the element
            this.element = element;
            this.container = element;
            // Its start tag ends no formatting: what the parent's mark
            // carries in is carried into its content.
            this.marks = [{offset: open, child: 0, carried: parent.marks[k].carried}];
            this.close = close; // the offset of the element's end tag
            this.after = '';    // what the parser carries on past it
            // The elements around it, outermost first, put around its content
            // when it is parsed: an end tag of one of them ends it there too.
            let around = '';
            this.levels = 0;
            for (let node = element.parentNode; node && node !== document.body; node = node.parentNode) {
                around = '<' + node.localName + '>' + around;
                ++this.levels;
            }
            this.around = around;
            this.schedule();
        }

        live() { return this.parent.live() && this.parent.inner === this; }

        begin() { return true; }

        bound() { return this.close; }

        // The content parsed right after the element's start tag and what it
        // carries in, inside the elements around it, as a reload parses it:
        // the children of the element's parent there; null when the content
        // reaches outside the parent.
        fragment(text, carried, after) {
            if (OUTER_TAG.test(text))
                return null;
            const name = this.element.localName;
            let top = this.runs.context
                .createContextualFragment(this.around + '<' + name + '>' + carryPrefix(carried) + text +
                                          after)
                .childNodes;
            for (let i = 0; i < this.levels; ++i) {
                if (top.length !== 1)
                    return null;
                top = top[0].childNodes;
            }
            return top.length && top[0].localName === name ? top : null;
        }

        raw(text, carried) {
            const top = this.fragment(text, carried, '');
            return top && top.length === 1 ? top[0].childNodes : null;
        }

        // With the probe: an end tag that would close the element leaves
        // the probe outside it.
        parse(text, carried) {
            const top = this.fragment(text, carried, END_PROBE);
            return top && top.length === 1 ? endOfRun(top[0].childNodes, carried) : null;
        }

        // The last run, with the element's end tag: what it leaves open ends
        // there, as long as the end tag ends the element. {nodes, after}:
        // `after`, what the parser carries on past the element.
        parseLast(text, carried) {
            const top = this.fragment(text, carried, '</' + this.element.localName + '>' + END_PROBE);
            const ended = top && endOfRun(Array.prototype.slice.call(top, 1), '');
            const nodes = ended && !ended.nodes.length && afterCarry(top[0].childNodes, carried);
            return nodes ? {nodes: nodes, after: ended.carried} : null;
        }

        finish(bytes, last) {
            const run = this.parseLast(this.runs.decode(bytes, last.offset, this.close), last.carried);
            if (!run || !holdsFrom(this.element, run.nodes, last.child, bytes, -1, ''))
                return false;
            this.after = run.after;
            this.marks.push({offset: this.close, child: this.element.childNodes.length, carried: ''});
            return true;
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
            const text = this.runs.decode(bytes, marks[k].offset, marks[m].offset + delta);
            let nodes;
            if (m === marks.length - 1) {
                // What it carries out of the element reaches the runs after it.
                const run = this.parseLast(text, marks[k].carried);
                nodes = run && run.after === this.after ? run.nodes : null;
            } else {
                const run = this.parse(text, marks[k].carried);
                nodes = run && !run.spaces && run.carried === marks[m].carried ? run.nodes : null;
            }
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
            return super.applied(planned, start);
        }
    }

    // After a change in a long run of `level`'s marks that holds one element,
    // that element is marked inside, so that the next change there parses a
    // few kilobytes of it instead of the whole run: the marks inside it, or
    // null.
    function markInside(level, planned, bytes, start) {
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
        if (index < 0 || !CONTAINERS.has(nodes[index].nodeName) || nodes[index].namespaceURI !== XHTML)
            return null;
        // Its start tag is the run's first '<'; its end tag the last.
        const open = bytes.indexOf(0x3C, planned.from);
        if (open < 0 || tagNameAt(bytes, open) !== nodes[index].localName.toLowerCase())
            return null;
        const contentStart = startTagEnd(bytes, open, planned.to);
        const close = bytes.lastIndexOf(0x3C, planned.to - 1);
        if (contentStart < 0 || close < contentStart || bytes[close + 1] !== 0x2F)
            return null;
        const element = level.container.childNodes[planned.firstChild + index];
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

    class Runs extends Level {
        constructor(state) {
            super(null, state.bytes.length >= COARSE_FROM_BYTES ? COARSE_BYTES : RUN_BYTES);
            this.runs = this;
            this.state = state;
            this.decoder = null;
            this.context = null;
            this.patches = 0;   // changes applied by parsing one run
            this.nested = 0;    // of those, runs inside an element
            this.depth = 0;     // elements the last such run lay inside
            const charset = document.characterSet;
            const body = document.body;
            if (!PLAIN_ENCODINGS.test(charset) || !body || body.nodeName !== 'BODY') {
                this.done = true;
                return;
            }
            this.container = body;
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

        bound() { return this.state.bytes.length; }

        // Parses a run without the probe; null when it touches the outer tags.
        raw(text, carried) {
            return OUTER_TAG.test(text) ? null :
                this.context.createContextualFragment(carryPrefix(carried) + text).childNodes;
        }

        parse(text, carried) {
            if (OUTER_TAG.test(text))
                return null;
            return endOfRun(
                this.context.createContextualFragment(carryPrefix(carried) + text + END_PROBE).childNodes,
                carried);
        }

        parseLast(text, carried) {
            const outer = text.search(OUTER_TAG);
            if (outer >= 0 && !this.bodyTail(text.slice(outer)))
                return null;
            return afterCarry(this.context.createContextualFragment(carryPrefix(carried) + text).childNodes,
                              carried);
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
                const ended = endOfRun(
                    new DOMParser().parseFromString(prefix + END_PROBE, 'text/html').body.childNodes, '');
                if (!ended || ended.carried || ended.nodes.length >= live.length)
                    continue;
                const count = ended.nodes.length;
                let same = isTagElement(live[count], bytes, offset);
                for (let i = 0; same && i < count; ++i)
                    same = live[i].isEqualNode(ended.nodes[i]);
                if (same)
                    return {offset: offset, child: count, carried: ''};
            }
            return null;
        }

        begin(bytes) {
            if (this.marks.length === 0) {
                const first = this.firstMark(bytes);
                if (!first) {
                    this.done = true;
                    return false;
                }
                this.marks.push(first);
            }
            return true;
        }

        finish(bytes, last) {
            const nodes = this.parseLast(this.decode(bytes, last.offset, bytes.length), last.carried);
            return !!nodes && holdsFrom(document.body, nodes, last.child, bytes, -1, '');
        }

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
            const carried = this.marks[k].carried;
            let nodes;
            if (last) {
                nodes = this.parseLast(text, carried);
            } else {
                const run = this.parse(text, carried);
                nodes = run && !run.spaces && run.carried === this.marks[m].carried ? run.nodes : null;
            }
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
            if (super.applied(planned, start))
                ++this.nested;
        }

        // The whole file was parsed for a change at `start`: the marks before
        // the run it falls in still hold, the rest are made again.
        changedFrom(start) {
            const k = this.markBefore(start);
            this.marks = this.marks.slice(0, Math.max(0, k));
            this.inner = null;
            this.final = false;
            this.done = !this.context;
            this.span = this.step;
            this.fine = null;
            this.schedule();
        }
    }

    return {Runs: Runs};
})();
