// The sound: Web Audio, unlocked by the Start button as browsers require. The program's
// synthesiser renders blocks on this thread when the audio thread's player (speaker-worklet.js)
// asks for them. After a second of silence the audio is suspended, so that a waiting program
// takes no CPU; the speaker's next change resumes it. The choice of sound on or off is kept in
// this browser.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const BLOCK = 1024;       // samples rendered at a time
  const BLOCKS_AHEAD = 3;   // queued on the audio thread
  let audio = null;         // {context, node, soundingBuffers}
  let pendingOut = null;

  Module.qxAudioOut = function (samples) {
    pendingOut.set(samples);
  };
  Module.qxAudioWake = function () {
    if (audio && audio.context.state === 'suspended') audio.context.resume();
  };

  // A context made in the user's gesture (the Start button's click, the sound button's), so
  // that the browser lets it play.
  function unlock() {
    if (!qx.settings.sound || audio) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    try {
      const context = new AudioContext();
      context.resume();
      audio = { context, node: null, soundingBuffers: 0, ready: null };
      audio.ready = context.audioWorklet.addModule('speaker-worklet.js');
      // A context closed before its player loaded (a program that ended at once) aborts the
      // load: no fault.
      audio.ready.catch(() => {});
      window.qxAudio = audio;  // for tests and tools: its state and how much has sounded
    } catch (e) {
      $('status').textContent = 'No sound: ' + e.message;
    }
  }
  qx.unlockSound = unlock;

  function render(port) {
    const block = new Float32Array(BLOCK);
    if (audio && audio.node && audio.node.port === port) {
      pendingOut = block;
      const sounding = Module._qx_web_audio_render(BLOCK);
      pendingOut = null;
      if (sounding) ++audio.soundingBuffers;
      audio.silentFor = sounding ? 0 : audio.silentFor + BLOCK / audio.context.sampleRate;
      if (audio.silentFor > 1 && audio.context.state === 'running') {
        audio.silentFor = 0;
        Module._qx_web_audio_sleep();
        audio.context.suspend();
      }
    }
    port.postMessage(block, [block.buffer]);
  }

  // The program's speaker to the context: once the program runs and the player is loaded.
  qx.startSound = function () {
    unlock();
    if (!audio || !qx.running) return;
    const mine = audio;
    mine.ready.then(() => {
      if (audio !== mine || !qx.running) return;
      const node = new AudioWorkletNode(mine.context, 'quorvantix-speaker', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
        processorOptions: { blocksAhead: BLOCKS_AHEAD },
      });
      mine.node = node;
      mine.silentFor = 0;
      Module._qx_web_audio_start(mine.context.sampleRate, BLOCK * BLOCKS_AHEAD);
      node.port.onmessage = () => render(node.port);
      node.connect(mine.context.destination);
    }, (e) => {
      $('status').textContent = 'No sound: ' + e.message;
    });
  };

  qx.stopSound = function () {
    if (!audio) return;
    if (audio.node) {
      Module._qx_web_audio_stop();
      audio.node.disconnect();
    }
    audio.context.close();
    audio = null;
  };

  const button = $('sound');
  function showChoice() {
    button.setAttribute('aria-pressed', String(qx.settings.sound));
    button.dataset.on = qx.settings.sound ? 'yes' : 'no';
  }
  showChoice();
  button.addEventListener('click', () => {
    qx.keepSound(!qx.settings.sound);
    showChoice();
    if (qx.settings.sound) qx.startSound();
    else qx.stopSound();
  });
})();
