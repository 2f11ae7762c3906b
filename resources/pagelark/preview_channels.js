// Runs in the page's own world in every document of the preview, as it is
// created, before any script of the page. A local page gets no WebRTC: a peer
// connection talks to STUN and TURN servers past the request guard. Each
// window the page can reach before its own copy of this script runs (a new
// frame's first empty document, a window it opens) has the constructors taken
// away at once, as it appears. What the page could change later (the
// prototypes, WeakSet, Reflect) is taken now.
(() => {
  if (location.protocol === 'http:' || location.protocol === 'https:')
    return; // a page on the network, as the web shows it
  const names = ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCIceTransport'];
  const { apply, defineProperty, getOwnPropertyDescriptor } = Reflect;
  const guarded = new WeakSet();
  const isGuarded = WeakSet.prototype.has;
  const markGuarded = WeakSet.prototype.add;
  const listen = EventTarget.prototype.addEventListener;
  const framesOf = getOwnPropertyDescriptor(window, 'length').get;
  const Observer = MutationObserver;
  const observe = MutationObserver.prototype.observe;
  const disconnect = MutationObserver.prototype.disconnect;
  const readyStateOf = getOwnPropertyDescriptor(Document.prototype, 'readyState').get;
  const defaultViewOf = getOwnPropertyDescriptor(Document.prototype, 'defaultView').get;
  const split = String.prototype.split;
  const join = Array.prototype.join;
  const documentOf = getOwnPropertyDescriptor(Window.prototype, 'document') ||
                     getOwnPropertyDescriptor(window, 'document');

  // Takes the constructors from w and watches it for windows to come.
  const guard = w => {
    try {
      if (apply(isGuarded, guarded, [w]))
        return;
      for (const name of names)
        delete w[name];
      apply(markGuarded, guarded, [w]);
    } catch (e) {
      return; // another origin's window: its own copy of this script runs there
    }
    const sweep = () => {
      const count = apply(framesOf, w, []);
      for (let i = 0; i < count; ++i)
        guard(w[i]);
    };
    // A frame put in by script (its first document is there at once), one
    // whose first document loads at once, one put in by the parser while the
    // document loads (seen before its next script runs), and one reached
    // through its element (in a shadow tree, made by a command).
    const observer = new Observer(sweep);
    // Past the parser, every frame is put in by script: the observer has no
    // more to do, and would only slow the changes to the page down.
    const parsed = () => apply(disconnect, observer, []);
    // An element's load (a frame's first document, an SVG image) reaches
    // the listener before the page's own.
    const watch = () => {
      const doc = apply(documentOf.get, w, []);
      apply(listen, w, ['DOMNodeInserted', sweep, true]);
      apply(listen, doc, ['load', sweep, true]);
      apply(listen, doc, ['DOMContentLoaded', parsed, true]);
      apply(observe, observer, [doc, {childList: true, subtree: true}]);
    };
    watch();
    // A frame's window is guarded before its element hands it out.
    const wrapGetter = (proto, property, windowOf) => {
      const descriptor = proto && getOwnPropertyDescriptor(proto, property);
      if (!descriptor || !descriptor.get)
        return;
      const get = descriptor.get;
      defineProperty(proto, property, {
        configurable: true,
        enumerable: descriptor.enumerable,
        get: function () {
          const value = apply(get, this, []);
          if (value)
            guard(windowOf(value));
          return value;
        },
      });
    };
    for (const owner of ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement']) {
      const proto = w[owner] && w[owner].prototype;
      wrapGetter(proto, 'contentWindow', value => value);
      wrapGetter(proto, 'contentDocument', value => apply(defaultViewOf, value, []));
    }
    // document.open() drops the listeners of the document and its window. A
    // write to a closed document opens it first; what is written goes in a
    // tag at a time (the same to the parser), so that each frame it makes is
    // guarded before the next tag can run a script.
    const documentProto = w.Document.prototype;
    const openDocument = documentProto.open;
    const writeDocument = documentProto.write;
    const reopened = function (...args) {
      try {
        return apply(openDocument, this, args);
      } finally {
        watch();
        sweep();
      }
    };
    documentProto.open = reopened;
    const written = (doc, text) => {
      if (apply(readyStateOf, doc, []) !== 'loading')
        apply(reopened, doc, []);
      const pieces = apply(split, text, ['<']);
      try {
        for (let i = 0; i < pieces.length; ++i) {
          apply(writeDocument, doc, [i ? '<' + pieces[i] : pieces[i]]);
          sweep();
        }
      } finally {
        sweep();
      }
    };
    documentProto.write = function (...args) {
      written(this, apply(join, args, ['']));
    };
    documentProto.writeln = function (...args) {
      written(this, apply(join, args, ['']) + '\n');
    };
    const open = w.open;
    w.open = function (...args) {
      const opened = apply(open, this, args);
      if (opened)
        guard(opened);
      return opened;
    };
  };
  guard(window);
})();
