// The page around the program (the demonstration, or the painter on painter.html, whose body's
// data-what names it): the start, the program's waits, the end and what went wrong, and the
// page's controls, which give the keys back to the screen once the mouse has used them. A page
// that passes the program more arguments sets qx.programArgs.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const settings = qx.settings;
  const what = document.body.dataset.what || 'The demonstration';
  qx.running = false;

  // The waits: the program sleeps (Asyncify) until input comes or its time is up.
  let wakeUp = null, timer = 0, token = 0;
  const soon = new MessageChannel();
  soon.port1.onmessage = (e) => { if (e.data === token) qx.wake(); };
  qx.wake = function () {
    if (!wakeUp) return;
    const resume = wakeUp;
    wakeUp = null;
    clearTimeout(timer);
    resume();
  };
  Module.qxWaitForEvents = function (ms, resume) {
    wakeUp = resume;
    ++token;
    if (ms === 0) soon.port2.postMessage(token);  // a turn for the page, without a timer's delay
    else if (ms > 0) timer = setTimeout(qx.wake, ms);
  };

  // The end, or a start that could not be: the box with what happened, every reason named, and
  // the one way on that is offered (the id of its button).
  const WAYS_ON = ['again', 'defaults', 'no-link'];
  let typingLink = false;  // a link's keys are being typed, and the status says so
  function showEnd(title, reasons, offer) {
    qx.running = false;
    if (typingLink) $('status').textContent = '';
    typingLink = false;
    qx.stopSound();
    $('start').hidden = true;
    $('ended-text').textContent = title;
    const list = $('reasons');
    list.replaceChildren(...reasons.map((r) => {
      const item = document.createElement('li');
      item.textContent = r;
      return item;
    }));
    list.hidden = reasons.length === 0;
    for (const way of WAYS_ON) if ($(way)) $(way).hidden = way !== offer;
    $('ended').hidden = false;
    document.body.dataset.ended = 'yes';
    $(offer).focus();
  }
  qx.showEnd = showEnd;
  qx.failed = (reason) => showEnd(what + ' could not start.', [reason], 'again');
  Module.qxEnded = function (code) {
    showEnd(code === 0 ? what + ' has ended.'
                       : what + ' has ended (exit code ' + code + ').', [], 'again');
  };
  // The program refused its options (a display without the rows asked for, say).
  Module.qxFailed = function (message) {
    showEnd(what + ' could not start with this display.',
            [qx.escaped(message, 300)], 'defaults');
  };
  Module.onAbort = function (error) {
    if (document.body.dataset.ended === 'yes') return;  // told already
    showEnd(what + ' stopped on an error.', [String(error)], 'again');
  };
  // A link whose keys could not be read, or are no key script.
  const badLink = (reason) => showEnd('This link cannot be used.', [reason], 'no-link');
  Module.qxLinkFailed = (message) => badLink('Its keys are not a key script: ' +
                                             qx.escaped(message, 300));
  // The link's keys are typed: the run is the visitor's from here, with its sound.
  Module.qxLinkTyped = function () {
    typingLink = false;
    $('status').textContent = 'The link\'s keys are typed: the demonstration goes on from ' +
                              'this screen with yours.';
    qx.startSound();
  };

  // The start: the program loads meanwhile, and a link's keys are read; it starts when all that
  // is done and Start pressed.
  let loaded = false, startPressed = false, linkRead = false;
  function startWhenReady() {
    if (!loaded || !startPressed || !linkRead || qx.running ||
        document.body.dataset.ended === 'yes') return;
    qx.running = true;
    document.body.dataset.started = 'yes';
    window.qxStartedAt = performance.now();  // for tests and tools
    const args = ['--adapter', settings.adapter, '--rows', settings.rows];
    // ?clock=virtual: delays take no time, as in headless runs (for tests and tools).
    if (settings.virtualClock) args.push('--virtual-time');
    try {
      if (qx.programArgs) args.push(...qx.programArgs());
    } catch (e) {
      qx.failed('What the program was to be given could not be made ready: ' + e.message);
      return;
    }
    if (Module.qxLink !== undefined) {
      typingLink = true;
      $('status').textContent = 'Typing the link\'s keys…';
    }
    Module.callMain(args);
    // Not for a program that ended at once, nor while a link's keys are typed.
    if (qx.running && Module.qxLink === undefined) qx.startSound();
  }
  Module.noInitialRun = true;
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
  Module.onRuntimeInitialized = () => {
    loaded = true;
    window.qxReadyAt = performance.now();  // for tests and tools
    startWhenReady();
    // Kept for visits without a network, once the program's own loading is done.
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('service-worker.js').catch(() => {});
    }
  };
  qx.start = function () {
    qx.unlockSound();
    startPressed = true;
    $('start').hidden = true;
    qx.focusScreen();
    startWhenReady();
  };
  $('start-button').addEventListener('click', qx.start);
  // Pressable from here: a press before the page's scripts had run would have done nothing.
  $('start-button').disabled = false;

  // The controls. Restart and Start again keep the display (in the address) and the sound
  // choice (in this browser).
  const restart = () => qx.restartWith({ adapter: $('adapter').value, rows: $('rows').value });
  $('restart').addEventListener('click', restart);
  $('again').addEventListener('click', restart);
  $('defaults').addEventListener('click', () => qx.restartWith({ adapter: null, rows: null }));
  if ($('no-link')) $('no-link').addEventListener('click', () => qx.dropLink());
  // A menu's choice applies when it is made: chosen with the mouse, or Enter, or leaving the
  // menu; the arrow keys only move through it, and Esc takes back what they moved to.
  for (const [select, wanted] of [[$('adapter'), settings.adapter], [$('rows'), settings.rows]]) {
    let byKeys = false;
    const apply = () => {
      byKeys = false;
      if (select.value !== wanted && document.body.dataset.leaving !== 'yes') {
        document.body.dataset.leaving = 'yes';
        restart();
      }
    };
    select.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        apply();
      } else if (e.key === 'Escape') {
        select.value = wanted;
        byKeys = false;
      } else if (e.key !== 'Tab') {
        byKeys = true;
      }
    });
    select.addEventListener('pointerdown', () => { byKeys = false; });
    select.addEventListener('change', () => { if (!byKeys) apply(); });
    select.addEventListener('blur', apply);
  }
  // A button used with the mouse gives the keys back to the screen; one used from the keyboard
  // keeps the focus, so that a keyboard user keeps their place.
  for (const b of document.querySelectorAll('.bar button, #saves button')) {
    b.addEventListener('click', (e) => {
      if (e.detail > 0 && qx.running) qx.focusScreen();
    });
  }

  if (settings.faults.length > 0) {
    showEnd('The address asks for a display this page does not have.', settings.faults,
            'defaults');
  } else {
    $('start-button').focus();
    // A link's words stand from the first frame (its keys are read meanwhile), so that the Start
    // button below them never moves under the pointer.
    if (qx.readLink && location.hash.startsWith('#keys=')) $('start-link').hidden = false;
    // A page without shareable links of keys (the painter's) has no link to read.
    (qx.readLink ? qx.readLink() : Promise.resolve({})).then((link) => {
      if (link.fault) return badLink(link.fault);
      if (link.text !== undefined) {
        Module.qxLink = link.text;
        $('start-link').hidden = false;
      }
      linkRead = true;
      startWhenReady();
    });
    qx.load();
  }
})();
