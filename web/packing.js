// Bytes in an address, for the links of both pages: base64url text, and the browser's own
// deflate ('deflate-raw', CompressionStream) with a bound on what comes out, so that a small
// link cannot unpack to more than a page takes.
'use strict';

(function () {
  function toBase64Url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  // The bytes of base64url text, or null when it is not that.
  function fromBase64Url(text) {
    if (typeof text !== 'string' || !/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
      return null;
    }
    const plain = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(plain, (c) => c.charCodeAt(0));
  }

  // `bytes` through a (de)compression stream: what comes out, or null once more than `most`
  // bytes come. Rejects where the stream fails (damaged deflate data).
  async function through(transform, bytes, most) {
    const reader = new Blob([bytes]).stream().pipeThrough(transform).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > most) {
        reader.cancel().catch(() => {});
        return null;
      }
      parts.push(value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  qx.packing = { toBase64Url, fromBase64Url, through };
})();
