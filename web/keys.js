// Keys to the program: the keyboard by physical key (KeyboardEvent.code) with the character the
// layout typed (.key); the page's own way out of the screen (Ctrl+], which no program here
// needs); the touch keys under the screen; and a hidden field that brings up a phone's
// keyboard and forwards what is typed in it.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const CTRL = 1, SHIFT = 2, ALT = 4, ALT_GRAPH = 8, META = 16;
  const NUM_LOCK = 0x20, CAPS_LOCK = 0x40, SCROLL_LOCK = 0x10;
  let locks = 0;

  function flagsOf(e) {
    return (e.ctrlKey ? CTRL : 0) | (e.shiftKey ? SHIFT : 0) | (e.altKey ? ALT : 0) |
           (e.getModifierState && e.getModifierState('AltGraph') ? ALT_GRAPH : 0) |
           (e.metaKey ? META : 0);
  }
  function locksOf(e) {
    if (!e.getModifierState) return locks;
    return (e.getModifierState('NumLock') ? NUM_LOCK : 0) |
           (e.getModifierState('CapsLock') ? CAPS_LOCK : 0) |
           (e.getModifierState('ScrollLock') ? SCROLL_LOCK : 0);
  }

  // One key event to the program, which wakes if it sleeps.
  function send(down, code, key, flags) {
    if (!qx.running) return;
    Module.ccall('qx_web_key', null, ['number', 'string', 'string', 'number', 'number'],
                 [down ? 1 : 0, code, key, flags, locks]);
    qx.wake();
  }
  // A key pressed and let go.
  function press(code, key, flags) {
    if (flags & CTRL) send(true, 'ControlLeft', 'Control', flags);
    if (flags & SHIFT) send(true, 'ShiftLeft', 'Shift', flags);
    send(true, code, key, flags);
    send(false, code, key, flags);
    if (flags & SHIFT) send(false, 'ShiftLeft', 'Shift', flags & ~SHIFT);
    if (flags & CTRL) send(false, 'ControlLeft', 'Control', 0);
  }
  qx.press = press;

  qx.focusScreen = function () {
    canvas.focus({ preventScroll: true });
  };
  // The way out of the screen: to the first of the page's controls; Tab goes on from there,
  // and back into the screen.
  const isWayOut = (e) => e.ctrlKey && !e.altKey && !e.metaKey && e.code === 'BracketRight';

  // Keys typed in the page's own controls are theirs; Meta (the system's key) is left alone.
  function forProgram(e) {
    const t = e.target;
    return !(t instanceof HTMLButtonElement || t instanceof HTMLSelectElement ||
             t instanceof HTMLInputElement || t instanceof HTMLAnchorElement ||
             t instanceof HTMLElement && t.closest('details')) && !e.metaKey;
  }
  document.addEventListener('keydown', (e) => {
    if (!forProgram(e)) return;
    e.preventDefault();
    if (isWayOut(e)) {
      $('adapter').focus();
      return;
    }
    locks = locksOf(e);
    send(true, e.code, e.key, flagsOf(e));
  });
  document.addEventListener('keyup', (e) => {
    if (!forProgram(e) || isWayOut(e)) return;
    e.preventDefault();
    send(false, e.code, e.key, flagsOf(e));
  });
  canvas.addEventListener('pointerdown', () => qx.focusScreen());

  // The touch keys: a press without taking the focus from the screen.
  for (const b of document.querySelectorAll('#keys button[data-code]')) {
    b.addEventListener('pointerdown', (e) => e.preventDefault());
    b.addEventListener('click', () => {
      const flags = b.dataset.ctrl === '1' ? CTRL : 0;
      press(b.dataset.code, b.dataset.key || b.dataset.code, flags);
      qx.focusScreen();
    });
  }

  // The phone's own keyboard: a field out of sight that takes the focus, each character typed
  // into it sent as the key that types it on a US keyboard (a character no key types there is
  // sent with the A key's place, as a layout of its own would).
  const US_KEYS = [
    ['Backquote', '`~'], ['Digit1', '1!'], ['Digit2', '2@'], ['Digit3', '3#'], ['Digit4', '4$'],
    ['Digit5', '5%'], ['Digit6', '6^'], ['Digit7', '7&'], ['Digit8', '8*'], ['Digit9', '9('],
    ['Digit0', '0)'], ['Minus', '-_'], ['Equal', '=+'], ['BracketLeft', '[{'],
    ['BracketRight', ']}'], ['Backslash', '\\|'], ['Semicolon', ';:'], ['Quote', '\'"'],
    ['Comma', ',<'], ['Period', '.>'], ['Slash', '/?'], ['Space', '  '],
  ];
  function keyOf(ch) {
    if (/^[a-z]$/.test(ch)) return ['Key' + ch.toUpperCase(), 0];
    if (/^[A-Z]$/.test(ch)) return ['Key' + ch, SHIFT];
    for (const [code, pair] of US_KEYS) {
      if (pair[0] === ch) return [code, 0];
      if (pair[1] === ch) return [code, SHIFT];
    }
    return ['KeyA', 0];
  }
  // What the field holds is compared with what it held: characters added are typed, characters
  // taken away are Backspaces. This follows phones' keyboards that build a word in place
  // (composition) as well as plain typing. The field keeps one space, so that a Backspace on
  // it has something to take away.
  const typing = $('typing');
  const REST = ' ';
  let held = REST;
  let composing = false;
  typing.value = REST;
  function settle() {
    if (composing || typing.value === REST) return;
    typing.value = REST;
    held = REST;
  }
  typing.addEventListener('input', () => {
    const now = typing.value;
    const was = [...held], is = [...now];
    let same = 0;
    while (same < was.length && same < is.length && was[same] === is[same]) ++same;
    for (let i = was.length; i > same; --i) press('Backspace', 'Backspace', 0);
    for (const ch of is.slice(same)) press(keyOf(ch)[0], ch, keyOf(ch)[1]);
    held = now;
    settle();
  });
  typing.addEventListener('compositionstart', () => { composing = true; });
  typing.addEventListener('compositionend', () => {
    composing = false;
    settle();
  });
  // Keys with no text of their own (Enter, Backspace, arrows of a hardware keyboard) come as
  // key events.
  typing.addEventListener('keydown', (e) => {
    if (isWayOut(e)) {
      e.preventDefault();
      $('adapter').focus();
      return;
    }
    if (e.key.length === 1 || e.key === 'Unidentified' || e.key === 'Process') return;
    e.preventDefault();
    locks = locksOf(e);
    send(true, e.code, e.key, flagsOf(e));
    send(false, e.code, e.key, flagsOf(e));
  });
  $('keyboard').addEventListener('pointerdown', (e) => e.preventDefault());
  $('keyboard').addEventListener('click', () => {
    if (document.activeElement === typing) {
      typing.blur();
      qx.focusScreen();
    } else {
      typing.focus({ preventScroll: true });
    }
  });
  typing.addEventListener('focus', () => $('keyboard').setAttribute('aria-pressed', 'true'));
  typing.addEventListener('blur', () => $('keyboard').setAttribute('aria-pressed', 'false'));
})();
