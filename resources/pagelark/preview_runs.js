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

    function isProbe(node, name) {
        return node && node.nodeName === name && node.hasAttribute('data-pagelark-end');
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

        decode(bytes, from, to) {
            return this.decoder.decode(bytes.subarray(from, to));
        }

        parseRun(text) {
            if (OUTER_TAG.test(text))
                return null;
            const nodes = Array.from(this.context.createContextualFragment(text + END_PROBE).childNodes);
            const n = nodes.length;
            if (n < 2 || !isProbe(nodes[n - 2], 'PAGELARK-END') || !isProbe(nodes[n - 1], 'FORM'))
                return null;
            return nodes.slice(0, n - 2);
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

        // Whether the live body holds these nodes from `child` on, and then the
        // element of the tag at `next` (or nothing, for the last run).
        matchesLive(nodes, child, bytes, next) {
            const live = document.body.childNodes;
            const end = child + nodes.length;
            if (next >= 0 ? end >= live.length : end !== live.length)
                return false;
            for (let i = 0; i < nodes.length; ++i) {
                if (!live[child + i].isEqualNode(nodes[i]))
                    return false;
            }
            return next < 0 || this.isTagElement(live[end], bytes, next);
        }

        isTagElement(node, bytes, offset) {
            return node.nodeType === Node.ELEMENT_NODE &&
                   node.namespaceURI === 'http://www.w3.org/1999/xhtml' &&
                   node.localName === tagNameAt(bytes, offset);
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
                let same = this.isTagElement(live[count], bytes, offset);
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
            if (this.done || !bytes || this.state.runs !== this)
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
                    // Something stays open past it: try a run twice as long.
                    this.span = 2 * (next - last.offset);
                }
            }
            this.schedule();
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
                    added: nodes.length - (end - first)};
        }

        // The plan has been carried out: the marks after the run move with it.
        applied(planned) {
            // In place: the marks inside the run go, and no copy of the
            // others is made per keystroke.
            this.marks.splice(planned.k + 1, planned.m - planned.k - 1);
            for (let i = planned.k + 1; i < this.marks.length; ++i) {
                this.marks[i].offset += planned.delta;
                this.marks[i].child += planned.added;
            }
            this.span = RUN_BYTES;
            ++this.patches;
        }

        // The whole file was parsed for a change at `start`: the marks before
        // the run it falls in still hold, the rest are made again.
        changedFrom(start) {
            const k = this.markBefore(start);
            this.marks = this.marks.slice(0, Math.max(0, k));
            this.final = false;
            this.done = !this.context;
            this.span = RUN_BYTES;
            this.schedule();
        }
    }

    return {Runs: Runs};
})();
