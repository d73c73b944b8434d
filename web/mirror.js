// The screen for screen readers: the whole screen as text at every key wait (to read on demand,
// under "The screen as text"), and a live region that announces only the lines that changed
// since the last announcement, without the frames' and blocks' characters, at most once a
// second. A page that acts at every key wait (and at the end, -1) sets qx.onKeyWait.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const mirror = $('mirror');
  const announcer = $('announce');
  const GAP_MS = 1000;
  // Box drawing, blocks and shades, and the small squares and bars that frames use.
  const FRAME_CHARS = /[\u2500-\u259F\u25A0\u25AC\u2550-\u256C]/g;
  let announced = [];   // the lines as last announced
  let latest = [];      // the lines at the last key wait
  let lastAt = -Infinity;
  let timer = 0;
  window.qxAnnouncements = [];  // for tests and tools: [{at, text, screen}]

  const plain = (line) => line.replace(FRAME_CHARS, ' ').replace(/\s+/g, ' ').trim();

  function announce() {
    // Timers may come a fraction of a millisecond early by the page's clock.
    const early = lastAt + GAP_MS - performance.now();
    if (early > 0) {
      timer = setTimeout(announce, early + 1);
      return;
    }
    timer = 0;
    const changed = [];
    latest.forEach((line, i) => {
      if (line !== announced[i] && plain(line) !== '') changed.push(plain(line));
    });
    announced = latest;
    if (changed.length === 0) return;
    lastAt = performance.now();
    announcer.textContent = changed.join('\n');
    window.qxAnnouncements.push({ at: lastAt, text: announcer.textContent, screen: latest });
  }

  // The dump: "mode M  cols C  rows R  cursor X Y S E", the rows, then the attributes; null when
  // the screen is as at the last key wait. `keyWait` is -1 at the end of the run.
  Module.qxMirror = function (dump, keyWait) {
    if (dump !== null) {
      const lines = dump.split('\n');
      const head = /mode (\d+) +cols \d+ +rows (\d+) +cursor (\d+) (\d+)/.exec(lines[0]);
      latest = lines.slice(1, 1 + Number(head[2])).map((l) => l.trimEnd());
      mirror.textContent = latest.join('\n');
      mirror.dataset.mode = head[1];
      mirror.dataset.cursor = head[3] + ' ' + head[4];
      if (!timer) timer = setTimeout(announce, Math.max(0, lastAt + GAP_MS - performance.now()));
    }
    mirror.dataset.keyWait = String(keyWait);
    if (qx.onKeyWait) qx.onKeyWait(keyWait);
  };
})();
