// The pointer to the program: a mouse, a pen or a finger on the screen's picture, as the PC's
// mouse (its position on the picture and the buttons down; the program maps it to a text cell).
// A finger is the left button. The pointer is captured while a button is down, so that a drag
// that leaves the picture goes on being seen; the right button's menu is the program's.
'use strict';

(function () {
  const canvas = document.getElementById('screen');

  function send(e, buttons) {
    if (!qx.running) return;
    const r = canvas.getBoundingClientRect();
    // The program is woken only for news it reads: a program without a mouse sleeps on.
    if (Module._qx_web_pointer(e.clientX - r.left, e.clientY - r.top, r.width, r.height,
                               buttons)) {
      qx.wake();
    }
  }
  // A touch or a pen down counts as the left button, whatever it reports.
  const buttonsOf = (e) => (e.pointerType === 'mouse' ? e.buttons : (e.buttons ? 1 : 0));

  canvas.addEventListener('pointerdown', (e) => {
    canvas.setPointerCapture(e.pointerId);
    send(e, e.pointerType === 'mouse' ? e.buttons : 1);
  });
  canvas.addEventListener('pointermove', (e) => send(e, buttonsOf(e)));
  canvas.addEventListener('pointerup', (e) => send(e, e.pointerType === 'mouse' ? e.buttons : 0));
  canvas.addEventListener('pointercancel', (e) => send(e, 0));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
})();
