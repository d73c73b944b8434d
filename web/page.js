// The page around the demonstration: its options from the address, the picture on the canvas,
// keys and touch keys to the program, the waits, the sound, the text mirror and the end.
'use strict';

// The program's module object (quorvantix-web.js takes it up when it loads).
var Module = {};

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const stage = $('stage');
  const mirror = $('mirror');
  const status = $('status');

  // The options: ?adapter=NAME&rows=N, both checked by the program's own command line.
  const params = new URLSearchParams(location.search);
  const adapter = params.get('adapter') || 'vga';
  const rows = params.get('rows') || '25';
  for (const [select, value] of [[$('adapter'), adapter], [$('rows'), rows]]) {
    if (![...select.options].some((o) => o.value === value)) select.add(new Option(value, value));
    select.value = value;
  }
  function restart() {
    const next = new URLSearchParams(location.search);
    next.set('adapter', $('adapter').value);
    next.set('rows', $('rows').value);
    location.search = next.toString();
  }
  $('adapter').addEventListener('change', restart);
  $('rows').addEventListener('change', restart);
  $('restart').addEventListener('click', restart);
  $('again').addEventListener('click', restart);

  // The picture: the program's frame is kept whole in `source`; the canvas is the size of the
  // frame's place in the stage (in device pixels, where the program's fit puts it), so that a
  // change is a small part of a small layer.
  const source = document.createElement('canvas');
  const sourceCtx = source.getContext('2d');
  const ctx = canvas.getContext('2d', { alpha: false });
  // For a scale that is not whole: the frame enlarged dot for dot, then smoothed to its place.
  const enlarged = document.createElement('canvas');
  const enlargedCtx = enlarged.getContext('2d');
  let image = null;
  let fourByThree = false;
  let place = { x: 0, y: 0, w: 0, h: 0 };

  function layout() {
    if (!image) return;
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(stage.clientWidth * dpr));
    const h = Math.max(1, Math.round(stage.clientHeight * dpr));
    Module._qx_web_fit(image.width, image.height, fourByThree ? 1 : 0, w, h);
    canvas.width = place.w;
    canvas.height = place.h;
    canvas.style.left = place.x / dpr + 'px';
    canvas.style.top = place.y / dpr + 'px';
    canvas.style.width = place.w / dpr + 'px';
    canvas.style.height = place.h / dpr + 'px';
    const kx = Math.ceil(place.w / image.width), ky = Math.ceil(place.h / image.height);
    enlarged.width = image.width * kx;
    enlarged.height = image.height * ky;
    draw(0, image.height);
  }
  Module.qxPlace = function (x, y, w, h) {
    place = { x, y, w, h };
    canvas.dataset.place = [x, y, w, h].join(' ');  // device pixels, for tests and tools
  };

  // Rows first..end-1 of the frame onto the canvas.
  function draw(first, end) {
    const fw = image.width, fh = image.height;
    const sy = place.h / fh;
    if (place.w % fw === 0 && place.h % fh === 0) {
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(source, 0, first, fw, end - first, 0, first * sy, place.w, (end - first) * sy);
      return;
    }
    // Smoothing reaches a row beyond the band: the band is drawn a row wider on each side.
    const a = Math.max(0, first - 1), b = Math.min(fh, end + 1);
    const ky = enlarged.height / fh;
    enlargedCtx.imageSmoothingEnabled = false;
    enlargedCtx.drawImage(source, 0, a, fw, b - a, 0, a * ky, enlarged.width, (b - a) * ky);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(enlarged, 0, first * ky, enlarged.width, (end - first) * ky,
                  0, first * sy, place.w, (end - first) * sy);
  }

  Module.qxPresent = function (heap, ptr, w, h, first, end, isFourByThree) {
    if (!image || image.width !== w || image.height !== h || fourByThree !== isFourByThree) {
      image = new ImageData(w, h);
      source.width = w;
      source.height = h;
      fourByThree = isFourByThree;
      canvas.dataset.frame = w + ' ' + h;  // the program's picture, for tests and tools
      image.data.set(heap.subarray(ptr, ptr + w * h * 4));
      sourceCtx.putImageData(image, 0, 0);
      layout();
    } else {
      const from = first * w * 4, to = end * w * 4;
      image.data.set(heap.subarray(ptr + from, ptr + to), from);
      sourceCtx.putImageData(image, 0, 0, 0, first, w, end - first);
      draw(first, end);
    }
    if (window.qxFirstFrameAt === undefined) window.qxFirstFrameAt = performance.now();
  };
  window.addEventListener('resize', layout);
  new ResizeObserver(layout).observe(stage);

  $('fullscreen').addEventListener('click', () => {
    // The whole page, so that the touch keys stay at hand; the screen grows to fill it.
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().then(() => canvas.focus(), () => {});
  });

  // The waits: the program sleeps (Asyncify) until input comes or its time is up.
  let wakeUp = null, timer = 0, token = 0;
  const soon = new MessageChannel();
  soon.port1.onmessage = (e) => { if (e.data === token) wake(); };
  function wake() {
    if (!wakeUp) return;
    const resume = wakeUp;
    wakeUp = null;
    clearTimeout(timer);
    resume();
  }
  Module.qxWaitForEvents = function (ms, resume) {
    wakeUp = resume;
    ++token;
    if (ms === 0) soon.port2.postMessage(token);  // a turn for the page, without a timer's delay
    else if (ms > 0) timer = setTimeout(wake, ms);
  };

  // Keys: by physical key (KeyboardEvent.code), with the character the layout typed (.key).
  const CTRL = 1, SHIFT = 2, ALT = 4, ALT_GRAPH = 8, META = 16;
  const NUM_LOCK = 0x20, CAPS_LOCK = 0x40, SCROLL_LOCK = 0x10;
  let locks = 0;
  let running = false;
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
  function send(down, code, key, flags) {
    if (!running) return;
    Module.ccall('qx_web_key', null, ['number', 'string', 'string', 'number', 'number'],
                 [down ? 1 : 0, code, key, flags, locks]);
    wake();
  }
  // Keys typed in the page's own controls are theirs; Meta (the system's key) is left alone.
  function forDemo(e) {
    const t = e.target;
    return !(t instanceof HTMLButtonElement || t instanceof HTMLSelectElement) && !e.metaKey;
  }
  document.addEventListener('keydown', (e) => {
    startSound();
    if (!forDemo(e)) return;
    e.preventDefault();
    locks = locksOf(e);
    send(true, e.code, e.key, flagsOf(e));
  });
  document.addEventListener('keyup', (e) => {
    if (!forDemo(e)) return;
    e.preventDefault();
    send(false, e.code, e.key, flagsOf(e));
  });
  canvas.addEventListener('pointerdown', () => { startSound(); canvas.focus(); });

  // The touch keys: a press without taking the focus from the screen.
  for (const b of document.querySelectorAll('#keys button')) {
    b.addEventListener('pointerdown', (e) => e.preventDefault());
    b.addEventListener('click', () => {
      startSound();
      const flags = b.dataset.ctrl === '1' ? CTRL : 0;
      const key = b.dataset.key || b.dataset.code;
      if (flags) send(true, 'ControlLeft', 'Control', flags);
      send(true, b.dataset.code, key, flags);
      send(false, b.dataset.code, key, flags);
      if (flags) send(false, 'ControlLeft', 'Control', 0);
      canvas.focus();
    });
  }

  // The sound: Web Audio, started by the first gesture as browsers require. After a second of
  // silence the audio is suspended, so that a waiting demo takes no CPU; the speaker's next
  // change resumes it.
  let soundOn = true;
  let audio = null;
  const BUFFER = 2048;
  let pendingOut = null;
  Module.qxAudioOut = function (samples) {
    pendingOut.set(samples);
  };
  Module.qxAudioWake = function () {
    if (audio && audio.context.state === 'suspended') audio.context.resume();
  };
  function startSound() {
    if (!soundOn || audio || !running) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    let context, node;
    try {
      context = new AudioContext();
      node = context.createScriptProcessor(BUFFER, 0, 1);
    } catch (e) {
      status.textContent = 'No sound: ' + e.message;
      return;
    }
    let silentFor = 0;
    node.onaudioprocess = (e) => {
      pendingOut = e.outputBuffer.getChannelData(0);
      pendingOut.fill(0);
      const sounding = Module._qx_web_audio_render(pendingOut.length);
      pendingOut = null;
      if (sounding) ++audio.soundingBuffers;
      silentFor = sounding ? 0 : silentFor + BUFFER / context.sampleRate;
      if (silentFor > 1 && context.state === 'running') {
        silentFor = 0;
        Module._qx_web_audio_sleep();
        context.suspend();
      }
    };
    node.connect(context.destination);
    Module._qx_web_audio_start(context.sampleRate, BUFFER);
    audio = { context, node, soundingBuffers: 0 };
    window.qxAudio = audio;  // for tests and tools: its state and how much has sounded
  }
  function stopSound() {
    if (!audio) return;
    Module._qx_web_audio_stop();
    audio.node.disconnect();
    audio.context.close();
    audio = null;
  }
  $('sound').addEventListener('click', () => {
    soundOn = !soundOn;
    $('sound').textContent = soundOn ? 'Sound on' : 'Sound off';
    $('sound').setAttribute('aria-pressed', String(soundOn));
    if (soundOn) startSound();
    else stopSound();
  });

  // The text mirror for screen readers: the screen's lines at each key wait.
  Module.qxMirror = function (dump, keyWait) {
    if (dump !== null) {
      // The dump: "mode M  cols C  rows R  cursor X Y S E", the rows, then the attributes.
      const lines = dump.split('\n');
      const head = /mode (\d+) +cols \d+ +rows (\d+) +cursor (\d+) (\d+)/.exec(lines[0]);
      mirror.textContent = lines.slice(1, 1 + Number(head[2])).map((l) => l.trimEnd()).join('\n');
      mirror.dataset.mode = head[1];
      mirror.dataset.cursor = head[3] + ' ' + head[4];
    }
    mirror.dataset.keyWait = String(keyWait);
  };

  function ended(text) {
    running = false;
    stopSound();
    $('ended-text').textContent = text;
    $('ended').hidden = false;
    document.body.dataset.ended = 'yes';
    $('again').focus();
  }
  Module.qxEnded = function (code) {
    ended(code === 0 ? 'The demonstration has ended.'
                     : 'The demonstration has ended (exit code ' + code + ').');
  };
  Module.qxFailed = function (message) {
    status.textContent = message;
    ended('The demonstration could not start.');
  };

  Module.arguments = ['--adapter', adapter, '--rows', rows];
  // ?clock=virtual: delays take no time, as in headless runs (for tests and tools).
  if (params.get('clock') === 'virtual') Module.arguments.push('--virtual-time');
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
  Module.onRuntimeInitialized = () => { running = true; };
  Module.onAbort = (what) => {
    status.textContent = 'The program stopped: ' + what;
    ended('The demonstration stopped on an error.');
  };
  canvas.focus();
})();
