// Runs in the preview's own script world, apart from the page's scripts.
// Holds the bytes of the file the live document was read from; given the
// bytes written since, it parses them as a reload would and patches the live
// document where it differs, or answers "reload:<why>" when a patch would not
// give what a reload gives.
(function () {
    'use strict';
    if (window.__pagelarkPreview)
        return;

    // Elements a patch cannot bring up to date as a reload does: scripts and
    // what scripts see differently (noscript), frames and plug-ins, a base
    // address, template contents, meta elements that act when the page loads,
    // and charset declarations outside the head (their place decides).
    const RELOAD_SELECTOR = 'script,noscript,frame,frameset,iframe,object,embed,applet,' +
        'base,template,portal,meta[http-equiv="refresh" i],meta[http-equiv="set-cookie" i],' +
        'meta[http-equiv="content-security-policy" i],meta[http-equiv="default-style" i],' +
        'body meta[http-equiv],body meta[charset]';
    // Their state (typed text, choices) is reset by a reload: replaced whole.
    const FORM_STATE = new Set(['INPUT', 'TEXTAREA', 'SELECT', 'OPTION', 'OPTGROUP', 'BUTTON']);
    // Bytes before a change that a fresh prefix parse keeps apart from it.
    const CHECKPOINT_MARGIN = 4096;

    const state = {
        bytes: null,      // the file the live document now stands for
        liveClean: false, // the live document has nothing that forbids a patch
        checkpoint: null, // {offset, safe}: body children before `safe` are final
        lastStart: 0,
        checkpointTimer: 0,
        runs: null,       // the marks of the body's source (preview_runs.js)
        seq: 0,
        drawnSeq: 0,
        drawnAt: 0,
    };

    function fromBase64(text) {
        const binary = atob(text);
        const out = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i)
            out[i] = binary.charCodeAt(i);
        return out;
    }

    // The source is kept in one buffer with room to grow: a keystroke
    // changes it in place, where a new array each time would leave the
    // engine a copy of the whole file to collect per keystroke.
    function spliceSource(old, start, removed, inserted) {
        const length = old.length - removed + inserted.length;
        let buffer = old.buffer;
        if (length > buffer.byteLength) {
            buffer = new ArrayBuffer(length + Math.max(65536, length >> 3));
            const grown = new Uint8Array(buffer);
            grown.set(old.subarray(0, start), 0);
            grown.set(old.subarray(start + removed), start + inserted.length);
        } else {
            new Uint8Array(buffer).copyWithin(start + inserted.length, start + removed, old.length);
        }
        const bytes = new Uint8Array(buffer, 0, length);
        bytes.set(inserted, start);
        return bytes;
    }

    function parse(bytes) {
        const text = new TextDecoder(document.characterSet).decode(bytes);
        return new DOMParser().parseFromString(text, 'text/html');
    }

    function hasHandler(element) {
        for (const attribute of element.attributes) {
            if (attribute.name.length > 2 && attribute.name.slice(0, 2).toLowerCase() === 'on')
                return true;
        }
        return false;
    }

    // Whether a subtree holds anything a patch cannot bring in.
    function forbidden(node) {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return false;
        if (node.matches(RELOAD_SELECTOR) || hasHandler(node) || node.querySelector(RELOAD_SELECTOR))
            return true;
        for (const element of node.getElementsByTagName('*')) {
            if (hasHandler(element))
                return true;
        }
        return false;
    }

    function sameKind(a, b) {
        if (a.nodeType !== b.nodeType)
            return false;
        if (a.nodeType !== Node.ELEMENT_NODE)
            return a.nodeName === b.nodeName;
        return a.namespaceURI === b.namespaceURI && a.localName === b.localName &&
               !FORM_STATE.has(a.nodeName);
    }

    class Reload {
        constructor(why) { this.why = why; }
    }

    // Plans the changes that turn `live` into `fresh` (a node of the parsed
    // document) without touching the live document yet.
    function planNode(live, fresh, ops) {
        if (live.isEqualNode(fresh))
            return;
        if (!sameKind(live, fresh)) {
            if (live.nodeName === 'HEAD' || live.nodeName === 'BODY' ||
                fresh.nodeName === 'HEAD' || fresh.nodeName === 'BODY')
                throw new Reload('structure');
            if (forbidden(fresh))
                throw new Reload('element');
            ops.push(() => live.replaceWith(document.importNode(fresh, true)));
            return;
        }
        if (live.nodeType !== Node.ELEMENT_NODE) {
            ops.push(() => { live.data = fresh.data; });
            return;
        }
        if (fresh.matches(RELOAD_SELECTOR))
            throw new Reload('element');
        planAttributes(live, fresh, ops);
        planChildren(live, fresh, 0, ops);
    }

    function planAttributes(live, fresh, ops) {
        for (const attribute of fresh.attributes) {
            if (live.getAttributeNS(attribute.namespaceURI, attribute.localName) === attribute.value)
                continue;
            if (attribute.name.slice(0, 2).toLowerCase() === 'on')
                throw new Reload('event handler');
            ops.push(() => live.setAttributeNS(attribute.namespaceURI, attribute.name, attribute.value));
        }
        for (const attribute of live.attributes) {
            if (!fresh.hasAttributeNS(attribute.namespaceURI, attribute.localName))
                ops.push(() => live.removeAttributeNS(attribute.namespaceURI, attribute.localName));
        }
    }

    function planChildren(live, fresh, known, ops) {
        const was = live.childNodes;
        const now = fresh.childNodes;
        const start = Math.min(known, was.length, now.length);
        planRange(live, was, start, was.length, now, start, now.length, ops);
    }

    // Plans the changes that turn the children [wasFrom, wasTo) of `parent`
    // (the list `was`) into the nodes [nowFrom, nowTo) of the list `now`.
    function planRange(parent, was, wasFrom, wasTo, now, nowFrom, nowTo, ops) {
        while (wasFrom < wasTo && nowFrom < nowTo && was[wasFrom].isEqualNode(now[nowFrom])) {
            ++wasFrom;
            ++nowFrom;
        }
        while (wasTo > wasFrom && nowTo > nowFrom && was[wasTo - 1].isEqualNode(now[nowTo - 1])) {
            --wasTo;
            --nowTo;
        }
        const paired = Math.min(wasTo - wasFrom, nowTo - nowFrom);
        for (let i = 0; i < paired; ++i)
            planNode(was[wasFrom + i], now[nowFrom + i], ops);
        for (let i = wasFrom + paired; i < wasTo; ++i) {
            const gone = was[i];
            if (gone.nodeName === 'HEAD' || gone.nodeName === 'BODY')
                throw new Reload('structure');
            ops.push(() => gone.remove());
        }
        if (nowFrom + paired < nowTo) {
            const before = wasTo < was.length ? was[wasTo] : null;
            for (let i = nowFrom + paired; i < nowTo; ++i) {
                const added = now[i];
                if (added.nodeName === 'HEAD' || added.nodeName === 'BODY' || forbidden(added))
                    throw new Reload('element');
                ops.push(() => parent.insertBefore(document.importNode(added, true), before));
            }
        }
    }

    function sameDoctype(a, b) {
        if (!a || !b)
            return !a && !b;
        return a.name === b.name && a.publicId === b.publicId && a.systemId === b.systemId;
    }

    function plan(fresh) {
        if (!sameDoctype(document.doctype, fresh.doctype) || document.compatMode !== fresh.compatMode)
            throw new Reload('doctype');
        const was = document.childNodes;
        const now = fresh.childNodes;
        if (was.length !== now.length)
            throw new Reload('structure');
        for (let i = 0; i < was.length; ++i) {
            if (was[i] !== document.documentElement && !was[i].isEqualNode(now[i]))
                throw new Reload('structure');
        }
        if (!document.head || !fresh.head || !document.body || !fresh.body ||
            fresh.body.nodeName !== 'BODY')
            throw new Reload('structure');
        if (!document.head.isEqualNode(fresh.head))
            throw new Reload('head');
        const ops = [];
        const root = document.documentElement;
        const freshRoot = fresh.documentElement;
        planAttributes(root, freshRoot, ops);
        // The children of <html> keep their places: head, body, and what lies between.
        if (root.childNodes.length !== freshRoot.childNodes.length)
            throw new Reload('structure');
        for (let i = 0; i < root.childNodes.length; ++i) {
            const live = root.childNodes[i];
            const now = freshRoot.childNodes[i];
            if (live === document.body) {
                if (now !== fresh.body)
                    throw new Reload('structure');
                planAttributes(live, now, ops);
                const known = state.checkpoint ? state.checkpoint.safe : 0;
                planChildren(live, now, known, ops);
            } else if (live !== document.head) {
                planNode(live, now, ops);
            }
        }
        return ops;
    }

    function markDrawn() {
        const seq = ++state.seq;
        requestAnimationFrame(() => setTimeout(() => {
            state.drawnSeq = seq;
            state.drawnAt = performance.timeOrigin + performance.now();
        }, 0));
    }

    // A fresh parse of the bytes before the change: the body children it has
    // (but its last two, which the change may still reach) are final.
    function makeCheckpoint() {
        state.checkpointTimer = 0;
        if (!state.bytes || state.checkpoint)
            return;
        const offset = Math.max(0, state.lastStart - CHECKPOINT_MARGIN);
        if (offset === 0)
            return;
        const prefix = parse(state.bytes.subarray(0, offset));
        const body = prefix.body;
        if (!body || body.nodeName !== 'BODY')
            return;
        state.checkpoint = {offset: offset, safe: Math.max(0, body.childNodes.length - 2)};
    }

    function scheduleCheckpoint() {
        if (!state.checkpoint && !state.checkpointTimer)
            state.checkpointTimer = setTimeout(makeCheckpoint, 30);
    }

    // Applies a change by parsing only the run of source around it; false
    // when the run cannot tell, and the whole file is parsed instead.
    function applyRun(start, removed, bytes) {
        if (!state.runs)
            return false;
        let planned;
        try {
            planned = state.runs.plan(start, removed, bytes, planRange);
        } catch (e) {
            if (e instanceof Reload)
                return false; // the whole file decides
            throw e;
        }
        if (!planned)
            return false;
        for (const op of planned.ops)
            op();
        state.bytes = bytes;
        state.runs.applied(planned, start);
        if (state.checkpoint && planned.firstChild < state.checkpoint.safe)
            state.checkpoint = null;
        markDrawn();
        return true;
    }

    // Applies the change that made `bytes`: by one run, else by the whole file.
    function applyChange(start, removed, bytes) {
        if (applyRun(start, removed, bytes))
            return 'applied';
        if (state.checkpoint && start < state.checkpoint.offset)
            state.checkpoint = null;
        const ops = plan(parse(bytes));
        for (const op of ops)
            op();
        state.bytes = bytes;
        state.lastStart = start;
        if (state.runs)
            state.runs.changedFrom(start);
        markDrawn();
        scheduleCheckpoint();
        return 'applied';
    }

    window.__pagelarkPreview = {
        state: state,

        // The live document was read from these bytes; `readFrom`: the
        // preview knows it did, else they are compared with it.
        prime(base64, readFrom) {
            state.bytes = null;
            state.checkpoint = null;
            state.runs = null;
            state.liveClean = !forbidden(document.documentElement) &&
                              !document.querySelector(RELOAD_SELECTOR);
            if (!state.liveClean)
                return 'page';
            // The file may have been written again while the page loaded:
            // the bytes count only if they are what the page was read from.
            const bytes = fromBase64(base64);
            if (!readFrom) {
                const fresh = parse(bytes);
                if (!sameDoctype(document.doctype, fresh.doctype) ||
                    !document.documentElement.isEqualNode(fresh.documentElement))
                    return 'other bytes';
            }
            state.bytes = bytes;
            state.runs = new window.__pagelarkRuns.Runs(state);
            return 'primed';
        },

        // The file now holds its old bytes with [start, start + removed)
        // replaced by `inserted` (base64).
        patch(start, removed, base64) {
            if (!state.bytes)
                return 'reload:no source';
            if (!state.liveClean)
                return 'reload:page';
            const inserted = fromBase64(base64);
            const old = state.bytes;
            if (start < 0 || removed < 0 || start + removed > old.length)
                return 'reload:mismatch';
            const bytes = spliceSource(old, start, removed, inserted);
            try {
                return applyChange(start, removed, bytes);
            } catch (e) {
                // The old bytes are gone: the reload brings its own.
                state.bytes = null;
                state.runs = null;
                if (e instanceof Reload)
                    return 'reload:' + e.why;
                throw e;
            }
        },

        // Puts the reader back at (x, y) once the page is tall enough, until he
        // scrolls himself.
        restoreScroll(x, y) {
            let done = false;
            let observer = null;
            const events = ['wheel', 'keydown', 'mousedown', 'touchstart'];
            const stop = () => {
                if (done)
                    return;
                done = true;
                if (observer)
                    observer.disconnect();
                for (const name of events)
                    window.removeEventListener(name, stop, true);
            };
            const apply = () => {
                if (done)
                    return;
                window.scrollTo(x, y);
                if (Math.abs(window.scrollX - x) < 1 && Math.abs(window.scrollY - y) < 1)
                    stop();
            };
            for (const name of events)
                window.addEventListener(name, stop, true);
            observer = new ResizeObserver(apply);
            observer.observe(document.documentElement);
            apply();
            setTimeout(stop, 20000);
            return window.scrollY;
        },
    };
})();
