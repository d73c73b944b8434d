// Shareable links: the address's fragment can carry the keys of a run, a key script compressed
// (deflate, then base64url) after a version mark: #keys=1.DATA. The page hands the script's text
// to the program, which types it up to the screen it leads to and then hands the run over; the
// text is only ever read as a key script, never run. "Copy link to this screen" makes such a
// link of the keys typed so far.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const PREFIX = 'keys=';
  const VERSION = '1';
  const LONGEST_FRAGMENT = 65536;  // characters of the fragment taken at all
  const LONGEST_SCRIPT = 1 << 20;  // bytes of key script a link may unpack to

  const { toBase64Url, fromBase64Url, through } = qx.packing;

  // The link's key script from the fragment `fragment` (without its '#'): {text} or {fault},
  // or {} when there is no link.
  async function read(fragment) {
    if (fragment === '') return {};
    if (fragment.length > LONGEST_FRAGMENT) {
      return { fault: 'The link is ' + fragment.length.toLocaleString('en') + ' characters ' +
                      'long: this page takes links of at most ' +
                      LONGEST_FRAGMENT.toLocaleString('en') + '.' };
    }
    const mark = fragment.match(/^keys=([^.]*)\./);
    if (!mark) {
      return { fault: 'The part of the address after “#” is not a link of this page, which ' +
                      'starts with “#keys=' + VERSION + '.”.' };
    }
    if (mark[1] !== VERSION) {
      return { fault: 'The link is of version ' + qx.escaped(mark[1], 12) + ', which this ' +
                      'page cannot read (it reads version ' + VERSION + ').' };
    }
    const packed = fromBase64Url(fragment.slice(mark[0].length));
    if (!packed) return { fault: 'The link is damaged: its keys are not base64url text.' };
    if (typeof DecompressionStream !== 'function') {
      return { fault: 'This browser cannot unpack the link (it has no DecompressionStream).' };
    }
    let bytes;
    try {
      bytes = await through(new DecompressionStream('deflate-raw'), packed, LONGEST_SCRIPT);
    } catch (e) {
      return { fault: 'The link is damaged: its keys do not unpack.' };
    }
    if (!bytes) {
      return { fault: 'The link unpacks to more than ' + LONGEST_SCRIPT / 1024 + ' KB of keys, ' +
                      'more than this page takes.' };
    }
    try {
      return { text: new TextDecoder('utf-8', { fatal: true }).decode(bytes) };
    } catch (e) {
      return { fault: 'The link is damaged: its keys are not text.' };
    }
  }
  qx.readLink = () => read(location.hash.slice(1));

  // The address of this page with the key script `script` in its fragment.
  async function make(script) {
    const packed = await through(new CompressionStream('deflate-raw'),
                                 new TextEncoder().encode(script), Infinity);
    const fragment = PREFIX + VERSION + '.' + toBase64Url(packed);
    return { url: location.href.replace(/#.*$/, '') + '#' + fragment,
             tooLong: fragment.length > LONGEST_FRAGMENT };
  }

  // The page without its link, started afresh (the fragment alone changing loads nothing).
  qx.dropLink = function () {
    history.replaceState(null, '', location.href.replace(/#.*$/, ''));
    location.reload();
  };
  // A link pasted into the address of the page already open: it is followed.
  window.addEventListener('hashchange', () => location.reload());

  function told(text) {
    $('status').textContent = text;
  }
  $('copy-link').addEventListener('click', async () => {
    if (!document.body.dataset.started) return told('No run yet: start the demonstration first.');
    let link;
    try {
      link = await make(qx.keyScript());
    } catch (e) {
      return told('This browser cannot make the link (it has no CompressionStream): save the ' +
                  'keys as a key script instead.');
    }
    if (link.tooLong) {
      return told('So many keys make too long a link: save them as a key script instead.');
    }
    const field = $('link');
    field.value = link.url;
    field.hidden = false;
    try {
      await navigator.clipboard.writeText(link.url);
      told('The link to this screen is copied (' + link.url.length.toLocaleString('en') +
           ' characters).');
    } catch (e) {
      field.select();
      told('The link to this screen is in the field under the button: copy it from there.');
    }
  });
})();
