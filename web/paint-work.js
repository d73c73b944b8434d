// The painter's files: its folder in the program's memory (/work), filled from this browser's
// storage when the painter starts and kept there again at every key wait, so that a closed tab
// loses nothing (the recovery copies of unsaved changes with it: the painter offers them when
// it opens their window again); the window the user opens (picked, dropped or from a link) put
// into it; and every window the painter saves there offered as a download.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const FOLDER = '/work';
  const STORE = 'quorvantix.paint.work';
  const START_AT_ONCE = 'quorvantix.paint.start';  // for this tab: a reload that opens a window
  const files = qx.files;
  const told = (text) => { $('status').textContent = text; };

  // The kept work: the window being painted ('' while untitled) and the folder's files (a map
  // of names, whatever they are, to their bytes in base64url).
  function stored() {
    try {
      const w = JSON.parse(localStorage.getItem(STORE));
      if (w && w.version === 1 && typeof w.current === 'string' && w.files &&
          typeof w.files === 'object') {
        const kept = Object.entries(w.files).filter(([, data]) => typeof data === 'string');
        return { current: w.current, files: new Map(kept) };
      }
    } catch (e) {
      // nothing kept, or storage refused (a private window)
    }
    return { current: '', files: new Map() };
  }
  const work = stored();
  // Another tab may keep its own work meanwhile: only the files this page changed are written
  // over what is stored, so that neither loses the other's.
  const touched = new Set();
  function setFile(name, data) {
    work.files.set(name, data);
    touched.add(name);
  }
  function dropFile(name) {
    work.files.delete(name);
    touched.add(name);
  }
  function keep() {
    const latest = stored();
    for (const name of touched) {
      if (work.files.has(name)) latest.files.set(name, work.files.get(name));
      else latest.files.delete(name);
    }
    const kept = { version: 1, current: work.current, files: Object.fromEntries(latest.files) };
    try {
      localStorage.setItem(STORE, JSON.stringify(kept));
      touched.clear();
      return true;
    } catch (e) {
      told('This browser did not keep the window (' + e.name + '): save it with F2, which ' +
           'downloads it.');
      return false;
    }
  }

  // The recovery copy of the window `name` ('' untitled), as the painter names it.
  const copyOf = (name) => (name ? '.' + name + '.recover' : '.untitled.win.recover');
  // The painter's own files are its recovery copies (and their temporary files); any other
  // file in the folder is a window, whatever its name.
  const isWindow = (name) => !/^\..*\.recover(\.tmp)?$/.test(name);

  // The windows kept saved and unchanged go; a window with unsaved changes stays, with them.
  function forgetSavedWindows(but) {
    for (const name of [...work.files.keys()]) {
      if (isWindow(name) && name !== but && !work.files.has(copyOf(name))) dropFile(name);
    }
  }

  // What the folder held at the last look: name -> {mtime, size}.
  const known = new Map();
  const pathOf = (name) => FOLDER + '/' + name;

  // Windows first, then the painter's own files, so that no recovery copy is older than its
  // window (the painter offers a copy only then).
  function fillFolder() {
    const FS = Module.FS;
    FS.mkdir(FOLDER);
    FS.chdir(FOLDER);
    const names = [...work.files.keys()].sort((a, b) => isWindow(b) - isWindow(a));
    for (const name of names) {
      // Only what this page can have kept: a plain name, its bytes in base64url.
      const bytes = files.fromBase64Url(work.files.get(name));
      if (bytes === null || !/^[^/]+$/.test(name) || name === '.' || name === '..') continue;
      FS.writeFile(pathOf(name), bytes);
      const st = FS.stat(pathOf(name));
      known.set(name, { mtime: st.mtime.getTime(), size: st.size });
    }
  }
  qx.programArgs = function () {
    fillFolder();
    return work.current ? ['--', work.current] : [];
  };

  // At every key wait: what the painter wrote or removed is kept; a window it wrote (a save) is
  // downloaded, and is the one being painted from now on.
  qx.onKeyWait = function () {
    try {
      keepFolder();
    } catch (e) {
      told('The painter\'s files could not be read for keeping (' + (e.message || e) + '): ' +
           'save the window with F2, which downloads it.');
    }
  };
  function keepFolder() {
    const FS = Module.FS;
    const names = FS.readdir(FOLDER).filter((n) => n !== '.' && n !== '..' &&
                                                   FS.isFile(FS.stat(pathOf(n)).mode));
    let changed = false;
    for (const name of names) {
      const st = FS.stat(pathOf(name));
      const was = known.get(name);
      if (was && was.mtime === st.mtime.getTime() && was.size === st.size) continue;
      const bytes = FS.readFile(pathOf(name));
      known.set(name, { mtime: st.mtime.getTime(), size: st.size });
      setFile(name, files.toBase64Url(bytes));
      changed = true;
      if (isWindow(name)) {
        work.current = name;
        qx.download(name, new Blob([bytes], { type: 'text/plain' }));
        told('Saved ' + qx.escaped(name, 60) + ': the browser downloads it.');
      }
    }
    for (const name of [...known.keys()]) {
      if (names.includes(name)) continue;
      known.delete(name);
      dropFile(name);
      changed = true;
    }
    if (changed) keep();
  }

  // The painter refused the window: it is not kept, and the reasons are shown.
  Module.qxNotOpened = function (name, faults) {
    dropFile(name);
    work.current = '';
    keep();
    const reasons = faults.split('\n').filter((l) => l).map((l) => qx.escaped(l, 200));
    qx.showEnd('The window ' + qx.escaped(name, 60) + ' could not be opened.', reasons, 'again');
  };

  // The start box says what Start goes on with.
  function showKept() {
    const kept = $('kept');
    const unsaved = work.files.has(copyOf(work.current));
    if (work.current) {
      kept.textContent = 'Kept in this browser: ' + qx.escaped(work.current, 60) +
                         (unsaved ? ', with unsaved changes' : '') + '. Start goes on with it.';
    } else if (unsaved) {
      kept.textContent = 'Kept in this browser: an untitled window with unsaved changes. ' +
                         'Start goes on with it.';
    } else {
      kept.textContent = '';
    }
    kept.hidden = kept.textContent === '';
    $('start-new').hidden = !work.current;
    // The other windows whose unsaved changes are kept: a button each goes on with one.
    const others = [...work.files.keys()].filter((n) => isWindow(n) && n !== work.current &&
                                                        work.files.has(copyOf(n)));
    if (work.current && work.files.has(copyOf(''))) others.push('');
    $('others-list').replaceChildren(...others.map((name) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = name ? qx.escaped(name, 60) : 'the untitled window';
      button.addEventListener('click', () => {
        work.current = name;
        keep();
        qx.start();
      });
      return button;
    }));
    $('others').hidden = others.length === 0;
  }

  // The window `bytes` named `name` becomes the one being painted: at once when `now` (the
  // user opened it), else when Start is pressed. A running painter is restarted on it (its
  // unsaved changes stay kept, and are offered when their window is opened again).
  function openWindow(name, bytes, now) {
    const clean = files.cleanName(name);
    forgetSavedWindows(clean);
    setFile(clean, files.toBase64Url(bytes));
    work.current = clean;
    const kept = keep();
    if (qx.running || document.body.dataset.ended === 'yes') {
      // The page starts again on it: only through the storage.
      if (!kept) {
        told('This browser keeps nothing for this page, so a window opens only before the ' +
             'painter starts: reload the page, then open ' + qx.escaped(clean, 60) + '.');
        return;
      }
      try {
        sessionStorage.setItem(START_AT_ONCE, '1');
      } catch (e) {
        // Start is then pressed again
      }
      qx.restartWith({});
      return;
    }
    showKept();
    if (now) qx.start();
  }

  async function openFile(file) {
    if (!file) return;
    if (file.size > files.MOST_WINDOW) {
      told(qx.escaped(file.name, 60) + ' is ' + Math.round(file.size / 1048576) + ' MiB: a ' +
           'window file is at most 4 MiB.');
      return;
    }
    try {
      openWindow(file.name, new Uint8Array(await file.arrayBuffer()), true);
    } catch (e) {
      told(qx.escaped(file.name, 60) + ' could not be read: ' + e.message);
    }
  }

  const picker = $('open-file');
  $('open').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    openFile(picker.files[0]);
    picker.value = '';
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    openFile(e.dataTransfer.files[0]);
  });
  $('start-new').addEventListener('click', () => {
    forgetSavedWindows('');
    work.current = '';
    keep();
    qx.start();
  });

  // The link to the window as it is now (its unsaved changes with it).
  $('make-link').addEventListener('click', async () => {
    const data = work.files.get(copyOf(work.current)) || work.files.get(work.current);
    if (!data) {
      told('There is no window for a link yet: paint one (or open one) first.');
      return;
    }
    try {
      const fragment = await qx.paintLink.make(work.current || 'untitled.win',
                                               files.fromBase64Url(data));
      const field = $('link-text');
      field.value = location.href.split('#')[0] + fragment;
      field.select();
      told('The link to the window is in the field under the screen.');
      if (navigator.clipboard) navigator.clipboard.writeText(field.value).catch(() => {});
    } catch (e) {
      told('No link: ' + e.message + '.');
    }
  });

  // A link's window: opened when the page is loaded with it, or when it is put into the
  // address of the page as it is (only its fragment changes, and the page is not loaded again).
  async function takeLink() {
    if (!qx.paintLink.claims(location.hash)) return;
    const hash = location.hash;
    history.replaceState(null, '', location.href.split('#')[0]);
    try {
      const got = await qx.paintLink.read(hash);
      openWindow(got.name, got.bytes, false);
      told('The link\'s window ' + qx.escaped(got.name, 60) + ' is ready: Start paints it.');
    } catch (e) {
      const kept = $('kept');
      kept.textContent = 'The link\'s window could not be opened: ' + e.message + '.';
      kept.hidden = false;
      told(kept.textContent);
    }
  }
  window.addEventListener('hashchange', takeLink);

  // The page's start: a reload that opens a window starts it at once.
  document.addEventListener('DOMContentLoaded', () => {
    showKept();
    let atOnce = false;
    try {
      atOnce = sessionStorage.getItem(START_AT_ONCE) !== null;
      sessionStorage.removeItem(START_AT_ONCE);
    } catch (e) {
      // storage refused: Start starts it
    }
    if (atOnce) qx.start();
    takeLink();
  });
})();
