// Links that carry a window: the window file deflated ('deflate-raw', the browser's own
// CompressionStream) and written in base64url in the address's fragment, which a browser never
// sends to the server: painter.html#paint=1&name=NAME&win=DATA. "paint=1" is the version of the
// form. A link is at most 64 KiB long and its window at most 4 MiB; any other fragment that
// claims to be one is refused with its reason. Also the names the page gives the files it keeps
// (in base64url, packing.js).
'use strict';

(function () {
  const VERSION = '1';
  const MOST_LINK = 65536;        // characters of the fragment
  const MOST_WINDOW = 4 << 20;    // bytes of the window, as the painter reads at most
  const MOST_NAME = 100;          // characters of a window's name

  const { toBase64Url, fromBase64Url } = qx.packing;
  // `bytes` through a (de)compression stream; an error saying `tooMuch` once more than `most`
  // bytes come out.
  async function through(stream, bytes, most, tooMuch) {
    const out = await qx.packing.through(stream, bytes, most);
    if (out === null) throw new Error(tooMuch);
    return out;
  }

  // A name for a window file from outside (a file's, a link's): its last part, without
  // control characters, not hidden (a leading '.' is the painter's own files'), cut to 100
  // characters; "window.win" when nothing is left.
  function cleanName(name) {
    const last = String(name).split(/[/\\]/).pop();
    const plain = [...last.replace(/[\u0000-\u001F\u007F-\u009F]/g, '')].slice(0, MOST_NAME)
      .join('').replace(/^[.\s]+/, '').trim();
    return plain || 'window.win';
  }

  qx.files = { toBase64Url, fromBase64Url, cleanName, MOST_WINDOW };

  qx.paintLink = {
    // Whether the fragment `hash` claims to be a painter's link.
    claims: (hash) => /^#paint=/.test(hash),
    // The fragment for the window file `bytes` named `name`; an error when it is too large.
    async make(name, bytes) {
      const packed = await through(new CompressionStream('deflate-raw'), bytes, MOST_LINK * 2,
                                   'the window is too large for a link');
      const fragment = '#paint=' + VERSION + '&name=' + encodeURIComponent(name) + '&win=' +
                       toBase64Url(packed);
      if (fragment.length > MOST_LINK) {
        throw new Error('the window is too large for a link (' +
                        Math.round(fragment.length / 1024) + ' KiB, at most 64): save it ' +
                        'with F2 and share the file');
      }
      return fragment;
    },
    // {name, bytes} of the link's window; an error that says what is wrong with it.
    async read(hash) {
      if (hash.length > MOST_LINK) {
        throw new Error('it is ' + Math.round(hash.length / 1024) + ' KiB long, at most 64');
      }
      const params = new URLSearchParams(hash.slice(1));
      const version = params.get('paint');
      if (version !== VERSION) {
        throw new Error('it is of form ' + qx.escaped(String(version), 20) + ', and this page ' +
                        'reads form ' + VERSION + ' (a newer page made it?)');
      }
      const packed = fromBase64Url(params.get('win'));
      if (packed === null || packed.length === 0) {
        throw new Error('its window is missing or not in base64url');
      }
      let bytes;
      try {
        bytes = await through(new DecompressionStream('deflate-raw'), packed, MOST_WINDOW,
                              'its window is larger than 4 MiB');
      } catch (e) {
        if (/larger than/.test(e.message)) throw e;
        throw new Error('its window is damaged: it does not inflate (the link may have been ' +
                        'cut short)');
      }
      return { name: cleanName(params.get('name') || 'window.win'), bytes };
    },
  };
})();
